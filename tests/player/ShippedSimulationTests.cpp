#include "ClawFixture.h"
#include "enemies/props/ExitDoor.h"
#include "game/levels/LevelData.h"
#include "game/levels/StageData.h"
#include "game/states/GameStateMgr.h"
#include "platform/physics/Rigidbody.h"

#include <gtest/gtest.h>

namespace clawline::test {
namespace {

/// The first shipped stage played through the real game scene: which of its levels the physics
/// simulates at the menu, during the flight to the next level and after it.
class ShippedSimulationTest : public ClawFixture {
protected:
    std::vector<bool> Simulated() {
        std::vector<bool> levels;
        for (int i = 0; i < Manager().CurrentStage->LevelCount(); ++i)
            levels.push_back(LevelNode(i).SimulatedInHierarchy());
        return levels;
    }
    /// Every level has an exit with hinged doors: a body to watch in each.
    Rigidbody& Door(int level) {
        ExitDoor* exit = Manager().CurrentStage->Level(level)->Exit->GetComponent<ExitDoor>();
        if (!exit || exit->Doors.empty() || !exit->Doors[0]) throw std::runtime_error("no door");
        return *exit->Doors[0];
    }
    SceneNode* PullPointOf(LevelData& level) {
        for (SceneNode* child : level.Node().Children())
            if (child->CompareTag("Pull")) return child;
        return nullptr;
    }
};

TEST_F(ShippedSimulationTest, TheLevelInPlayIsSimulatedAndTheNextJoinsForTheFlight) {
    LoadGameScene();
    GameStateMgr& states = GameStateMgr::Instance();
    ASSERT_TRUE(GetEngine().RunUntil(
        [&] { return states.CurrentState == &GameStateMgr::MenuState && !states.InTransition(); },
        600));
    ASSERT_GE(Manager().CurrentStage->LevelCount(), 2);
    std::vector<bool> onlyFirst(Simulated().size(), false);
    onlyFirst[0] = true;
    EXPECT_EQ(Simulated(), onlyFirst);
    EXPECT_TRUE(Door(0).InWorld());
    EXPECT_FALSE(Door(1).InWorld());

    // Waiting at the menu, nothing moves: the bodies fall asleep and the pairs that are left go
    // untested, the claw's own head and its kinematic rig included.
    PhysicsWorld& world = PhysicsWorld::Current();
    Step(180);
    std::uint64_t tests = world.PairTestCount();
    std::uint64_t steps = world.StepCount();
    Vec3 waitingDoor = Door(1).Node().Position();
    Step(60);
    // The whole stage simulated and its kinematic bodies awake, it was near 60 a step.
    EXPECT_LE(world.PairTestCount() - tests, 8 * (world.StepCount() - steps))
        << "an idle menu step tests a few pairs, not the level's every resting contact";
    EXPECT_EQ(Door(1).Node().Position(), waitingDoor);

    PointerDown(270, 480);
    ASSERT_TRUE(
        GetEngine().RunUntil([&] { return Claw().PlayerState == PlayerState::Aiming; }, 60));
    LevelData& level = *Manager().CurrentLevel;
    SceneNode* pull = PullPointOf(level);
    ASSERT_NE(pull, nullptr);
    ASSERT_TRUE(AimAt(pull->Position()));
    Release();
    ASSERT_TRUE(RunUntilState(PlayerState::Pulling, 60));
    ASSERT_TRUE(RunUntilState(PlayerState::Aiming, 120));
    PointerDown(270, 480);
    Step();
    ASSERT_TRUE(AimAt(level.Exit->Find("Pull")->Position()));
    Release();
    ASSERT_TRUE(RunUntilState(PlayerState::Exit, 120));

    // The door is open: the next level is there for the flight, the one being left still is.
    EXPECT_TRUE(Simulated()[0]);
    EXPECT_TRUE(Simulated()[1]);
    EXPECT_TRUE(Door(0).InWorld());
    EXPECT_TRUE(Door(1).InWorld()) << "its door back in the world, where it was";
    EXPECT_EQ(Door(1).Node().Position(), waitingDoor);

    ASSERT_TRUE(RunUntilState(PlayerState::Inactive, 300));
    Step(30);
    ASSERT_EQ(Manager().CurrentLevel.Get(), Manager().CurrentStage->Level(1));
    std::vector<bool> onlySecond(Simulated().size(), false);
    onlySecond[1] = true;
    EXPECT_EQ(Simulated(), onlySecond) << "the level left behind takes no more part";
    EXPECT_FALSE(Door(0).InWorld());
    EXPECT_TRUE(Door(1).InWorld());
}

} // namespace
} // namespace clawline::test
