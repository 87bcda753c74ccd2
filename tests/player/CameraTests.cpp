/*
 * Drives the camera rig in its two behaviours, shaking and following a target. The fixture hangs
 * the rig under an offset parent, so shakes are checked in local space and following in world
 * space. Each test sets the rig up, steps a chosen number of frames and compares the distance or
 * position with a value worked out from frame time, speed or duration.
 */
#include "platform/core/Quat.h"
#include "platform/scene/Scene.h"
#include "player/CameraController.h"
#include "support/EngineFixture.h"

#include <cmath>
#include <gtest/gtest.h>

namespace clawline::test {
namespace {

// Seconds per frame where the result depends on the frame time; steps without it run at 1/60 s.
constexpr float STEP = 0.02f;

/// A rig under a parent (as it hangs under the claw), and a target off to one side.
class CameraTest : public EngineFixture {
protected:
    CameraTest() {
        Scene& scene = GetScene();
        SceneNode& holder = scene.CreateNode("Player");
        holder.SetPosition({1.0f, 0.0f, 2.0f});
        SceneNode& rig = scene.CreateNode("CameraRig", &holder);
        rig.SetLocalPosition(START);
        rig.SetLocalEulerAngles({12.0f, 0.0f, 0.0f});
        _rig = &rig.AddComponent<CameraController>();
        _target = &scene.CreateNode("Target");
        _target->SetPosition({10.0f, 3.0f, 20.0f});
        Step(); // started
    }

    static constexpr Vec3 START{0.0f, 1.4f, -3.2f};
    CameraController& Rig() { return *_rig; }
    SceneNode& Node() { return _rig->Node(); }
    SceneNode& TargetNode() { return *_target; }

private:
    Ref<CameraController> _rig;
    Ref<SceneNode> _target;
};

TEST_F(CameraTest, WithoutATargetTheRigStaysPutButStillShakes) {
    Vec3 position = Node().Position();
    Quat rotation = Node().Rotation();
    Step(30, STEP);
    EXPECT_EQ(Node().Position(), position);
    EXPECT_LT(Quat::Angle(Node().Rotation(), rotation), 1e-4f);

    Rig().Shake(1.0f, 0.25f);
    Step(3);
    EXPECT_TRUE(Rig().IsShaking());
    EXPECT_GT(Vec3::Distance(Node().LocalPosition(), START), 1e-3f);
}

TEST_F(CameraTest, AShakeLastsItsDurationAndEndsExactlyWhereItBegan) {
    Rig().Shake(0.15f, 0.25f);
    int frames = 0;
    bool moved = false;
    // The cap keeps a shake that never ends from hanging the test.
    while (Rig().IsShaking() && frames < 100) {
        Step();
        ++frames;
        // Asked again after the step, because the frame that ends the shake has already put the
        // rig back.
        if (Rig().IsShaking()) moved = moved || Node().LocalPosition() != START;
    }
    EXPECT_TRUE(moved);
    // Nine frames of 1/60 s use up 0.15 s; the frame after puts the rig back.
    EXPECT_GE(frames, 10);
    // One frame more is allowed for rounding as the frame times add up.
    EXPECT_LE(frames, 11);
    EXPECT_EQ(Node().LocalPosition(), START);
}

TEST_F(CameraTest, AShakeStartedDuringAnotherReturnsToTheShakenPosition) {
    Rig().Shake(0.5f, 0.25f);
    Step(4);
    Vec3 shaken = Node().LocalPosition();
    ASSERT_NE(shaken, START);
    Rig().Shake(0.1f, 0.25f);
    // The second shake is over after about 6 frames, while the first would have had 26 left.
    // Finding the rig still after 20 shows that the second replaced the first.
    Step(20);
    EXPECT_FALSE(Rig().IsShaking());
    EXPECT_EQ(Node().LocalPosition(), shaken);
}

TEST_F(CameraTest, FollowingClosesStepTimesSpeedOfTheDistanceAndLooksAtTheTarget) {
    Rig().Offset = {0.0f, 2.0f, -5.0f};
    Rig().Speed = 2.5f;
    Rig().Target = &TargetNode();
    Vec3 goal = TargetNode().Position() + Rig().Offset;
    float before = Vec3::Distance(Node().Position(), goal);
    Step(1, STEP);
    float after = Vec3::Distance(Node().Position(), goal);
    // 2.5 * 0.02 closes 5 percent of the distance, which leaves 0.95.
    EXPECT_NEAR(after / before, 0.95f, 1e-4f);
    Step(9, STEP);
    // Ten steps in all leave 0.95 to the tenth power, about 0.6.
    EXPECT_NEAR(Vec3::Distance(Node().Position(), goal) / before, std::pow(0.95f, 10.0f), 1e-3f);

    // It turned toward the target from where it stood before this step's move.
    Vec3 toTarget = (TargetNode().Position() - Node().Position()).Normalized();
    // A dot product of 0.99 allows about 8 degrees, room for the one step by which the view lags.
    EXPECT_GT(Vec3::Dot(Node().Forward(), toTarget), 0.99f);
}

TEST_F(CameraTest, AFastFollowSnapsOntoTheGoalWithoutOvershooting) {
    Rig().Offset = {0.0f, 1.0f, -1.0f};
    Rig().Speed = 500.0f;
    Rig().Target = &TargetNode();
    // 500 * 0.02 is 10 times the distance, so the share has to be limited to 1 or the rig would
    // fly far past the goal.
    Step(1, STEP);
    EXPECT_LT(Vec3::Distance(Node().Position(), TargetNode().Position() + Rig().Offset), 1e-4f);
}

} // namespace
} // namespace clawline::test
