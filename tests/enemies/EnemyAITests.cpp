/*
 * Steps enemies through time and checks when they walk, turn, punch, shoot and recover from a
 * push. Standing fixes the state, speed and punch flag before activation; the tests then move the
 * claw's firing point or let time run, and read the animator, the attack routine and the claw's
 * health. Damage comes some time after a punch begins, so the waits end just before and just after
 * the moment it is due. The turning maths has its own table, and PushBackTest follows a hit
 * through the knock back and the idle wait to walking again.
 */
#include "EnemyFixture.h"
#include "platform/animation/Animator.h"
#include "platform/core/Mathf.h"
#include "platform/scene/Scene.h"

#include <gtest/gtest.h>

namespace clawline::test {
namespace {

/// The claw's firing point stands at (0, 1.5, 0); enemies placed at that height are exactly
/// their z from it. MoveSpeed 0 keeps a walker where it is put.
class EnemyAITest : public EnemyFixture {
protected:
    EnemyController& Standing(EnemyState state, Vec3 at, bool shouldPunch = false) {
        EnemyController& enemy = Spawn(EnemyKind::Walker, at, [&](EnemyAI& ai, EnemyController&) {
            ai.CurrentState = state;
            ai.MoveSpeed = 0;
            ai.ShouldPunch = shouldPunch;
        });
        // A plain controller, so the tests read the triggers the behaviour fires.
        enemy.Animator = &enemy.Node().AddComponent<Animator>();
        // Activation comes after the animator is swapped, because it already sets flags such as
        // HasRocket and HasShield. In the other order they would go to the old animator and the
        // tests would not see them.
        enemy.Activate();
        return enemy;
    }
    int Health() { return Claw().Health; }
};

TEST_F(EnemyAITest, AWalkerJustOutOfReachKeepsWalking) {
    // Stands at exactly the attack range, which must count as out of reach: the comparison is
    // strict.
    EnemyController& enemy = Standing(EnemyState::MoveForward, {0, 1.5f, EnemyAI::ATTACK_RANGE});
    Run(2.0f);
    EXPECT_TRUE(enemy.Animator->GetBool("IsWalking"));
    EXPECT_FALSE(AI(enemy).AttackRoutine.IsRunning());
    EXPECT_EQ(Health(), 3);
}

TEST_F(EnemyAITest, AWalkerInReachStopsAndPunchesAtItsAnimationTimeThenEveryPause) {
    EnemyController& enemy = Standing(EnemyState::MoveForward, {0, 1.5f, 3.4f});
    Step();
    EXPECT_FALSE(enemy.Animator->GetBool("IsWalking"));
    EXPECT_TRUE(enemy.Animator->GetTrigger("Punch"));
    // Damage lands AttackAnimTime (0.85 s) after the punch begins, then every 0.85 + 2 s.
    Run(0.8f);
    EXPECT_EQ(Health(), 3);
    Run(0.1f);
    EXPECT_EQ(Health(), 2);
    // About 0.92 s have passed. The second blow is due at 0.85 + 2.85 = 3.70 s, so this wait ends
    // near 3.62 s, just short of it, and the next one near 3.72 s, just past it.
    Run(2.7f);
    EXPECT_EQ(Health(), 2);
    Run(0.1f);
    EXPECT_EQ(Health(), 1);
}

TEST_F(EnemyAITest, LeavingReachCallsOffAPunchOnItsWay) {
    EnemyController& enemy = Standing(EnemyState::MoveForward, {0, 1.5f, 3.0f});
    // Shorter than the 0.85 s a punch needs, so it has begun but not landed when the claw moves
    // away.
    Run(0.5f);
    ASSERT_TRUE(AI(enemy).AttackRoutine.IsRunning());
    FiringPoint().SetPosition({0, 1.5f, -1.0f});
    Step();
    EXPECT_FALSE(AI(enemy).AttackRoutine.IsRunning()) << "stopped in the same frame";
    // Carries on well past the moment the punch would have landed, so unchanged health shows it
    // was really called off.
    Run(1.0f);
    EXPECT_EQ(Health(), 3);
}

TEST_F(EnemyAITest, AWalkerBehindThePlayerNeverCompletesAPunch) {
    EnemyController& enemy = Standing(EnemyState::MoveForward, {0, 1.5f, -2.0f});
    int starts = 0;
    for (int frame = 0; frame < 240; ++frame) {
        // The plain animator leaves a fired trigger set, so it is cleared before each frame and a
        // set trigger then means a new start. Starting on every other frame gives about 120 starts
        // in 240 frames; the check for 100 leaves some slack.
        enemy.Animator->ResetTrigger("Punch");
        Step();
        if (enemy.Animator->GetTrigger("Punch")) ++starts;
    }
    EXPECT_EQ(Health(), 3);
    EXPECT_GE(starts, 100) << "called off on one frame, started afresh on the next";
}

TEST_F(EnemyAITest, AnIdlePuncherGoesOnPunchingWhenThePlayerLeaves) {
    Standing(EnemyState::Idle, {0, 1.5f, 2.0f}, true);
    Step();
    // The claw is now 12 m away, far out of reach, yet an idle puncher does not check again: blows
    // still land at 0.85 s and 3.70 s.
    FiringPoint().SetPosition({0, 1.5f, -10.0f});
    Run(1.0f);
    EXPECT_EQ(Health(), 2);
    Run(2.85f);
    EXPECT_EQ(Health(), 1);
}

TEST_F(EnemyAITest, AnIdleEnemyThatShouldNotPunchNeverDoes) {
    // Placed right on the firing point, so distance cannot be the reason it holds back; the punch
    // flag is.
    EnemyController& enemy = Standing(EnemyState::Idle, {0, 1.5f, 0.0f});
    Run(4.0f);
    EXPECT_EQ(Health(), 3);
    EXPECT_FALSE(AI(enemy).AttackRoutine.IsRunning());
}

TEST_F(EnemyAITest, NothingMovesWhileThePlayerIsInactive) {
    // A state that would both turn the enemy and run it away, given a speed on the next line, so
    // position and rotation can stay exactly equal just because the player is inactive.
    EnemyController& enemy = Standing(EnemyState::MoveBack, {2, 0, 8});
    AI(enemy).MoveSpeed = 2;
    Claw().PlayerState = PlayerState::Inactive;
    Vec3 at = enemy.Node().Position();
    Quat facing = enemy.Node().Rotation();
    Run(1.0f);
    EXPECT_EQ(enemy.Node().Position(), at);
    EXPECT_EQ(enemy.Node().Rotation(), facing);
}

TEST_F(EnemyAITest, ARunnerTurnsAwayAndRunsDownTheLevel) {
    EnemyController& enemy = Standing(EnemyState::MoveBack, {0, 0, 8});
    AI(enemy).MoveSpeed = 1.5f;
    Run(1.0f);
    EXPECT_TRUE(enemy.Animator->GetBool("IsRunning"));
    // From z 8, one second at 1.5 m/s ends at 9.5, so the runner does not wait for its turn to
    // finish before it moves.
    EXPECT_NEAR(enemy.Node().Position().z, 9.5f, 0.05f);
    EXPECT_NEAR(enemy.Node().Position().x, 0.0f, 1e-4f);
    EXPECT_GT(enemy.Node().Forward().z, 0.99f) << "its back to the player";
}

TEST_F(EnemyAITest, ARocketEnemyBehindThePlayerStopsTurningButKeepsShooting) {
    EnemyController& enemy = Standing(EnemyState::Rocket, {3, 0, -1});
    Quat facing = enemy.Node().Rotation();
    EXPECT_TRUE(enemy.Animator->GetBool("HasRocket"));
    Run(2.1f);
    EXPECT_TRUE(enemy.Animator->GetTrigger("Shoot"));
    EXPECT_TRUE(AI(enemy).AttackRoutine.IsRunning());
    EXPECT_EQ(enemy.Node().Rotation(), facing);
}

TEST_F(EnemyAITest, EnemiesInFrontTurnToFaceThePlayerAboutTheVerticalOnly) {
    EnemyController& enemy = Standing(EnemyState::Shield, {4, 0, 4});
    EXPECT_TRUE(enemy.Animator->GetBool("HasShield"));
    // Facing straight down the level, the enemy has 135 degrees to turn toward the claw. The
    // firing point is 1.5 m up, so the direction has to be flattened or the body would lean back.
    enemy.Node().SetRotation(Quat::Identity());
    Run(0.5f);
    Vec3 forward = enemy.Node().Forward();
    EXPECT_NEAR(forward.y, 0.0f, 1e-5f) << "no tilt toward the raised firing point";
    Vec3 toPlayer = Vec3{-4, 0, -4}.Normalized();
    EXPECT_GT(Vec3::Dot(forward, toPlayer), 0.9999f);
    EXPECT_NEAR(Quat::Dot(enemy.Node().Rotation(), enemy.Node().Rotation()), 1.0f, 1e-5f)
        << "a unit rotation";
}

struct TurnCase {
    const char* Name;
    float StartYaw;
    float TargetYaw;
    float Speed;
    float Dt;
    float ExpectedYaw;
};

class TurnTowardsTest : public ::testing::TestWithParam<TurnCase> {};

TEST_P(TurnTowardsTest, TurnsAtMostSpeedTimesDtAndLandsExactly) {
    const TurnCase& c = GetParam();
    Quat turned = EnemyAI::TurnTowards(Quat::Euler(0, c.StartYaw, 0),
                                       Quat::Euler(0, c.TargetYaw, 0), c.Speed, c.Dt);
    // Compared as a difference of angles, since Euler angles can give the same heading a full turn
    // apart.
    EXPECT_NEAR(Mathf::DeltaAngle(turned.EulerAngles().y, c.ExpectedYaw), 0.0f, 0.01f);
}

// The step is speed times time, capped at the angle left: 1000 x 0.05 turns 50 of the 90 degrees,
// and 1000 x 0.1 would turn 100 but stops at 90. From 10 to 350 the short way is 20 degrees down
// through zero, so a step of 3.5 ends at 6.5.
INSTANTIATE_TEST_SUITE_P(Table, TurnTowardsTest,
                         ::testing::Values(TurnCase{"PartWay", 0, 90, 1000, 0.05f, 50},
                                           TurnCase{"Arrives", 0, 90, 1000, 0.1f, 90},
                                           TurnCase{"NeverOvershoots", 0, 90, 1000, 1.0f, 90},
                                           TurnCase{"ShortWayRound", 10, 350, 350, 0.01f, 6.5f},
                                           TurnCase{"AlreadyThere", 42, 42, 1000, 0.02f, 42}),
                         [](const ::testing::TestParamInfo<TurnCase>& info) {
                             return info.param.Name;
                         });

class PushBackTest : public EnemyFixture {
protected:
    EnemyController& Pushed(float distance) {
        EnemyController& enemy = Tough({0, 0, 8});
        AI(enemy).CurrentState = EnemyState::MoveForward;
        // With no walking speed, any change of position comes from the push alone.
        AI(enemy).MoveSpeed = 0;
        AI(enemy).PushBackDist = distance;
        return enemy;
    }
};

TEST_F(PushBackTest, AHitKnocksTheEnemyBackThenItStandsASecondAndWalksOn) {
    EnemyController& enemy = Pushed(0.3f);
    float z = enemy.Node().Position().z;
    enemy.ApplyDamage(Hitter({0, 1, 6}), 1);
    EXPECT_EQ(AI(enemy).CurrentState, EnemyState::Idle);
    EXPECT_TRUE(enemy.Invulnerable);
    AI(enemy).PushBack(); // a second hit while pushed back
    Run(0.1f);
    // The distance is read before each move, so the push moves on the frame it starts and the
    // one after: twice 75 m/s for a frame.
    float pushed = enemy.Node().Position().z - z;
    // Each frame moves 75 / 60 = 1.25 m, so the two make 2.5 m, far more than PushBackDist. That
    // distance decides whether another frame of pushing follows; it does not limit how far the
    // enemy goes.
    EXPECT_NEAR(pushed, 2 * EnemyAI::PUSH_SPEED / 60.0f, 0.01f) << "back, away from the claw, once";
    // The one-second wait begins after the two push frames, so the enemy is still idle at 1.0 s
    // and walks by 1.15 s.
    Run(0.9f);
    EXPECT_EQ(AI(enemy).CurrentState, EnemyState::Idle);
    Run(0.15f);
    EXPECT_EQ(AI(enemy).CurrentState, EnemyState::MoveForward);
    EXPECT_FALSE(enemy.Invulnerable);
    EXPECT_NEAR(enemy.Node().Position().z - z, pushed, 1e-4f);
}

TEST_F(PushBackTest, WithNoDistanceTheEnemyStaysPutWaitsASecondAndWalks) {
    EnemyController& enemy = Pushed(0.0f);
    Vec3 at = enemy.Node().Position();
    enemy.ApplyDamage(Hitter({0, 1, 6}), 1);
    EXPECT_EQ(enemy.Health, 2);
    // No push frames come first here, so the wait starts with the hit: still idle at 0.95 s,
    // walking at 1.05 s.
    Run(0.95f);
    EXPECT_EQ(AI(enemy).CurrentState, EnemyState::Idle);
    EXPECT_EQ(enemy.Node().Position(), at);
    Run(0.1f);
    EXPECT_EQ(AI(enemy).CurrentState, EnemyState::MoveForward);
}

TEST_F(PushBackTest, APushedShieldBearerComesOutAWalker) {
    EnemyController& enemy = Pushed(0.3f);
    // The state held before the push is not restored afterwards: even an enemy in the Rocket state
    // goes on as MoveForward.
    AI(enemy).CurrentState = EnemyState::Rocket;
    enemy.ApplyDamage(Hitter({0, 1, 6}), 1);
    Run(1.2f);
    EXPECT_EQ(AI(enemy).CurrentState, EnemyState::MoveForward);
}

} // namespace
} // namespace clawline::test
