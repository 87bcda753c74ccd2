/*
 * Draws strings as textured quads, rasterising each distinct text, size, weight and outline width
 * once and keeping the picture in a least-recently-used cache. Append turns a run into a key, Get
 * finds or makes its texture, and the batcher receives one quad for the outline and one for the
 * letters. Pictures are white and tinted by the quad's colour, so colours are not part of the key.
 * Evicted textures wait in _retired until EndFrame, because quads batched earlier in the frame may
 * still name them; EndFrame therefore has to come after the batcher has drawn.
 */
#include "platform/render/TextRenderer.h"

#include "platform/core/Log.h"
#include "platform/render/GlFunctions.h"
#include "platform/render/TextPlacement.h"
#include "platform/render/TtfFontMetrics.h"
#include "platform/render/UiBatcher.h"
#include "platform/ui/Text.h"

#include <SDL2/SDL_ttf.h>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace clawline {

namespace {

// Transparent texels round each picture, so filtering at its edges fades out instead of
// reaching into the neighbouring picture.
constexpr int PAD = 1;

// Shifting the seed into the sum makes the order of the mixed values matter, so swapping two
// fields normally gives a different hash.
std::size_t Mix(std::size_t seed, std::size_t value) {
    return seed ^ (value + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2));
}

/// Copies a surface's coverage into RGBA rows running bottom-up, white premultiplied.
void Blit(SDL_Surface* surface, int atX, int atY, int textureWidth,
          std::vector<std::uint8_t>& out) {
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    const SDL_PixelFormat* format = surface->format;
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
        // Surfaces start at the top row and GL textures at the bottom one: in a surface 10 rows
        // high, row 0 lands 9 rows above atY.
        const int textureRow = atY + (surface->h - 1 - y);
        for (int x = 0; x < surface->w; ++x) {
            std::uint32_t pixel = 0;
            // Blended text surfaces have 32-bit pixels, hence the step of 4 bytes; the copy avoids
            // reading through a cast pointer.
            std::memcpy(&pixel, row + x * 4, 4);
            auto a = static_cast<std::uint8_t>((pixel & format->Amask) >> format->Ashift);
            std::uint8_t* texel = &out[(static_cast<std::size_t>(textureRow) *
                                            static_cast<std::size_t>(textureWidth) +
                                        static_cast<std::size_t>(atX + x)) *
                                       4];
            texel[0] = texel[1] = texel[2] = texel[3] = a;
        }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
}

} // namespace

std::size_t TextKeyHash::operator()(const TextKey& key) const {
    std::size_t h = std::hash<std::string>()(key.Text);
    h = Mix(h, static_cast<std::size_t>(key.Pixels));
    // Outline and weight share one number without clashing: an outline of 2 gives 4 for regular
    // and 5 for bold.
    h = Mix(h, static_cast<std::size_t>(key.Outline) * 2 + (key.Bold ? 1 : 0));
    return h;
}

std::size_t TextRenderer::FontKeyHash::operator()(const FontKey& key) const {
    return Mix(Mix(static_cast<std::size_t>(key.Pixels), static_cast<std::size_t>(key.Outline)),
               key.Bold ? 1 : 0);
}

// Metrics are installed only after both fonts and the font library are ready; an earlier return
// leaves _metrics empty. A missing bold font is no failure, as the regular file stands in for it.
TextRenderer::TextRenderer(const FontLocator& locator)
    : _fonts(MAX_FONTS, MAX_FONTS, [](const FontKey&, TTF_Font*& font) { TTF_CloseFont(font); }),
      _strings(MAX_STRINGS, MAX_TEXELS, [this](const TextKey&, TextImage& image) {
          if (image.Texture) _retired.push_back(image.Texture);
      }) {
    FontLookup regular = locator.Find(FontLocator::REGULAR);
    if (!regular.Path) {
        Log::Errorf("{}; labels are not drawn", regular.Error());
        return;
    }
    FontLookup bold = locator.Find(FontLocator::BOLD);
    if (!bold.Path) {
        Log::Warningf("{}; bold labels use the regular weight", bold.Error());
        bold.Path = regular.Path;
    }
    std::string error;
    std::shared_ptr<TtfFontMetrics> metrics =
        TtfFontMetrics::Open(*regular.Path, *bold.Path, &error);
    if (!metrics) {
        Log::Errorf("{}; labels are not drawn", error);
        return;
    }
    if (TTF_Init() != 0) {
        Log::Errorf("cannot start the font library: {}; labels are not drawn", TTF_GetError());
        return;
    }
    // Remembers that TTF_Init succeeded, so the destructor calls TTF_Quit only to match it.
    _initialised = true;
    _regularPath = *regular.Path;
    _boldPath = *bold.Path;
    _metrics = std::move(metrics);
    FontMetrics::Install(_metrics);
}

// The order matters: clearing the strings moves their textures to _retired, EndFrame then deletes
// them while the GL context is still needed, and fonts must be closed before TTF_Quit. The metrics
// are uninstalled only if they are still the current ones, so another installed set is left alone.
TextRenderer::~TextRenderer() {
    if (_metrics && &FontMetrics::Current() == _metrics.get()) FontMetrics::Install(nullptr);
    _strings.Clear();
    _fonts.Clear();
    EndFrame();
    if (_initialised) TTF_Quit();
}

TextKey TextRenderer::KeyFor(const TextDrawRun& run) {
    TextKey key;
    FillKey(run, key);
    return key;
}

void TextRenderer::FillKey(const TextDrawRun& run, TextKey& key) {
    // Assigned, not built: a key kept between calls reuses its string's room.
    key.Text.assign(run.Text);
    key.Bold = run.Bold;
    key.Outline = 0;
    // Rounding lets nearby sizes share a picture: 23.6 and 24.2 both rasterise at 24, and
    // TextPlacement scales the quad for the difference. Text above MAX_PIXELS is enlarged the same
    // way.
    key.Pixels = std::clamp(static_cast<int>(std::lround(run.FontPixels)), 1, MAX_PIXELS);
    // A hairline under half a pixel still reads as an edge; none at all only when asked.
    if (run.OutlinePixels > 0 && run.OutlineColor.a > 0)
        key.Outline =
            std::clamp(static_cast<int>(std::lround(run.OutlinePixels)), 1, key.Pixels / 4 + 1);
}

void TextRenderer::Append(const TextDrawRun& run, const std::optional<RectF>& clip,
                          UiBatcher& batcher) {
    if (!Available() || run.IsSprite || run.Text.empty() || run.FontPixels <= 0) return;
    if (run.Color.a <= 0 && run.OutlineColor.a <= 0) return;
    TextKey& key = _lookup;
    FillKey(run, key);
    const TextImage& image = Get(key);
    if (!image.Texture) return;
    const float raster = static_cast<float>(key.Pixels);
    const float w = static_cast<float>(image.Width);
    const float h = static_cast<float>(image.Height);
    const float ascent = static_cast<float>(image.Ascent);
    const float tw = static_cast<float>(image.TextureWidth);
    const float th = static_cast<float>(image.TextureHeight);
    auto uvOf = [&](RectF texels) {
        return RectF{texels.x / tw, texels.y / th, texels.width / tw, texels.height / th};
    };
    // The outline goes in first so that the letters cover its middle. With letters 100 by 30, an
    // ascent of 24 and an outline of 2, the letters start 6 below the baseline and the outline's
    // area is (-2, -8, 104, 34).
    if (image.Outline > 0) {
        const float o = static_cast<float>(image.Outline);
        RectF area{-o, ascent - h - o, w + 2 * o, h + 2 * o};
        batcher.AddQuad(TextPlacement::Place(run, raster, area), uvOf(image.Edge), run.OutlineColor,
                        image.Texture, clip);
    }
    RectF area{0, ascent - h, w, h};
    batcher.AddQuad(TextPlacement::Place(run, raster, area), uvOf(image.Letters), run.Color,
                    image.Texture, clip);
}

void TextRenderer::EndFrame() {
    if (_retired.empty()) return;
    Gl().DeleteTextures(static_cast<GLsizei>(_retired.size()), _retired.data());
    _retired.clear();
}

// Rasterise holds a plain and an outlined font at once, so the cache must have room for at least
// two; with one, opening the second would close the first. A font that fails to open is not
// cached.
TTF_Font* TextRenderer::Font(int pixels, bool bold, int outline) {
    FontKey key{pixels, bold, outline};
    if (TTF_Font** found = _fonts.Find(key)) return *found;
    const std::filesystem::path& path = bold ? _boldPath : _regularPath;
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixels);
    if (!font) {
        Log::Errorf("cannot open {} at {} pixels: {}", path.string(), pixels, TTF_GetError());
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    if (outline > 0) TTF_SetFontOutline(font, outline);
    return _fonts.Insert(key, font, 1);
}

// The reference points into the cache and may end with the next Get that evicts it. Failed
// pictures are stored too, with texture 0 and a cost of 1, so a string that cannot be drawn is not
// tried and logged again every frame.
const TextImage& TextRenderer::Get(const TextKey& key) {
    if (const TextImage* found = _strings.Find(key)) return *found;
    TextImage image = Rasterise(key);
    const std::size_t cost =
        std::max<std::size_t>(1, static_cast<std::size_t>(image.TextureWidth) *
                                     static_cast<std::size_t>(image.TextureHeight));
    return _strings.Insert(key, image, cost);
}

TextImage TextRenderer::Rasterise(const TextKey& key) {
    TextImage image;
    TTF_Font* font = Font(key.Pixels, key.Bold, 0);
    TTF_Font* edgeFont = key.Outline > 0 ? Font(key.Pixels, key.Bold, key.Outline) : nullptr;
    if (!font || (key.Outline > 0 && !edgeFont)) return image;
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* letters = TTF_RenderUTF8_Blended(font, key.Text.c_str(), white);
    if (!letters) {
        Log::Warningf("cannot draw the text \"{}\": {}", key.Text, TTF_GetError());
        return image;
    }
    SDL_Surface* edge =
        edgeFont ? TTF_RenderUTF8_Blended(edgeFont, key.Text.c_str(), white) : nullptr;

    image.Width = letters->w;
    image.Height = letters->h;
    image.Ascent = TTF_FontAscent(font);
    // If only the outline fails to render, the picture is marked as having none and Append draws
    // the letters alone.
    image.Outline = edge ? key.Outline : 0;
    image.Letters = {static_cast<float>(PAD), static_cast<float>(PAD),
                     static_cast<float>(letters->w), static_cast<float>(letters->h)};
    image.TextureWidth = PAD + letters->w + PAD;
    image.TextureHeight = PAD + letters->h + PAD;
    if (edge) {
        // The outline sits to the right of the letters, with one padding column between them.
        // Letters 100 wide put it at x 102, and an edge 104 wide makes the texture 207 wide.
        image.Edge = {static_cast<float>(image.TextureWidth), static_cast<float>(PAD),
                      static_cast<float>(edge->w), static_cast<float>(edge->h)};
        image.TextureWidth += edge->w + PAD;
        image.TextureHeight = std::max(image.TextureHeight, PAD + edge->h + PAD);
    }
    // The buffer is reused between strings, so it is zeroed to keep the padding transparent and
    // free of the previous string's texels.
    _pixels.assign(static_cast<std::size_t>(image.TextureWidth) *
                       static_cast<std::size_t>(image.TextureHeight) * 4,
                   0);
    Blit(letters, PAD, PAD, image.TextureWidth, _pixels);
    if (edge) Blit(edge, static_cast<int>(image.Edge.x), PAD, image.TextureWidth, _pixels);
    SDL_FreeSurface(letters);
    if (edge) SDL_FreeSurface(edge);

    GlFunctions& gl = Gl();
    GLuint id = 0;
    gl.GenTextures(1, &id);
    // The new texture stays bound on the active unit, so drawing code that follows has to bind its
    // own.
    gl.BindTexture(GL_TEXTURE_2D, id);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.TextureWidth, image.TextureHeight, 0, GL_RGBA,
                  GL_UNSIGNED_BYTE, _pixels.data());
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    image.Texture = id;
    return image;
}

} // namespace clawline
