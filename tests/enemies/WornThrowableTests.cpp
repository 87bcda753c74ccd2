/*
 * Covers things an enemy wears or becomes once the claw has them: the crown, the thrown enemy's
 * own body and the shield. They share an Activated flag that means taken or thrown, and the tests
 * set it by hand in place of the claw, apart from one that plays a real catch and throw. Timed
 * effects are checked shortly before and shortly after their moment. Repeated triggers are sent as
 * well, to show that a running timer or shake is not started afresh.
 */
#include "ThrowableFixture.h"
#include "enemies/Crown.h"
#include "enemies/EnemyAI.h"
#include "enemies/EnemyThrow.h"
#include "enemies/FaceExpressionHandler.h"
#include "enemies/Shield.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Scene.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace clawline::test {
namespace {

EFaceAnimName FaceOf(EnemyController& enemy) {
    return enemy.Face->currentFaceAnim;
}

/// A level with one crowned walker standing still.
class CrownTest : public ThrowableFixture {
protected:
    void SetUp() override {
        EnemyDef crowned = Placed(EnemyKind::Walker, {0, 0, 7});
        crowned.Crown = true;
        Play({crowned});
    }
    EnemyController& Wearer() { return EnemyAt(0); }
    // Looked up by name under the level node rather than under the wearer, since the crown follows
    // its wearer without being part of it.
    Crown& TheCrown() { return *LevelNode(0).Find("Crown")->GetComponent<Crown>(); }
    // A collider that is missing counts as one that is switched off, so the result is true only if
    // an enabled shape is there to hit.
    bool Grabbable(Crown& crown) {
        auto* sphere = crown.GetComponent<SphereCollider>();
        auto* box = crown.GetComponent<BoxCollider>();
        return (sphere && sphere->Enabled()) || (box && box->Enabled());
    }
};

TEST_F(CrownTest, RidesOnItsWearersHeadWithOnlyItsSphereToGrab) {
    Crown& crown = TheCrown();
    SceneNode& head = *Wearer().Node().Find("Hips/Chest/Head");
    // The wearer is moved in one jump, so a crown that had merely been placed well at the start
    // would be left behind. One frame is enough for it to catch up with its seat.
    Wearer().Node().SetPosition({2, 0, 9});
    Step();
    EXPECT_LT(Vec3::Distance(crown.Node().Position(), crown.Parent->Position()), 1e-4f);
    EXPECT_GT(crown.Node().Position().y, head.Position().y) << "on top of the head";
    EXPECT_TRUE(crown.GetComponent<SphereCollider>()->Enabled());
    EXPECT_FALSE(crown.GetComponent<BoxCollider>()->Enabled());
    EXPECT_NE(&crown.Node().Root(), &Wearer().Node())
        << "not part of its wearer, so the claw takes the crown, not the wearer";
}

struct Cry {
    const char* Name;
    bool WearerDiesMeanwhile;
    EFaceAnimName After;
};

class CrownCryTest : public CrownTest, public ::testing::WithParamInterface<Cry> {};

// The crown swaps its sphere for its box in the frame it is taken, and the cry starts then. The
// face is read 0.1 s before CRY_TIME is up and again 0.1 s after it; a death in between does not
// cut the cry short but changes the face that follows it.
TEST_P(CrownCryTest, TakenItsWearerCriesOnceThenTurnsAngryOrShowsPain) {
    Crown& crown = TheCrown();
    crown.Activated = true; // what the claw's grab does
    Step();
    EXPECT_TRUE(crown.Taken);
    EXPECT_EQ(FaceOf(Wearer()), EFaceAnimName::Tearful);
    EXPECT_FALSE(crown.GetComponent<SphereCollider>()->Enabled());
    EXPECT_TRUE(crown.GetComponent<BoxCollider>()->Enabled()) << "what it lands on now";
    if (GetParam().WearerDiesMeanwhile) Wearer().Death();
    Run(Crown::CRY_TIME - 0.1f);
    EXPECT_EQ(FaceOf(Wearer()), EFaceAnimName::Tearful) << "still crying";
    Run(0.2f);
    EXPECT_EQ(FaceOf(Wearer()), GetParam().After);

    // Taken again (thrown and caught once more): no second cry.
    crown.Activated = false;
    // A frame runs with the flag off and another with it on, so the crown sees a fresh grab. A
    // second cry would put the face back to Tearful.
    Step();
    crown.Activated = true;
    Step();
    EXPECT_EQ(FaceOf(Wearer()), GetParam().After);
}

INSTANTIATE_TEST_SUITE_P(Wearers, CrownCryTest,
                         ::testing::Values(Cry{"Living", false, EFaceAnimName::Angry},
                                           Cry{"DeadBeforeTheEnd", true, EFaceAnimName::Pain}),
                         [](const ::testing::TestParamInfo<Cry>& info) { return info.param.Name; });

TEST_F(CrownTest, ATakenCrownNoLongerFollowsTheSeat) {
    Crown& crown = TheCrown();
    crown.Activated = true;
    Step();
    Vec3 left = crown.Node().Position();
    Wearer().Node().SetPosition({-3, 0, 9});
    Step(3);
    // The comparison is exact and comes three frames after the wearer's jump, so even a slow pull
    // back towards the seat would fail it.
    EXPECT_EQ(crown.Node().Position(), left);
}

TEST_F(CrownTest, ADeadWearersCrownStaysOnItOutOfTheClawsReach) {
    Crown& crown = TheCrown();
    Wearer().Death();
    Run(0.5f);
    EXPECT_FALSE(Grabbable(crown));
    EXPECT_FALSE(crown.Taken);
    EXPECT_LT(Vec3::Distance(crown.Node().Position(), crown.Parent->Position()), 1e-4f)
        << "it goes down with its wearer";
    // A physics query backs up the check of the enabled flags: a sphere of 0.5 around the crown
    // must not return any shape that belongs to it.
    for (Collider* shape : Physics::OverlapSphere(crown.Node().Position(), 0.5f))
        EXPECT_NE(&shape->Node(), &crown.Node()) << "nothing of it is left to touch";
}

/// A walker the claw has thrown: dead, armed, flying.
class EnemyThrowTest : public ThrowableFixture {
protected:
    void SetUp() override {
        Play({Placed(EnemyKind::Walker, {0, 0, 8})});
        EnemyController& enemy = EnemyAt(0);
        // Death comes before arming, the order in which a walker taken by the claw would reach
        // this state.
        enemy.Death();
        Thrown().Activated = true;
    }
    EnemyThrow& Thrown() { return *EnemyAt(0).GetComponent<EnemyThrow>(); }
    Collider& FloorShape() { return *Floor().GetComponent<Collider>(); }
};

// Counted from the first landing: a second landing at 0.5 s, still armed at 0.95 s, disarmed by
// 1.05 s. A timer restarted by the second landing would run to 1.5 s and fail the last check.
TEST_F(EnemyThrowTest, LandedItHurtsForASecondThenShowsPainAndIsDisarmed) {
    EnemyThrow& thrown = Thrown();
    thrown.OnTriggerEnter(FloorShape());
    ASSERT_TRUE(thrown.DisableRoutine);
    RoutineHandle first = thrown.DisableRoutine;
    Run(0.5f);
    // A second landing within the second starts no second timer.
    thrown.OnTriggerEnter(FloorShape());
    EXPECT_EQ(thrown.DisableRoutine, first);
    // The face is changed halfway through, so the Pain seen at the end must have been set by the
    // timer and cannot be left from the death.
    EnemyAt(0).ChangeFace(EFaceAnimName::Fear, 0);
    Run(0.45f);
    EXPECT_TRUE(thrown.Activated) << "still armed a second after the first landing only";
    Run(0.1f);
    EXPECT_FALSE(thrown.Activated);
    EXPECT_FALSE(thrown.DisableRoutine);
    EXPECT_EQ(FaceOf(EnemyAt(0)), EFaceAnimName::Pain);
}

// Two conditions are tried one at a time: an armed body against a crate, then a disarmed one
// against the floor. Neither may start the timer.
TEST_F(EnemyThrowTest, OnlyGroundStartsTheCountAndOnlyWhileArmed) {
    EnemyThrow& thrown = Thrown();
    Rigidbody& crate = Crate({0, 1, 6});
    thrown.OnTriggerEnter(*crate.Node().GetComponent<Collider>());
    EXPECT_FALSE(thrown.DisableRoutine) << "a crate is not ground";
    thrown.Activated = false;
    thrown.OnTriggerEnter(FloorShape());
    EXPECT_FALSE(thrown.DisableRoutine) << "nothing to disarm";
}

using ThrownEnemyTest = ThrowableFixture;

TEST_F(ThrownEnemyTest, AThrownWalkerIsDisarmedASecondAfterItFirstTouchesTheFloor) {
    // The real thing: the claw takes a walker and throws it on down the level.
    Play({Placed(EnemyKind::Walker, {0, 0, 5})});
    EnemyController& enemy = EnemyAt(0);
    Tap();
    ASSERT_TRUE(RunUntilState(PlayerState::Aiming));
    ASSERT_TRUE(Claw().HasObject);
    Tap();
    EnemyThrow& thrown = *enemy.GetComponent<EnemyThrow>();
    ASSERT_TRUE(thrown.Activated);
    // The limp body tumbles as it leaves the claw: the first brush with the floor counts.
    ASSERT_TRUE(GetEngine().RunUntil([&] { return static_cast<bool>(thrown.DisableRoutine); }, 180))
        << "it landed";
    RoutineHandle first = thrown.DisableRoutine;
    // The first check comes 0.05 s before the delay ends and the second 0.05 s after it. The
    // unchanged handle shows that bounces in between did not replace the timer.
    Run(EnemyThrow::DISARM_DELAY - 0.05f);
    EXPECT_TRUE(thrown.Activated);
    EXPECT_EQ(thrown.DisableRoutine, first) << "bouncing on starts no second count";
    Run(0.1f);
    EXPECT_FALSE(thrown.Activated);
}

/// A shield bearer holding its shield up.
class ShieldTest : public ThrowableFixture {
protected:
    void SetUp() override {
        Play({Placed(EnemyKind::ShieldBearer, {0, 0, 8})});
        Run(0.5f); // the shield is raised
    }
    Shield& TheShield() { return *EnemyAt(0).Node().GetComponentInChildren<Shield>(); }
};

TEST_F(ShieldTest, ABlowJoltsAHeldShieldAndItSettlesBackExactly) {
    Shield& shield = TheShield();
    Vec3 rest = shield.Node().LocalPosition();
    Rigidbody& crate = Crate({0, 1, 6});
    shield.OnCollisionEnter(Against(crate.Node()));
    Step();
    EXPECT_GT(Vec3::Distance(shield.Node().LocalPosition(), rest), 1e-4f) << "it shakes";
    // A second blow during the first starts from the rest, not from where it was shaken to.
    shield.OnCollisionEnter(Against(crate.Node()));
    Run(0.2f);
    EXPECT_EQ(shield.Node().LocalPosition(), rest);
    EXPECT_FALSE(shield.Activated);
}

TEST_F(ShieldTest, ThrownItIsDisarmedByTheGroundAndNothingElseWithoutAJolt) {
    Shield& shield = TheShield();
    shield.Activated = true;
    Vec3 rest = shield.Node().LocalPosition();
    // The crate that jolts a held shield must do nothing here: with Activated set, a collision can
    // only disarm, and for that it has to be with the ground.
    shield.OnCollisionEnter(Against(Crate({0, 1, 6}).Node()));
    Step();
    EXPECT_TRUE(shield.Activated) << "a crate is not ground";
    EXPECT_EQ(shield.Node().LocalPosition(), rest) << "no jolt once thrown";
    shield.OnCollisionEnter(Against(Floor()));
    EXPECT_FALSE(shield.Activated);
}

} // namespace
} // namespace clawline::test
