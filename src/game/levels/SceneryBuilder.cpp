/*
 * Composes the backdrop of a world from scaled builtin meshes. BuildScenery makes a piece from
 * parts whose sizes and offsets are mostly fractions of the requested size, while BuildSurface and
 * BuildPlinth lay the sheet and the blocks that reach down to it. Materials come from the Paints
 * the caller passes in, so calls share them only when they are given the same Paints.
 */
#include "game/levels/SceneryBuilder.h"

#include "platform/graphics/Material.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/scene/Scene.h"

#include <algorithm>
#include <array>

namespace clawline {

namespace {

constexpr ColorRGBA BARK_COLOR = ColorRGBA::FromHex(0x6B4A2FFF);
constexpr ColorRGBA SNOW_COLOR = ColorRGBA::FromHex(0xF4F1EAFF);
constexpr ColorRGBA WATER_COLOR = ColorRGBA::FromHex(0x3A8FC0FF);
constexpr ColorRGBA LAVA_COLOR = ColorRGBA::FromHex(0xFF5A1EFF);

// Caps each channel at 1 and returns an opaque colour whatever the alpha of c, so a transparent
// colour counts as given once shaded.
ColorRGBA Shade(ColorRGBA c, float f) {
    return {std::min(c.r * f, 1.0f), std::min(c.g * f, 1.0f), std::min(c.b * f, 1.0f), 1};
}

// Alpha zero means no colour was chosen: callers then use a default or leave the lights out.
bool Given(ColorRGBA c) {
    return c.a > 0;
}

} // namespace

// Creates the material on first use; a new map entry starts as a null pointer, which is what the
// test below finds. The returned reference points into the map, and std::map never moves its
// entries, so BuildScenery can hold main and dark while later calls add more colours.
const std::shared_ptr<Material>& SceneryBuilder::Paints::Get(ColorRGBA color, bool glow) {
    std::shared_ptr<Material>& paint = _byColor[{color.ToHexRGB(), glow}];
    if (!paint) {
        paint = Material::Create(color, "Scenery");
        if (glow) {
            paint->EnableKeyword("_EMISSION");
            paint->SetColor("_EmissionColor", Shade(color, 0.8f));
        }
    }
    return paint;
}

SceneNode& SceneryBuilder::Part(Scene& scene, SceneNode& node, PrimitiveType shape, Vec3 scale,
                                Vec3 offset, const std::shared_ptr<Material>& paint) {
    // Each shape gets a child node of its own, so its scale does not stretch the other shapes of
    // the piece.
    SceneNode& part = scene.CreateNode("Look", &node);
    part.SetLocalPosition(offset);
    part.SetLocalScale(scale);
    part.AddComponent<MeshRenderer>(Mesh::Builtin(shape), paint);
    return part;
}

void SceneryBuilder::BuildScenery(Scene& scene, SceneNode& node, SceneryLook look, Vec3 s,
                                  ColorRGBA body, ColorRGBA glow, Paints& paints) {
    const std::shared_ptr<Material>& main = paints.Get(body);
    const std::shared_ptr<Material>& dark = paints.Get(Shade(body, 0.78f));
    const bool lit = Given(glow);
    auto part = [&](PrimitiveType shape, Vec3 scale, Vec3 offset,
                    const std::shared_ptr<Material>& paint) -> SceneNode& {
        return Part(scene, node, shape, scale, offset, paint);
    };
    // The cylinder primitive is two units tall, the others one.
    auto cylinder = [&](float width, float height, float depth, float footY,
                        const std::shared_ptr<Material>& paint) {
        // With height 10 and footY 0 the scale is 5 and the centre 5, so the mesh spans 0 to 10.
        part(PrimitiveType::Cylinder, {width, height / 2, depth}, {0, footY + height / 2, 0},
             paint);
    };
    switch (look) {
    case SceneryLook::Block:
        part(PrimitiveType::Box, s, {0, s.y / 2, 0}, main);
        break;
    case SceneryLook::Tower:
        // At height 100 the body spans 0 to 94 and the roof block 94 to 100. The window bands are
        // 2% wider than the body so that they show outside its walls, and their thickness stops
        // growing at 0.8, reached at height 20.
        part(PrimitiveType::Box, {s.x, s.y * 0.94f, s.z}, {0, s.y * 0.47f, 0}, main);
        part(PrimitiveType::Box, {s.x * 0.6f, s.y * 0.06f, s.z * 0.6f}, {0, s.y * 0.97f, 0}, dark);
        // Rows of lit windows round the building read as a city at any distance.
        if (lit)
            for (float band : {0.3f, 0.5f, 0.7f})
                part(PrimitiveType::Box, {s.x * 1.02f, std::min(s.y * 0.04f, 0.8f), s.z * 1.02f},
                     {0, s.y * band, 0}, paints.Get(glow, true));
        break;
    case SceneryLook::Spire:
        part(PrimitiveType::Box, {s.x, s.y * 0.7f, s.z}, {0, s.y * 0.35f, 0}, main);
        part(PrimitiveType::Cone, {s.x * 1.25f, s.y * 0.3f, s.z * 1.25f}, {0, s.y * 0.85f, 0},
             dark);
        // The lit box is wider than the body only along z, so it shows on the front and back faces
        // and stays hidden inside at the sides.
        if (lit)
            part(PrimitiveType::Box, {s.x * 0.3f, s.y * 0.12f, s.z * 1.02f}, {0, s.y * 0.55f, 0},
                 paints.Get(glow, true));
        break;
    case SceneryLook::Crane: {
        // x is the jib's length, y the height, z the mast's width.
        float mast = s.z;
        part(PrimitiveType::Box, {mast, s.y, mast}, {0, s.y / 2, 0}, main);
        // Centred at 0.3 of its length, the jib reaches further to one side: at length 10 it spans
        // x from -2 to 8. The counterweight then sits at -1.7, the cable at 7 and the lamp at the
        // tip, 8.
        part(PrimitiveType::Box, {s.x, mast * 0.6f, mast * 0.6f}, {s.x * 0.3f, s.y * 0.96f, 0},
             main);
        part(PrimitiveType::Box, {mast * 1.6f, mast * 1.2f, mast * 1.2f},
             {-s.x * 0.17f, s.y * 0.93f, 0}, dark);
        // Spans 0.66 to 0.96 of the height, so its top end meets the jib's centre line.
        part(PrimitiveType::Box, {0.15f, s.y * 0.3f, 0.15f}, {s.x * 0.7f, s.y * 0.81f, 0}, dark);
        part(PrimitiveType::Box, {mast * 1.4f, mast * 1.1f, mast * 1.4f},
             {0, s.y * 0.9f, -mast * 0.2f}, dark);
        if (lit)
            part(PrimitiveType::Sphere, {mast * 0.6f, mast * 0.6f, mast * 0.6f},
                 {s.x * 0.8f, s.y * 0.96f + mast * 0.4f, 0}, paints.Get(glow, true));
        break;
    }
    case SceneryLook::Chimney:
        cylinder(s.x, s.y, s.z, 0, main);
        cylinder(s.x * 1.08f, s.y * 0.05f, s.z * 1.08f, s.y * 0.85f, dark);
        // Starts at the full height, so the glowing disc lies on top of the chimney and adds 2% to
        // it.
        if (lit) cylinder(s.x * 0.8f, s.y * 0.02f, s.z * 0.8f, s.y, paints.Get(glow, true));
        break;
    case SceneryLook::Tank:
        cylinder(s.x, s.y * 0.7f, s.z, 0, main);
        // Centred on the cylinder's top edge, the sphere shows its upper half as a dome up to 0.95
        // of the height; the lower half is hidden inside.
        part(PrimitiveType::Sphere, {s.x, s.y * 0.5f, s.z}, {0, s.y * 0.7f, 0}, main);
        cylinder(s.x * 1.03f, s.y * 0.05f, s.z * 1.03f, s.y * 0.4f, dark);
        break;
    case SceneryLook::Tree:
        cylinder(s.x * 0.15f, s.y * 0.5f, s.z * 0.15f, 0, paints.Get(BARK_COLOR));
        // The crown spans 0.38 to 0.98 of the height and the trunk ends at 0.5, so the two overlap
        // without a gap.
        part(PrimitiveType::Sphere, {s.x, s.y * 0.6f, s.z}, {0, s.y * 0.68f, 0}, main);
        break;
    case SceneryLook::Pine:
        cylinder(s.x * 0.12f, s.y * 0.3f, s.z * 0.12f, 0, paints.Get(BARK_COLOR));
        // The cones span 0.2 to 0.7 and 0.58 to 0.98 of the height; the overlap hides the upper
        // one's base.
        part(PrimitiveType::Cone, {s.x, s.y * 0.5f, s.z}, {0, s.y * 0.45f, 0}, main);
        part(PrimitiveType::Cone, {s.x * 0.7f, s.y * 0.4f, s.z * 0.7f}, {0, s.y * 0.78f, 0}, main);
        break;
    case SceneryLook::Palm: {
        cylinder(s.x * 0.1f, s.y * 0.92f, s.z * 0.1f, 0, paints.Get(BARK_COLOR));
        constexpr std::array<float, 5> FRONDS{0, 72, 144, 216, 288};
        for (float yaw : FRONDS) {
            // The arm node sits at the trunk's top and carries the rotation. The frond is pushed
            // out by half its length, so it turns about its inner end and not its middle.
            SceneNode& arm = scene.CreateNode("Frond", &node);
            arm.SetLocalPosition({0, s.y * 0.92f, 0});
            arm.SetLocalEulerAngles({25, yaw, 0});
            Part(scene, arm, PrimitiveType::Box, {s.x * 0.14f, s.y * 0.03f, s.x * 0.5f},
                 {0, 0, s.x * 0.25f}, main);
        }
        break;
    }
    case SceneryLook::Mountain:
        part(PrimitiveType::Cone, s, {0, s.y / 2, 0}, main);
        // The cap covers the top 30%. The mountain is 0.3 of its full width where the cap begins,
        // so 0.31 keeps the cap just outside the slope.
        part(PrimitiveType::Cone, {s.x * 0.31f, s.y * 0.3f, s.z * 0.31f}, {0, s.y * 0.85f, 0},
             lit ? paints.Get(glow, true) : paints.Get(SNOW_COLOR));
        break;
    case SceneryLook::Volcano:
        part(PrimitiveType::Cone, s, {0, s.y / 2, 0}, main);
        // Unlike the mountain's cap, this one glows even when no glow colour is given.
        part(PrimitiveType::Cone, {s.x * 0.22f, s.y * 0.2f, s.z * 0.22f}, {0, s.y * 0.905f, 0},
             paints.Get(lit ? glow : LAVA_COLOR, true));
        break;
    case SceneryLook::Rock:
        // Centred at 0.3 of the height, the rock spans -0.2 to 0.8 of it, with its lowest part
        // sunk below the node's origin.
        part(PrimitiveType::Sphere, s, {0, s.y * 0.3f, 0}, main);
        break;
    }
}

ColorRGBA SceneryBuilder::SurfaceColour(const WorldDef& world) {
    if (Given(world.Surface.Colour)) return world.Surface.Colour;
    switch (world.Surface.Look) {
    case SurfaceLook::Water:
        return WATER_COLOR;
    case SurfaceLook::Lava:
        return LAVA_COLOR;
    case SurfaceLook::Ground:
        // Ground has no fixed colour and takes a darker shade of the world's own ground colour
        // below.
        break;
    }
    return Shade(world.Ground, 0.85f);
}

SceneNode& SceneryBuilder::BuildSurface(Scene& scene, SceneNode& parent, const WorldDef& world,
                                        Paints& paints) {
    SceneNode& node = scene.CreateNode("Surface", &parent);
    node.SetLocalPosition({0, world.Surface.Height, SURFACE_CENTRE_Z});
    // Glow follows the look and not the colour, so a lava surface with its own colour still glows.
    Part(scene, node, PrimitiveType::Plane, {SURFACE_EXTENT, 1, SURFACE_EXTENT}, {},
         paints.Get(SurfaceColour(world), world.Surface.Look == SurfaceLook::Lava));
    return node;
}

void SceneryBuilder::BuildPlinth(Scene& scene, SceneNode& floor, Vec3 size, float floorY,
                                 const WorldDef& world, Paints& paints) {
    // With floorY 10, size.y 1 and the surface at 0, bottom and depth are both 9.5. The box is
    // centred 5.25 below the floor's centre and spans world heights 0 to 9.5. Position and scale
    // are local to the floor node, so this holds only while that node is unscaled and upright.
    float bottom = floorY - size.y / 2;
    float depth = std::min(bottom - world.Surface.Height, MAX_PLINTH_DEPTH);
    // Also catches a negative depth, when the surface lies above the floor's underside.
    if (depth <= 0.05f) return;
    // A little narrower than the floor, so the floor's edge reads as a ledge over it.
    Part(scene, floor, PrimitiveType::Box, {size.x * 0.94f, depth, size.z * 0.94f},
         {0, -size.y / 2 - depth / 2, 0}, paints.Get(Shade(world.Wall, 0.82f)))
        .SetName("Plinth");
}

} // namespace clawline
