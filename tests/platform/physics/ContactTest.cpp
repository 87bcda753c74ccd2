/*
 * Puts shapes into a physics world, steps it, and reads from ContactProbe components which touches
 * each side was told of. A probe lists the names of the other nodes, with one list for triggers
 * and one for solid collisions, so comparing a list checks partner, count and kind of message
 * together. The tests set up the nodes and probes, move or release something, and step the world
 * before they read the probes. Later tests change the scene from inside a handler, and count the
 * pairs the world keeps when nobody can hear them.
 */
#include "PhysicsFixture.h"
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace clawline::test {
namespace {

// What moves in: how the claw head, a held object or an animated enemy part is set up.
enum class Mover { KinematicTrigger, BodylessTrigger, KinematicSolid };
// What stands at the origin.
enum class Target { Static, Kinematic, Dynamic, KinematicTrigger };

struct PairCase {
    const char* Name;
    Mover MoverKind;
    Target TargetKind;
    bool Trigger; ///< OnTriggerEnter expected, else OnCollisionEnter
};

// Builds one target and one mover from the case's two kinds, so that the same touch, parting and
// second touch run for every row of the table.
class PairContactTest : public PhysicsFixture, public ::testing::WithParamInterface<PairCase> {
protected:
    SceneNode& MakeTarget(Target kind) {
        SceneNode& node = Node("Target", {0, 0, 0});
        auto& box = node.AddComponent<BoxCollider>(Vec3{1, 1, 1});
        // A static target is a collider with no Rigidbody at all; the other kinds get a body,
        // kinematic unless the kind is Dynamic.
        if (kind != Target::Static) {
            Rigidbody& body = Body(node, kind != Target::Dynamic, false);
            // Held in place so that re-touching finds it where it was.
            if (kind == Target::Dynamic) body.SetConstraints(RigidbodyConstraints::FreezeAll);
        }
        box.SetIsTrigger(kind == Target::KinematicTrigger);
        return node;
    }

    // Starts clear of the target: a sphere of radius 0.5 at x = -3 ends at -2.5, two metres short
    // of the box face at -0.5.
    SceneNode& MakeMover(Mover kind) {
        SceneNode& node = Node("Mover", {-3, 0, 0});
        auto& sphere = node.AddComponent<SphereCollider>(0.5f);
        sphere.SetIsTrigger(kind != Mover::KinematicSolid);
        // The bodyless trigger is moved through its node alone, so the world has to notice a
        // collider that changes place without a Rigidbody.
        if (kind != Mover::BodylessTrigger) Body(node, true);
        return node;
    }

    // Reads the list that belongs to the kind of message asked for. Passing the negated flag reads
    // the other list, which must stay empty.
    static std::size_t Heard(const ContactProbe& probe, bool trigger) {
        return trigger ? probe.Triggers.size() : probe.Collisions.size();
    }
};

TEST_P(PairContactTest, BothSidesHearOncePerTouch) {
    const PairCase& c = GetParam();
    SceneNode& target = MakeTarget(c.TargetKind);
    SceneNode& mover = MakeMover(c.MoverKind);
    auto& targetProbe = target.AddComponent<ContactProbe>();
    auto& moverProbe = mover.AddComponent<ContactProbe>();

    // Stepping while the two are apart sets the baseline: a message counted here would make the
    // later count of one meaningless.
    StepPhysics(3);
    EXPECT_EQ(Heard(moverProbe, c.Trigger), 0u);

    mover.SetPosition({-0.6f, 0, 0}); // overlaps the box by 0.4
    StepPhysics(1);
    EXPECT_EQ(Heard(moverProbe, c.Trigger), 1u);
    EXPECT_EQ(Heard(targetProbe, c.Trigger), 1u);
    StepPhysics(10); // staying in touch says nothing more
    EXPECT_EQ(Heard(moverProbe, c.Trigger), 1u);
    EXPECT_EQ(Heard(targetProbe, c.Trigger), 1u);
    EXPECT_EQ(Heard(moverProbe, !c.Trigger), 0u) << "wrong kind of message";
    EXPECT_EQ(Heard(targetProbe, !c.Trigger), 0u) << "wrong kind of message";
    ASSERT_FALSE(targetProbe.Triggers.empty() && targetProbe.Collisions.empty());
    EXPECT_EQ(c.Trigger ? targetProbe.Triggers[0] : targetProbe.Collisions[0], "Mover");

    // The steps spent apart let the touch end. Without them the second placement would only
    // continue the first touch, and the count would stay at one.
    mover.SetPosition({-3, 0, 0});
    StepPhysics(3);
    mover.SetPosition({-0.6f, 0, 0});
    StepPhysics(3);
    EXPECT_EQ(Heard(moverProbe, c.Trigger), 2u) << "touching again reports again";
    EXPECT_EQ(Heard(targetProbe, c.Trigger), 2u);
}

// The last column follows the mover: both trigger movers expect OnTriggerEnter, and the solid one
// expects OnCollisionEnter even against static and kinematic targets, where neither side can be
// pushed.
INSTANTIATE_TEST_SUITE_P(
    Pairs, PairContactTest,
    ::testing::Values(
        PairCase{"KinematicTriggerVsStatic", Mover::KinematicTrigger, Target::Static, true},
        PairCase{"KinematicTriggerVsKinematic", Mover::KinematicTrigger, Target::Kinematic, true},
        PairCase{"KinematicTriggerVsDynamic", Mover::KinematicTrigger, Target::Dynamic, true},
        PairCase{"KinematicTriggerVsTrigger", Mover::KinematicTrigger, Target::KinematicTrigger,
                 true},
        PairCase{"MovedStaticTriggerVsStatic", Mover::BodylessTrigger, Target::Static, true},
        PairCase{"MovedStaticTriggerVsDynamic", Mover::BodylessTrigger, Target::Dynamic, true},
        PairCase{"KinematicVsKinematic", Mover::KinematicSolid, Target::Kinematic, false},
        PairCase{"KinematicVsStatic", Mover::KinematicSolid, Target::Static, false},
        PairCase{"KinematicVsDynamic", Mover::KinematicSolid, Target::Dynamic, false}),
    [](const ::testing::TestParamInfo<PairCase>& info) { return info.param.Name; });

using ContactTest = PhysicsFixture;

// Checks the contact's details from both ends. The ball starts with its centre at 2 and rests with
// it at 0.5, its radius above the ground's top at y = 0. The single entry per side must survive
// landing, resting and falling asleep.
TEST_F(ContactTest, DynamicBodyLandingReportsOnceWithTheContact) {
    SceneNode& ground = StaticBox("Ground", {0, -0.5f, 0}, {10, 1, 10});
    SceneNode& ball = Node("Ball", {0, 2, 0});
    ball.AddComponent<SphereCollider>(0.5f);
    Rigidbody& body = Body(ball, false);
    auto& groundProbe = ground.AddComponent<ContactProbe>();
    auto& ballProbe = ball.AddComponent<ContactProbe>();

    StepPhysics(200); // falls, lands, rests and falls asleep
    ASSERT_EQ(ballProbe.Collisions.size(), 1u);
    ASSERT_EQ(groundProbe.Collisions.size(), 1u);
    EXPECT_TRUE(body.IsSleeping());
    EXPECT_NEAR(ball.Position().y, 0.5f, 0.02f);

    const Collision& seenByBall = ballProbe.Last;
    EXPECT_EQ(seenByBall.OtherNode, &ground);
    // The ground is a collider without a Rigidbody, so the ball is given the node but no body.
    EXPECT_EQ(seenByBall.OtherBody, nullptr);
    EXPECT_EQ(seenByBall.ThisCollider, ball.GetComponent<SphereCollider>());
    EXPECT_NEAR(seenByBall.Normal.y, 1.0f, 1e-3f) << "points from the ground to the ball";
    // Falling 1.5 m gives about 5.4 m/s; the ground rises towards the ball at that speed.
    EXPECT_GT(seenByBall.RelativeVelocity.y, 4.5f);
    EXPECT_NEAR(seenByBall.Point.y, 0.0f, 0.06f) << "midway, in the step the ball sank in";

    // The same touch seen from the other side: the normal and the relative velocity change sign,
    // and the other body is now the ball's.
    const Collision& seenByGround = groundProbe.Last;
    EXPECT_EQ(seenByGround.OtherBody, &body);
    EXPECT_NEAR(seenByGround.Normal.y, -1.0f, 1e-3f);
    EXPECT_LT(seenByGround.RelativeVelocity.y, -4.5f);
}

// Neither shape moves here. That matters, because a bodyless trigger that is moved onto a static
// shape does report, as the MovedStaticTriggerVsStatic case expects.
TEST_F(ContactTest, StaticShapesNeverReportToEachOther) {
    // A kill volume laid into the ground must not fire at start-up.
    SceneNode& ground = StaticBox("Ground", {0, -0.5f, 0}, {10, 1, 10});
    // The trigger spans y = -0.75 to -0.25, inside the ground's -1 to 0, so the two overlap from
    // the first step.
    SceneNode& plane = Node("DeathPlane", {0, -0.5f, 0});
    plane.AddComponent<BoxCollider>(Vec3{20, 0.5f, 20}).SetIsTrigger(true);
    auto& planeProbe = plane.AddComponent<ContactProbe>();
    auto& groundProbe = ground.AddComponent<ContactProbe>();
    StepPhysics(5);
    EXPECT_TRUE(planeProbe.Triggers.empty());
    EXPECT_TRUE(groundProbe.Triggers.empty());
}

// A touch on a child's shape is told to the child and to the node that holds the body. The other
// side hears of it once, under the name of the node with the shape: the rock gets "Volume", not
// "Enemy".
TEST_F(ContactTest, ShapeOnChildTellsItsNodeAndTheBodysNode) {
    SceneNode& enemy = Node("Enemy", {0, 0, 0});
    Rigidbody& body = Body(enemy, true);
    SceneNode& volume = Node("Volume", {0, 0, 0}, &enemy);
    volume.AddComponent<CapsuleCollider>(0.5f, 2.0f).SetIsTrigger(true);
    auto& enemyProbe = enemy.AddComponent<ContactProbe>();
    auto& volumeProbe = volume.AddComponent<ContactProbe>();
    SceneNode& rock = StaticBox("Rock", {5, 0, 0});
    auto& rockProbe = rock.AddComponent<ContactProbe>();
    StepPhysics(2);

    EXPECT_EQ(volume.GetComponent<CapsuleCollider>()->AttachedRigidbody(), &body);
    enemy.SetPosition({4.5f, 0, 0});
    StepPhysics(3);
    EXPECT_EQ(volumeProbe.Triggers, std::vector<std::string>{"Rock"});
    EXPECT_EQ(enemyProbe.Triggers, std::vector<std::string>{"Rock"});
    EXPECT_EQ(rockProbe.Triggers, std::vector<std::string>{"Volume"});
}

TEST_F(ContactTest, LayerMatrixLetsBodiesPassThrough) {
    StaticBox("Ground", {0, -0.5f, 0}, {10, 1, 10});
    SceneNode& ghost = Node("Ghost", {0, 1, 0});
    ghost.SetLayer(3);
    ghost.AddComponent<BoxCollider>();
    Body(ghost, false);
    auto& probe = ghost.AddComponent<ContactProbe>();
    // The setting has no direction: it is written here as (0, 3), read back as (3, 0), and later
    // lifted as (3, 0).
    World().SetLayerCollision(0, 3, false);
    EXPECT_FALSE(World().LayersCollide(3, 0));
    StepPhysics(60);
    // At 0.02 s a step, 60 steps are 1.2 s, a free fall of about 7 m. A ghost held up by the
    // ground would still be near 0.5.
    EXPECT_LT(ghost.Position().y, -2.0f);
    EXPECT_TRUE(probe.Collisions.empty());

    World().SetLayerCollision(3, 0, true);
    ghost.SetPosition({0, 1, 0});
    StepPhysics(60);
    EXPECT_NEAR(ghost.Position().y, 0.5f, 0.05f);
    EXPECT_EQ(probe.Collisions.size(), 1u);
}

TEST_F(ContactTest, ABodyKeptApartFromItsTreeNeverTouchesItsOwnLimbs) {
    // A root body with a limb body overlapping it, as a ragdoll's root overlaps its parts.
    for (bool apart : {true, false}) {
        // The two rounds stand 10 m apart because the first round's nodes are still in the scene
        // during the second.
        SceneNode& root = Node(apart ? "Apart" : "Together", {apart ? 0.0f : 10.0f, 5, 0});
        root.AddComponent<BoxCollider>(Vec3{1, 1, 1});
        Rigidbody& rootBody = Body(root, false, false);
        // Set before the limb exists, so the rule has to cover bodies that join the tree later as
        // well.
        rootBody.SetTouchesOwnTree(!apart);
        auto& probe = root.AddComponent<ContactProbe>();
        // The one-metre boxes are offset by 0.3 and so overlap by 0.7 m. If the pair were solved,
        // the bodies would be driven apart, which the offset check at the end of the round would
        // show.
        SceneNode& limb = Node("Limb", root.Position() + Vec3{0.3f, 0, 0}, &root);
        limb.AddComponent<BoxCollider>(Vec3{1, 1, 1});
        Body(limb, false, false);
        // Something else still meets it.
        SceneNode& other = Node("Other", root.Position() + Vec3{0, -0.9f, 0});
        other.AddComponent<BoxCollider>(Vec3{1, 1, 1});
        StepPhysics(5);
        // Looks for a name anywhere in the list, since the root can touch both the limb and the
        // other box and the order of the two is not fixed here.
        auto touches = [&](const char* name) {
            return std::count(probe.Collisions.begin(), probe.Collisions.end(), name) > 0;
        };
        EXPECT_EQ(touches("Limb"), !apart) << (apart ? "apart" : "together");
        EXPECT_TRUE(touches("Other"));
        if (apart) {
            EXPECT_NEAR(limb.Position().x - root.Position().x, 0.3f, 1e-3f) << "not pushed";
        }
    }
}

TEST_F(ContactTest, FastTriggerReportsWhatItPassesThrough) {
    // The claw flies far enough between two steps to skip over a thin plate.
    SceneNode& claw = Node("Claw", {0, 0, -1});
    claw.AddComponent<SphereCollider>(0.2f).SetIsTrigger(true);
    Body(claw, true);
    SceneNode& plate = StaticBox("Plate", {0, 0, 0.5f}, {2, 2, 0.1f});
    auto& clawProbe = claw.AddComponent<ContactProbe>();
    auto& plateProbe = plate.AddComponent<ContactProbe>();
    StepPhysics(1);
    for (int i = 0; i < 3; ++i) {
        claw.SetPosition(claw.Position() + Vec3{0, 0, 1.5f}); // -1 to 3.5, never overlapping
        StepPhysics(1);
    }
    // Comparing with a one-name list also demands that the whole flight gives a single message on
    // each side.
    EXPECT_EQ(clawProbe.Triggers, std::vector<std::string>{"Plate"});
    EXPECT_EQ(plateProbe.Triggers, std::vector<std::string>{"Claw"});

    // A placement is not a flight: jumping back across the plate touches nothing.
    claw.SetPosition({0, 0, -4});
    // The way back from z = 3.5 to -4 crosses the plate at 0.5 again, yet the count must stay at
    // the one from the flight.
    StepPhysics(2);
    EXPECT_EQ(clawProbe.Triggers.size(), 1u);
}

TEST_F(ContactTest, FastBodyReportsTheTriggerItCrosses) {
    SceneNode& zone = Node("Zone", {0, 0, 0});
    zone.AddComponent<BoxCollider>(Vec3{2, 2, 0.3f}).SetIsTrigger(true);
    auto& zoneProbe = zone.AddComponent<ContactProbe>();
    SceneNode& ball = Node("Ball", {0, 0, -3});
    ball.AddComponent<SphereCollider>(0.2f);
    Body(ball, false, false).SetVelocity({0, 0, 100}); // two metres a step
    auto& ballProbe = ball.AddComponent<ContactProbe>();
    StepPhysics(4);
    EXPECT_GT(ball.Position().z, 4.0f);
    EXPECT_EQ(zoneProbe.Triggers, std::vector<std::string>{"Ball"});
    EXPECT_EQ(ballProbe.Triggers, std::vector<std::string>{"Zone"});
}

// Handlers that take things away while the world is delivering.
class Wrecker final : public Component {
public:
    enum class Action { DestroyOther, DeactivateOther, DestroySelf, AddComponent };
    Action Do = Action::DestroyOther;
    int Calls = 0;

    // Counts before acting, so the call is recorded whatever the action does to the nodes, its own
    // included.
    void OnTriggerEnter(Collider& other) override {
        ++Calls;
        switch (Do) {
        case Action::DestroyOther:
            GetScene().Destroy(other.Node());
            break;
        case Action::DeactivateOther:
            other.Node().SetActive(false);
            break;
        case Action::DestroySelf:
            GetScene().Destroy(Node());
            break;
        case Action::AddComponent:
            Node().AddComponent<ContactProbe>();
            break;
        }
    }
};

// The parameter is what the claw's handler does on each touch.
class HandlerTest : public PhysicsFixture, public ::testing::WithParamInterface<Wrecker::Action> {};

TEST_P(HandlerTest, DeliveryStaysSafe) {
    // The claw touches two things in the same step; its handler wrecks the first.
    SceneNode& claw = Node("Claw", {0, 0, 0});
    claw.AddComponent<SphereCollider>(1.0f).SetIsTrigger(true);
    Body(claw, true);
    auto& wrecker = claw.AddComponent<Wrecker>();
    wrecker.Do = GetParam();
    SceneNode& a = StaticBox("A", {5, 0, 0});
    SceneNode& b = StaticBox("B", {5, 0, 1.5f});
    auto& aProbe = a.AddComponent<ContactProbe>();
    b.AddComponent<ContactProbe>();
    // Ids are taken while both nodes live. After DestroyOther the references must not be used,
    // whereas Resolve can be asked about an id and answers null once the object is gone.
    ObjectId aId = a.Id();
    ObjectId bId = b.Id();
    Step(2);

    claw.SetPosition({5, 0, 0.75f});
    Step(10);
    // Wrecking the first partner must not lose the second touch. The claw, of radius 1, is placed
    // midway between the two centres, 0.75 from each, so it meets both at once.
    EXPECT_EQ(wrecker.Calls, 2) << "both touches reach the claw";
    switch (GetParam()) {
    case Wrecker::Action::DestroyOther:
        EXPECT_EQ(Object::Resolve(aId), nullptr);
        EXPECT_EQ(Object::Resolve(bId), nullptr);
        break;
    case Wrecker::Action::DeactivateOther:
        // A is only deactivated, so its probe can still be read. An empty list means that the
        // claw's handler ran first and that A's own message was then held back.
        EXPECT_TRUE(aProbe.Triggers.empty()) << "an inactive node hears nothing";
        EXPECT_FALSE(a.ActiveInHierarchy());
        break;
    case Wrecker::Action::DestroySelf:
        EXPECT_EQ(GetScene().FindByName("Claw"), nullptr);
        break;
    case Wrecker::Action::AddComponent:
        EXPECT_EQ(aProbe.Triggers.size(), 1u);
        break;
    }
    // The claw stays where it is, so more steps must not bring either touch up again.
    Step(10);
    EXPECT_LE(wrecker.Calls, 2);
}

// DestroySelf is not in this list, because the test demands two calls from the claw. The next test
// runs that action alone and makes no such demand.
INSTANTIATE_TEST_SUITE_P(Handlers, HandlerTest,
                         ::testing::Values(Wrecker::Action::DestroyOther,
                                           Wrecker::Action::DeactivateOther,
                                           Wrecker::Action::AddComponent),
                         [](const auto& info) {
                             switch (info.param) {
                             case Wrecker::Action::DestroyOther:
                                 return "DestroyOther";
                             case Wrecker::Action::DeactivateOther:
                                 return "DeactivateOther";
                             case Wrecker::Action::DestroySelf:
                                 return "DestroySelf";
                             case Wrecker::Action::AddComponent:
                                 return "AddComponent";
                             }
                             return "Unknown";
                         });

TEST_F(ContactTest, DestroyingItselfInAHandlerStopsItsOwnDelivery) {
    SceneNode& claw = Node("Claw", {0, 0, 0});
    claw.AddComponent<SphereCollider>(1.0f).SetIsTrigger(true);
    Body(claw, true);
    claw.AddComponent<Wrecker>().Do = Wrecker::Action::DestroySelf;
    StaticBox("A", {5, 0, 0});
    StaticBox("B", {5, 0, 1.5f});
    Step(2);
    claw.SetPosition({5, 0, 0.75f});
    Step(3);
    EXPECT_EQ(GetScene().FindByName("Claw"), nullptr);
    // The claw had the only Rigidbody, as A and B are plain static boxes, so a count of zero shows
    // that its body left the world with its node.
    EXPECT_EQ(World().BodyCount(), 0u);
    // Steps on with the claw gone, so that a pair or message still pointing at it would be used
    // here.
    Step(3);
}

// Pairs that neither push each other nor report are never formed; whoever could hear of one
// keeps it. A kinematic box rests sunk into a static floor, a contact from the first step.
enum class Listener { Nobody, OnFloor, OnBox, OnBodyAboveChildShape, JoinsLater };

struct QuietCase {
    const char* Name;
    Listener Where;
};

class QuietPairTest : public PhysicsFixture, public ::testing::WithParamInterface<QuietCase> {};

// The box centre at 0.4 puts its bottom at -0.1, sunk 0.1 into the floor. Static against kinematic
// pushes nothing, so whether the pair exists depends on the listener alone.
TEST_P(QuietPairTest, APairIsKeptExactlyWhenSomeoneCanHearIt) {
    const Listener where = GetParam().Where;
    SceneNode& floor = StaticBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
    SceneNode& box = Node("Box", {0, 0.4f, 0});
    // In the child case the collider sits on a node of its own, while the body and the probe stay
    // on the parent. The listener must then be found through the body, not on the shape's node.
    SceneNode& shape =
        where == Listener::OnBodyAboveChildShape ? Node("Shape", {0, 0.4f, 0}, &box) : box;
    shape.AddComponent<BoxCollider>(Vec3{1, 1, 1});
    Body(box, true);
    ContactProbe* probe = nullptr;
    if (where == Listener::OnFloor) probe = &floor.AddComponent<ContactProbe>();
    if (where == Listener::OnBox || where == Listener::OnBodyAboveChildShape)
        probe = &box.AddComponent<ContactProbe>();
    StepPhysics(3);
    // First shows that the pair is absent, then adds the listener. Nothing moves in between, so
    // the new probe alone must make the pair form and bring the enter message.
    if (where == Listener::JoinsLater) {
        EXPECT_EQ(World().PairCount(), 0u);
        probe = &floor.AddComponent<ContactProbe>();
        StepPhysics(3);
    }
    if (where == Listener::Nobody) {
        EXPECT_EQ(World().PairCount(), 0u) << "nothing pushes and nobody listens";
        // There is no probe in this case, so it ends before the checks that need one.
        return;
    }
    EXPECT_EQ(World().PairCount(), 1u);
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->Collisions.size(), 1u) << "the listener hears the touch";
}

INSTANTIATE_TEST_SUITE_P(
    Listeners, QuietPairTest,
    ::testing::Values(QuietCase{"Nobody", Listener::Nobody},
                      QuietCase{"OnTheStaticSide", Listener::OnFloor},
                      QuietCase{"OnTheKinematicSide", Listener::OnBox},
                      QuietCase{"OnTheBodyOfAChildShape", Listener::OnBodyAboveChildShape},
                      QuietCase{"AddedWhileTouching", Listener::JoinsLater}),
    [](const ::testing::TestParamInfo<QuietCase>& info) { return info.param.Name; });

// No probe is added, so while the crate is kinematic its pair with the floor is left out. Once the
// crate is dynamic the pair is needed to hold it up, listener or not.
TEST_F(ContactTest, AKinematicBodyMadeDynamicMeetsTheShapesItWasKeptFrom) {
    // The held crate let go, the exit door set free: they must land on what the filter kept
    // them from while they were kinematic.
    StaticBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
    SceneNode& crate = Node("Crate", {0, 0.5f, 0});
    crate.AddComponent<BoxCollider>();
    Rigidbody& body = Body(crate, true);
    StepPhysics(3);
    ASSERT_EQ(World().PairCount(), 0u);

    body.SetKinematic(false);
    // Held up from the first step: a pair that formed only once the crate had moved out of its
    // bounds would let it sink into the floor first.
    float lowest = crate.Position().y;
    // The lowest height is taken after every step. A crate that sank and was then pushed back out
    // would pass a check of the final height alone.
    for (int i = 0; i < 60; ++i) {
        StepPhysics(1);
        lowest = std::min(lowest, crate.Position().y);
    }
    EXPECT_EQ(World().PairCount(), 1u);
    EXPECT_GT(lowest, 0.49f) << "rests on the floor, never sinking into it";
    EXPECT_NEAR(crate.Position().y, 0.5f, 0.01f);
}

} // namespace
} // namespace clawline::test
