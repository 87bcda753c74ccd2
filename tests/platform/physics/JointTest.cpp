#include "PhysicsFixture.h"
#include "platform/physics/ConeJoint.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/HingeJoint.h"

#include <gtest/gtest.h>

namespace clawline::test {
namespace {

struct HingeCase {
    const char* Name;
    JointLimits Limits;
    float TargetVelocity;
    float ExpectedAngle;
};

// A door leaf hung on the world at its left edge, turning about the vertical.
class HingeTest : public PhysicsFixture, public ::testing::WithParamInterface<HingeCase> {
protected:
    HingeTest() : Leaf(Node("Leaf", {0, 1, 0})) {
        Leaf.AddComponent<BoxCollider>(Vec3{1, 2, 0.1f});
        Body(Leaf, false);
        Hinge = &Leaf.AddComponent<HingeJoint>();
        Hinge->SetAnchor({-0.5f, 0, 0});
        Hinge->SetAxis({0, 1, 0});
    }

    SceneNode& Leaf;
    HingeJoint* Hinge;
};

TEST_P(HingeTest, MotorSwingsTheLeafToItsLimitAndHoldsIt) {
    const HingeCase& c = GetParam();
    Hinge->SetUseLimits(true);
    Hinge->SetLimits(c.Limits);
    // As the exit door opens its leaves: a strong motor, no free spin.
    Hinge->SetMotor({1000.0f, c.TargetVelocity, false});
    Hinge->SetUseMotor(true);
    StepPhysics(100);
    EXPECT_TRUE(Hinge->Active());
    EXPECT_NEAR(Hinge->Angle(), c.ExpectedAngle, 2.0f);
    StepPhysics(50);
    EXPECT_NEAR(Hinge->Angle(), c.ExpectedAngle, 2.0f) << "held at the limit";

    // The node shows the turn: about the axis through the anchor, which stays put.
    EXPECT_LT(Quat::Angle(Leaf.Rotation(), Quat::AngleAxis(c.ExpectedAngle, Vec3::Up())), 2.0f);
    EXPECT_LT(Vec3::Distance(Leaf.TransformPoint({-0.5f, 0, 0}), Vec3{-0.5f, 1, 0}), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Doors, HingeTest,
                         ::testing::Values(HingeCase{"OpensPositive", {0, 90}, 1000.0f, 90.0f},
                                           HingeCase{"OpensNegative", {-90, 0}, -1000.0f, -90.0f},
                                           HingeCase{"PushedShut", {0, 90}, -1000.0f, 0.0f}),
                         [](const ::testing::TestParamInfo<HingeCase>& info) {
                             return info.param.Name;
                         });

TEST_F(HingeTest, FreeHingeSwingsUnderItsOwnWeight) {
    // Turned on its side, the leaf hangs from a horizontal axis and falls open.
    Hinge->SetAxis({0, 0, 1});
    StepPhysics(100);
    EXPECT_LT(Leaf.Position().y, 0.9f);
    EXPECT_LT(Vec3::Distance(Leaf.TransformPoint({-0.5f, 0, 0}), Vec3{-0.5f, 1, 0}), 0.02f);
}

using JointTest = PhysicsFixture;

TEST_F(JointTest, LinksFollowTheirConnectedBody) {
    SceneNode& upper = Node("Upper", {0, 5, 0});
    upper.AddComponent<BoxCollider>(Vec3{0.2f, 1, 0.2f});
    Rigidbody& upperBody = Body(upper, true);
    SceneNode& glued = Node("Glued", {0, 4, 0});
    glued.AddComponent<BoxCollider>(Vec3{0.2f, 1, 0.2f});
    Body(glued, false);
    glued.AddComponent<FixedJoint>().SetConnectedBody(&upperBody);
    SceneNode& lower = Node("Lower", {0, 3, 0});
    lower.AddComponent<BoxCollider>(Vec3{0.2f, 1, 0.2f});
    Body(lower, false);
    auto& cone = lower.AddComponent<ConeJoint>();
    cone.SetAnchor({0, 0.5f, 0});
    cone.SetAxis({0, 1, 0});
    cone.SetConnectedBody(glued.GetComponent<Rigidbody>());
    StepPhysics(50);
    EXPECT_LT(Vec3::Distance(glued.Position(), {0, 4, 0}), 0.02f);
    EXPECT_LT(Vec3::Distance(lower.Position(), {0, 3, 0}), 0.02f);

    // Carry the top along: the chain comes with it.
    for (int i = 0; i < 50; ++i) {
        upper.SetPosition(upper.Position() + Vec3{0.02f, 0, 0});
        StepPhysics(1);
    }
    EXPECT_NEAR(glued.Position().x, 1.0f, 0.05f);
    EXPECT_LT(
        Vec3::Distance(lower.TransformPoint({0, 0.5f, 0}), glued.TransformPoint({0, -0.5f, 0})),
        0.05f);
    EXPECT_LT(Vec3::Angle(lower.Up(), Vec3::Up()), 46.0f) << "swing held within the cone";
}

} // namespace
} // namespace clawline::test
