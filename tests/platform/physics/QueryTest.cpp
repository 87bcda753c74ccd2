/*
 * Casts spheres and rays and lists overlaps in small scenes whose expected distances follow from
 * plain arithmetic on positions and radii. The sphere cast cases share two static boxes with a
 * trigger in front, and use reach, layer mask and trigger handling to choose which of them is hit.
 * No case steps the world: a query sees a shape once it has joined, while a later change of scale
 * or layer has to be brought in by SyncTransforms or by taking the node out and back.
 */
#include "PhysicsFixture.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"

#include <gtest/gtest.h>

namespace clawline::test {
namespace {

// Two boxes straight ahead along +z (near face at 4.5, far face at 9.5) and a trigger sphere
// in front of both (near side at 1.5).
class SphereCastTest : public PhysicsFixture {
protected:
    SphereCastTest()
        : Near(StaticBox("Near", {0, 0, 5})), Far(StaticBox("Far", {0, 0, 10})),
          Trigger(Node("Trigger", {0, 0, 2})) {
        Trigger.AddComponent<SphereCollider>(0.5f).SetIsTrigger(true);
    }

    SceneNode& Near;
    SceneNode& Far;
    SceneNode& Trigger;
};

TEST_F(SphereCastTest, HitsTheNearestShape) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.25f, Vec3::Forward(), hit,
                                    PhysicsWorld::INFINITE_DISTANCE, LayerMask::All(),
                                    QueryTriggers::Ignore));
    EXPECT_EQ(hit.HitNode.Get(), &Near);
    EXPECT_EQ(hit.HitCollider.Get(), Near.GetComponent<BoxCollider>());
    // A static box has a shape but no Rigidbody, so the hit names a collider and a node and leaves
    // the body empty.
    EXPECT_FALSE(hit.HitBody);
    // Distance is the path of the sphere's centre, while Point lies on the surface struck: the
    // face is at 4.5, so the centre stops at 4.5 - 0.25 = 4.25.
    EXPECT_NEAR(hit.Distance, 4.25f, 0.01f);
    EXPECT_NEAR(hit.Normal.z, -1.0f, 1e-3f);
    EXPECT_NEAR(hit.Point.z, 4.5f, 0.01f);
}

TEST_F(SphereCastTest, SeesTriggersOnlyWhenAsked) {
    RaycastHit hit;
    // Left at its default, the trigger setting lets triggers count: the near side at 1.5 less the
    // radius 0.25 gives 1.25.
    ASSERT_TRUE(World().SphereCast({0, 0, 0}, 0.25f, Vec3::Forward(), hit));
    EXPECT_EQ(hit.HitNode.Get(), &Trigger);
    EXPECT_NEAR(hit.Distance, 1.25f, 0.01f);
    ASSERT_TRUE(World().SphereCast({0, 0, 0}, 0.25f, Vec3::Forward(), hit,
                                   PhysicsWorld::INFINITE_DISTANCE, LayerMask::All(),
                                   QueryTriggers::Ignore));
    EXPECT_EQ(hit.HitNode.Get(), &Near);
}

TEST_F(SphereCastTest, MissesBeyondItsReachAndOutsideItsMask) {
    RaycastHit hit;
    // Contact needs 4.25 of travel, so a reach of 4.0 falls short and 4.5 gets there.
    EXPECT_FALSE(World().SphereCast({0, 0, 0}, 0.25f, Vec3::Forward(), hit, 4.0f, LayerMask::All(),
                                    QueryTriggers::Ignore));
    EXPECT_TRUE(World().SphereCast({0, 0, 0}, 0.25f, Vec3::Forward(), hit, 4.5f, LayerMask::All(),
                                   QueryTriggers::Ignore));
    EXPECT_FALSE(World().SphereCast({0, 0, 0}, 0.25f, Vec3::Back(), hit));

    Near.SetLayer(5);
    // The last cast uses the default trigger setting, so the trigger must leave the mask too, or
    // it would be hit before the far box.
    Trigger.SetLayer(5);
    // Layers are read when a shape joins; re-adding it picks the change up.
    Near.SetActive(false);
    Near.SetActive(true);
    Trigger.SetActive(false);
    Trigger.SetActive(true);
    ASSERT_TRUE(World().SphereCast({0, 0, 0}, 0.25f, Vec3::Forward(), hit,
                                   PhysicsWorld::INFINITE_DISTANCE, LayerMask::AllBut(5)));
    EXPECT_EQ(hit.HitNode.Get(), &Far);
}

TEST_F(SphereCastTest, StartingInsideAShapeHitsItAtDistanceZero) {
    RaycastHit hit;
    // The sphere's centre lies just inside the near box, and it reaches the trigger too.
    ASSERT_TRUE(World().SphereCast({0, 0, 4.6f}, 0.25f, Vec3::Forward(), hit,
                                   PhysicsWorld::INFINITE_DISTANCE, LayerMask::All(),
                                   QueryTriggers::Ignore));
    EXPECT_EQ(hit.HitNode.Get(), &Near);
    // The centre is 0.1 behind the near face at 4.5, with no travel left to measure. The normal
    // still points out through that closest face, against the cast.
    EXPECT_EQ(hit.Distance, 0.0f);
    EXPECT_NEAR(hit.Normal.z, -1.0f, 1e-6f);
    // Only overlapping the edge counts as well.
    ASSERT_TRUE(World().SphereCast({0, 0, 4.3f}, 0.25f, Vec3::Forward(), hit));
    // From 4.3 the sphere reaches 4.55, just 0.05 into the box. Triggers count here, but that one
    // ends at 2.5, well behind the start.
    EXPECT_EQ(hit.HitNode.Get(), &Near);
    EXPECT_EQ(hit.Distance, 0.0f);
}

TEST_F(SphereCastTest, ReportsTheChildShapeOfACompound) {
    // The enemy node has the body and no shape of its own. Its shapes sit on two children, so a
    // hit has to name the child as node and the parent's body as body.
    SceneNode& enemy = Node("Enemy", {3, 0, 0});
    Rigidbody& body = Body(enemy, true);
    SceneNode& head = Node("Head", {3, 1.5f, 0}, &enemy);
    head.AddComponent<SphereCollider>(0.3f);
    SceneNode& legs = Node("Legs", {3, 0, 0}, &enemy);
    legs.AddComponent<CapsuleCollider>(0.3f, 1.5f);

    RaycastHit hit;
    ASSERT_TRUE(World().SphereCast({0, 1.5f, 0}, 0.1f, Vec3::Right(), hit));
    EXPECT_EQ(hit.HitNode.Get(), &head);
    EXPECT_EQ(hit.HitBody.Get(), &body);
    // The head's near side is at 3 - 0.3 = 2.7, less the cast radius 0.1. The ray below has no
    // radius, so it travels the full 2.7 to the legs.
    EXPECT_NEAR(hit.Distance, 2.6f, 0.01f);
    ASSERT_TRUE(World().Raycast({0, 0.2f, 0}, Vec3::Right(), hit));
    EXPECT_EQ(hit.HitNode.Get(), &legs);
    EXPECT_NEAR(hit.Distance, 2.7f, 0.01f);
    ASSERT_TRUE(World().SphereCast({3, 0.2f, 0}, 0.1f, Vec3::Right(), hit));
    EXPECT_EQ(hit.HitNode.Get(), &legs) << "starting inside a child shape";
}

using QueryTest = PhysicsFixture;

TEST_F(QueryTest, RaycastSeesNodeScale) {
    SceneNode& box = StaticBox("Box", {0, 0, 10});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vec3::Forward(), hit));
    EXPECT_NEAR(hit.Distance, 9.5f, 1e-3f);
    box.SetLocalScale({2, 2, 2});
    // Brings the new scale into the world without a step. The box's half depth grows from 0.5 to
    // 1, which moves its near face from 9.5 to 9.0, just past the reach of 8.9 tried last.
    World().SyncTransforms();
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vec3::Forward(), hit));
    EXPECT_NEAR(hit.Distance, 9.0f, 1e-3f);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vec3::Forward(), hit, 8.9f));
}

TEST_F(QueryTest, OverlapSphereListsTouchingShapesInJoiningOrder) {
    // B is made before A, so a result sorted by name would fail the order checks below.
    SceneNode& b = StaticBox("B", {1.2f, 0, 0});
    SceneNode& a = StaticBox("A", {-1.2f, 0, 0});
    StaticBox("Away", {5, 0, 0});
    SceneNode& zone = Node("Zone", {0, 1.2f, 0});
    zone.AddComponent<SphereCollider>(0.5f).SetIsTrigger(true);
    SceneNode& crate = Node("Crate", {0, -1.2f, 0});
    crate.AddComponent<BoxCollider>();
    Body(crate, false, false);

    std::vector<Collider*> found;
    // The four shapes near the origin each begin 1.2 - 0.5 = 0.7 away from it, so radius 1.0
    // touches them and 0.6 touches none. "Away" begins at 4.5.
    ASSERT_EQ(World().OverlapSphere({0, 0, 0}, 1.0f, found), 4u);
    EXPECT_EQ(&found[0]->Node(), &b);
    EXPECT_EQ(&found[1]->Node(), &a);
    EXPECT_EQ(&found[2]->Node(), &zone);
    EXPECT_EQ(&found[3]->Node(), &crate);
    EXPECT_EQ(found[3]->AttachedRigidbody(), crate.GetComponent<Rigidbody>());

    EXPECT_EQ(
        World().OverlapSphere({0, 0, 0}, 1.0f, found, LayerMask::All(), QueryTriggers::Ignore), 3u);
    a.SetLayer(2);
    a.SetActive(false);
    a.SetActive(true);
    EXPECT_EQ(World().OverlapSphere({0, 0, 0}, 1.0f, found, LayerMask::Of(2)), 1u);
    EXPECT_EQ(World().OverlapSphere({0, 0, 0}, 0.6f, found), 0u) << "all just out of reach";
}

} // namespace
} // namespace clawline::test
