/*
 * Plays the first level from the menu through touches and frames, to show that aiming, grabbing,
 * throwing and dying work together. Later steps depend on earlier ones, so the waits and
 * preconditions are asserted and end the test, while side results are merely expected.
 */
#include "enemies/EnemyController.h"
#include "game/levels/LevelData.h"
#include "game/states/GameStateMgr.h"
#include "platform/scene/Scene.h"
#include "player/ClawFixture.h"

#include <gtest/gtest.h>

namespace clawline::test {
namespace {

/// The first level as it ships, played as a player would: two walkers coming on.
class EnemyPlayThroughTest : public ClawFixture {};

TEST_F(EnemyPlayThroughTest, AWalkerGrabbedAndThrownIntoTheOtherKillsThemBoth) {
    LoadGameScene();
    GameStateMgr& states = GameStateMgr::Instance();
    // The touch must wait for the menu to settle; the frame limit turns a hang into a failure.
    ASSERT_TRUE(GetEngine().RunUntil(
        [&] { return states.CurrentState == &GameStateMgr::MenuState && !states.InTransition(); },
        600));
    PointerDown(270, 480);
    ASSERT_TRUE(
        GetEngine().RunUntil([&] { return Claw().PlayerState == PlayerState::Aiming; }, 60));
    LevelData& level = *Manager().CurrentLevel;
    ASSERT_EQ(level.Enemies.size(), 2u);
    EnemyController& first = *level.Enemies[0];
    EnemyController& second = *level.Enemies[1];
    ASSERT_EQ(first.Node().Name(), "Walker");
    ASSERT_EQ(second.Node().Name(), "Walker");

    // The walkers come on; the claw takes the first by the chest.
    ASSERT_TRUE(AimAt(first.Node().Position() + Vec3{0, 1.1f, 0}));
    EXPECT_EQ(Claw().RaycastState, RaycastState::Grab);
    Release();
    ASSERT_TRUE(RunUntilState(PlayerState::Retracting, 60));
    ASSERT_TRUE(RunUntilState(PlayerState::Aiming, 120));
    ASSERT_TRUE(Claw().HasObject);
    EXPECT_TRUE(first.Deactivated);
    EXPECT_FALSE(first.IsDead) << "grabbed, not yet killed";

    // A new touch starts the second aim, and the frame lets it be taken in before the aim moves.
    PointerDown(270, 480);
    Step();
    ASSERT_TRUE(AimAt(second.Node().Position() + Vec3{0, 1.0f, 0}));
    Release();
    EXPECT_TRUE(first.IsDead) << "the throw kills what is thrown";
    // The flight takes time, so the second death is awaited for up to 120 frames.
    ASSERT_TRUE(GetEngine().RunUntil([&] { return second.IsDead; }, 120))
        << "the thrown walker knocks the other down";
    EXPECT_EQ(Manager().Kills, 2);
    EXPECT_EQ(Record().CurrentKills, 2);
    EXPECT_EQ(Claw().Health, 3) << "neither got a punch in";
}

} // namespace
} // namespace clawline::test
