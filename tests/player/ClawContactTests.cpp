/*
 * Plays out what happens when the claw touches something: a loose object, an enemy, a shield, a
 * rocket, a wall, a pull point or an exit. Most tests place one target straight ahead, tap to
 * fire, wait for a player state and then check who holds what, its parent, its physics flags and
 * whether it is armed. A tap fires an empty claw but throws what a loaded one holds, so the order
 * of taps and waits matters. A few tests set the state and call the contact handler directly to
 * reach cases that a tap cannot.
 */
#include "ClawFixture.h"
#include "enemies/Bomb.h"
#include "enemies/Crown.h"
#include "enemies/EnemyAI.h"
#include "enemies/EnemyController.h"
#include "enemies/EnemyThrow.h"
#include "enemies/Rocket.h"
#include "enemies/Shield.h"
#include "enemies/Throwable.h"
#include "game/levels/LevelData.h"
#include "game/levels/StageData.h"
#include "platform/core/Mathf.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Scene.h"
#include "player/CameraController.h"
#include "player/ClawController.h"
#include "player/SuperLaunchPickup.h"
#include "ui/UIViewSuperRv.h"

#include <gtest/gtest.h>

namespace clawline::test {
namespace {

class ClawContactTest : public ClawFixture {
protected:
    void SetUp() override {
        // Play begins with the claw in Aiming, which the tests take as their starting point.
        Load({PlainLevel(), PlainLevel()});
        StartPlay();
    }

    /// Fires straight ahead and waits for the claw to come home.
    void ShootAndWait() {
        Tap();
        // A failed assertion here leaves just this helper and the calling test runs on, so callers
        // check the hooked object themselves before they use it.
        ASSERT_TRUE(RunUntilState(PlayerState::Aiming)) << "the claw never came home";
    }
    /// The skin parent's tilt about x, in degrees, -180..180.
    float Tilt() { return Mathf::DeltaAngle(0, Claw().SkinParent->LocalEulerAngles().x); }
    // The body's node must carry a collider, because the pointer is followed without a check.
    Collider& ShapeOf(Rigidbody& body) { return *body.Node().GetComponent<Collider>(); }
};

TEST_F(ClawContactTest, ACrateIsCarriedHomeThenThrownAlongTheAimWithALob) {
    Rigidbody& crate = Crate(Ahead(5), &LevelNode(0));
    Tap();
    ASSERT_TRUE(RunUntilState(PlayerState::Retracting));
    EXPECT_LT(Vec3::Distance(Head().LocalPosition(), Claw().ClawStartPos), Claw().ClawDistance)
        << "turned back at the crate, not at full reach";
    EXPECT_EQ(Claw().HookedObject.Get(), &crate);
    EXPECT_TRUE(Claw().HasObject);
    EXPECT_EQ(crate.Node().Parent(), &Head());
    EXPECT_TRUE(crate.IsKinematic());
    // The crate was a child of the level, yet no parent is remembered for it, so the throw leaves
    // it at the top of the scene.
    EXPECT_FALSE(Claw().HookedObjectParent) << "a loose thing has no place to go back to";
    Step(10);
    EXPECT_NEAR(Tilt(), -60.0f, 0.5f) << "the claw tips back under the load";

    ASSERT_TRUE(RunUntilState(PlayerState::Aiming));
    EXPECT_EQ(crate.Node().Parent(), &Head()) << "still held once home";
    // Aim a little up before the throw, so the lob is measured off a turned aim.
    Drag({270, 300}, {0, 96});
    // Read before the release, because the throw follows the aim of that moment.
    Vec3 forward = FiringPoint().Forward();
    Release();
    EXPECT_EQ(Claw().PlayerState, PlayerState::Aiming);
    EXPECT_FALSE(Claw().HasObject);
    EXPECT_FALSE(Claw().HookedObject);
    EXPECT_EQ(crate.Node().Parent(), nullptr);
    EXPECT_FALSE(crate.IsKinematic());
    float speed = Claw().LaunchSpeed / crate.Mass();
    // Speed falls with mass, and the lob adds 0.25 to the upward part before scaling. A level aim
    // of 0, 0, 1 therefore gives an upward speed of a quarter of the forward one.
    Vec3 expected{forward.x * speed, (forward.y + 0.25f) * speed, forward.z * speed};
    EXPECT_LT(Vec3::Distance(crate.Velocity(), expected), 0.5f)
        << "velocity " << crate.Velocity().x << ", " << crate.Velocity().y << ", "
        << crate.Velocity().z;

    // The recoil: the claw kicks down, then settles a little up.
    Step(5);
    // Positive tilt is down and negative is up: from -60 under the load the claw swings to 10
    // within 5 frames and rests at -3 by frame 14.
    EXPECT_NEAR(Tilt(), 10.0f, 0.5f);
    Step(9);
    EXPECT_NEAR(Tilt(), -3.0f, 0.5f);
}

TEST_F(ClawContactTest, AGrabbedEnemyLeavesTheFightAndGoesBackToTheTopOfTheSceneWhenThrown) {
    SceneNode& enemy = Enemy({0, 0, 5});
    Throwable& thrown = *enemy.GetComponent<EnemyThrow>();
    ShootAndWait();
    ASSERT_EQ(Claw().HookedObject.Get(), enemy.GetComponent<Rigidbody>());
    EXPECT_EQ(Claw().HookedObjectParent.Get(), nullptr) << "an enemy is a root of its own";
    // With something in the claw, the same tap that fires it now throws.
    Tap();
    EXPECT_EQ(enemy.Parent(), nullptr);
    EXPECT_FALSE(enemy.GetComponent<Rigidbody>()->IsKinematic());
    EXPECT_TRUE(thrown.Activated) << "a thrown enemy hurts the enemies it hits";
}

TEST_F(ClawContactTest, WhatTheClawHoldsHangsLowOnTheScreenClearOfTheAim) {
    SceneNode& enemy = Enemy({0, 0, 6});
    ShootAndWait();
    ASSERT_EQ(Claw().HookedObject.Get(), enemy.GetComponent<Rigidbody>());
    Step(60); // swung into place, limbs settled
    Camera& camera = *CameraController::Instance().Camera;
    Vec3 aim = camera.WorldToScreenPoint(Claw().AimPoint());
    for (MeshRenderer* look : enemy.GetComponentsInChildren<MeshRenderer>()) {
        Vec3 at = camera.WorldToScreenPoint(look->Node().Position());
        // Screen y grows upward, so staying below 45 percent of the height keeps the body in the
        // lower part of the view.
        EXPECT_LT(at.y, SCREEN_HEIGHT * 0.45f) << look->Node().Path() << " rises into the view";
        // Going through two dimensions drops the depth, so the 100 is a distance in pixels on the
        // screen.
        EXPECT_GT(Vec3::Distance(ToVec3(ToVec2(at)), ToVec3(ToVec2(aim))), 100.0f)
            << look->Node().Path() << " covers the aim";
    }

    // Thrown, it flies free: nothing pulls it back into the held pose.
    SceneNode& chest = *enemy.Find("Hips/Chest");
    float z = chest.Position().z;
    Tap();
    Step(10);
    // Ten frames are a sixth of a second, so the chest has to move at 9 units a second or more,
    // which a body held back by its pose would not reach.
    EXPECT_GT(chest.Position().z, z + 1.5f);
}

TEST_F(ClawContactTest, AnEnemyThatCannotBeGrabbedSendsTheClawBackEmpty) {
    SceneNode& enemy = Enemy({0, 0, 5}, true);
    // A copy taken before the shot, so the last check shows that the enemy was not even nudged.
    Vec3 at = enemy.Position();
    ShootAndWait();
    EXPECT_FALSE(Claw().HasObject);
    EXPECT_EQ(enemy.Parent(), nullptr);
    EXPECT_EQ(enemy.Position(), at);
}

TEST_F(ClawContactTest, AShieldIsTakenFromItsBearerWhoStaysBehind) {
    SceneNode& enemy = Enemy({0, 0, 6});
    SceneNode& shieldNode = GetScene().CreateNode("Shield", &enemy);
    // Held well out in front (the enemy faces the claw), so the claw meets it a step before
    // the bearer.
    shieldNode.SetLocalPosition({0, 1.05f, 1.1f});
    shieldNode.SetTag("Grab");
    shieldNode.AddComponent<BoxCollider>(Vec3{1.0f, 1.3f, 0.12f});
    Rigidbody& shieldBody = shieldNode.AddComponent<Rigidbody>();
    // While it is carried the shield is kinematic and weightless; the grab has to give it its
    // gravity back, as checked below.
    shieldBody.SetKinematic(true);
    shieldBody.SetUseGravity(false);
    Shield& shield = shieldNode.AddComponent<Shield>();
    EnemyAI& ai = *enemy.GetComponent<EnemyAI>();
    // The bearer's state and its animator flag are set by hand to match a raised shield, so that
    // both can be seen to change when it is taken.
    ai.CurrentState = EnemyState::Shield;
    Animator& body = *enemy.GetComponent<EnemyController>()->Animator;
    body.SetBool("HasShield", true);

    ShootAndWait();
    ASSERT_EQ(Claw().HookedObject.Get(), &shieldBody);
    EXPECT_EQ(ai.CurrentState, EnemyState::Idle);
    EXPECT_TRUE(shieldBody.UseGravity());
    EXPECT_FALSE(body.GetBool("HasShield")) << "the bearer lowers its empty arm";
    EXPECT_FALSE(Claw().HookedObjectParent) << "the shield does not go back to its bearer";
    EXPECT_EQ(enemy.Parent(), nullptr) << "the bearer is not taken";
    Tap();
    EXPECT_EQ(shieldNode.Parent(), nullptr);
    EXPECT_TRUE(shield.Activated);
}

TEST_F(ClawContactTest, ARocketIsCaughtOutOfItsLauncherAndACrownIsArmed) {
    // The enemy stands 3 units to the side, so the shot meets the rocket in front of the claw and
    // not its owner.
    SceneNode& enemy = Enemy({-3, 0, 6});
    Rigidbody& rocket = Crate(Ahead(5), &enemy);
    rocket.Node().AddComponent<Rocket>();
    ShootAndWait();
    ASSERT_EQ(Claw().HookedObject.Get(), &rocket);
    EXPECT_FALSE(Claw().HookedObjectParent) << "a caught rocket does not go back in the launcher";
    Tap();
    EXPECT_EQ(rocket.Node().Parent(), nullptr);

    // Gives the thrown rocket half a second to clear the line before the crown is placed in it.
    Step(30);
    Rigidbody& crownBody = Crate(Ahead(4));
    Crown& crown = crownBody.Node().AddComponent<Crown>();
    ShootAndWait();
    EXPECT_EQ(Claw().HookedObject.Get(), &crownBody);
    // A crown is armed by the grab itself, while a bomb waits for the throw.
    EXPECT_TRUE(crown.Activated) << "armed as soon as it is taken";
}

TEST_F(ClawContactTest, ThrowingArmsWhatCanHurt) {
    Rigidbody& bombBody = Crate(Ahead(4));
    Bomb& bomb = bombBody.Node().AddComponent<Bomb>();
    ShootAndWait();
    EXPECT_FALSE(bomb.Activated) << "held, not yet armed";
    Tap();
    EXPECT_TRUE(bomb.Activated);
}

TEST_F(ClawContactTest, SuperLaunchTurnsWhatIsThrownIntoABomb) {
    // Activated once, it still applies to both throws below.
    Claw().ActivateSuperLaunch();
    Rigidbody& crate = Crate(Ahead(4));
    ShootAndWait();
    Tap();
    Bomb* added = crate.Node().GetComponent<Bomb>();
    // Asserted before use, since the component exists only if the throw added it.
    ASSERT_NE(added, nullptr);
    EXPECT_TRUE(added->Activated);

    Step(30);
    SceneNode& enemy = Enemy({0, 0, 6});
    ShootAndWait();
    ASSERT_EQ(Claw().HookedObject.Get(), enemy.GetComponent<Rigidbody>());
    Tap();
    EXPECT_EQ(enemy.GetComponent<Bomb>(), nullptr) << "the enemy turns a quarter second later";
    // A quarter second is 15 frames, and the sixteenth is one to spare.
    Step(16);
    ASSERT_NE(enemy.GetComponent<Bomb>(), nullptr);
    EXPECT_TRUE(enemy.GetComponent<Bomb>()->Activated);
    EXPECT_FALSE(enemy.GetComponent<Collider>()->IsTrigger()) << "solid, so it can hit things";
}

TEST_F(ClawContactTest, ASecondContactWhileHoldingKeepsTheHeldObject) {
    Rigidbody& first = Crate(Ahead(4));
    ShootAndWait();
    ASSERT_EQ(Claw().HookedObject.Get(), &first);
    // Placed well to the side so that no shot meets it; the contact is delivered by hand.
    Rigidbody& second = Crate({3, 1, 4});
    // A tap would throw the held crate, so a loaded claw can be put into Shooting only by setting
    // the state.
    Claw().PlayerState = PlayerState::Shooting;
    Claw().Claw->OnTriggerEnter(ShapeOf(second));
    EXPECT_EQ(Claw().HookedObject.Get(), &first);
    EXPECT_EQ(second.Node().Parent(), nullptr);
    EXPECT_FALSE(second.IsKinematic());
    EXPECT_EQ(Claw().PlayerState, PlayerState::Retracting) << "the claw still turns back";
}

TEST_F(ClawContactTest, ContactsOutsideAShotDoNothing) {
    Rigidbody& crate = Crate({3, 1, 4});
    Claw().Claw->OnTriggerEnter(ShapeOf(crate));
    EXPECT_EQ(Claw().PlayerState, PlayerState::Aiming);
    EXPECT_FALSE(Claw().HasObject);
    // The way home is tried as well as the rest position: a claw picks things up only while
    // Shooting.
    Claw().PlayerState = PlayerState::Retracting;
    Claw().Claw->OnTriggerEnter(ShapeOf(crate));
    EXPECT_FALSE(Claw().HasObject);
    EXPECT_EQ(crate.Node().Parent(), nullptr);
}

TEST_F(ClawContactTest, AWallSendsTheClawBackAndAnExitVolumeIsFlownThrough) {
    SceneNode& exitVolume = GetScene().CreateNode("ExitVolume");
    exitVolume.SetPosition(Ahead(3));
    exitVolume.SetTag("Exit");
    exitVolume.AddComponent<BoxCollider>(Vec3{3, 3, 1}).SetIsTrigger(true);
    // The crate stands behind the volume, so hooking it proves that the claw passed through.
    Rigidbody& crate = Crate(Ahead(6));
    ShootAndWait();
    EXPECT_EQ(Claw().HookedObject.Get(), &crate);
    // Throws the crate away and waits a second, so that the wall is met with an empty claw and a
    // free line.
    Tap();
    Step(60);

    Wall(Ahead(5));
    Tap();
    ASSERT_TRUE(RunUntilState(PlayerState::Retracting));
    EXPECT_LT(Head().Position().z, 5.0f);
    ASSERT_TRUE(RunUntilState(PlayerState::Aiming));
    EXPECT_FALSE(Claw().HasObject);
}

TEST_F(ClawContactTest, APullPointPullsTheFiringPointOnceAndItStaysThere) {
    SceneNode& pull = PullPoint(Ahead(7), &LevelNode(0));
    Tap();
    ASSERT_TRUE(RunUntilState(PlayerState::Pulling));
    // Copied while the pull is still running, so the stopping place can be worked out after it has
    // ended.
    Vec3 anchored = Claw().ClawPullPos;
    EXPECT_LT(Vec3::Distance(anchored, pull.Position()), 1.0f) << "where the claw touched it";
    EXPECT_EQ(Claw().PullObject.Get(), &pull);
    ASSERT_TRUE(RunUntilState(PlayerState::Aiming));
    // The firing point stops 0.35 below and 0.15 beyond the place where the claw took hold, to
    // within 0.1.
    Vec3 stop = anchored + Vec3{0, -0.35f, 0.15f};
    EXPECT_LE(Vec3::Distance(FiringPoint().Position(), stop), 0.1f);
    EXPECT_FALSE(pull.ActiveSelf()) << "each pull point is used once";
    EXPECT_FALSE(Claw().PullObject);
    // Ten more frames show that the player stays at the new place and does not drift back.
    Step(10);
    EXPECT_LE(Vec3::Distance(FiringPoint().Position(), stop), 0.1f);
    EXPECT_LT(Vec3::Distance(Head().LocalPosition(), Claw().ClawStartPos), 1e-3f)
        << "the claw came back to the firing point";
}

TEST_F(ClawContactTest, BringingBackTheSuperLaunchPickupOffersTheRewardOnce) {
    Rigidbody& crate = Crate(Ahead(4));
    SuperLaunchPickup& pickup = crate.Node().AddComponent<SuperLaunchPickup>();
    Tap();
    ASSERT_TRUE(RunUntilState(PlayerState::Retracting));
    EXPECT_FALSE(UIViewSuperRv::IsOpen()) << "only once it is home";
    // Waits for the view itself rather than for Aiming, because the view opens on the return and
    // keeps the state it found, to be restored when it closes.
    ASSERT_TRUE(GetEngine().RunUntil([] { return UIViewSuperRv::IsOpen(); }, 300));
    EXPECT_TRUE(pickup.Used());
    EXPECT_EQ(UIViewSuperRv::Instance()->LastState, PlayerState::Aiming) << "home, ready to aim";

    UIViewSuperRv::Close();
    EXPECT_EQ(Claw().PlayerState, PlayerState::Aiming);
    Drag({270, 300}, {0, -20}, 2); // a little down, so the throw lands close
    Release();
    Step(90);
    // The same crate is hung back in the line of fire. Without gravity or speed it stays there,
    // and the aim is levelled again because the drag had turned it down.
    crate.SetUseGravity(false);
    crate.SetVelocity({});
    crate.Node().SetPosition(Ahead(4));
    FiringPoint().SetLocalEulerAngles({});
    ShootAndWait();
    ASSERT_EQ(Claw().HookedObject.Get(), &crate);
    // The crate came home a second time, but its pickup is already used and makes no further
    // offer.
    EXPECT_FALSE(UIViewSuperRv::IsOpen());
}

class ExitPullTest : public ClawFixture {
protected:
    void SetUp() override {
        LevelDef near = PlainLevel();
        // The exit is brought to 9 units ahead so that a single shot from the start reaches it.
        near.Exit.Position = {0, 1.05f, 9};
        Load({near, PlainLevel()});
        StartPlay();
    }
};

TEST_F(ExitPullTest, TheExitsPullPointPullsToTheExitItselfAndOnToTheNextLevel) {
    SceneNode& exit = *Manager().CurrentLevel->Exit;
    Tap();
    ASSERT_TRUE(RunUntilState(PlayerState::Pulling));
    // The claw touches the exit's child node, but the pull is aimed at the exit's own position.
    EXPECT_EQ(Claw().ClawPullPos, exit.Position()) << "not the pull node in front of it";
    ASSERT_TRUE(RunUntilState(PlayerState::Exit));
    // The stopping offset is the same as at an ordinary pull point.
    EXPECT_LE(Vec3::Distance(FiringPoint().Position(), exit.Position() + Vec3{0, -0.35f, 0.15f}),
              0.1f);
    // The pull carries on into the exit sequence, and once the claw is inactive the saved level
    // has moved from 0 to 1.
    ASSERT_TRUE(RunUntilState(PlayerState::Inactive, 300));
    EXPECT_EQ(Saved().CurrentLevel, 1);
    EXPECT_TRUE(exit.Find("Pull")->ActiveSelf()) << "the exit's pull point is not used up";
}

} // namespace
} // namespace clawline::test
