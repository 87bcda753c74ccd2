#include "enemies/props/PropBuilder.h"

#include "enemies/props/ButtonAnimator.h"
#include "enemies/props/ButtonPress.h"
#include "enemies/props/DeathPlane.h"
#include "enemies/props/DestroyBox.h"
#include "enemies/props/ExitDoor.h"
#include "enemies/props/LookAtCamera.h"
#include "game/levels/LevelBuilder.h"
#include "platform/graphics/BlobShadow.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Mesh.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/ParticleBurst.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Scene.h"

#include <algorithm>
#include <fmt/format.h>
#include <memory>

namespace clawline {

namespace {

constexpr ColorRGBA FRAME_COLOR = ColorRGBA::FromHex(0xFFD23CFF);
constexpr ColorRGBA FRAME_BASE_COLOR = ColorRGBA::FromHex(0xB8862AFF);
constexpr ColorRGBA DOOR_COLOR = ColorRGBA::FromHex(0x7A3F2AFF);
constexpr ColorRGBA DOOR_PANEL_COLOR = ColorRGBA::FromHex(0xA65A38FF);
constexpr ColorRGBA HANDLE_COLOR = ColorRGBA::FromHex(0xFFE27AFF);
constexpr ColorRGBA BEYOND_COLOR = ColorRGBA::FromHex(0xFFF4C8FF);
constexpr ColorRGBA SPILL_COLOR{1.0f, 0.9f, 0.55f, 0.45f};
constexpr ColorRGBA THRESHOLD_COLOR = ColorRGBA::FromHex(0x4A3A30FF);
constexpr ColorRGBA CRATE_COLOR = ColorRGBA::FromHex(0xC68A4EFF);
constexpr ColorRGBA CRATE_BAND_COLOR = ColorRGBA::FromHex(0x7A5230FF);
constexpr ColorRGBA HOUSING_COLOR = ColorRGBA::FromHex(0x3A3D48FF);
constexpr ColorRGBA BUTTON_COLOR = ColorRGBA::FromHex(0xE8403CFF);
constexpr ColorRGBA MARKER_COLOR = ColorRGBA::FromHex(0xFFC21EFF);
constexpr ColorRGBA MARKER_MARK_COLOR = ColorRGBA::FromHex(0x2A1A12FF);
constexpr ColorRGBA DEBUG_VIEW_COLOR{1.0f, 0.15f, 0.1f, 0.3f};

/// Thickness of a door leaf, and the crack between the leaves and around them.
constexpr float LEAF_THICKNESS = 0.16f;
constexpr float LEAF_GAP = 0.04f;
/// Posts and lintel of the doorway's frame.
constexpr float FRAME = 0.4f;
/// Of a crate's slats, against being flung far.
constexpr float PIECE_DRAG = 0.8f;
/// Its volume reaches this far above the floor, so what lands on the button counts.
constexpr float BUTTON_REACH = 0.5f;
/// A button shows at least this tall: a thin one would not read from the spawn point.
constexpr float BUTTON_LOOK_HEIGHT = 0.3f;

std::shared_ptr<Material> Paint(ColorRGBA color, float glow = 0.0f) {
    std::shared_ptr<Material> material = Material::Create(color);
    if (glow > 0.0f) {
        material->EnableKeyword("_EMISSION");
        material->SetColor("_EmissionColor", color * glow);
    }
    return material;
}

/// Light that takes no shading: it is the source, not something lit.
std::shared_ptr<Material> Light(ColorRGBA color, RenderMode mode = RenderMode::Opaque) {
    std::shared_ptr<Material> material = Material::Create(color);
    material->Lighting = Shading::Unlit;
    material->Mode = mode;
    return material;
}

/// A child that only shows a shape, so scaling the look never scales the colliders.
SceneNode& Look(Scene& scene, SceneNode& parent, PrimitiveType shape, Vec3 scale,
                std::shared_ptr<Material> material, Vec3 offset = {}, Vec3 euler = {},
                const char* name = "Look") {
    SceneNode& look = scene.CreateNode(name, &parent);
    look.SetLocalPosition(offset);
    if (euler != Vec3{}) look.SetLocalEulerAngles(euler);
    look.SetLocalScale(scale);
    look.AddComponent<MeshRenderer>(Mesh::Builtin(shape), std::move(material));
    return look;
}

/// A leaf hinged at its outer edge, turning away from the player (+z) as it opens: the left one
/// the negative way about y, the right one the positive way.
Rigidbody& BuildLeaf(Scene& scene, SceneNode& exit, float side) {
    const Vec3 doorway = PropBuilder::DOORWAY;
    const float width = doorway.x / 2 - LEAF_GAP;
    const float height = doorway.y - 2 * LEAF_GAP;
    SceneNode& leaf = scene.CreateNode(side < 0 ? "DoorLeft" : "DoorRight", &exit);
    // Lifted off the threshold, so a swinging leaf never drags on the floor.
    leaf.SetLocalPosition({side * doorway.x / 4, LEAF_GAP, 0});
    leaf.AddComponent<BoxCollider>(Vec3{width, height, LEAF_THICKNESS});
    Rigidbody& body = leaf.AddComponent<Rigidbody>();
    body.SetMass(PropBuilder::DOOR_MASS);
    body.SetKinematic(true);
    body.SetAngularDrag(0.5f);
    HingeJoint& hinge = leaf.AddComponent<HingeJoint>();
    hinge.SetAnchor({side * doorway.x / 4, 0, 0});
    hinge.SetAxis(Vec3::Up());
    hinge.SetUseLimits(true);
    hinge.SetLimits(side < 0 ? JointLimits{-PropBuilder::DOOR_SWING, 0}
                             : JointLimits{0, PropBuilder::DOOR_SWING});

    Look(scene, leaf, PrimitiveType::Box, {width, height, LEAF_THICKNESS}, Paint(DOOR_COLOR));
    // Raised panels and the handle on the side the player sees.
    const float face = -LEAF_THICKNESS / 2 - 0.02f;
    std::shared_ptr<Material> panel = Paint(DOOR_PANEL_COLOR);
    for (float y : {height * 0.22f, -height * 0.22f})
        Look(scene, leaf, PrimitiveType::Box, {width * 0.64f, height * 0.34f, 0.05f}, panel,
             {0, y, face});
    Look(scene, leaf, PrimitiveType::Sphere, {0.16f, 0.16f, 0.16f}, Paint(HANDLE_COLOR, 0.5f),
         {-side * (width / 2 - 0.2f), 0, face - 0.05f});
    return body;
}

void BuildFrame(Scene& scene, SceneNode& exit) {
    const Vec3 doorway = PropBuilder::DOORWAY;
    SceneNode& frame = scene.CreateNode("Frame", &exit);
    std::shared_ptr<Material> glow = Paint(FRAME_COLOR, 0.6f);
    std::shared_ptr<Material> base = Paint(FRAME_BASE_COLOR);
    const float postHeight = doorway.y + FRAME;
    for (float side : {-1.0f, 1.0f}) {
        float x = side * (doorway.x / 2 + FRAME / 2);
        Look(scene, frame, PrimitiveType::Box, {FRAME, postHeight, 0.6f}, glow, {x, FRAME / 2, 0});
        Look(scene, frame, PrimitiveType::Box, {FRAME + 0.18f, 0.4f, 0.78f}, base,
             {x, -doorway.y / 2 + 0.2f, 0});
    }
    Look(scene, frame, PrimitiveType::Box, {doorway.x + 2 * FRAME + 0.3f, FRAME, 0.7f}, glow,
         {0, doorway.y / 2 + FRAME / 2, 0});
    // The keystone: the brightest point of the doorway, seen first from the spawn point.
    Look(scene, frame, PrimitiveType::Box, {0.7f, 0.6f, 0.8f}, Paint(HANDLE_COLOR, 0.9f),
         {0, doorway.y / 2 + FRAME / 2 + 0.05f, -0.05f});
    Look(scene, frame, PrimitiveType::Box, {doorway.x, 0.06f, 0.9f}, Paint(THRESHOLD_COLOR),
         {0, -doorway.y / 2 + 0.03f, 0});
}

/// The light beyond the doorway: a bright wall behind the leaves that shows through the cracks
/// while they are shut and fills the doorway once they swing open, and its spill on the floor.
void BuildBeyond(Scene& scene, SceneNode& exit) {
    const Vec3 doorway = PropBuilder::DOORWAY;
    SceneNode& beyond = scene.CreateNode("Beyond", &exit);
    Look(scene, beyond, PrimitiveType::Box, {doorway.x, doorway.y, 0.05f}, Light(BEYOND_COLOR),
         {0, 0, LEAF_THICKNESS / 2 + 0.25f});
    Look(scene, beyond, PrimitiveType::Plane, {doorway.x, 1, 2.4f},
         Light(SPILL_COLOR, RenderMode::Additive), {0, -doorway.y / 2 + 0.07f, -1.3f});
}

} // namespace

ExitDoor& PropBuilder::BuildExitDoor(Scene& scene, SceneNode& exit) {
    ExitDoor& door = exit.AddComponent<ExitDoor>();
    BuildBeyond(scene, exit);
    for (float side : {-1.0f, 1.0f})
        door.Doors.emplace_back(&BuildLeaf(scene, exit, side));
    BuildFrame(scene, exit);
    return door;
}

ButtonPress& PropBuilder::BuildButton(Scene& scene, SceneNode& node, Vec3 size) {
    const float bottom = -size.y / 2;
    const float reach = std::max(size.y, BUTTON_REACH);
    node.AddComponent<BoxCollider>(Vec3{size.x, reach, size.z}, Vec3{0, bottom + reach / 2, 0})
        .SetIsTrigger(true);

    const float height = std::max(size.y, BUTTON_LOOK_HEIGHT);
    const float housing = height * 0.45f;
    // Cylinders are two units tall at scale 1.
    Look(scene, node, PrimitiveType::Cylinder, {size.x * 1.15f, housing / 2, size.z * 1.15f},
         Paint(HOUSING_COLOR), {0, bottom + housing / 2, 0}, {}, "Housing");
    const float capHeight = height - housing;
    SceneNode& cap = scene.CreateNode("Cap", &node);
    cap.SetLocalPosition({0, bottom + housing + capHeight / 2, 0});
    Look(scene, cap, PrimitiveType::Cylinder, {size.x * 0.85f, capHeight / 2, size.z * 0.85f},
         Paint(BUTTON_COLOR, 0.5f));

    ButtonAnimator& animator = node.AddComponent<ButtonAnimator>();
    animator.Cap = &cap;
    // Pushed, the cap sinks almost flush with its housing.
    animator.Travel = capHeight * 0.8f;
    ButtonPress& button = node.AddComponent<ButtonPress>();
    button.Animator = &animator;
    return button;
}

DestroyBox& PropBuilder::BuildCrate(Scene& scene, SceneNode& node, Vec3 size, int pieces,
                                    float mass) {
    // The volume notices what flies in a moment before the slats would knock it back.
    node.AddComponent<BoxCollider>(size * 1.05f).SetIsTrigger(true);
    const float width = size.x / static_cast<float>(pieces);
    std::shared_ptr<Material> wood = Paint(CRATE_COLOR);
    std::shared_ptr<Material> band = Paint(CRATE_BAND_COLOR);
    const float bandHeight = std::min(0.16f, size.y * 0.12f);
    for (int i = 0; i < pieces; ++i) {
        SceneNode& piece = scene.CreateNode(fmt::format("Piece {}", i), &node);
        piece.SetLocalPosition({-size.x / 2 + (static_cast<float>(i) + 0.5f) * width, 0, 0});
        piece.SetLayer(LevelBuilder::THROWN_LAYER);
        // A hair wider than their spacing: freed, neighbours shove each other apart.
        piece.AddComponent<BoxCollider>(Vec3{width * 0.98f, size.y, size.z});
        Rigidbody& body = piece.AddComponent<Rigidbody>();
        body.SetMass(mass / static_cast<float>(pieces));
        body.SetKinematic(true);
        // Slats are light beside a thrown enemy: without drag the hit that breaks the crate
        // would fling them off the level before the claw could take one.
        body.SetDrag(PIECE_DRAG);
        body.SetAngularDrag(PIECE_DRAG);
        piece.AddComponent<BlobShadow>().Radius = std::max(width, size.z) * 0.5f;
        Look(scene, piece, PrimitiveType::Box, {width * 0.94f, size.y * 0.98f, size.z * 0.98f},
             wood);
        for (float y : {size.y / 2 - bandHeight / 2, -size.y / 2 + bandHeight / 2})
            Look(scene, piece, PrimitiveType::Box, {width, bandHeight, size.z * 1.02f}, band,
                 {0, y, 0});
    }

    // Hidden before the bursts are added, so neither goes off while the crate is built.
    SceneNode& particles = scene.CreateNode("Particles", &node);
    particles.SetActive(false);
    ParticleBurst& burst = particles.AddComponent<ParticleBurst>(ParticlePreset::Debris);
    burst.PlayOnEnable = false;
    burst.Count = 10 + 4 * pieces;
    burst.SpawnRadius = std::max(size.x, size.y) * 0.4f;
    SceneNode& dust = scene.CreateNode("Dust", &particles);
    dust.AddComponent<ParticleBurst>(ParticlePreset::Dust).SpawnRadius = size.x * 0.4f;

    DestroyBox& box = node.AddComponent<DestroyBox>();
    box.Particles = &burst;
    return box;
}

DeathPlane& PropBuilder::BuildDeathPlane(Scene& scene, SceneNode& node, Vec3 size) {
    node.AddComponent<BoxCollider>(size).SetIsTrigger(true);
    Look(scene, node, PrimitiveType::Box, size, Light(DEBUG_VIEW_COLOR, RenderMode::Transparent),
         {}, {}, "DebugView")
        .SetActive(false);
    return node.AddComponent<DeathPlane>();
}

SceneNode& PropBuilder::BuildMarker(Scene& scene, SceneNode& root) {
    SceneNode& marker = scene.CreateNode("Marker", &root);
    marker.SetLocalPosition({0, MARKER_HEIGHT, 0});
    // Its forward turns to the camera, so the sign is drawn on its +z face.
    SceneNode& sign = scene.CreateNode("Sign", &marker);
    Look(scene, sign, PrimitiveType::Cylinder, {0.6f, 0.04f, 0.6f}, Paint(MARKER_COLOR, 0.5f), {},
         {90, 0, 0});
    std::shared_ptr<Material> mark = Paint(MARKER_MARK_COLOR);
    Look(scene, sign, PrimitiveType::Box, {0.1f, 0.26f, 0.04f}, mark, {0, 0.06f, 0.05f});
    Look(scene, sign, PrimitiveType::Sphere, {0.11f, 0.11f, 0.04f}, mark, {0, -0.15f, 0.05f});
    sign.SetActive(false);
    marker.AddComponent<LookAtCamera>();
    return marker;
}

} // namespace clawline
