/*
 * Checks how rigid bodies and scene nodes drive each other, and how both enter and leave the
 * physics world. A typical case builds nodes, steps the world by the fixed delta, then reads poses
 * from the nodes and velocities from the bodies. While a body is dynamic the step writes its pose
 * to the node; while it is kinematic the node leads and the body follows. Contact handlers run
 * during the step and may change parents and body modes there. The last cases compare two
 * identical runs and let a world take in a scene that already exists.
 */
#include "PhysicsFixture.h"
#include "platform/physics/CapsuleCollider.h"

#include <gtest/gtest.h>

namespace clawline::test {
namespace {

// One row of the impulse table. ExpectedSpeed is the upward speed straight after a push of 10: an
// impulse is divided by mass (10 / 2 = 5), a velocity change ignores mass, and a kinematic body
// takes neither.
struct ImpulseCase {
    const char* Name;
    float Mass;
    ForceMode Mode;
    bool Kinematic;
    float ExpectedSpeed;
};

class ImpulseTest : public PhysicsFixture, public ::testing::WithParamInterface<ImpulseCase> {};

TEST_P(ImpulseTest, ChangesVelocityAtOnce) {
    const ImpulseCase& c = GetParam();
    SceneNode& node = Node("Crate", {0, 5, 0});
    node.AddComponent<BoxCollider>();
    Rigidbody& body = Body(node, c.Kinematic);
    body.SetMass(c.Mass);
    StepPhysics(1);
    // The step before this has already added some falling speed. Clearing it makes the push start
    // from zero, so the expected speed needs no gravity term yet.
    body.SetVelocity(Vec3::Zero());

    body.AddForce({0, 10, 0}, c.Mode);
    // Read before the next step, which shows that the push acts inside the call and is not queued.
    EXPECT_NEAR(body.Velocity().y, c.ExpectedSpeed, 1e-4f);
    StepPhysics(1);
    // One step of gravity slows a dynamic body by 9.81 times the step length, whatever its mass. A
    // kinematic body is not pulled at all.
    float gravity = c.Kinematic ? 0.0f : 9.81f * Clock::FIXED_DELTA;
    EXPECT_NEAR(body.Velocity().y, c.ExpectedSpeed - gravity, 1e-3f);
    EXPECT_NEAR(node.Position().y - body.Position().y, 0.0f, 1e-6f) << "pose written back";
}

INSTANTIATE_TEST_SUITE_P(
    Impulses, ImpulseTest,
    ::testing::Values(ImpulseCase{"OneKilogram", 1.0f, ForceMode::Impulse, false, 10.0f},
                      ImpulseCase{"TwoKilograms", 2.0f, ForceMode::Impulse, false, 5.0f},
                      ImpulseCase{"VelocityChange", 2.0f, ForceMode::VelocityChange, false, 10.0f},
                      ImpulseCase{"Kinematic", 1.0f, ForceMode::Impulse, true, 0.0f}),
    [](const ::testing::TestParamInfo<ImpulseCase>& info) { return info.param.Name; });

using RigidbodyTest = PhysicsFixture;

TEST_F(RigidbodyTest, ForceActsOverOneStep) {
    SceneNode& node = Node("Rocket", {0, 0, 0});
    Rigidbody& body = Body(node, false, false);
    body.SetMass(2.0f);
    body.AddForce({0, 0, 100});
    StepPhysics(1);
    // Force over mass gives 100 / 2 = 50 of acceleration, which acts for one step only. With
    // gravity off, a force that stayed on would double the speed in the second step.
    EXPECT_NEAR(body.Velocity().z, 100.0f / 2.0f * Clock::FIXED_DELTA, 1e-4f);
    StepPhysics(1);
    EXPECT_NEAR(body.Velocity().z, 1.0f, 1e-4f) << "forces last one step";
}

TEST_F(RigidbodyTest, KinematicBodyFollowsItsNodeAndPushes) {
    StaticBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
    SceneNode& pusher = Node("Pusher", {-2, 0.5f, 0});
    pusher.AddComponent<BoxCollider>();
    Body(pusher, true);
    SceneNode& crate = Node("Crate", {0, 0.5f, 0});
    crate.AddComponent<BoxCollider>();
    // The crate rests for ten steps before the pusher comes near. Without sleep it is sure to be
    // awake when touched.
    Body(crate, false).SetSleepingAllowed(false);
    StepPhysics(10);

    // Fifty moves of 0.05 add up to 2.5 and take the pusher from -2 to 0.5.
    for (int i = 0; i < 50; ++i) {
        pusher.SetPosition(pusher.Position() + Vec3{0.05f, 0, 0});
        StepPhysics(1);
    }
    EXPECT_NEAR(pusher.Position().x, 0.5f, 1e-4f);
    EXPECT_EQ(pusher.GetComponent<Rigidbody>()->Position(), pusher.Position());
    // The pusher's front face ends at 0.5 + 0.5 = 1.0, so the crate's centre belongs at 1.5 or
    // beyond. The bound of 1.4 allows for a little overlap in the contact.
    EXPECT_GT(crate.Position().x, 1.4f) << "pushed ahead of the pusher";
    RaycastHit hit;
    // The ray comes down on the pusher's centre line, clear of the crate, and proves that the
    // shape moved along with the node.
    ASSERT_TRUE(World().Raycast({0.5f, 3, 0}, Vec3::Down(), hit));
    EXPECT_EQ(hit.HitNode.Get(), &pusher);
}

TEST_F(RigidbodyTest, SwitchesBetweenKinematicAndDynamic) {
    SceneNode& node = Node("Rock", {0, 10, 0});
    node.AddComponent<SphereCollider>();
    Rigidbody& body = Body(node, false);
    StepPhysics(10);
    float falling = node.Position().y;
    EXPECT_LT(falling, 10.0f);

    body.SetKinematic(true);
    StepPhysics(10);
    // Compared exactly: the body must add nothing to the height while the node stands still.
    EXPECT_EQ(node.Position().y, falling) << "a kinematic body stays with its node";
    node.SetPosition({0, 20, 0});
    StepPhysics(1);
    EXPECT_EQ(body.Position().y, 20.0f);

    body.SetKinematic(false);
    // The fall then starts from rest, whatever speed the body kept from its fall or its time as
    // kinematic.
    body.SetVelocity(Vec3::Zero());
    StepPhysics(10);
    EXPECT_LT(node.Position().y, 20.0f);
    // Ten steps of gravity from rest bring the speed to nearly -2, so -1 leaves a wide margin.
    EXPECT_LT(body.Velocity().y, -1.0f);
}

TEST_F(RigidbodyTest, InactiveNodeLeavesTheWorldAndComesBack) {
    SceneNode& holder = Node("Holder", {0, 0, 0});
    SceneNode& node = Node("Rock", {0, 10, 0}, &holder);
    node.AddComponent<SphereCollider>();
    Rigidbody& body = Body(node, false);
    SceneNode& zone = Node("Zone", {0, 0, 0});
    // The zone spans -20 to 20 in height, so the rock is inside it from the first step and stays
    // there for the whole case.
    zone.AddComponent<BoxCollider>(Vec3{4, 40, 4}).SetIsTrigger(true);
    auto& zoneProbe = zone.AddComponent<ContactProbe>();
    StepPhysics(10);
    EXPECT_EQ(zoneProbe.Triggers.size(), 1u);
    Vec3 velocity = body.Velocity();

    // Switching off the parent is enough: the rock's own node is not touched. The zone has no
    // body, so the world's body count drops to zero.
    holder.SetActive(false);
    EXPECT_FALSE(body.InWorld());
    EXPECT_EQ(World().BodyCount(), 0u);
    float frozen = node.Position().y;
    StepPhysics(10);
    EXPECT_EQ(node.Position().y, frozen);
    RaycastHit hit;
    // Triggers are ignored because the zone would otherwise stop the ray before it came to the
    // rock's place.
    EXPECT_FALSE(World().Raycast({0, frozen, -5}, Vec3::Forward(), hit, 10.0f, LayerMask::All(),
                                 QueryTriggers::Ignore));

    holder.SetActive(true);
    EXPECT_TRUE(body.InWorld());
    EXPECT_EQ(body.Velocity(), velocity) << "comes back as it left";
    EXPECT_TRUE(World().Raycast({0, frozen, -5}, Vec3::Forward(), hit, 10.0f, LayerMask::All(),
                                QueryTriggers::Ignore));
    StepPhysics(1);
    EXPECT_LT(node.Position().y, frozen);
    EXPECT_EQ(zoneProbe.Triggers.size(), 2u) << "coming back inside is a new touch";
}

TEST_F(RigidbodyTest, ShapesFollowTheBodyAboveThem) {
    SceneNode& crate = Node("Crate", {0, 10, 0});
    Rigidbody& body = Body(crate, false);
    SceneNode& lid = StaticBox("Lid", {5, 0, 0});
    auto& shape = *lid.GetComponent<BoxCollider>();
    StepPhysics(1);
    EXPECT_EQ(shape.AttachedRigidbody(), nullptr);

    lid.SetParent(&crate);
    lid.SetLocalPosition(Vec3::Zero());
    // The new parent is taken up by a step. The check at the end shows the other way in, where
    // enabling a body collects the shapes below it at once.
    StepPhysics(1);
    EXPECT_EQ(shape.AttachedRigidbody(), &body);
    float before = lid.Position().y;
    StepPhysics(5);
    EXPECT_LT(lid.Position().y, before) << "falls with the crate";
    RaycastHit hit;
    // The crate has no shape of its own, so this hit can only be the lid, reported with the body
    // of the node above it.
    ASSERT_TRUE(World().Raycast({0, lid.Position().y, -5}, Vec3::Forward(), hit));
    EXPECT_EQ(hit.HitBody.Get(), &body);

    lid.SetParent(nullptr);
    StepPhysics(1);
    EXPECT_EQ(shape.AttachedRigidbody(), nullptr);
    body.SetEnabled(false);
    SceneNode& child = StaticBox("Child", {0, 0, 0});
    child.SetParent(&crate, false);
    body.SetEnabled(true);
    EXPECT_EQ(child.GetComponent<BoxCollider>()->AttachedRigidbody(), &body);
}

// Takes what it touches: hangs the body under itself and holds it kinematic, as the claw does.
class Grabber final : public Component {
public:
    // Doubles as the latch: while it is set, further touches are passed over.
    Ref<Rigidbody> Held;

    void OnTriggerEnter(Collider& other) override {
        Rigidbody* body = other.AttachedRigidbody();
        // Shapes without a body, such as the ground, cannot be carried. The check on Held keeps
        // the first catch until someone resets it.
        if (Held || !body) return;
        body->Node().SetParent(&Node());
        body->SetKinematic(true);
        Held = body;
    }
};

TEST_F(RigidbodyTest, GrabbedInAHandlerCarriedAndThrown) {
    StaticBox("Ground", {0, -0.5f, 0}, {40, 1, 40});
    SceneNode& claw = Node("Claw", {0, 3, -5});
    claw.AddComponent<SphereCollider>(0.3f).SetIsTrigger(true);
    Body(claw, true);
    auto& grabber = claw.AddComponent<Grabber>();
    SceneNode& crate = Node("Crate", {0, 0.5f, 0});
    crate.AddComponent<BoxCollider>();
    Rigidbody& body = Body(crate, false);
    auto& crateProbe = crate.AddComponent<ContactProbe>();
    StepPhysics(20);

    // The target lies inside the crate, so a touch is certain on the way. The path is about 5.1
    // long, or some 17 moves of 0.3, and the cap of 40 ends the loop if no grab comes.
    for (int i = 0; i < 40 && !grabber.Held; ++i) {
        claw.SetPosition(Vec3::MoveTowards(claw.Position(), {0, 0.8f, -0.4f}, 0.3f));
        StepPhysics(1);
    }
    ASSERT_EQ(grabber.Held.Get(), &body);
    EXPECT_EQ(crate.Parent(), &claw);
    // Carried back and up with the claw.
    for (int i = 0; i < 30; ++i) {
        claw.SetPosition(claw.Position() + Vec3{0, 0.1f, -0.1f});
        StepPhysics(1);
    }
    // Thirty lifts of 0.1 raise the crate by 3 from its resting height of 0.5, since it keeps its
    // offset from the claw.
    EXPECT_NEAR(crate.Position().y, 0.5f + 3.0f, 0.05f);
    EXPECT_NEAR(body.Position().y, crate.Position().y, 1e-4f);

    // Thrown: back to the top level, dynamic, with an impulse along the aim.
    crate.SetParent(nullptr);
    body.SetKinematic(false);
    // Must come before the impulse, as it would wipe out the throw if it came after.
    body.SetVelocity(Vec3::Zero());
    body.AddImpulse({0, 2, 8});
    grabber.Held.Reset();
    // Taken before the steps, so that this index names the first collision after the throw and not
    // an earlier landing.
    std::size_t before = crateProbe.Collisions.size();
    StepPhysics(100);
    EXPECT_GT(crate.Position().z, 3.0f);
    EXPECT_NEAR(crate.Position().y, 0.5f, 0.05f) << "landed";
    ASSERT_GT(crateProbe.Collisions.size(), before);
    EXPECT_EQ(crateProbe.Collisions[before], "Ground");
    EXPECT_EQ(grabber.Held.Get(), nullptr) << "the claw is far away by now";
}

// A pile of boxes and balls dropped onto the ground and knocked about.
std::vector<Vec3> RunPile(Scene& scene, PhysicsWorld& world) {
    SceneNode& ground = scene.CreateNode("Ground");
    ground.SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>(Vec3{20, 1, 20});
    std::vector<SceneNode*> nodes;
    for (int i = 0; i < 24; ++i) {
        SceneNode& node = scene.CreateNode("Piece");
        // Staggers the pieces so that they strike off centre and tumble. Piece 4, for example,
        // starts at x 0.7, y 0.6 + 4.4 = 5.0 and z 0.
        node.SetPosition({static_cast<float>(i % 3) * 0.7f, 0.6f + static_cast<float>(i) * 1.1f,
                          static_cast<float>(i % 2) * 0.3f});
        node.SetEulerAngles({static_cast<float>(i * 17), static_cast<float>(i * 31), 0});
        if (i % 2)
            node.AddComponent<BoxCollider>(Vec3{1, 0.5f, 0.8f});
        else
            node.AddComponent<SphereCollider>(0.4f);
        node.AddComponent<Rigidbody>().SetMass(1.0f + static_cast<float>(i % 4));
        nodes.push_back(&node);
    }
    std::vector<Vec3> poses;
    for (int step = 0; step < 240; ++step) {
        // The kick comes in mid-run, so the comparison covers outside input as well. Piece 3 is a
        // box of mass 4, which gains 5 / 4 = 1.25 of sideways speed.
        if (step == 100) nodes[3]->GetComponent<Rigidbody>()->AddImpulse({5, 3, 0});
        world.Step(Clock::FIXED_DELTA);
    }
    for (SceneNode* node : nodes) {
        poses.push_back(node->Position());
        Vec3 euler = node->EulerAngles();
        poses.push_back(euler);
    }
    return poses;
}

TEST_F(RigidbodyTest, SameSceneGivesTheSamePoses) {
    std::vector<Vec3> first = RunPile(GetScene(), World());
    // The second run must start from a fresh engine and world, or the first pile would still be
    // lying in its way.
    RestartWithPhysics();
    std::vector<Vec3> second = RunPile(GetScene(), World());
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        // Exact equality is intended, with no tolerance. Each piece fills two entries, so value 2k
        // is the position of piece k and value 2k + 1 its angles.
        EXPECT_EQ(first[i], second[i]) << "value " << i;
    }
}

TEST_F(RigidbodyTest, WorldMadeLaterTakesInTheScene) {
    RestartEngine(); // leaves the fixture's world behind with the old engine
    SceneNode& ground = GetScene().CreateNode("Ground");
    ground.SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>(Vec3{10, 1, 10});
    SceneNode& ball = GetScene().CreateNode("Ball");
    ball.SetPosition({0, 3, 0});
    ball.AddComponent<SphereCollider>(0.5f);
    ball.AddComponent<Rigidbody>();
    {
        // Both nodes exist already, so the constructor itself has to find them: one body for the
        // ball, and two shapes counting the ground.
        PhysicsWorld world(GetEngine());
        EXPECT_EQ(GetEngine().Physics(), &world);
        EXPECT_EQ(world.BodyCount(), 1u);
        EXPECT_EQ(world.ColliderCount(), 2u);
        // Here the engine's own frames drive the registered world, not StepPhysics. The ball drops
        // 2.5 and comes to rest one radius above the ground's top at 0.
        GetEngine().RunFrames(100, Clock::FIXED_DELTA);
        EXPECT_NEAR(ball.Position().y, 0.5f, 0.02f);
    }
    EXPECT_EQ(GetEngine().Physics(), nullptr) << "a world unregisters itself";
    EXPECT_FALSE(ball.GetComponent<Rigidbody>()->InWorld());
    // The ball outlives its world, so frames must still run with no world registered.
    GetEngine().RunFrames(2, Clock::FIXED_DELTA);
}

} // namespace
} // namespace clawline::test
