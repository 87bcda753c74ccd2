/*
 * Checks how the claw moves between its states and what each change does to health, launch speed,
 * chain, held object and saved record. Tests start from a fresh two-level stage, usually call
 * StartPlay, then either send pointer input or write a state straight into the claw to skip what
 * leads up to it. Timed checks count frames, so the numbers passed to Step belong to the delays
 * they cover.
 */
#include "ClawFixture.h"
#include "game/LevelState.h"
#include "game/levels/LevelData.h"
#include "game/levels/StageData.h"
#include "game/save/PersistentData.h"
#include "platform/core/Log.h"
#include "platform/graphics/ChainRenderer.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Scene.h"
#include "player/ClawSkin.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace clawline::test {
namespace {

// Two levels, so that an exit from the first has a next spawn point to fly to.
class ClawStateTest : public ClawFixture {
protected:
    void SetUp() override { Load({PlainLevel(), PlainLevel()}); }
};

struct LaunchCase {
    const char* Name;
    int LaunchPower;
    bool Super;
    float Expected;
};

class LaunchSpeedTest : public ClawStateTest, public ::testing::WithParamInterface<LaunchCase> {};

// Sets the power in the live record only; SetLaunchSpeed is then called directly, so neither a
// save nor a reload is needed.
TEST_P(LaunchSpeedTest, FollowsTheUpgradeWithinItsRange) {
    const LaunchCase& c = GetParam();
    Record().LaunchPower = c.LaunchPower;
    Claw().SetLaunchSpeed(c.Super);
    EXPECT_FLOAT_EQ(Claw().LaunchSpeed, c.Expected);
}

// The expected speeds fit 300 + 10 * power, doubled for a super launch and capped at 750. Thirty
// gives 600, and fifty would give 800 but stops at 750. Super at five gives 2 * 350 = 700, while
// super at twenty would give 1000 and is capped.
INSTANTIATE_TEST_SUITE_P(Powers, LaunchSpeedTest,
                         ::testing::Values(LaunchCase{"None", 0, false, 300},
                                           LaunchCase{"Thirty", 30, false, 600},
                                           LaunchCase{"Fifty", 50, false, 750},
                                           LaunchCase{"PastTheTop", 45, false, 750},
                                           LaunchCase{"SuperAtFive", 5, true, 700},
                                           LaunchCase{"SuperAtTwenty", 20, true, 750},
                                           LaunchCase{"SuperAtNone", 0, true, 600}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ClawStateTest, TheFirstFrameSetsUpFromTheRecord) {
    Record().LaunchPower = 30;
    Record().CurrentHealth = 2;
    // SetUp has already built a scene from the old record. Saving first means the second Load,
    // which calls PersistentData::Load, builds from these values.
    PersistentData::Save();
    Load({PlainLevel(), PlainLevel()});
    EXPECT_EQ(Claw().Health, 2);
    EXPECT_FLOAT_EQ(Claw().LaunchSpeed, 600);
    EXPECT_EQ(Claw().PlayerState, PlayerState::Inactive);
    EXPECT_EQ(Claw().ClawStartPos, Head().LocalPosition());
    ASSERT_TRUE(Claw().Skin);
    EXPECT_TRUE(Claw().Skin->Node().ActiveInHierarchy());
}

TEST_F(ClawStateTest, SuperLaunchDoublesTheThrowAndLightsTheFire) {
    Record().LaunchPower = 20;
    ASSERT_FALSE(Claw().Fire->ActiveSelf());
    Claw().ActivateSuperLaunch();
    EXPECT_TRUE(Claw().SuperLaunch);
    // Twice 500 would be 1000, so the cap of 750 is what shows here.
    EXPECT_FLOAT_EQ(Claw().LaunchSpeed, 750);
    EXPECT_TRUE(Claw().Fire->ActiveInHierarchy());
}

TEST_F(ClawStateTest, AHitThatEmptiesTheHealthLosesTheLevelOnce) {
    StartPlay();
    Claw().Health = 2;
    Claw().TakeDamage(1);
    EXPECT_EQ(Claw().Health, 1);
    EXPECT_EQ(Claw().PlayerState, PlayerState::Aiming);
    // Taken after the first hit, so the comparisons below count only what the loss itself adds.
    int attempts = Record().LevelAttempt;

    Claw().TakeDamage(1);
    EXPECT_EQ(Claw().Health, 0);
    EXPECT_EQ(Claw().PlayerState, PlayerState::Inactive);
    EXPECT_EQ(Manager().CurrentState, LevelState::Lose);
    EXPECT_EQ(Record().LevelAttempt, attempts + 1);

    Claw().TakeDamage(1);
    EXPECT_EQ(Claw().Health, 0) << "a hit after the loss is ignored";
    EXPECT_EQ(Record().LevelAttempt, attempts + 1);
}

TEST_F(ClawStateTest, HitsAreIgnoredDuringTheDeathCameraAndBeforePlay) {
    Claw().TakeDamage(1);
    EXPECT_EQ(Claw().Health, 3) << "play has not started";
    StartPlay();
    Manager().InDeathCam = true;
    // More than the full health of 3, so a hit that got through would lose the level and change
    // both values checked below.
    Claw().TakeDamage(5);
    EXPECT_EQ(Claw().Health, 3);
    EXPECT_EQ(Manager().CurrentState, LevelState::Started);
}

TEST_F(ClawStateTest, NothingMovesDuringTheDeathCamera) {
    StartPlay();
    Manager().InDeathCam = true;
    // Outside the death camera this drag would turn the claw and the release would fire it.
    Drag({270, 300}, {200, 0});
    Release();
    EXPECT_FLOAT_EQ(Yaw(), 0.0f);
    EXPECT_EQ(Claw().PlayerState, PlayerState::Aiming);
}

TEST_F(ClawStateTest, AShotWithNothingInReachComesBackAtFullReach) {
    StartPlay();
    Tap();
    ASSERT_EQ(Claw().PlayerState, PlayerState::Shooting);
    float farthest = 0;
    // The distance is taken after each step, so the frame that switches to Retracting is counted
    // too. That frame is the one that reaches ClawDistance, and the upper bound below allows less
    // than one unit of overshoot.
    while (Claw().PlayerState == PlayerState::Shooting) {
        Step();
        farthest = std::max(farthest, Vec3::Distance(Head().LocalPosition(), Claw().ClawStartPos));
    }
    EXPECT_EQ(Claw().PlayerState, PlayerState::Retracting);
    EXPECT_GE(farthest, Claw().ClawDistance);
    EXPECT_LT(farthest, Claw().ClawDistance + 1);
    ASSERT_TRUE(RunUntilState(PlayerState::Aiming, 60));
    // Compared exactly, not within a tolerance: the head must be put back on its rest position, or
    // small errors would build up from shot to shot.
    EXPECT_EQ(Head().LocalPosition(), Claw().ClawStartPos) << "snapped home";
}

TEST_F(ClawStateTest, EveryShotWhipsTheChainWhichSettlesInASecond) {
    StartPlay();
    ChainRenderer& chain = *Claw().Chain;
    Tap();
    EXPECT_GT(chain.SwayMultiplier, 2.5f);
    // The sag follows the sway at a quarter of its value, so a sway of 2.6 means a sag of 0.65.
    EXPECT_NEAR(chain.SagAmplitude, chain.SwayMultiplier * 0.25f, 1e-5f);
    // At 60 frames a second, 62 frames are just over one second.
    Step(62);
    EXPECT_FLOAT_EQ(chain.SwayMultiplier, 0.0f);
    EXPECT_FLOAT_EQ(chain.SagAmplitude, 0.0f);
}

TEST_F(ClawStateTest, SetExitTwiceStartsOneExitASecondAfterTheFirst) {
    StartPlay();
    Claw().SetExit();
    EXPECT_TRUE(Claw().StartedExit);
    Step(30);
    Claw().SetExit();
    // Now 30 + 32 = 62 frames after the first call but only 32 after the second, so only the first
    // delay can have run out.
    Step(32);
    EXPECT_EQ(Claw().PlayerState, PlayerState::Exit) << "one second after the first call";

    // Had the second call started its own delay, it would switch to the exit again now.
    Claw().PlayerState = PlayerState::Aiming;
    // This makes 32 + 40 = 72 frames since the second call, enough for a delay of its own to have
    // ended.
    Step(40);
    EXPECT_EQ(Claw().PlayerState, PlayerState::Aiming);
}

TEST_F(ClawStateTest, TheExitFlightDropsWhatTheClawHolds) {
    StartPlay();
    Rigidbody& crate = Crate(Head().Position() + Vec3{0, 0, 3});
    Tap();
    ASSERT_TRUE(RunUntilState(PlayerState::Aiming));
    ASSERT_EQ(Claw().HookedObject.Get(), &crate);
    // Written directly, which skips the one-second delay of SetExit.
    Claw().PlayerState = PlayerState::Exit;
    Step();
    EXPECT_FALSE(Claw().HasObject);
    EXPECT_FALSE(Claw().HookedObject);
    // A dropped crate has no parent and is no longer kinematic, so it stops following the claw and
    // physics moves it again.
    EXPECT_EQ(crate.Node().Parent(), nullptr);
    EXPECT_FALSE(crate.IsKinematic());
    EXPECT_TRUE(Claw().InTransition);
}

TEST_F(ClawStateTest, TheExitFlightEndsTheLevelAtTheNextSpawnPoint) {
    StartPlay();
    Claw().PlayerState = PlayerState::Exit;
    // Read before the flight, while level 0 is still current. Level 1 has its origin at z = 60,
    // which puts its spawn at (0, 1.5, 60).
    Vec3 spawn = Manager().CurrentStage->Level(1)->SpawnPoint->Position();
    ASSERT_TRUE(RunUntilState(PlayerState::Inactive, 300));
    EXPECT_LT(Vec3::Distance(FiringPoint().Position(), spawn), 1.0f);
    EXPECT_NEAR(FiringPoint().EulerAngles().x, 15.0f, 0.5f) << "nose down for the landing";
    EXPECT_EQ(Record().CurrentLevel, 1);
    EXPECT_EQ(Saved().CurrentLevel, 1);

    // The claw waits for a drag of the next level; holding still does not count.
    Step(30);
    EXPECT_EQ(Manager().CurrentLevel.Get(), Manager().CurrentStage->Level(1));
    EXPECT_FALSE(Claw().InTransition);
    PointerDown(270, 300);
    Step(10);
    EXPECT_EQ(Claw().PlayerState, PlayerState::Inactive);
    // Ten pixels of movement are enough to start play, where ten frames of holding were not.
    PointerMove(280, 300);
    Step();
    EXPECT_EQ(Claw().PlayerState, PlayerState::Aiming);
}

TEST_F(ClawStateTest, ReachingTheExitOfTheLastLevelReturnsToAiming) {
    // Replaces the scene from SetUp with one whose saved level is 1, the last index of a two-level
    // stage, so there is no next level to fly to.
    Load({PlainLevel(), PlainLevel()}, 1);
    StartPlay();
    Claw().PlayerState = PlayerState::Exit;
    // A single frame must be enough to turn back to Aiming, and the warning must be logged exactly
    // once.
    Step();
    EXPECT_EQ(Claw().PlayerState, PlayerState::Aiming);
    EXPECT_EQ(Log::Console().CountStartingWith(LogType::Warning,
                                               "levels out of bounds - returning early"),
              1);
    EXPECT_EQ(Record().CurrentLevel, 1);
}

} // namespace
} // namespace clawline::test
