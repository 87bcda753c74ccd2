/*
 * Turns level records into a tree of scene nodes. BuildStage opens a build on the scene, makes one
 * subtree per level, puts the boss in the last and closes the build. Inside a level the spawn
 * point and exit come first, then the props, then the enemies; props and enemies go through their
 * kind's row in LevelKinds, which names the builder to run. One LevelContext travels through a
 * level's props and gathers named nodes, button listeners and the death plane flag, which
 * BuildLevel reads once the last listed prop stands. The builders keep no state of their own
 * between calls.
 */
#include "game/levels/LevelBuilder.h"

#include "enemies/EnemyAI.h"
#include "enemies/EnemyBuilder.h"
#include "enemies/EnemyController.h"
#include "enemies/ThrowableBuilder.h"
#include "enemies/props/ButtonPress.h"
#include "enemies/props/LoopDisable.h"
#include "enemies/props/ObjectSwap.h"
#include "enemies/props/PropBuilder.h"
#include "enemies/props/TransformMove.h"
#include "game/levels/LevelData.h"
#include "game/levels/LevelKinds.h"
#include "game/levels/LevelLoader.h"
#include "game/levels/StageData.h"
#include "platform/animation/Animator.h"
#include "platform/core/Assert.h"
#include "platform/graphics/BlobShadow.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Mesh.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Scene.h"
#include "player/SuperLaunchPickup.h"

#include <fmt/format.h>

namespace clawline {

namespace {

// Interactive things keep one look in every world, so the player learns them once.
constexpr ColorRGBA PULL_COLOR = ColorRGBA::FromHex(0x3CF2E8FF);
constexpr ColorRGBA CRATE_COLOR = ColorRGBA::FromHex(0xC68A4EFF);
constexpr ColorRGBA BALL_COLOR = ColorRGBA::FromHex(0x9AD0ECFF);
constexpr ColorRGBA BARREL_COLOR = ColorRGBA::FromHex(0xD4B06AFF);

// Keeps no cache, unlike the context's Paints that scenery and plinths go through. A glowing look
// emits its own colour at 0.6 strength.
std::shared_ptr<Material> Paint(ColorRGBA color, bool glow = false) {
    std::shared_ptr<Material> material = Material::Create(color);
    if (glow) {
        material->EnableKeyword("_EMISSION");
        material->SetColor("_EmissionColor", color * 0.6f);
    }
    return material;
}

/// A child that only shows a shape, so scaling the look never scales the colliders.
SceneNode& AddLook(Scene& scene, SceneNode& node, PrimitiveType shape, Vec3 scale, ColorRGBA color,
                   Vec3 offset = {}, bool glow = false) {
    // Offset and scale are in the node's own space, so the look follows the node when it moves or
    // turns.
    SceneNode& look = scene.CreateNode("Look", &node);
    look.SetLocalPosition(offset);
    look.SetLocalScale(scale);
    look.AddComponent<MeshRenderer>(Mesh::Builtin(shape), Paint(color, glow));
    return look;
}

// Position and yaw are relative to the parent. A yaw of 0 leaves the node's present rotation alone
// instead of resetting it, so this suits freshly made nodes, not turning an old one back.
void Place(SceneNode& node, Vec3 position, float yaw) {
    node.SetLocalPosition(position);
    if (yaw != 0) node.SetLocalEulerAngles({0, yaw, 0});
}

// Forces and impulses don't move a kinematic body, so anything the claw is to throw needs false
// here.
Rigidbody& AddBody(SceneNode& node, bool kinematic, float mass = LevelBuilder::THROWN_MASS) {
    Rigidbody& body = node.AddComponent<Rigidbody>();
    body.SetMass(mass);
    body.SetKinematic(kinematic);
    return body;
}

/// Walls, movers and scenery take the world's colour.
ColorRGBA WallColor(const LevelBuilder::LevelContext& context) {
    // World is null until a caller sets it, so a prop built without a world comes out gray.
    return context.World ? context.World->Wall : ColorRGBA::Gray();
}

// Goes back through BuildProp with the same context, so groups may nest and a button in one group
// can name a mover in another.
void BuildGroupChildren(Scene& scene, SceneNode& parent, const std::vector<PropDef>& props,
                        LevelBuilder::LevelContext& context) {
    for (const PropDef& p : props)
        LevelBuilder::BuildProp(scene, parent, p, context);
}

} // namespace

// A stage without levels gives a root with an empty level list and no boss.
SceneNode& LevelBuilder::BuildStage(Scene& scene, SceneNode* parent, const StageDef& stage,
                                    const WorldDef& world) {
    // Holds component creation back until EndBuild. BuildLevel adds LevelData before the enemies
    // exist, and its OnCreate searches the subtree for them; created at once, it would find none.
    scene.BeginBuild();
    SceneNode& root =
        scene.CreateNode(stage.Name.empty() ? "Stage" : "Stage " + stage.Name, parent);
    StageData& data = root.AddComponent<StageData>();
    for (std::size_t i = 0; i < stage.Levels.size(); ++i) {
        SceneNode& levelRoot = BuildLevel(scene, root, stage.Levels[i], static_cast<int>(i), world);
        data.Levels.emplace_back(levelRoot.GetComponent<LevelData>());
    }
    // The boss hangs under the last level before the build ends, so that level's LevelData lists
    // and hides it with the other enemies. With no levels there is no last one to ask for.
    if (!stage.Levels.empty()) {
        SceneNode& bossLevel = data.Levels.back()->Node();
        SceneNode& boss = BuildEnemy(scene, bossLevel, stage.Boss);
        data.Boss = boss.GetComponent<EnemyController>();
    }
    scene.EndBuild();
    return root;
}

// The context carries just the world and the shared paints: BuildScenery is the one prop builder
// run here, so no ids or button listeners are gathered.
SceneNode& LevelBuilder::BuildBackground(Scene& scene, SceneNode* parent, const WorldDef& world) {
    scene.BeginBuild();
    SceneNode& root = scene.CreateNode("Background", parent);
    LevelContext context;
    context.World = &world;
    SceneryBuilder::BuildSurface(scene, root, world, context.Paints);
    // Only looks: the background stands far from play and nothing there needs a collider.
    for (const PropDef& p : world.Background) {
        SceneNode& node = scene.CreateNode(std::string(LevelKinds::Of(p.Type).Name), &root);
        Place(node, p.Position, p.Yaw);
        // Any other type becomes a plain box, in the ground colour for a floor and the wall colour
        // for the rest; its tag, behaviour and children are not built.
        if (p.Type == PropType::Scenery)
            BuildScenery(scene, node, p, context);
        else
            AddLook(scene, node, PrimitiveType::Box, p.Size,
                    p.Type == PropType::Floor ? world.Ground : world.Wall);
    }
    scene.EndBuild();
    return root;
}

// Everything hangs under the level's root, so the record's positions stay relative to its origin:
// with an origin at z 25, an exit at z 16 stands at z 41 in the stage.
SceneNode& LevelBuilder::BuildLevel(Scene& scene, SceneNode& stageRoot, const LevelDef& level,
                                    int index, const WorldDef& world) {
    SceneNode& root = scene.CreateNode(fmt::format("Level {}", index), &stageRoot);
    root.SetLocalPosition(level.Origin);
    LevelData& data = root.AddComponent<LevelData>();

    SceneNode& spawn = scene.CreateNode("SpawnPoint", &root);
    spawn.SetLocalPosition(level.Spawn);
    data.SpawnPoint = &spawn;
    data.Exit = &BuildExit(scene, root, level.Exit);

    LevelContext context;
    context.World = &world;
    BuildGroupChildren(scene, root, level.Props, context);
    // A death plane nested in a group counts too, because groups share this context.
    if (!context.HasDeathPlane) {
        // Whatever is knocked off the level must end somewhere, and a boss that falls must die.
        PropDef plane = LevelKinds::Of(PropType::DeathPlane).Defaults;
        plane.Type = PropType::DeathPlane;
        // Local to the level's root, so each default plane follows its level: for an origin at z
        // 25 it stands at z 35.
        plane.Position = DEFAULT_DEATH_PLANE_POSITION;
        plane.Size = DEFAULT_DEATH_PLANE_SIZE;
        BuildProp(scene, root, plane, context);
    }
    // Listeners wait until here because a button may come before the mover it names, and Named is
    // complete only now. They are bound in the order the record gives them.
    for (const PendingPress& press : context.Presses)
        for (const PressBinding& binding : press.Bindings) {
            auto target = context.Named.find(binding.Node);
            CLAW_ASSERT(target != context.Named.end(), "the loader checked every binding's node");
            // If the assert lets the program go on, an unknown name is skipped rather than read
            // through end().
            if (target == context.Named.end()) continue;
            LevelKinds::Of(binding.Call).Bind(*press.Button, *target->second);
        }
    for (const EnemyDef& enemy : level.Enemies)
        BuildEnemy(scene, root, enemy);
    return root;
}

SceneNode& LevelBuilder::BuildExit(Scene& scene, SceneNode& levelRoot, const ExitDef& exit) {
    constexpr Vec3 DOORWAY = PropBuilder::DOORWAY;
    SceneNode& node = scene.CreateNode("Exit", &levelRoot);
    Place(node, exit.Position, exit.Yaw);
    node.SetTag("Exit");
    node.AddComponent<BoxCollider>(DOORWAY).SetIsTrigger(true);

    // The doorway itself is what the claw pulls onto: no ring of its own, so a pull ring on the
    // way there never sits inside another. It stands just proud of the door's volume, where
    // the crosshair meets it first, and lets what is thrown through to the door behind it.
    SceneNode& pull = scene.CreateNode("Pull", &node);
    pull.SetLocalPosition(LevelLoader::EXIT_PULL_OFFSET);
    pull.SetTag("Pull");
    // The pull volume is centred on the offset, and its depth is chosen so that its near face lies
    // 0.05 in front of the door trigger's, whatever the offset's z. With a doorway 1 deep and an
    // offset of 0.2, the plate is 1.5 deep and reaches from 0.2 - 0.75 = -0.55, while the door
    // starts at -0.5.
    float plate = 2 * (DOORWAY.z / 2 + 0.05f + LevelLoader::EXIT_PULL_OFFSET.z);
    pull.AddComponent<BoxCollider>(Vec3{DOORWAY.x - 0.3f, DOORWAY.y - 0.3f, plate})
        .SetIsTrigger(true);

    PropBuilder::BuildExitDoor(scene, node);
    return node;
}

// Serves both the level's own enemies and the stage's boss, which differ only in the record
// passed.
SceneNode& LevelBuilder::BuildEnemy(Scene& scene, SceneNode& levelRoot, const EnemyDef& def) {
    return LevelKinds::Of(def.Kind).Build(scene, levelRoot, def);
}

// Name, colour and gear come from the kind's row, the rest from the record alone: a ShieldBearer
// whose record has Shield false gets a look with Shield false.
EnemyLook LevelBuilder::EnemyLookOf(const EnemyDef& def) {
    const LevelKinds::EnemyRow& kind = LevelKinds::Of(def.Kind);
    EnemyLook look;
    look.Name = std::string(kind.Name);
    look.Body = kind.Color;
    look.Gear = kind.Gear;
    look.Shield = def.Shield;
    look.RocketLauncher = def.RocketLauncher;
    look.Crown = def.Crown;
    look.Friend = def.Friend;
    look.Scale = def.Scale;
    return look;
}

// Both components must sit on the figure's root, as they are asked for there and not on its
// children. During BuildStage they are filled before they are created, so their OnCreate already
// sees the record's values.
SceneNode& LevelBuilder::BuildFigure(Scene& scene, SceneNode& levelRoot, const EnemyDef& def) {
    SceneNode& root = EnemyBuilder::Build(scene, &levelRoot, EnemyLookOf(def));
    Place(root, def.Position, def.Yaw);

    EnemyAI& ai = *root.GetComponent<EnemyAI>();
    ai.CurrentState = def.StartingState;
    ai.MoveSpeed = def.MoveSpeed;
    ai.AttackSpeed = def.AttackSpeed;
    ai.AttackAnimTime = def.AttackAnimTime;
    ai.Damage = def.Damage;
    ai.PushBackDist = def.PushBackDist;
    ai.ShouldPunch = def.ShouldPunch;

    EnemyController& enemy = *root.GetComponent<EnemyController>();
    enemy.StartingFace = def.StartingFace;
    enemy.MaxHealth = def.MaxHealth;
    enemy.NoGrab = def.NoGrab;
    enemy.HealthbarOffset = def.HealthbarOffset;
    if (def.Marker) PropBuilder::BuildMarker(scene, root);
    return root;
}

// The node is placed before the kind's builder runs; BuildFloor depends on that when it reads the
// node's height.
SceneNode& LevelBuilder::BuildProp(Scene& scene, SceneNode& parent, const PropDef& p,
                                   LevelContext& context) {
    const LevelKinds::PropRow& kind = LevelKinds::Of(p.Type);
    SceneNode& node = scene.CreateNode(std::string(kind.Name), &parent);
    Place(node, p.Position, p.Yaw);
    kind.Build(scene, node, p, context);
    return node;
}

void LevelBuilder::BuildPullPoint(Scene& scene, SceneNode& node, const PropDef& p,
                                  LevelContext& /*context*/) {
    node.SetTag("Pull");
    // Only x counts for the collider: a size of 1 gives radius 0.5, while the ring is scaled by
    // 1.2.
    node.AddComponent<SphereCollider>(p.Size.x / 2);
    AddLook(scene, node, PrimitiveType::Torus, p.Size * 1.2f, PULL_COLOR, {}, true)
        .SetLocalEulerAngles({90, 0, 0});
}

void LevelBuilder::BuildGrabbable(Scene& scene, SceneNode& node, const PropDef& p,
                                  LevelContext& /*context*/) {
    node.SetTag("Grab");
    // The exit door opens to this layer, so a grabbable left on another one could not open it.
    node.SetLayer(THROWN_LAYER);
    PrimitiveType look = PrimitiveType::Box;
    ColorRGBA color = CRATE_COLOR;
    Vec3 lookScale = p.Size;
    switch (p.Shape) {
    case PropShape::Box:
        node.AddComponent<BoxCollider>(p.Size);
        break;
    case PropShape::Sphere:
        node.AddComponent<SphereCollider>(p.Size.x / 2);
        look = PrimitiveType::Sphere;
        color = BALL_COLOR;
        // x is used on all three axes, so the look stays round like the collider even when the
        // record's y and z differ.
        lookScale = {p.Size.x, p.Size.x, p.Size.x};
        break;
    case PropShape::Capsule:
        // The height is at least 1.2 times the diameter, so the shape never shrinks to a ball. A
        // size of 0.8 by 1 gives radius 0.4 and height 1.2; the look's y scale is half that, 0.6,
        // as suits a capsule mesh 2 units tall.
        node.AddComponent<CapsuleCollider>(p.Size.x / 2, std::max(p.Size.y, p.Size.x) * 1.2f);
        look = PrimitiveType::Capsule;
        color = BARREL_COLOR;
        lookScale = {p.Size.x, std::max(p.Size.y, p.Size.x) * 0.6f, p.Size.x};
        break;
    }
    // The launch impulse is divided by the mass: 600 sends 20 kg off at 30 m/s, but 40 kg at only
    // 15.
    AddBody(node, false, p.Mass);
    node.AddComponent<BlobShadow>().Radius = p.Size.x * 0.6f;
    // The glow tells the player which grabbables carry the super launch.
    AddLook(scene, node, look, lookScale, color, {}, p.SuperLaunch);
    if (p.SuperLaunch) node.AddComponent<SuperLaunchPickup>();
}

void LevelBuilder::BuildBomb(Scene& scene, SceneNode& node, const PropDef& p,
                             LevelContext& /*context*/) {
    ThrowableBuilder::DressBomb(scene, node, p.Size.x, p.Mass);
}

void LevelBuilder::BuildBox(Scene& scene, SceneNode& node, const PropDef& p,
                            LevelContext& /*context*/) {
    PropBuilder::BuildCrate(scene, node, p.Size, p.Pieces, p.Mass);
}

void LevelBuilder::BuildButton(Scene& scene, SceneNode& node, const PropDef& p,
                               LevelContext& context) {
    ButtonPress& button = PropBuilder::BuildButton(scene, node, p.Size);
    button.PlayerPress = p.PlayerPress;
    button.Reusable = p.Reusable;
    // Names can't be resolved yet, so the button is stored with its listeners for BuildLevel to
    // bind. A button without listeners adds no entry.
    if (!p.OnPressed.empty()) context.Presses.push_back({Ref<ButtonPress>(&button), p.OnPressed});
}

void LevelBuilder::BuildMover(Scene& scene, SceneNode& node, const PropDef& p,
                              LevelContext& context) {
    node.SetLayer(GROUND_LAYER);
    node.AddComponent<BoxCollider>(p.Size);
    AddLook(scene, node, PrimitiveType::Box, p.Size, WallColor(context));
    TransformMove& move = node.AddComponent<TransformMove>();
    move.StartDisaled = p.StartDisabled;
    move.Delay = p.Delay;
    move.CompleteTime = p.CompleteTime;
    move.EndPos = p.EndPosition;
    // Lets buttons find this mover by id. A second mover with the same id would replace the first,
    // so ids must be unique within a level.
    context.Named[p.Id] = &node;
}

void LevelBuilder::BuildDeathPlane(Scene& scene, SceneNode& node, const PropDef& p,
                                   LevelContext& context) {
    PropBuilder::BuildDeathPlane(scene, node, p.Size);
    // Keeps BuildLevel from adding the default plane.
    context.HasDeathPlane = true;
}

void LevelBuilder::BuildWall(Scene& scene, SceneNode& node, const PropDef& p,
                             LevelContext& context) {
    node.SetLayer(GROUND_LAYER);
    node.AddComponent<BoxCollider>(p.Size);
    AddLook(scene, node, PrimitiveType::Box, p.Size, WallColor(context));
}

// The plinth is given the node's Position rather than its local one, because the world's surface
// height is not relative to the level, whose origin may raise or lower the floor.
void LevelBuilder::BuildFloor(Scene& scene, SceneNode& node, const PropDef& p,
                              LevelContext& context) {
    node.SetLayer(GROUND_LAYER);
    node.AddComponent<BoxCollider>(p.Size);
    AddLook(scene, node, PrimitiveType::Box, p.Size,
            context.World ? context.World->Ground : ColorRGBA::Gray());
    // Floors stand on something that reaches down to the world's surface, not on air.
    if (context.World)
        SceneryBuilder::BuildPlinth(scene, node, p.Size, node.Position().y, *context.World,
                                    context.Paints);
}

void LevelBuilder::BuildEnemyExit(Scene& /*scene*/, SceneNode& node, const PropDef& p,
                                  LevelContext& /*context*/) {
    node.SetTag("EnemyExit");
    // A trigger reports what enters without blocking it; no look is added, so the area stays
    // unseen.
    node.AddComponent<BoxCollider>(p.Size).SetIsTrigger(true);
}

void LevelBuilder::BuildLoopDisable(Scene& scene, SceneNode& node, const PropDef& p,
                                    LevelContext& context) {
    node.AddComponent<LoopDisable>().LevelToDisable = p.LevelToDisable;
    // The children hang under this node, so switching it off hides them together.
    BuildGroupChildren(scene, node, p.Children, context);
}

void LevelBuilder::BuildObjectSwap(Scene& scene, SceneNode& node, const PropDef& p,
                                   LevelContext& context) {
    // Holds the groups and nothing else, since ObjectSwap is handed this node rather than a list
    // of them.
    SceneNode& alternatives = scene.CreateNode("Alternatives", &node);
    for (std::size_t i = 0; i < p.Alternatives.size(); ++i) {
        SceneNode& alternative = scene.CreateNode(fmt::format("Alternative {}", i), &alternatives);
        BuildGroupChildren(scene, alternative, p.Alternatives[i], context);
        // Starts with the first group shown: of three, 0 is active and 1 and 2 are not. Props in
        // hidden groups are built all the same, and their ids can be named by buttons.
        alternative.SetActive(i == 0);
    }
    node.AddComponent<ObjectSwap>().Parent = &alternatives;
}

void LevelBuilder::BuildScenery(Scene& scene, SceneNode& node, const PropDef& p,
                                LevelContext& context) {
    // Zero alpha means no colour was given, so the default record takes the wall colour while
    // opaque black stays black.
    ColorRGBA body = p.Colour.a > 0 ? p.Colour : WallColor(context);
    SceneryBuilder::BuildScenery(scene, node, p.Look, p.Size, body, p.Glow, context.Paints);
}

} // namespace clawline
