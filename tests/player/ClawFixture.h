#pragma once

#include "game/GameFixture.h"
#include "game/GameManager.h"
#include "game/levels/LevelDefs.h"
#include "game/levels/WorldData.h"
#include "platform/core/Vec2.h"
#include "platform/core/Vec3.h"
#include "platform/physics/PhysicsWorld.h"
#include "player/PlayerController.h"

#include <memory>
#include <string>
#include <vector>

namespace clawline {
class Rigidbody;
}

namespace clawline::test {

/// The game's playfield and views over a stage of the given levels, with physics, driven by
/// hand: no state machine, so a test starts play when it wants to.
class ClawFixture : public GameFixture {
public:
    static constexpr int SCREEN_WIDTH = 540;
    static constexpr int SCREEN_HEIGHT = 960;

    ClawFixture();
    ~ClawFixture() override;

    /// A level as the tests use it: a floor, the spawn at (0, 1.5, 0) looking down +z, and the
    /// exit far ahead unless a test moves it. Nothing else.
    static LevelDef PlainLevel();
    /// Builds the scene over a one-stage catalogue of these levels (a boss is added to the
    /// last) and runs the first frame. `at` is the saved level.
    void Load(std::vector<LevelDef> levels, int at = 0);
    /// The game scene as the game loads it: the level catalogue from the assets folder, the
    /// views and the state machine.
    void LoadGameScene();
    /// Level start as the game state does it, then the first drag of the level: the claw aims.
    void StartPlay();
    /// As between two levels: play has started, the claw waits inactive for the next drag.
    void BetweenLevels();

    GameManager& Manager() { return GameManager::Instance(); }
    PlayerController& Claw() { return *Manager().Player; }
    SceneNode& Head();
    SceneNode& FiringPoint() { return Claw().Node(); }
    /// The level's root node.
    SceneNode& LevelNode(int level);

    /// A press at `from`, then the pointer slides by `delta` over `frames` frames; still held.
    void Drag(Vec2 from, Vec2 delta, int frames = 10);
    /// The held pointer slides on by `delta` over `frames` frames.
    void Slide(Vec2 delta, int frames = 10);
    /// Press and release without moving: fires the claw (or throws) when aiming.
    void Tap(Vec2 at = {270, 300});
    void Release();
    /// With the pointer held, drags until the claw head points at `target`, as a player lines
    /// the crosshair up; false when it did not get there.
    bool AimAt(Vec3 target);
    /// Runs frames until the claw is in the state, at most maxFrames; true when it got there.
    bool RunUntilState(PlayerState state, int maxFrames = 240);

    /// A loose thing to grab, on the thrown layer, tagged "Grab": a box with a dynamic body
    /// (gravity off unless asked, so it waits in the air where a test puts it).
    Rigidbody& Crate(Vec3 position, SceneNode* parent = nullptr, float mass = 20,
                     bool gravity = false);
    /// A pull point as the levels build it: a static sphere tagged "Pull".
    SceneNode& PullPoint(Vec3 position, SceneNode* parent = nullptr);
    /// Straight ahead of the claw head at rest, `distance` metres out along +z.
    Vec3 Ahead(float distance);
    /// A static untagged box: a wall.
    SceneNode& Wall(Vec3 position, Vec3 size = {3, 3, 0.5f});
    /// An enemy as the levels build it, standing in level 0 at position (level space).
    SceneNode& Enemy(Vec3 position, bool noGrab = false);

    /// The yaw and pitch of the firing point in degrees, -180..180.
    float Yaw();
    float Pitch();

    /// The record as the next process would read it.
    PlayerData Saved();

private:
    std::unique_ptr<PhysicsWorld> _world;
    std::vector<WorldData> _worlds;
};

} // namespace clawline::test
