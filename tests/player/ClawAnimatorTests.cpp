#include "ClawFixture.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "player/ClawAnimator.h"

#include <gtest/gtest.h>

namespace clawline::test {
namespace {

/// The default claw's controller, as the game scene builds it.
class ClawAnimatorTest : public ClawFixture {
protected:
    void SetUp() override { Load({PlainLevel(), PlainLevel()}); }

    ClawAnimator& Animator() { return *Claw().Animator; }
    /// How far the first prong's hinge leans out, in degrees.
    float HingeLean() {
        return -Mathf::DeltaAngle(0, Animator().Prongs.front()->LocalEulerAngles().x);
    }
};

TEST_F(ClawAnimatorTest, OpenAndCloseMoveTheProngs) {
    float rest = HingeLean();
    Animator().Play("Open");
    Step(20);
    float open = HingeLean();
    Animator().Play("Close");
    Step(20);
    float closed = HingeLean();
    EXPECT_GT(open, rest + 10);
    EXPECT_LT(closed, rest - 10);
    EXPECT_NEAR(closed, Animator().ProngAngle(), 1e-3f);
}

TEST_F(ClawAnimatorTest, IsClosingShutsTheClawUntilItIsOpenedAgain) {
    Animator().Play("Open");
    Animator().SetBool(PlayerController::IsClosing, true);
    Step();
    EXPECT_EQ(Animator().CurrentState(), "Close");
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
    Step(30);
    EXPECT_EQ(Animator().CurrentState(), "Open");
    EXPECT_NEAR(HingeLean(), open, 0.5f);
    EXPECT_NEAR(Animator().Body->LocalScale().x, size.x, 1e-4f);
}

TEST_F(ClawAnimatorTest, TriggersAreUsedUpByTheTransitionTheyFire) {
    int snap = ClawAnimator::StringToHash("Snap");
    Animator().Transitions.push_back({"", snap, ClawTransition::Condition::Trigger, 0, "Close"});
    Animator().SetTrigger(snap);
    Step();
    EXPECT_EQ(Animator().CurrentState(), "Close");
    EXPECT_FALSE(Animator().GetTrigger(snap));
}

TEST_F(ClawAnimatorTest, AnUnknownStateIsIgnoredWithAWarning) {
    Animator().Play("Cartwheel");
    EXPECT_EQ(Animator().CurrentState(), "Idle");
    EXPECT_EQ(Log::Console().CountStartingWith(LogType::Warning, "[ClawAnimator] No state named "
                                                                 "Cartwheel"),
              1);
}

TEST_F(ClawAnimatorTest, TheClawClanksWhenItComesHomeAndWhenItLandsOnAPull) {
    StartPlay();
    Tap();
    ASSERT_TRUE(RunUntilState(PlayerState::Retracting));
    EXPECT_EQ(Animator().CurrentState(), "Idle") << "not on the way";
    ASSERT_TRUE(RunUntilState(PlayerState::Aiming));
    EXPECT_EQ(Animator().CurrentState(), "JiggleLarge");

    Step(60);
    PullPoint(Ahead(5));
    Tap();
    ASSERT_TRUE(RunUntilState(PlayerState::Aiming));
    EXPECT_EQ(Animator().CurrentState(), "JiggleSmall");
}

} // namespace
} // namespace clawline::test
