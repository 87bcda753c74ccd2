/*
 * Gives claw tests a playfield they drive by hand. A scene is built first, by Load from level
 * definitions or by LoadGameScene from the game's own levels, since the other helpers reach the
 * claw, the firing point and the level nodes through the running game manager. Pointer helpers
 * then feed input and step the engine frame by frame, so the claw reacts as it does to a player.
 * The saved record is shared state that the loaders read and Saved compares against the store.
 */
#include "ClawFixture.h"

#include "enemies/EnemyController.h"
#include "game/levels/LevelBuilder.h"
#include "game/levels/LevelCatalogue.h"
#include "game/levels/LevelData.h"
#include "game/levels/StageData.h"
#include "game/save/PersistentData.h"
#include "game/scenes/GameSceneBuilder.h"
#include "game/scenes/ViewsBuilder.h"
#include "platform/core/Mathf.h"
#include "platform/graphics/Camera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UIScreen.h"
#include "player/ClawController.h"

#include <cmath>

namespace clawline::test {

ClawFixture::ClawFixture() : _world(std::make_unique<PhysicsWorld>(GetEngine())) {
    // One screen for the camera and the interface, as the window gives both.
    Camera::SetDefaultScreenSize(SCREEN_WIDTH, SCREEN_HEIGHT);
    UIScreen::SetSize(SCREEN_WIDTH, SCREEN_HEIGHT);
}

ClawFixture::~ClawFixture() {
    // Left to member destruction, _world would go after _worlds and after the UIScreen reset,
    // because members die in reverse order of declaration. Resetting it here puts the physics
    // world first.
    _world.reset();
    UIScreen::Reset();
}

// Read as a centred box, the floor has its top at y = -0.25 + 0.25 = 0 and runs from z = 10 - 30 =
// -20 to 40, right up to the exit.
LevelDef ClawFixture::PlainLevel() {
    LevelDef level;
    level.Spawn = {0, 1.5f, 0};
    level.Exit.Position = {0, 1.75f, 40};
    PropDef floor;
    floor.Type = PropType::Floor;
    floor.Position = {0, -0.25f, 10};
    floor.Size = {30, 0.5f, 60};
    level.Props.push_back(floor);
    return level;
}

void ClawFixture::Load(std::vector<LevelDef> levels, int at) {
    // The flag is static, so a value set by an earlier test would otherwise carry over into this
    // one.
    GameManager::RetryUsed = false;
    PersistentData::Load();
    // The level must be in the record before LoadScene runs.
    Record().CurrentLevel = at;
    PersistentData::Save();
    CatalogueDef catalogue;
    WorldDef world;
    world.Name = "Test";
    StageDef stage;
    // An Origin set by the caller is overwritten: level 0 stands at z = 0, level 1 at z = 60.
    for (std::size_t i = 0; i < levels.size(); ++i) {
        // Levels stand 60 m apart, far enough that nothing of one reaches into the next.
        levels[i].Origin = {0, 0, 60.0f * static_cast<float>(i)};
        stage.Levels.push_back(levels[i]);
    }
    stage.Boss.Kind = EnemyKind::Boss;
    stage.Boss.Position = {8, 0, 30};
    world.Stages.push_back(stage);
    catalogue.Worlds.push_back(world);
    // Kept in a member because the scene callback below captures this and reads _worlds when the
    // scene is built. It must be filled before LoadScene.
    _worlds = LevelCatalogue::FromDefs(catalogue);
    GetEngine().Scenes().Register(GameSceneBuilder::SCENE_NAME, [this](Scene& s) {
        GameSceneBuilder::BuildPlayfield(s, _worlds);
        ViewsBuilder::Build(s);
    });
    GetEngine().Scenes().LoadScene(GameSceneBuilder::SCENE_NAME);
    Step();
}

void ClawFixture::LoadGameScene() {
    GameManager::RetryUsed = false;
    PersistentData::Load();
    GetEngine().Scenes().Register(GameSceneBuilder::SCENE_NAME,
                                  [](Scene& s) { GameSceneBuilder::Build(s); });
    GetEngine().Scenes().LoadScene(GameSceneBuilder::SCENE_NAME);
    Step();
}

// Leaves the claw aiming without any pointer press, so a test can follow with Drag or Tap at once.
void ClawFixture::StartPlay() {
    Manager().SetupLevel(true);
    Manager().StartLevel(false, true);
    Manager().ActivateEnemies();
    Step();
}

void ClawFixture::BetweenLevels() {
    Manager().SetupLevel(true);
    Manager().StartLevel(false, true);
    // Set after StartLevel so that it has the last word on the state. ActivateEnemies is left out
    // on purpose: tests watch EnemiesActivated to see whether a drag started play.
    Claw().PlayerState = PlayerState::Inactive;
    Step();
}

SceneNode& ClawFixture::Head() {
    return Claw().Claw->Node();
}

SceneNode& ClawFixture::LevelNode(int level) {
    return Manager().CurrentStage->Level(level)->Node();
}

// The press gets a frame of its own before any movement. Positions are worked out from the start
// point, not added up, so the last frame lands exactly on from + delta: 100 pixels over 10 frames
// gives 10, 20, up to 100.
void ClawFixture::Drag(Vec2 from, Vec2 delta, int frames) {
    PointerDown(from.x, from.y);
    Step();
    for (int i = 1; i <= frames; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(frames);
        PointerMove(from.x + delta.x * t, from.y + delta.y * t);
        Step();
    }
}

// Sends no press, so the pointer must already be down, for instance from Drag.
void ClawFixture::Slide(Vec2 delta, int frames) {
    Vec2 from = GetEngine().GetInput().PointerPosition();
    for (int i = 1; i <= frames; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(frames);
        PointerMove(from.x + delta.x * t, from.y + delta.y * t);
        Step();
    }
}

void ClawFixture::Tap(Vec2 at) {
    PointerDown(at.x, at.y);
    Step();
    Release();
}

void ClawFixture::Release() {
    // Lifting where the pointer already is keeps the release from adding movement of its own.
    Vec2 at = GetEngine().GetInput().PointerPosition();
    PointerUp(at.x, at.y);
    Step();
}

// Works as a feedback loop: each frame measures the remaining angles, turns them into a pointer
// move and steps. It neither presses nor releases, so the caller does both.
bool ClawFixture::AimAt(Vec3 target) {
    constexpr float CLOSE_ENOUGH = 0.2f;
    constexpr float MOST_PER_FRAME = 30.0f;
    for (int frame = 0; frame < 600; ++frame) {
        // Measured afresh each frame, because turning the firing point also moves the head.
        Vec3 to = (target - Head().Position()).Normalized();
        float yaw = std::atan2(to.x, to.z) * Mathf::RAD2DEG;
        // Negated because aiming up is a negative pitch: a direction with y = 0.5 gives -30
        // degrees.
        float pitch = -std::asin(to.y) * Mathf::RAD2DEG;
        float turn = Mathf::DeltaAngle(Yaw(), yaw);
        float tip = Mathf::DeltaAngle(Pitch(), pitch);
        if (std::abs(turn) < CLOSE_ENOUGH && std::abs(tip) < CLOSE_ENOUGH) return true;
        // Half the way each frame, so a change of sensitivity over a target cannot overshoot.
        float speed = Claw().RotSpeed;
        // Inverts the drag rule, where a full screen width turns RotSpeed degrees. With a RotSpeed
        // of 90, a turn of 4 degrees asks for 0.5 * 4 / 90 * 540 = 12 pixels; 20 degrees would ask
        // for 60 and is cut to 30.
        Vec2 move{
            Mathf::Clamp(0.5f * turn / speed * SCREEN_WIDTH, -MOST_PER_FRAME, MOST_PER_FRAME),
            Mathf::Clamp(-0.5f * tip / speed * SCREEN_HEIGHT, -MOST_PER_FRAME, MOST_PER_FRAME)};
        Vec2 at = GetEngine().GetInput().PointerPosition();
        PointerMove(at.x + move.x, at.y + move.y);
        Step();
    }
    return false;
}

bool ClawFixture::RunUntilState(PlayerState state, int maxFrames) {
    return GetEngine().RunUntil([&] { return Claw().PlayerState == state; }, maxFrames,
                                1.0f / 60.0f);
}

Rigidbody& ClawFixture::Crate(Vec3 position, SceneNode* parent, float mass, bool gravity) {
    SceneNode& node = GetScene().CreateNode("Crate", parent);
    node.SetPosition(position);
    node.SetTag("Grab");
    node.SetLayer(LevelBuilder::THROWN_LAYER);
    node.AddComponent<BoxCollider>(Vec3{0.6f, 0.6f, 0.6f});
    Rigidbody& body = node.AddComponent<Rigidbody>();
    body.SetMass(mass);
    body.SetUseGravity(gravity);
    return body;
}

SceneNode& ClawFixture::PullPoint(Vec3 position, SceneNode* parent) {
    SceneNode& node = GetScene().CreateNode("PullPoint", parent);
    node.SetPosition(position);
    node.SetTag("Pull");
    node.AddComponent<SphereCollider>(0.5f);
    return node;
}

Vec3 ClawFixture::Ahead(float distance) {
    // Only the height comes from the claw's rest position. x is 0 and z counts from the world
    // origin, so the point lies ahead only while the firing point stands near the spawn of level
    // 0.
    return {0, FiringPoint().TransformPoint(Claw().ClawStartPos).y, distance};
}

SceneNode& ClawFixture::Wall(Vec3 position, Vec3 size) {
    SceneNode& node = GetScene().CreateNode("Wall");
    node.SetPosition(position);
    node.AddComponent<BoxCollider>(size);
    return node;
}

SceneNode& ClawFixture::Enemy(Vec3 position, bool noGrab) {
    EnemyDef def;
    def.Position = position;
    def.NoGrab = noGrab;
    GetScene().BeginBuild();
    SceneNode& enemy = LevelBuilder::BuildEnemy(GetScene(), LevelNode(0), def);
    GetScene().EndBuild();
    return enemy;
}

float ClawFixture::Yaw() {
    // Brings the angle into the signed range, so 350 degrees reads as -10 and can be compared with
    // the limits on either side.
    return Mathf::DeltaAngle(0.0f, FiringPoint().LocalEulerAngles().y);
}

float ClawFixture::Pitch() {
    return Mathf::DeltaAngle(0.0f, FiringPoint().LocalEulerAngles().x);
}

PlayerData ClawFixture::Saved() {
    // A copy, not a reference: the reset below would otherwise wipe the live values too.
    PlayerData live = Record();
    PersistentData::ResetForTesting();
    PersistentData::Load();
    PlayerData saved = Record();
    // Puts the live record back, so changes not yet saved survive the check and the test can go
    // on.
    PersistentData::PlayerData() = live;
    return saved;
}

} // namespace clawline::test
