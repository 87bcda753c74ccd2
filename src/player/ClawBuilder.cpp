/*
 * Puts together the player's side of the scene in code: the firing point with launcher, claw head,
 * skins, flames, body volume and chain, and separately the crosshair and the layer rules.
 * BuildClaw creates the parts under one player node and then hands the PlayerController references
 * to them, so the controller depends on the wiring at its end. CrosshairLooks is the one table of
 * ring looks, and BuildCrosshair takes both the starting look and the component's copy from it.
 * SetUpLayers works on the physics world alone and relies on the layer numbers BuildClaw gives the
 * nodes.
 */
#include "player/ClawBuilder.h"

#include "enemies/EnemyBuilder.h"
#include "platform/graphics/BlobShadow.h"
#include "platform/graphics/ChainRenderer.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Mesh.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/ParticleBurst.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteLibrary.h"
#include "player/ClawController.h"
#include "player/ClawSkin.h"
#include "player/ClawSkins.h"
#include "player/Crosshair.h"
#include "player/FireFlicker.h"
#include "player/PlayerController.h"
#include "player/skins/SkinModels.h"

#include <memory>
#include <string>

namespace clawline {

namespace {

constexpr ColorRGBA LAUNCHER = ColorRGBA::FromHex(0x2F4A8CFF);
constexpr ColorRGBA CHAIN = ColorRGBA::FromHex(0x5CD9FFFF);
constexpr ColorRGBA CHAIN_GLOW = ColorRGBA::FromHex(0x2A9BF0FF);
constexpr ColorRGBA FLAME = ColorRGBA::FromHex(0xFF7A1AFF);
constexpr ColorRGBA FLAME_CORE = ColorRGBA::FromHex(0xFFD45CFF);

/// Where the prongs of the default claw stand around its hub; the flames lick out between them.
constexpr float PRONG_ROLLS[3] = {60.0f, 180.0f, 300.0f};

// The glow goes into "_EmissionColor", the same property ClawSkins::SwapChainColor rewrites when
// it tints a glowing chain.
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

/// The claw ablaze: a flame licking out beside each prong, a hot glow at the hub and a spray
/// of sparks. Drawn see-through rather than added, so the flames stay orange over pale sand.
SceneNode& BuildFire(Scene& scene, SceneNode& claw) {
    SceneNode& fire = scene.CreateNode("Fire", &claw);
    auto flame = Glowing(FLAME, FLAME, "Flame");
    flame->Lighting = Shading::Unlit;
    flame->Mode = RenderMode::Transparent;
    // Sets the colour again with its alpha lowered to 0.85, so the transparent mode has something
    // to blend; the emission colour keeps the full value.
    flame->SetColor({FLAME.r, FLAME.g, FLAME.b, 0.85f});
    auto core = Glowing(FLAME_CORE, FLAME_CORE, "FlameCore");
    core->Lighting = Shading::Unlit;
    core->Mode = RenderMode::Transparent;
    core->SetColor({FLAME_CORE.r, FLAME_CORE.g, FLAME_CORE.b, 0.55f});
    for (int i = 0; i < 3; ++i) {
        // Between the prongs, leaning out and back as if the flight fanned them.
        SceneNode& lick = scene.CreateNode("Flame", &fire);
        // The prongs stand at 60, 180 and 300 degrees, so adding 60 rolls the flames to 120, 240
        // and 360, halfway between neighbours.
        lick.SetLocalEulerAngles({0, 0, PRONG_ROLLS[i] + 60.0f});
        // Offset and tilt are in the rolled node's own frame, so the same numbers serve all three
        // flames. They also share one material, so a change to it shows on each of them.
        Part(scene, lick, PrimitiveType::Cone, "Tongue", flame, {0, 0.22f, -0.05f},
             {0.16f, 0.42f, 0.16f}, {-35.0f, 0, 0});
    }
    Part(scene, fire, PrimitiveType::Sphere, "Core", core, {}, {0.5f, 0.5f, 0.5f});
    // The burst has to stay below the fire node, because FireFlicker looks for it among that
    // node's children.
    SceneNode& sparks = scene.CreateNode("Sparks", &fire);
    ParticleBurst& burst = sparks.AddComponent<ParticleBurst>(ParticlePreset::Sparks);
    burst.Direction = Vec3::Up();
    burst.Spread = 70.0f;
    burst.Count = 8;
    burst.Lifetime = 0.35f;
    burst.Speed = 2.5f;
    burst.StartSize = 0.1f;
    burst.StartColor = FLAME_CORE;
    // Sparks cool as they fade: green drops to half the flame's, about 0.48 to 0.24, blue to
    // nothing and alpha to 0.
    burst.EndColor = {FLAME.r, FLAME.g * 0.5f, 0.0f, 0.0f};
    // Sits on the fire node itself, so its breathing scales flames and core together.
    fire.AddComponent<FireFlicker>();
    fire.SetActive(false);
    return fire;
}

} // namespace

std::array<CrosshairState, RAYCAST_STATE_COUNT> ClawBuilder::CrosshairLooks() {
    // Entries are placed by the state's value, so the order of the calls below does not matter. A
    // state without a call would keep CrosshairState's defaults, white and 100 by 100.
    std::array<CrosshairState, RAYCAST_STATE_COUNT> looks{};
    auto set = [&looks](RaycastState state, ColorRGBA color, float size) {
        looks[static_cast<std::size_t>(state)] = {color, {size, size}};
    };
    set(RaycastState::None, {1.0f, 1.0f, 1.0f, 0.8f}, 110.0f);
    set(RaycastState::Grab, ColorRGBA::FromHex(0x5CFF6AFF), 170.0f);
    // Magenta, not the pull rings' own cyan: the ring sits right on one when it shows.
    set(RaycastState::Pull, ColorRGBA::FromHex(0xFF4FD8FF), 170.0f);
    set(RaycastState::Launch, ColorRGBA::FromHex(0xFF9E26FF), 150.0f);
    set(RaycastState::Shooting, {1.0f, 1.0f, 1.0f, 0.35f}, 80.0f);
    set(RaycastState::NoGrab, ColorRGBA::FromHex(0xFF4540FF), 150.0f);
    return looks;
}

// Positions are local to each parent. At rest the chain runs from the muzzle at (0, -0.5, 0.45) to
// the anchor at (0, -0.45, 0.78) in the player's space, roughly a third of a unit.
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
    // The turn lays the cylinder's y axis along z, so the y scale of 0.09 sets the barrel's
    // length, not its height.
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
    // Kinematic and without gravity, the head goes where code puts it; contacts arrive through the
    // trigger volume at ClawController::OnTriggerEnter.
    body.SetKinematic(true);
    body.SetUseGravity(false);
    claw.AddComponent<SphereCollider>(CLAW_RADIUS).SetIsTrigger(true);
    ClawController& head = claw.AddComponent<ClawController>();
    claw.AddComponent<BlobShadow>().Radius = 0.3f;
    // A child of the claw, so the chain's far end follows the head in flight, 0.22 behind its
    // centre.
    SceneNode& anchor = scene.CreateNode("ChainAnchor", &claw);
    anchor.SetLocalPosition({0, 0, -0.22f});

    // Holds skin models and nothing else, since ClawSkins::GetSkin uses the SkinType as child
    // index. That is why the fire hangs on the claw instead: another child placed before a model
    // would shift the skins after it.
    SceneNode& skinParent = scene.CreateNode("SkinParent", &claw);
    SkinModels::BuildAllSkins(scene, skinParent);
    SceneNode& fire = BuildFire(scene, claw);

    // A sibling of the claw, so it stays at the firing point while the head flies out.
    SceneNode& bodyNode = scene.CreateNode("Body", &player);
    bodyNode.SetTag("Player");
    bodyNode.SetLayer(BODY_LAYER);
    bodyNode.AddComponent<SphereCollider>(BODY_RADIUS).SetIsTrigger(true);

    SceneNode& chainNode = scene.CreateNode("Chain", &player);
    LineRenderer& line = chainNode.AddComponent<LineRenderer>();
    // Starting width; ClawSkins::SetSkin replaces both ends with the worn skin's ChainSize.
    line.StartWidth = 0.09f;
    line.EndWidth = 0.09f;
    line.SetSharedMaterial(Glowing(CHAIN, CHAIN_GLOW, "Chain"));
    ChainRenderer& chain = chainNode.AddComponent<ChainRenderer>();
    chain.SetEnds(muzzle, anchor);

    controller.SkinParent = &skinParent;
    // Mind the names: the controller's ChainRenderer is the line that carries material and width,
    // while its Chain is the ChainRenderer component that was given the two ends.
    controller.ChainRenderer = &line;
    // Copied in table order, because the saved colour is an index into this list.
    controller.Colors.assign(ClawSkins::COLORS.begin(), ClawSkins::COLORS.end());
    // Gives the controller an animator from the default claw; if that skin is absent the field
    // stays as it was.
    if (ClawSkin* skin = ClawSkins::GetSkin(skinParent, SkinType::Default))
        controller.Animator = skin->Animator;
    controller.Claw = &head;
    controller.Fire = &fire;
    controller.Chain = &chain;
    scene.EndBuild();
    return player;
}

// Turns off two pairs and leaves other layers alone. If body and claw could meet, the player's own
// volume would reach ClawController::OnTriggerEnter, where a node without a known tag sends a
// shooting claw back.
void ClawBuilder::SetUpLayers(PhysicsWorld& world) {
    world.SetLayerCollision(BODY_LAYER, PlayerController::CLAW_LAYER, false);
    world.SetLayerCollision(BODY_LAYER, EnemyBuilder::PART_LAYER, false);
}

Crosshair& ClawBuilder::BuildCrosshair(SceneNode& view) {
    const std::array<CrosshairState, RAYCAST_STATE_COUNT> looks = CrosshairLooks();
    // The ring has to start in the None look, because Crosshair starts with None as its last state
    // and UpdateSprite ignores a state that is already current.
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

    // A child of the ring, so it travels along when Crosshair moves the ring over the aim point.
    RectTransform& mark = RectTransform::Create(rect.Node(), "NoGrab");
    mark.Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {64.0f, 64.0f});
    Image& cross = mark.Node().AddComponent<Image>();
    cross.SetSprite(SpriteLibrary::Get(SpriteLibrary::CROSS));
    // Taken from the table, so cross and ring turn the same red.
    cross.Color = looks[static_cast<std::size_t>(RaycastState::NoGrab)].Color;
    cross.RaycastTarget = false;
    Outline& crossEdge = mark.Node().AddComponent<Outline>();
    crossEdge.EffectColor = edge.EffectColor;
    crossEdge.EffectDistance = {3.0f, -3.0f};
    // Hidden to match the None state; UpdateSprite shows it for NoGrab and hides it on a change to
    // another state.
    mark.Node().SetActive(false);

    Crosshair& crosshair = rect.Node().AddComponent<Crosshair>();
    // Without this copy UpdateSprite would blend to the default white look for each state.
    crosshair.CrosshairStates = looks;
    crosshair.Bind(rect, ring, mark.Node());
    return crosshair;
}

} // namespace clawline
