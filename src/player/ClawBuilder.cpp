#include "player/ClawBuilder.h"

#include "platform/graphics/BlobShadow.h"
#include "platform/graphics/ChainRenderer.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Mesh.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/ParticleBurst.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteLibrary.h"
#include "player/ClawAnimator.h"
#include "player/ClawController.h"
#include "player/ClawSkin.h"
#include "player/Crosshair.h"
#include "player/FireFlicker.h"
#include "player/PlayerController.h"

#include <memory>
#include <string>

namespace clawline {

namespace {

constexpr ColorRGBA STEEL = ColorRGBA::FromHex(0x9AA3B5FF);
constexpr ColorRGBA PRONG = ColorRGBA::FromHex(0xFFC733FF);
constexpr ColorRGBA PRONG_TIP = ColorRGBA::FromHex(0xFF9F1CFF);
constexpr ColorRGBA LAUNCHER = ColorRGBA::FromHex(0x2F4A8CFF);
constexpr ColorRGBA LAUNCHER_TRIM = ColorRGBA::FromHex(0x1C2B52FF);
constexpr ColorRGBA CHAIN = ColorRGBA::FromHex(0x5CD9FFFF);
constexpr ColorRGBA CHAIN_GLOW = ColorRGBA::FromHex(0x2A9BF0FF);
constexpr ColorRGBA FLAME = ColorRGBA::FromHex(0xFF7A1AFF);
constexpr ColorRGBA FLAME_CORE = ColorRGBA::FromHex(0xFFD45CFF);

/// How far the prongs lean out in each held state, in degrees.
constexpr float REST_LEAN = 30.0f;
constexpr float OPEN_LEAN = 48.0f;
constexpr float CLOSED_LEAN = 8.0f;
/// Where the prongs stand around the hub: two above and one below, so from the camera behind
/// and above the claw reads as a claw, not as a ball.
constexpr float PRONG_ROLLS[3] = {60.0f, 180.0f, 300.0f};

std::shared_ptr<Material> Glowing(ColorRGBA color, ColorRGBA glow, std::string name) {
    std::shared_ptr<Material> material = Material::Create(color, std::move(name));
    material->EnableKeyword("_EMISSION");
    material->SetColor("_EmissionColor", glow);
    return material;
}

/// A node showing a primitive, placed, turned and sized inside its parent.
SceneNode& Part(Scene& scene, SceneNode& parent, PrimitiveType shape, const char* name,
                std::shared_ptr<Material> material, Vec3 position, Vec3 scale, Vec3 euler = {}) {
    SceneNode& node = scene.CreateNode(name, &parent);
    node.SetLocalPosition(position);
    node.SetLocalEulerAngles(euler);
    node.SetLocalScale(scale);
    node.AddComponent<MeshRenderer>(Mesh::Builtin(shape), std::move(material));
    return node;
}

// Primitives stand along y; turning them +90 about x lays them along the claw's +z.
constexpr Vec3 ALONG_Z{90.0f, 0.0f, 0.0f};

/// The chunky three-pronged default claw: a steel hub, three golden fingers on hinges that
/// lean out and in, and the states the claw plays.
SceneNode& BuildDefaultSkin(Scene& scene, SceneNode& skinParent) {
    SceneNode& skin = scene.CreateNode("Default", &skinParent);
    auto steel = Material::Create(STEEL, "ClawSteel");
    auto gold = Material::Create(PRONG, "ClawProng");
    auto tip = Glowing(PRONG_TIP, PRONG_TIP * 0.25f, "ClawTip");
    auto dark = Material::Create(LAUNCHER_TRIM, "ClawCollar");

    Part(scene, skin, PrimitiveType::Sphere, "Hub", steel, {}, {0.4f, 0.4f, 0.4f});
    Part(scene, skin, PrimitiveType::Cylinder, "Collar", dark, {0, 0, -0.18f},
         {0.24f, 0.06f, 0.24f}, ALONG_Z);
    Part(scene, skin, PrimitiveType::Sphere, "Nose", steel, {0, 0, 0.16f}, {0.2f, 0.2f, 0.2f});

    ClawAnimator& animator = skin.AddComponent<ClawAnimator>();
    for (int i = 0; i < 3; ++i) {
        SceneNode& pivot = scene.CreateNode("Prong " + std::to_string(i), &skin);
        pivot.SetLocalEulerAngles({0, 0, PRONG_ROLLS[i]});
        SceneNode& hinge = scene.CreateNode("Hinge", &pivot);
        hinge.SetLocalPosition({0, 0.16f, 0.05f});
        Part(scene, hinge, PrimitiveType::Sphere, "Joint", steel, {}, {0.15f, 0.15f, 0.15f});
        Part(scene, hinge, PrimitiveType::Capsule, "Finger", gold, {0, 0, 0.24f},
             {0.15f, 0.24f, 0.15f}, ALONG_Z);
        SceneNode& knuckle = scene.CreateNode("Knuckle", &hinge);
        knuckle.SetLocalPosition({0, 0, 0.46f});
        // The fingertip hooks back in toward the claw's axis.
        knuckle.SetLocalEulerAngles({70, 0, 0});
        Part(scene, knuckle, PrimitiveType::Sphere, "KnuckleBall", gold, {}, {0.17f, 0.17f, 0.17f});
        Part(scene, knuckle, PrimitiveType::Cone, "Tip", tip, {0, 0, 0.16f}, {0.18f, 0.36f, 0.18f},
             ALONG_Z);
        animator.Prongs.emplace_back(hinge);
    }
    animator.Body = &skin;
    animator.States = {
        {"Idle", REST_LEAN, 0.08f, 0.0f, 0.0f},
        {"Open", OPEN_LEAN, 0.08f, 0.0f, 0.0f},
        {"Close", CLOSED_LEAN, 0.06f, 0.0f, 0.0f},
        // The clank of a catch or a throw, and the smaller one of landing on a pull point.
        {"JiggleLarge", REST_LEAN, 0.08f, 0.45f, 1.0f},
        {"JiggleSmall", REST_LEAN, 0.08f, 0.3f, 0.5f},
    };
    animator.DefaultState = "Idle";
    using Condition = ClawTransition::Condition;
    // Closing is held; only playing "Open" opens the claw again, so a claw that came home shut
    // stays shut until the next shot.
    animator.Transitions = {
        {"", PlayerController::IsClosing, Condition::IfTrue, 0.0f, "Close"},
    };
    skin.AddComponent<ClawSkin>().Animator = &animator;
    return skin;
}

/// The claw ablaze: a flame licking out beside each prong, a hot glow at the hub and a spray
/// of sparks. Drawn see-through rather than added, so the flames stay orange over pale sand.
SceneNode& BuildFire(Scene& scene, SceneNode& claw) {
    SceneNode& fire = scene.CreateNode("Fire", &claw);
    auto flame = Glowing(FLAME, FLAME, "Flame");
    flame->Lighting = Shading::Unlit;
    flame->Mode = RenderMode::Transparent;
    flame->SetColor({FLAME.r, FLAME.g, FLAME.b, 0.85f});
    auto core = Glowing(FLAME_CORE, FLAME_CORE, "FlameCore");
    core->Lighting = Shading::Unlit;
    core->Mode = RenderMode::Transparent;
    core->SetColor({FLAME_CORE.r, FLAME_CORE.g, FLAME_CORE.b, 0.55f});
    for (int i = 0; i < 3; ++i) {
        // Between the prongs, leaning out and back as if the flight fanned them.
        SceneNode& lick = scene.CreateNode("Flame", &fire);
        lick.SetLocalEulerAngles({0, 0, PRONG_ROLLS[i] + 60.0f});
        Part(scene, lick, PrimitiveType::Cone, "Tongue", flame, {0, 0.22f, -0.05f},
             {0.16f, 0.42f, 0.16f}, {-35.0f, 0, 0});
    }
    Part(scene, fire, PrimitiveType::Sphere, "Core", core, {}, {0.5f, 0.5f, 0.5f});
    SceneNode& sparks = scene.CreateNode("Sparks", &fire);
    ParticleBurst& burst = sparks.AddComponent<ParticleBurst>(ParticlePreset::Sparks);
    burst.Direction = Vec3::Up();
    burst.Spread = 70.0f;
    burst.Count = 8;
    burst.Lifetime = 0.35f;
    burst.Speed = 2.5f;
    burst.StartSize = 0.1f;
    burst.StartColor = FLAME_CORE;
    burst.EndColor = {FLAME.r, FLAME.g * 0.5f, 0.0f, 0.0f};
    fire.AddComponent<FireFlicker>();
    fire.SetActive(false);
    return fire;
}

} // namespace

std::array<CrosshairState, RAYCAST_STATE_COUNT> ClawBuilder::CrosshairLooks() {
    std::array<CrosshairState, RAYCAST_STATE_COUNT> looks{};
    auto set = [&looks](RaycastState state, ColorRGBA color, float size) {
        looks[static_cast<std::size_t>(state)] = {color, {size, size}};
    };
    set(RaycastState::None, {1.0f, 1.0f, 1.0f, 0.8f}, 110.0f);
    set(RaycastState::Grab, ColorRGBA::FromHex(0x5CFF6AFF), 170.0f);
    set(RaycastState::Pull, ColorRGBA::FromHex(0x3CF2E8FF), 170.0f);
    set(RaycastState::Launch, ColorRGBA::FromHex(0xFF9E26FF), 150.0f);
    set(RaycastState::Shooting, {1.0f, 1.0f, 1.0f, 0.35f}, 80.0f);
    set(RaycastState::NoGrab, ColorRGBA::FromHex(0xFF4540FF), 150.0f);
    return looks;
}

SceneNode& ClawBuilder::BuildClaw(Scene& scene, SceneNode* parent) {
    scene.BeginBuild();
    SceneNode& player = scene.CreateNode("Player", parent);
    player.SetTag("Player");
    PlayerController& controller = player.AddComponent<PlayerController>();
    const Vec3 rest{0.0f, -CLAW_REST_DOWN, CLAW_REST_AHEAD};

    // The launcher the chain comes out of, under the claw at rest.
    SceneNode& launcher = scene.CreateNode("Launcher", &player);
    // Small, since it stands between the camera and the claw.
    launcher.SetLocalPosition({rest.x, rest.y - 0.05f, 0.35f});
    Part(scene, launcher, PrimitiveType::Cylinder, "Barrel", Material::Create(LAUNCHER, "Launcher"),
         {}, {0.2f, 0.09f, 0.2f}, ALONG_Z);
    Part(scene, launcher, PrimitiveType::Torus, "Ring", Glowing(CHAIN, CHAIN_GLOW, "LauncherRing"),
         {0, 0, 0.09f}, {0.22f, 0.22f, 0.22f}, ALONG_Z);
    SceneNode& muzzle = scene.CreateNode("Muzzle", &launcher);
    muzzle.SetLocalPosition({0, 0, 0.1f});

    SceneNode& claw = scene.CreateNode("Claw", &player);
    claw.SetLocalPosition(rest);
    claw.SetLayer(PlayerController::CLAW_LAYER);
    Rigidbody& body = claw.AddComponent<Rigidbody>();
    body.SetKinematic(true);
    body.SetUseGravity(false);
    claw.AddComponent<SphereCollider>(CLAW_RADIUS).SetIsTrigger(true);
    ClawController& head = claw.AddComponent<ClawController>();
    claw.AddComponent<BlobShadow>().Radius = 0.3f;
    SceneNode& anchor = scene.CreateNode("ChainAnchor", &claw);
    anchor.SetLocalPosition({0, 0, -0.22f});

    SceneNode& skinParent = scene.CreateNode("SkinParent", &claw);
    BuildDefaultSkin(scene, skinParent);
    SceneNode& fire = BuildFire(scene, claw);

    SceneNode& chainNode = scene.CreateNode("Chain", &player);
    LineRenderer& line = chainNode.AddComponent<LineRenderer>();
    line.StartWidth = 0.09f;
    line.EndWidth = 0.09f;
    line.SetSharedMaterial(Glowing(CHAIN, CHAIN_GLOW, "Chain"));
    ChainRenderer& chain = chainNode.AddComponent<ChainRenderer>();
    chain.SetEnds(muzzle, anchor);

    controller.SkinParent = &skinParent;
    controller.ChainRenderer = &line;
    controller.Colors = {
        CHAIN,
        ColorRGBA::FromHex(0xFF5A5AFF),
        ColorRGBA::FromHex(0xFFB02EFF),
        ColorRGBA::FromHex(0xFFE83CFF),
        ColorRGBA::FromHex(0x6AF26AFF),
        ColorRGBA::FromHex(0x3C7BFFFF),
        ColorRGBA::FromHex(0xA45CFFFF),
        ColorRGBA::FromHex(0xFF6AD5FF),
        ColorRGBA::FromHex(0xFFFFFFFF),
        ColorRGBA::FromHex(0x2B2B36FF),
    };
    controller.Animator = skinParent.Child(0).GetComponent<ClawAnimator>();
    controller.Claw = &head;
    controller.Fire = &fire;
    controller.Chain = &chain;
    scene.EndBuild();
    return player;
}

Crosshair& ClawBuilder::BuildCrosshair(SceneNode& view) {
    const std::array<CrosshairState, RAYCAST_STATE_COUNT> looks = CrosshairLooks();
    const CrosshairState& none = looks[static_cast<std::size_t>(RaycastState::None)];

    RectTransform& rect = RectTransform::Create(view, "Crosshair");
    rect.Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, none.Size);
    Image& ring = rect.Node().AddComponent<Image>();
    ring.SetSprite(SpriteLibrary::Get(SpriteLibrary::CROSSHAIR_RING));
    ring.Color = none.Color;
    // The ring only shows; a press on it belongs to the play field.
    ring.RaycastTarget = false;
    Outline& edge = rect.Node().AddComponent<Outline>();
    edge.EffectColor = {0.04f, 0.05f, 0.12f, 0.85f};
    edge.EffectDistance = {3.0f, -3.0f};

    RectTransform& mark = RectTransform::Create(rect.Node(), "NoGrab");
    mark.Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {64.0f, 64.0f});
    Image& cross = mark.Node().AddComponent<Image>();
    cross.SetSprite(SpriteLibrary::Get(SpriteLibrary::CROSS));
    cross.Color = looks[static_cast<std::size_t>(RaycastState::NoGrab)].Color;
    cross.RaycastTarget = false;
    Outline& crossEdge = mark.Node().AddComponent<Outline>();
    crossEdge.EffectColor = edge.EffectColor;
    crossEdge.EffectDistance = {3.0f, -3.0f};
    mark.Node().SetActive(false);

    Crosshair& crosshair = rect.Node().AddComponent<Crosshair>();
    crosshair.CrosshairStates = looks;
    crosshair.Bind(rect, ring, mark.Node());
    return crosshair;
}

} // namespace clawline
