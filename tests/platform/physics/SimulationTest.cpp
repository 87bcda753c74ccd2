/*
 * Steps a physics world to check how bodies leave it and return, and how they fall asleep and
 * wake. Each test builds a level under one root node, steps until contacts, joints or sleep have
 * settled, then changes something and compares the state before and after. Switching the root off
 * takes the shapes and bodies below it out of the world, with their pose and speed kept for the
 * return. The sleeping tests reuse the same fixture and first assert that the bodies do sleep,
 * since waking them would prove nothing otherwise.
 */
#include "PhysicsFixture.h"
#include "platform/physics/HingeJoint.h"

#include <gtest/gtest.h>

namespace clawline::test {
namespace {

// A level's worth of physics under one root: a floor, a crate resting on it and a kinematic
// paddle beside the crate, and a ball thrown across, all children of the root.
class SimulationTest : public PhysicsFixture {
protected:
    // The floor box is 1 high and centred half a unit below `at`, so its top face lies at the
    // height of `at`. A ball of radius 0.5 in a level at height 0 therefore rests with its centre
    // at y = 0.5.
    SceneNode& MakeLevel(Vec3 at) {
        SceneNode& root = Node("Level", at);
        SceneNode& floor = Node("Floor", at + Vec3{0, -0.5f, 0}, &root);
        floor.AddComponent<BoxCollider>(Vec3{20, 1, 20});
        floor.AddComponent<ContactProbe>();
        return root;
    }
    Rigidbody& Ball(SceneNode& parent, Vec3 at) {
        SceneNode& node = Node("Ball", at, &parent);
        node.AddComponent<SphereCollider>(0.5f);
        return Body(node, false);
    }
};

TEST_F(SimulationTest, ANodeNotSimulatedTakesNoPartAndComesBackAsItLeft) {
    SceneNode& level = MakeLevel({0, 0, 0});
    Rigidbody& ball = Ball(level, {0, 0.5f, 0});
    auto& ballProbe = ball.Node().AddComponent<ContactProbe>();
    // Lets the ball meet the floor before it is set rolling, so the single enter event counted
    // below is that first touch.
    StepPhysics(2);
    ball.SetVelocity({2, 0, 0});
    StepPhysics(3);
    ASSERT_EQ(ballProbe.Collisions.size(), 1u) << "rolling on its floor";
    ASSERT_GT(World().PairCount(), 0u);
    // Taken just before the level leaves, and compared exactly rather than within a tolerance:
    // leaving and returning must not disturb the state at all.
    Vec3 position = ball.Node().Position();
    Quat rotation = ball.Node().Rotation();
    Vec3 velocity = ball.Velocity();
    Vec3 spin = ball.AngularVelocity();

    // Only the root is switched; the ball and floor must follow through the hierarchy, their own
    // switches untouched.
    level.SetSimulated(false);
    EXPECT_TRUE(ball.Node().ActiveInHierarchy()) << "still active, so still drawn";
    EXPECT_FALSE(ball.Node().SimulatedInHierarchy());
    EXPECT_FALSE(ball.InWorld());
    EXPECT_EQ(World().BodyCount(), 0u);
    EXPECT_EQ(World().ColliderCount(), 0u);
    EXPECT_EQ(World().PairCount(), 0u) << "none of its pairs stays in the broad phase";
    StepPhysics(120);
    EXPECT_EQ(ball.Node().Position(), position) << "neither rolls on nor falls";
    EXPECT_EQ(ball.Node().Rotation(), rotation);
    EXPECT_EQ(ballProbe.Collisions.size(), 1u) << "and hears nothing";
    // The ray runs from y = 10 down to -10 and would cross the floor's top at 0, so a miss shows
    // that queries no longer see the shapes either.
    RaycastHit hit;
    EXPECT_FALSE(World().Raycast({0, 10, 0}, Vec3::Down(), hit, 20.0f));

    level.SetSimulated(true);
    EXPECT_TRUE(ball.InWorld());
    EXPECT_EQ(World().ColliderCount(), 2u);
    EXPECT_EQ(ball.Position(), position);
    EXPECT_EQ(ball.Velocity(), velocity) << "goes on at the speed it had";
    EXPECT_EQ(ball.AngularVelocity(), spin);
    StepPhysics(10);
    EXPECT_NEAR(ball.Node().Position().y, 0.5f, 0.02f) << "on its floor again";
    EXPECT_GT(ball.Node().Position().x, position.x + 0.2f);
    // The pair was dropped when the level left, so the same ball on the same floor is reported as
    // a new contact.
    EXPECT_EQ(ballProbe.Collisions.size(), 2u) << "touching again on coming back";
}

TEST_F(SimulationTest, OnlyTheNodesSwitchedOffLeaveAndMovingBetweenTreesCounts) {
    SceneNode& played = MakeLevel({0, 0, 0});
    // Fifty units away, while each floor reaches only 10 from its centre, so the two levels cannot
    // touch.
    SceneNode& waiting = MakeLevel({50, 0, 0});
    Rigidbody& here = Ball(played, {0, 3, 0});
    Rigidbody& there = Ball(waiting, {50, 3, 0});
    waiting.SetSimulated(false);
    StepPhysics(30);
    EXPECT_LT(here.Node().Position().y, 3.0f) << "the level in play falls as ever";
    EXPECT_EQ(there.Node().Position().y, 3.0f);

    // A body taken out of a waiting level (thrown free, say) takes part from then on.
    there.Node().SetParent(nullptr, true);
    // The ball's own switch was never off; only its former parent kept it out, so a change of
    // parent alone must bring it back.
    EXPECT_TRUE(there.InWorld());
    // And one put under a waiting level leaves with it, as does a child made there later.
    here.Node().SetParent(&waiting, true);
    EXPECT_FALSE(here.InWorld());
    Rigidbody& late = Ball(waiting, {52, 3, 0});
    EXPECT_FALSE(late.InWorld());
    // A node switched back on under a parent that is off stays out.
    late.Node().SetSimulated(false);
    // The node's own switch is on again, but simulation needs the whole chain of parents on as
    // well.
    late.Node().SetSimulated(true);
    EXPECT_FALSE(late.InWorld());
    // Disabling while out and enabling while in.
    here.SetEnabled(false);
    // Being in the world takes both an enabled body and a simulated hierarchy: `here` is still
    // disabled and stays out, while `late` comes in.
    waiting.SetSimulated(true);
    EXPECT_FALSE(here.InWorld());
    EXPECT_TRUE(late.InWorld());
    here.SetEnabled(true);
    EXPECT_TRUE(here.InWorld());
}

TEST_F(SimulationTest, AJointOfALevelHoldsAgainWhenTheLevelComesBack) {
    SceneNode& level = MakeLevel({0, 0, 0});
    SceneNode& door = Node("Door", {0, 2, 0}, &level);
    door.AddComponent<BoxCollider>(Vec3{1, 2, 0.1f});
    Body(door, false);
    auto& hinge = door.AddComponent<HingeJoint>();
    // Half the door's width of 1, so the hinge runs along its left edge. With the axis vertical,
    // gravity pulls along it and cannot swing the door.
    hinge.SetAnchor({-0.5f, 0, 0});
    hinge.SetAxis(Vec3::Up());
    StepPhysics(5);
    ASSERT_TRUE(hinge.Active());

    level.SetSimulated(false);
    EXPECT_FALSE(hinge.Active());
    StepPhysics(5);
    level.SetSimulated(true);
    StepPhysics(60);
    EXPECT_TRUE(hinge.Active());
    // The door is 2 high, so its lower edge hangs a unit above the floor. Without the joint it
    // would drop, and its centre would leave y = 2.
    EXPECT_NEAR(door.Position().y, 2.0f, 0.05f) << "hangs on its hinge instead of falling";
}

// Sleeping: what lies still stops costing steps, and whatever would change that wakes it.
using SleepTest = SimulationTest;

TEST_F(SleepTest, ARestingKinematicBodySleepsAndMovingItsNodeWakesItToPush) {
    SceneNode& level = MakeLevel({0, 0, 0});
    SceneNode& paddle = Node("Paddle", {0, 0.5f, 0}, &level);
    paddle.AddComponent<BoxCollider>(Vec3{0.5f, 1, 2});
    Rigidbody& paddleBody = Body(paddle, true);
    Rigidbody& ball = Ball(level, {1.5f, 0.5f, 0});
    StepPhysics(200);
    ASSERT_TRUE(paddleBody.IsSleeping());
    ASSERT_TRUE(ball.IsSleeping());
    // The count is a running total, so an unchanged value over ten steps means that no pair was
    // tested in them.
    std::uint64_t tests = World().PairTestCount();
    StepPhysics(10);
    EXPECT_EQ(World().PairTestCount(), tests) << "nothing awake, nothing tested";

    // Moved as a tween would, a little every step: followed, and it pushes the ball.
    for (int i = 1; i <= 30; ++i) {
        // The paddle's front face is 0.25 ahead of its centre and the ball's near side is at 1.0,
        // so they meet around i = 15. By i = 30 the face is at 1.75, which the ball can only have
        // made room for by moving.
        paddle.SetPosition({0.05f * static_cast<float>(i), 0.5f, 0});
        StepPhysics(1);
        EXPECT_FALSE(paddleBody.IsSleeping());
        EXPECT_NEAR(paddleBody.Position().x, paddle.Position().x, 1e-5f);
    }
    EXPECT_FALSE(ball.IsSleeping()) << "woken by the paddle";
    EXPECT_GT(ball.Node().Position().x, 1.6f) << "and pushed away";
}

TEST_F(SleepTest, ASleepingBodyWakesWhenHitForcedOrDrivenByItsJoint) {
    SceneNode& level = MakeLevel({0, 0, 0});
    Rigidbody& target = Ball(level, {0, 0.5f, 0});
    Rigidbody& pushed = Ball(level, {5, 0.5f, 0});
    SceneNode& wheel = Node("Wheel", {-5, 1, 0}, &level);
    wheel.AddComponent<BoxCollider>(Vec3{0.2f, 1, 1});
    // Without gravity the wheel has nothing to swing it and can come to rest on its axle. Its
    // lower edge is at 0.5, clear of the floor.
    Rigidbody& wheelBody = Body(wheel, false, false);
    auto& axle = wheel.AddComponent<HingeJoint>();
    axle.SetAxis(Vec3::Right());
    StepPhysics(200);
    ASSERT_TRUE(target.IsSleeping());
    ASSERT_TRUE(pushed.IsSleeping());
    ASSERT_TRUE(wheelBody.IsSleeping());

    // Starts 3 units from the target's centre, so the balls touch after 2 units of travel, and it
    // flies away from the wheel.
    Rigidbody& thrown = Ball(level, {-3, 0.5f, 0});
    thrown.SetVelocity({8, 0, 0});
    StepPhysics(30);
    EXPECT_GT(target.Node().Position().x, 0.1f) << "woken by the hit and moved";

    // Pushed along z, across the line of the thrown ball, so movement in z comes from this impulse
    // and not from a hit.
    pushed.AddForce({0, 0, 50}, ForceMode::Impulse);
    StepPhysics(5);
    EXPECT_GT(pushed.Node().Position().z, 0.1f);

    JointMotor motor;
    motor.Force = 100;
    motor.TargetVelocity = 90;
    axle.SetMotor(motor);
    // The wheel is still asleep here and nothing touches it, so only the motor can wake it.
    axle.SetUseMotor(true);
    StepPhysics(30);
    EXPECT_FALSE(wheelBody.IsSleeping());
    EXPECT_GT(std::abs(axle.Angle()), 10.0f) << "the motor turns the wheel it woke";
}

} // namespace
} // namespace clawline::test
