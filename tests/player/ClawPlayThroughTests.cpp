/*
 * Plays the first level from the loaded game scene to the start of the second, with pointer input
 * alone. Each stage waits for a state within a frame limit, so a stalled game fails the test
 * instead of hanging it. The order matters: every shot needs a held pointer, an aim and then a
 * release.
 */
#include "ClawFixture.h"
#include "enemies/props/ExitDoor.h"
#include "game/levels/LevelData.h"
#include "game/levels/StageData.h"
#include "game/states/GameStateMgr.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"

#include <gtest/gtest.h>

namespace clawline::test {
namespace {

/// The first level of the game as a player meets it: the boss introduction, the first touch,
/// a pull to the level's pull point, a pull onto the exit, the flight to the next level.
class PlayThroughTest : public ClawFixture {};

TEST_F(PlayThroughTest, ThePlayerPullsThroughTheFirstLevelToTheNext) {
    LoadGameScene();
    GameStateMgr& states = GameStateMgr::Instance();
    // Both conditions count, as the menu can be the current state while its transition is still
    // running.
    ASSERT_TRUE(GetEngine().RunUntil(
        [&] { return states.CurrentState == &GameStateMgr::MenuState && !states.InTransition(); },
        600))
        << "the boss introduction ends in the menu";

    PointerDown(270, 480);
    ASSERT_TRUE(GetEngine().RunUntil([&] { return Claw().PlayerState == PlayerState::Aiming; }, 60))
        << "the touch starts play";
    // Bound now, so it still means the first level after the manager has moved on to the next.
    LevelData& level = *Manager().CurrentLevel;
    SceneNode* pull = nullptr;
    // Looks at direct children only, and the last one tagged "Pull" wins.
    for (SceneNode* child : level.Node().Children())
        if (child->CompareTag("Pull")) pull = child;
    ASSERT_NE(pull, nullptr) << "the first level has a pull point";
    SceneNode& exitPull = *level.Exit->Find("Pull");

    ASSERT_TRUE(AimAt(pull->Position()));
    EXPECT_EQ(Claw().RaycastState, RaycastState::Pull);
    Release();
    ASSERT_TRUE(RunUntilState(PlayerState::Pulling, 60));
    ASSERT_TRUE(RunUntilState(PlayerState::Aiming, 120));
    EXPECT_FALSE(pull->ActiveSelf());

    // The release ended the previous touch, and AimAt only moves the pointer, so a new press is
    // needed.
    PointerDown(270, 480);
    Step();
    ASSERT_TRUE(AimAt(exitPull.Position()));
    EXPECT_EQ(Claw().RaycastState, RaycastState::Pull);
    Release();
    ASSERT_TRUE(RunUntilState(PlayerState::Exit, 120));
    ASSERT_NE(level.Exit->GetComponent<ExitDoor>(), nullptr);
    EXPECT_TRUE(level.Exit->GetComponent<ExitDoor>()->ExitTriggered) << "the pull opened the door";
    ASSERT_TRUE(RunUntilState(PlayerState::Inactive, 300));

    EXPECT_EQ(Record().CurrentLevel, 1);
    EXPECT_EQ(Record().TotalLevel, 1);
    EXPECT_EQ(Saved().CurrentLevel, 1) << "and saved";
    // The record advances first; the manager's current level is checked after these frames.
    Step(30);
    EXPECT_EQ(Manager().CurrentLevel.Get(), Manager().CurrentStage->Level(1));
    EXPECT_EQ(states.CurrentState, &GameStateMgr::GameState);
    EXPECT_EQ(Log::Console().CountStartingWith(LogType::Error, ""), 0);
}

} // namespace
} // namespace clawline::test
