#include "platform/physics/CharacterBody.h"

#include "PhysicsFixture.h"
#include "platform/physics/CapsuleCollider.h"

#include <gtest/gtest.h>

namespace clawline::test {
namespace {

// Ground with its top at y = 0 and a wall whose face is at x = 3; the walker's feet are at its
// node, its capsule (radius 0.5, height 2) above them.
class CharacterBodyTest : public PhysicsFixture {
protected:
    CharacterBodyTest() : Walker(Node("Walker", {0, 0.3f, 0})) {
        StaticBox("Ground", {0, -0.5f, 0}, {40, 1, 40});
        StaticBox("Wall", {3.5f, 1, 0}, {1, 4, 10});
        Character = &Walker.AddComponent<CharacterBody>(0.5f, 2.0f, Vec3{0, 1, 0});
    }

    // As enemies walk: forward plus a downward part that keeps them on the ground.
    void Walk(Vec3 direction, int frames) {
        for (int i = 0; i < frames; ++i) {
            float k = 2.0f / 60.0f;
            Character->Move({direction.x * k, -9.8f * k, direction.z * k});
            Step(1);
        }
    }

    SceneNode& Walker;
    CharacterBody* Character;
};

TEST_F(CharacterBodyTest, WalksIntoAWallAndStopsOnTheGround) {
    Walk(Vec3::Right(), 120);
    EXPECT_NEAR(Walker.Position().x, 2.5f, 0.02f) << "stops at the wall";
    EXPECT_LE(Walker.Position().x, 2.5f);
    EXPECT_NEAR(Walker.Position().y, 0.0f, 0.02f) << "stands on the ground";
    EXPECT_GE(Walker.Position().y, 0.0f) << "never sinks into it";
    EXPECT_TRUE(Character->IsGrounded());

    // Touching the wall does not hold it back from walking away along the ground.
    Walk(Vec3{-1, 0, 1}.Normalized(), 30);
    EXPECT_NEAR(Walker.Position().x, 2.5f - 0.707f, 0.02f);
    EXPECT_NEAR(Walker.Position().z, 0.707f, 0.02f);
    EXPECT_NEAR(Walker.Position().y, 0.0f, 0.02f);
}

TEST_F(CharacterBodyTest, KinematicObstaclesStopItTriggersDoNot) {
    SceneNode& gate = Node("Gate", {0, 1, 2});
    gate.AddComponent<BoxCollider>(Vec3{4, 2, 0.2f});
    Body(gate, true);
    SceneNode& zone = Node("Zone", {0, 1, 1});
    zone.AddComponent<BoxCollider>(Vec3{4, 2, 0.5f}).SetIsTrigger(true);
    auto& zoneProbe = zone.AddComponent<ContactProbe>();
    auto& walkerProbe = Walker.AddComponent<ContactProbe>();
    Walk(Vec3::Forward(), 90);
    EXPECT_NEAR(Walker.Position().z, 2.0f - 0.1f - 0.5f, 0.02f);
    EXPECT_EQ(zoneProbe.Triggers, std::vector<std::string>{"Walker"});
    EXPECT_EQ(walkerProbe.Triggers, std::vector<std::string>{"Zone"});
}

TEST_F(CharacterBodyTest, IgnoresItsOwnParts) {
    // An enemy's ragdoll parts are kinematic bodies under its node.
    SceneNode& arm = Node("Arm", {0.6f, 1.3f, 0}, &Walker);
    arm.AddComponent<CapsuleCollider>(0.2f, 1.0f);
    Body(arm, true);
    auto& probe = Walker.AddComponent<ContactProbe>();
    Walk(Vec3::Right(), 30);
    EXPECT_GT(Walker.Position().x, 0.9f);
    EXPECT_TRUE(probe.Collisions.empty());
}

TEST_F(CharacterBodyTest, WithCollisionOffItMovesFreely) {
    Character->SetCollisionEnabled(false);
    for (int i = 0; i < 10; ++i)
        Character->Move({1, -0.1f, 0});
    EXPECT_NEAR(Walker.Position().x, 10.0f, 1e-4f);
    EXPECT_NEAR(Walker.Position().y, -0.7f, 1e-4f);
    RaycastHit hit;
    EXPECT_FALSE(World().Raycast({10, 5, 0}, Vec3::Down(), hit, 5.0f)) << "nothing to touch";

    Character->SetCollisionEnabled(true);
    Walker.SetPosition({0, 0.3f, 0});
    Walk(Vec3::Right(), 120);
    EXPECT_NEAR(Walker.Position().x, 2.5f, 0.02f);
}

} // namespace
} // namespace clawline::test
