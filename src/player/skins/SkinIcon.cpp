#include "player/skins/SkinIcon.h"

#include "platform/core/ColorRGBA.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/ui/SpriteLibrary.h"
#include "platform/ui/UITexture.h"
#include "player/skins/SkinModels.h"
#include "ui/ModelSnapshot.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <map>
#include <memory>
#include <string>

namespace clawline {

namespace {

/// Rows of a 3 x 5 capital, top row first, bit 2 the left column.
struct Glyph {
    char Letter;
    std::array<unsigned char, 5> Rows;
};

constexpr std::array<Glyph, 20> GLYPHS{{
    {'A', {2, 5, 7, 5, 5}}, {'B', {6, 5, 6, 5, 6}}, {'C', {3, 4, 4, 4, 3}}, {'D', {6, 5, 5, 5, 6}},
    {'E', {7, 4, 6, 4, 7}}, {'F', {7, 4, 6, 4, 4}}, {'G', {3, 4, 5, 5, 3}}, {'H', {5, 5, 7, 5, 5}},
    {'I', {7, 2, 2, 2, 7}}, {'K', {5, 5, 6, 5, 5}}, {'L', {4, 4, 4, 4, 7}}, {'M', {5, 7, 7, 5, 5}},
    {'N', {6, 5, 5, 5, 5}}, {'O', {2, 5, 5, 5, 2}}, {'P', {6, 5, 6, 4, 4}}, {'R', {6, 5, 6, 5, 5}},
    {'S', {3, 4, 2, 1, 6}}, {'T', {7, 2, 2, 2, 2}}, {'U', {5, 5, 5, 5, 7}}, {'W', {5, 5, 7, 7, 5}},
}};

const Glyph* Find(char letter) {
    for (const Glyph& glyph : GLYPHS)
        if (glyph.Letter == letter) return &glyph;
    return nullptr;
}

constexpr std::array<ColorRGBA, 3> RARITY_COLORS{
    ColorRGBA::FromHex(0x5C8FD6FF), // common: blue
    ColorRGBA::FromHex(0xB45CFFFF), // rare: purple
    ColorRGBA::FromHex(0xFFB21EFF), // epic: gold
};

/// Two letters that tell skins with the same first letter apart: the capitals of a two-word
/// name, else its first two letters.
std::string Initials(std::string_view name) {
    std::string out;
    for (char c : name)
        if (std::isupper(static_cast<unsigned char>(c))) out += c;
    if (out.size() >= 2) return out.substr(0, 2);
    out = std::string(1, name.empty() ? '?' : name[0]);
    if (name.size() > 1)
        out += static_cast<char>(std::toupper(static_cast<unsigned char>(name[1])));
    return out;
}

/// The pictures drawn this run, by skin; they outlive every scene.
std::map<SkinType, Sprite>& Rendered() {
    static std::map<SkinType, Sprite> rendered;
    return rendered;
}

// Side on, nose to the right and a little toward the viewer, top tipped into view: the pose
// every skin reads by, as the skin sheet shows them.
const Quat SIDE = Quat::Euler(-40.0f, 0.0f, 0.0f) * Quat::Euler(0.0f, 120.0f, 0.0f);
/// Far below the level, so no frame of play ever shows the models.
constexpr Vec3 STUDIO{0, -500, 0};
/// Metres of height in the picture: a claw head and a margin.
constexpr float FRAME = 1.25f;

} // namespace

bool SkinIcon::IsRendered(SkinType type) {
    return Rendered().contains(type);
}

int SkinIcon::RenderFromModels(Scene& scene) {
    if (!ModelSnapshot::Available()) return 0;
    int drawn = 0;
    for (int i = 0; i < SKIN_TYPE_COUNT; ++i) {
        const auto type = static_cast<SkinType>(i);
        if (IsRendered(type)) continue;
        SceneNode& holder = scene.CreateNode("SkinIconStudio");
        holder.SetPositionAndRotation(STUDIO, SIDE);
        SkinModels::BuildSkinModel(scene, &holder, type).SetActive(true);
        const std::string name = SpriteName(SkinModels::Name(type));
        std::shared_ptr<UITexture> picture =
            ModelSnapshot::Render(holder, STUDIO, FRAME, RENDERED_SIZE, RENDERED_SIZE, name);
        // Off at once: the frame's own drawing must not find the models before they go.
        holder.SetActive(false);
        scene.Destroy(holder);
        if (!picture) break;
        Sprite sprite = Sprite::FromTexture(name, std::move(picture));
        SpriteLibrary::Register(sprite);
        Rendered()[type] = std::move(sprite);
        ++drawn;
    }
    if (drawn > 0) Log::Infof("[SkinIcon] {} skin icons drawn from their models", drawn);
    return drawn;
}

std::string SkinIcon::SpriteName(std::string_view skinName) {
    return "Skin" + std::string(skinName);
}

Sprite SkinIcon::Make(SkinType type, std::string_view skinName, Rarity rarity) {
    if (auto it = Rendered().find(type); it != Rendered().end()) {
        SpriteLibrary::Register(it->second);
        return it->second;
    }
    auto texture = std::make_shared<UITexture>(SpriteName(skinName), SIZE, SIZE);
    const ColorRGBA fill = RARITY_COLORS[static_cast<std::size_t>(rarity) % RARITY_COLORS.size()];
    const ColorRGBA edge{fill.r * 0.55f, fill.g * 0.55f, fill.b * 0.55f, 1.0f};
    const float centre = (SIZE - 1) * 0.5f;
    const float radius = SIZE * 0.48f;
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) {
            float dx = static_cast<float>(x) - centre;
            float dy = static_cast<float>(y) - centre;
            float d = std::sqrt(dx * dx + dy * dy);
            if (d > radius) continue;
            // One pixel of soft edge keeps the badge round when scaled down.
            float alpha = std::min(1.0f, radius - d);
            texture->SetPixel(x, y, (d > radius - 6.0f ? edge : fill).WithAlpha(alpha));
        }
    // Letters 3 x 5 cells of 7 pixels, a cell apart, centred; a dark shadow under them.
    constexpr int CELL = 7;
    const std::string initials = Initials(skinName);
    const int count = static_cast<int>(initials.size());
    const int width = count * 3 * CELL + (count - 1) * CELL;
    const int left = (SIZE - width) / 2;
    const int top = (SIZE + 5 * CELL) / 2;
    for (int pass = 0; pass < 2; ++pass) {
        const int shift = pass == 0 ? 3 : 0;
        const ColorRGBA ink = pass == 0
                                  ? ColorRGBA{edge.r * 0.5f, edge.g * 0.5f, edge.b * 0.5f, 1.0f}
                                  : ColorRGBA::White();
        for (int i = 0; i < count; ++i) {
            const Glyph* glyph = Find(initials[static_cast<std::size_t>(i)]);
            if (!glyph) continue;
            for (int row = 0; row < 5; ++row)
                for (int col = 0; col < 3; ++col) {
                    if (!(glyph->Rows[static_cast<std::size_t>(row)] & (4 >> col))) continue;
                    int x0 = left + i * 4 * CELL + col * CELL + shift;
                    int y0 = top - (row + 1) * CELL - shift; // rows run bottom up
                    for (int y = y0; y < y0 + CELL; ++y)
                        for (int x = x0; x < x0 + CELL; ++x)
                            if (x >= 0 && y >= 0 && x < SIZE && y < SIZE)
                                texture->SetPixel(x, y, ink);
                }
        }
    }
    Sprite sprite = Sprite::FromTexture(SpriteName(skinName), texture);
    SpriteLibrary::Register(sprite);
    return sprite;
}

} // namespace clawline
