#pragma once

#include "platform/render/FontLocator.h"
#include "platform/render/LruCache.h"
#include "platform/ui/RectF.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace clawline {

class TtfFontMetrics;
class UiBatcher;
struct TextDrawRun;

/// One string as the font renderer draws it: its text, pixel size, weight and outline.
struct TextKey {
    std::string Text;
    int Pixels = 0;
    bool Bold = false;
    int Outline = 0;

    bool operator==(const TextKey&) const = default;
};

struct TextKeyHash {
    std::size_t operator()(const TextKey& key) const;
};

/// A rasterised string in its texture: the letters, and beside them the letters grown by the
/// outline (when it has one), both white with coverage in alpha, premultiplied, so each is
/// drawn in its own colour from the same texture and the pair costs one batch.
struct TextImage {
    /// 0 when the string could not be rasterised (nothing is drawn for it).
    unsigned Texture = 0;
    int TextureWidth = 0;
    int TextureHeight = 0;
    /// Where each picture lies in the texture, in texels.
    RectF Letters;
    RectF Edge;
    /// The letters' picture: its size, and from its top down to the baseline, in pixels.
    int Width = 0;
    int Height = 0;
    int Ascent = 0;
    int Outline = 0;
};

/// Labels through SDL_ttf with the DejaVu fonts: each string is rasterised once at the pixel
/// size it is shown at and kept in a cache that forgets the least recently drawn strings, so
/// a steady screen rasterises nothing. It also installs the fonts' metrics for layout. Needs
/// the GL context to be current for its whole life.
class TextRenderer final {
public:
    /// Strings kept at most, and texels they may take in all (32 MB of RGBA).
    static constexpr std::size_t MAX_STRINGS = 512;
    static constexpr std::size_t MAX_TEXELS = 8u << 20;
    static constexpr std::size_t MAX_FONTS = 32;
    /// Larger text is rasterised at this size and stretched.
    static constexpr int MAX_PIXELS = 512;

    /// Without the font files (or SDL_ttf) it logs why, naming the paths tried, and draws no
    /// text; the rest of the interface still draws.
    explicit TextRenderer(const FontLocator& locator);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    bool Available() const { return _metrics != nullptr; }
    /// Adds a run's outline and then its letters to the frame's batches.
    void Append(const TextDrawRun& run, const std::optional<RectF>& clip, UiBatcher& batcher);
    /// Deletes the textures of strings forgotten during the frame, now that it is drawn.
    void EndFrame();

    std::size_t CachedStrings() const { return _strings.Size(); }
    /// The pixel size and outline a run is rasterised at.
    static TextKey KeyFor(const TextDrawRun& run);

private:
    struct FontKey {
        int Pixels;
        bool Bold;
        int Outline;
        bool operator==(const FontKey&) const = default;
    };
    struct FontKeyHash {
        std::size_t operator()(const FontKey& key) const;
    };

    static void FillKey(const TextDrawRun& run, TextKey& key);
    TTF_Font* Font(int pixels, bool bold, int outline);
    const TextImage& Get(const TextKey& key);
    TextImage Rasterise(const TextKey& key);

    std::filesystem::path _regularPath;
    std::filesystem::path _boldPath;
    std::shared_ptr<TtfFontMetrics> _metrics;
    bool _initialised = false;
    std::vector<unsigned> _retired;
    std::vector<std::uint8_t> _pixels;
    /// The key of the run being drawn, kept so that looking a string up does not allocate.
    TextKey _lookup;
    LruCache<FontKey, TTF_Font*, FontKeyHash> _fonts;
    LruCache<TextKey, TextImage, TextKeyHash> _strings;
};

} // namespace clawline
