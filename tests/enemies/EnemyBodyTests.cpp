/*
 * Checks how an enemy's body parts move when triggers and flags are set, and how they pass from
 * animation to physics. The tests step frames and measure the parts themselves: the reach of a
 * fist, the angle between the legs, the height and place of the chest. Until the enemy goes limp
 * its rigid bodies are kinematic and follow the animator; after that they fall and can be knocked
 * about.
 */
#include "EnemyFixture.h"
#include "enemies/EnemyBodyAnimator.h"
#include "enemies/RagdollController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Scene.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace clawline::test {
namespace {

using EnemyBodyTest = EnemyFixture;

// The cast is unchecked, so the enemy must still have the body animator it was spawned with, not a
// plain Animator put in its place.
EnemyBodyAnimator& Body(EnemyController& enemy) {
    return *static_cast<EnemyBodyAnimator*>(enemy.Animator.Get());
}

TEST_F(EnemyBodyTest, APunchIsFullyOutWhenItsDamageLands) {
    for (float strike : {0.85f, 0.4f}) {
        EnemyController& enemy =
            Spawn(EnemyKind::Puncher, {0, 0, 8},
                  [strike](EnemyAI& ai, EnemyController&) { ai.AttackAnimTime = strike; });
        SceneNode& fist = Fist(enemy);
        SceneNode& root = enemy.Node();
        // Measured in the root's own space, so turning or moving the whole enemy does not count as
        // reach.
        auto reach = [&] { return root.InverseTransformPoint(fist.Position()).z; };
        float rest = reach();
        Body(enemy).SetTrigger("Punch");
        std::vector<float> reaches;
        for (int frame = 0; frame < 90; ++frame) {
            Step();
            reaches.push_back(reach());
        }
        float most = *std::max_element(reaches.begin(), reaches.end());
        EXPECT_GT(most, rest + 0.3f) << "the fist goes out in front";
        auto out = std::find_if(reaches.begin(), reaches.end(),
                                [&](float r) { return r >= most - 0.01f; });
        // Entry 0 was taken after one step, hence the plus one. The first frame within 1 cm of the
        // furthest reach is used, since the fist may stay out for several frames.
        float time = static_cast<float>(out - reaches.begin() + 1) / 60.0f;
        EXPECT_NEAR(time, strike, 2.5f / 60.0f) << "strike time " << strike;
        EXPECT_NEAR(reaches.back(), rest, 0.02f) << "and back again";
        // Clears the spot for the next strike time, whose enemy is spawned in the same place.
        GetScene().Destroy(root);
    }
}

TEST_F(EnemyBodyTest, WalkingSwingsTheLegsAgainstEachOther) {
    EnemyController& enemy = Spawn(EnemyKind::Walker, {0, 0, 8});
    Body(enemy).SetBool("IsWalking", true);
    SceneNode& left = *Body(enemy).Legs[EnemyBodyAnimator::LEFT];
    SceneNode& right = *Body(enemy).Legs[EnemyBodyAnimator::RIGHT];
    float widest = 0;
    for (int frame = 0; frame < 60; ++frame) {
        Step();
        // Legs swinging together would keep this angle near zero, so a wide maximum shows that
        // they move in opposite directions.
        widest = std::max(widest, Quat::Angle(left.LocalRotation(), right.LocalRotation()));
    }
    EXPECT_GT(widest, 40.0f);
}

TEST_F(EnemyBodyTest, PartsAreAnimatedUntilTheEnemyGoesLimpThenFallAndRestOnTheFloor) {
    EnemyController& enemy = Walker({0, 0, 8});
    RagdollController& ragdoll = *enemy.Ragdoll;
    ASSERT_GE(ragdoll.RigidBodies.size(), 10u) << "the root and nine parts";
    EXPECT_EQ(ragdoll.RigidBodies.front().Get(), enemy.GetComponent<Rigidbody>());
    for (const Ref<Rigidbody>& part : ragdoll.RigidBodies) {
        EXPECT_TRUE(part->IsKinematic());
        EXPECT_FALSE(part->UseGravity());
    }
    SceneNode& chest = *Body(enemy).Chest;
    float standing = chest.Position().y;

    enemy.Activate();
    // Going limp is what hands the parts to physics; three seconds then give them time to fall and
    // settle.
    enemy.Deactivate();
    Run(3.0f);
    EXPECT_LT(chest.Position().y, standing - 0.3f) << "slumped";
    for (const Ref<Rigidbody>& part : ragdoll.RigidBodies) {
        if (&part->Node() == &enemy.Node()) continue; // the root has no shape of its own
        EXPECT_GT(part->Node().Position().y, -0.05f) << part->Node().Name() << " sank";
    }
}

TEST_F(EnemyBodyTest, AThrownCrateCountsAHitAndKnocksIntoTheBody) {
    EnemyController& enemy = Walker({0, 0, 8});
    enemy.Activate();
    SceneNode& crate = Hitter({0, 1.2f, 5});
    Rigidbody& body = *crate.GetComponent<Rigidbody>();
    // Sends the crate from z 5 at the walker standing at z 8. The chest has to end beyond z 9, so
    // the hit must move the body as well as kill the enemy.
    body.SetVelocity({0, 0, 15});
    Run(1.0f);
    EXPECT_TRUE(enemy.IsDead);
    EXPECT_LT(body.Velocity().z, 12.0f) << "slowed by the body it hit";
    EXPECT_GT(Body(enemy).Chest->Position().z, 9.0f) << "which it knocked back";
}

} // namespace
} // namespace clawline::test
