/*
 * Exercises the claw's small state machine, in which each state is a lean of the prongs and
 * transitions fire on bools, triggers and floats. Most tests use a two-prong rig built by hand:
 * they play a state or set a parameter, step some frames, then read the current state and the
 * hinge angle. The last test runs the real claw in a level and checks which jiggle its movement
 * leaves it in.
 */
#include "ClawFixture.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/scene/Scene.h"
#include "player/ClawAnimator.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace clawline::test {
namespace {

/// A claw rig of two prong hinges with the states and closing rule of the default claw.
class ClawAnimatorTest : public EngineFixture {
protected:
    ClawAnimatorTest() {
        Scene& scene = GetScene();
        // Prongs, states and transitions are all filled in before the build ends, so the animator
        // starts with a complete rig and is already posed when the first test reads it without
        // stepping.
        scene.BeginBuild();
        SceneNode& body = scene.CreateNode("Claw");
        ClawAnimator& animator = body.AddComponent<ClawAnimator>();
        for (int i = 0; i < 2; ++i)
            animator.Prongs.emplace_back(scene.CreateNode("Hinge", &body));
        animator.Body = &body;
        animator.States = {
            {"Idle", 30.0f, 0.08f, 0.0f, 0.0f},
            {"Open", 48.0f, 0.08f, 0.0f, 0.0f},
            {"Close", 8.0f, 0.06f, 0.0f, 0.0f},
            {"JiggleLarge", 30.0f, 0.08f, 0.45f, 1.0f},
        };
        animator.DefaultState = "Idle";
        // The only rule leads into Close and none leads out, so a closed claw stays closed until
        // another state is played.
        animator.Transitions = {
            {"", PlayerController::IsClosing, ClawTransition::Condition::IfTrue, 0.0f, "Close"}};
        scene.EndBuild();
        _animator = &animator;
    }

    ClawAnimator& Animator() { return *_animator; }
    /// How far the first prong's hinge leans out, in degrees.
    float HingeLean() {
        // Leaning out is a negative turn about x. A lean of 30 may read as 330, which the delta
        // folds to -30 and the sign turns back into 30.
        return -Mathf::DeltaAngle(0, Animator().Prongs.front()->LocalEulerAngles().x);
    }

private:
    Ref<ClawAnimator> _animator;
};

TEST_F(ClawAnimatorTest, StatesSwingTheProngsToTheirLean) {
    EXPECT_FLOAT_EQ(HingeLean(), 30.0f) << "posed from the start";
    Animator().Play("Open");
    Step(20);
    EXPECT_NEAR(HingeLean(), 48.0f, 0.1f);
    Animator().Play("Close");
    Step(20);
    EXPECT_NEAR(HingeLean(), 8.0f, 0.1f);
    // Read here without folding, so a lean of 8 shows as 352.
    EXPECT_NEAR(Animator().Prongs.back()->LocalEulerAngles().x, 360.0f - 8.0f, 0.1f)
        << "every prong";
}

TEST_F(ClawAnimatorTest, IsClosingShutsTheClawUntilItIsOpenedAgain) {
    Animator().Play("Open");
    Animator().SetBool(PlayerController::IsClosing, true);
    Step();
    EXPECT_EQ(Animator().CurrentState(), "Close");
    // Clearing the bool does not open the claw, but it has to come before Open is played, or the
    // closing rule would shut it again on the next step.
    Animator().SetBool(PlayerController::IsClosing, false);
    Step(5);
    EXPECT_EQ(Animator().CurrentState(), "Close");
    Animator().Play("Open");
    Step();
    EXPECT_EQ(Animator().CurrentState(), "Open");
}

TEST_F(ClawAnimatorTest, AJigglePlaysOutOverThePoseAndReturnsToIt) {
    Animator().Play("Open");
    Step(20);
    // Pose and head size are noted after the swing has settled, as the reference for both the
    // jiggle and the return from it.
    float open = HingeLean();
    Vec3 size = Animator().Body->LocalScale();
    Animator().Play("JiggleLarge");
    Step(6);
    EXPECT_LT(HingeLean(), open - 5) << "the prongs snap in";
    EXPECT_GT(Animator().Body->LocalScale().x, size.x * 1.1f) << "and the head pops";
    // Playing it again while it runs does not start it over.
    float time = Animator().StateTime();
    Animator().Play("JiggleLarge");
    EXPECT_FLOAT_EQ(Animator().StateTime(), time);
    // A closing claw waits for the jiggle to end.
    Animator().SetBool(PlayerController::IsClosing, true);
    Step();
    EXPECT_EQ(Animator().CurrentState(), "JiggleLarge");
    // Cleared while the jiggle still runs; otherwise the closing rule would take the claw to Close
    // as soon as the jiggle let go, and it would not be found in Open.
    Animator().SetBool(PlayerController::IsClosing, false);
    Step(30);
    EXPECT_EQ(Animator().CurrentState(), "Open");
    EXPECT_NEAR(HingeLean(), open, 0.5f);
    EXPECT_NEAR(Animator().Body->LocalScale().x, size.x, 1e-4f);
}

TEST_F(ClawAnimatorTest, TriggersAreUsedUpByTheTransitionTheyFire) {
    int snap = ClawAnimator::StringToHash("Snap");
    Animator().Transitions.push_back({"", snap, ClawTransition::Condition::Trigger, 0, "Open"});
    Animator().SetTrigger(snap);
    Step();
    EXPECT_EQ(Animator().CurrentState(), "Open");
    // A trigger left set would fire its transition again on a later step.
    EXPECT_FALSE(Animator().GetTrigger(snap));
}

TEST_F(ClawAnimatorTest, FloatsCompareAgainstTheirThreshold) {
    int speed = ClawAnimator::StringToHash("Speed");
    Animator().Transitions.push_back({"", speed, ClawTransition::Condition::Greater, 0.5f, "Open"});
    // Exactly at the threshold does not count as greater. Both 0.5 and 0.75 are exact in binary,
    // so rounding plays no part.
    Animator().SetFloat(speed, 0.5f);
    Step();
    EXPECT_EQ(Animator().CurrentState(), "Idle");
    Animator().SetFloat(speed, 0.75f);
    Step();
    EXPECT_EQ(Animator().CurrentState(), "Open");
}

TEST_F(ClawAnimatorTest, AnUnknownStateIsIgnoredWithAWarning) {
    Animator().Play("Cartwheel");
    EXPECT_EQ(Animator().CurrentState(), "Idle");
    // Counted rather than just looked for, so that a repeated warning would fail as well.
    EXPECT_EQ(Log::Console().CountStartingWith(LogType::Warning,
                                               "[ClawAnimator] No state named Cartwheel"),
              1);
}

class ClawMotionAnimationTest : public ClawFixture {};

TEST_F(ClawMotionAnimationTest, TheClawClanksWhenItComesHomeAndWhenItLandsOnAPull) {
    Load({PlainLevel(), PlainLevel()});
    StartPlay();
    ClawAnimator& animator = *Claw().Animator;
    Tap();
    ASSERT_TRUE(RunUntilState(PlayerState::Retracting));
    EXPECT_EQ(animator.CurrentState(), "Idle") << "not on the way";
    ASSERT_TRUE(RunUntilState(PlayerState::Aiming));
    EXPECT_EQ(animator.CurrentState(), "JiggleLarge");

    // A second of rest lets the homecoming jiggle finish before the next shot.
    Step(60);
    PullPoint(Ahead(5));
    Tap();
    // This works only because the tap has already taken the claw out of Aiming; otherwise the wait
    // would end at once.
    ASSERT_TRUE(RunUntilState(PlayerState::Aiming));
    EXPECT_EQ(animator.CurrentState(), "JiggleSmall");
}

} // namespace
} // namespace clawline::test
