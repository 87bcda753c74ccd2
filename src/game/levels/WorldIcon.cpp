/*
 * Paints a small round landscape from a world's colours and walls and files it in the sprite
 * library. Layers go on from back to front: the dark edge, the sky and ground, the walls from far
 * to near, the horizon line and the rim of light. Registering the result means a later call with
 * the same name gets it back at the top without painting again.
 */
#include "game/levels/WorldIcon.h"

#include "game/levels/LevelDefs.h"
#include "platform/ui/ShapePainter.h"
#include "platform/ui/SpriteLibrary.h"

#include <algorithm>
#include <vector>

namespace clawline {

namespace {

// Half of SIZE. The positions and radii here are pixels on a 128 canvas and do not follow SIZE if
// it changes.
constexpr Vec2 MID{64, 64};
constexpr float HORIZON = 46;
/// Scenery within this far to either side of the play lane makes the skyline, in metres.
constexpr float SKYLINE_HALF_WIDTH = 36;
constexpr float PIXELS_PER_METRE = 56.0f / SKYLINE_HALF_WIDTH;
constexpr ColorRGBA EDGE{0.06f, 0.07f, 0.14f, 1.0f};

ColorRGBA Darker(ColorRGBA c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

} // namespace

Sprite WorldIcon::Make(const WorldDef& world) {
    if (world.Icon.empty()) return {};
    if (SpriteLibrary::Has(world.Icon)) return SpriteLibrary::Get(world.Icon);
    using Painter = ShapePainter;
    Painter p(SIZE, SIZE);
    const Painter::Shape inside = Painter::Circle(MID, 57);
    p.Fill(Painter::Circle(MID, 63), EDGE);
    p.Shade(inside, [&world](Vec2 q) {
        if (q.y < HORIZON)
            return ColorRGBA::Lerp(Darker(world.Ground, 0.7f), world.Ground, q.y / HORIZON);
        return ColorRGBA::Lerp(world.Sky.Bottom, world.Sky.Top,
                               (q.y - HORIZON) / (MID.y + 57 - HORIZON));
    });

    // The farthest scenery first, hazed towards the fog, so nearer blocks stand in front.
    std::vector<const PropDef*> scenery;
    for (const PropDef& prop : world.Background)
        if (prop.Type == PropType::Wall) scenery.push_back(&prop);
    std::sort(scenery.begin(), scenery.end(),
              [](const PropDef* a, const PropDef* b) { return a->Position.z > b->Position.z; });
    // Starting at 1 keeps the division below away from zero when no wall has a positive depth.
    float farthest = 1;
    for (const PropDef* prop : scenery)
        farthest = std::max(farthest, prop->Position.z);
    for (const PropDef* prop : scenery) {
        // A wall beyond the limit is pulled to the edge, not left out: x 50 becomes 36, which
        // lands 56 pixels from the middle.
        const float x = std::clamp(prop->Position.x, -SKYLINE_HALF_WIDTH, SKYLINE_HALF_WIDTH);
        const float half = std::max(3.0f, prop->Size.x * PIXELS_PER_METRE * 0.5f);
        const float top =
            std::min(112.0f, HORIZON + (prop->Position.y + prop->Size.y * 0.5f) * PIXELS_PER_METRE);
        const float height = std::max(4.0f, top - HORIZON);
        const ColorRGBA colour = ColorRGBA::Lerp(Darker(world.Wall, 0.8f), world.Fog,
                                                 0.45f * prop->Position.z / farthest);
        // The two shifts by 2 cancel at the top and add up at the foot, which sinks 4 pixels below
        // the horizon.
        p.Fill(Painter::Intersect(
                   Painter::RoundBox({MID.x + x * PIXELS_PER_METRE, HORIZON + height * 0.5f - 2},
                                     {half, height * 0.5f + 2}, 2),
                   inside),
               colour);
    }
    // The horizon line, and a soft rim of light on the glass.
    p.Fill(Painter::Intersect(Painter::RoundBox({64, HORIZON}, {64, 1.5f}, 0), inside),
           Darker(world.Ground, 0.6f));
    p.Fill(Painter::Ring(MID, 56, 1.5f), ColorRGBA::White().WithAlpha(0.35f));

    Sprite sprite = Sprite::FromTexture(world.Icon, p.Finish(world.Icon));
    SpriteLibrary::Register(sprite);
    return sprite;
}

} // namespace clawline
