/*
 * Follows a bomb from being made to its blast: arming, collisions, what the blast does to enemies
 * and loose bodies, the fuse, the glow and reuse through the pool. Some tests let physics carry
 * the bomb into something; others call OnCollisionEnter themselves, so the blast comes at a known
 * place and frame. Activated decides whether a collision sets the bomb off. A blast shows as the
 * bomb's node going inactive and an Explosion node being played, and the service recorders hold
 * its sound and vibration.
 */
#include "ThrowableFixture.h"
#include "enemies/Bomb.h"
#include "enemies/BombGlow.h"
#include "enemies/EnemyAI.h"
#include "enemies/ExplosionEffect.h"
#include "enemies/FaceExpressionHandler.h"
#include "enemies/UIHealthbar.h"
#include "game/levels/LevelData.h"
#include "game/scenes/GameSceneBuilder.h"
#include "platform/graphics/ParticleBurst.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Scene.h"
#include "platform/services/NullAudio.h"
#include "platform/services/NullHaptics.h"
#include "platform/services/Services.h"
#include "player/CameraController.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace clawline::test {
namespace {

using BombTest = ThrowableFixture;

EFaceAnimName FaceOf(EnemyController& enemy) {
    return enemy.Face->currentFaceAnim;
}

struct BombLanding {
    const char* Name;
    bool Armed;
    /// Sends the bomb at something; returns what it is sent at.
    std::function<void(BombTest&, Rigidbody& bomb)> Send;
    bool Explodes;
};

// The fixture already derives from GoogleTest's Test class, so just the parameter interface is
// added; TestWithParam would bring in a second Test base.
class BombLandingTest : public BombTest, public ::testing::WithParamInterface<BombLanding> {};

TEST_P(BombLandingTest, GoesOffAtItsFirstCollisionOnlyWhenArmed) {
    const BombLanding& c = GetParam();
    Play({Placed(EnemyKind::Walker, {0, 0, 12})});
    // Made with gravity off, so the bomb hangs in place until the case's Send drops it or gives it
    // a velocity.
    Bomb& bomb = MakeBomb({0, 3, 6}, c.Armed, false);
    Rigidbody& body = *bomb.GetComponent<Rigidbody>();
    c.Send(*this, body);
    Run(1.5f);
    EXPECT_EQ(bomb.Node().ActiveSelf(), !c.Explodes);
    // An Explosion node is expected even where nothing goes off, so finding one proves nothing
    // yet. Being active, or having played and already switched off again within the 1.5 s, is what
    // counts as a blast.
    SceneNode* explosion = LastSpawned("Explosion");
    ASSERT_NE(explosion, nullptr);
    EXPECT_EQ(explosion->ActiveSelf() ||
                  explosion->GetComponent<ExplosionEffect>()->PlayCount() > 0,
              c.Explodes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BombLandingTest,
    ::testing::Values(BombLanding{"ArmedOnTheGround", true,
                                  [](BombTest&, Rigidbody& bomb) { bomb.SetUseGravity(true); },
                                  true},
                      BombLanding{"ArmedIntoACrate", true,
                                  [](BombTest& t, Rigidbody& bomb) {
                                      t.Crate({0, 3, 8});
                                      bomb.SetVelocity({0, 0, 8});
                                  },
                                  true},
                      BombLanding{"ArmedIntoAnEnemysBody", true,
                                  [](BombTest&, Rigidbody& bomb) {
                                      bomb.Node().SetPosition({0, 1.2f, 8});
                                      bomb.SetVelocity({0, 0, 10});
                                  },
                                  true},
                      BombLanding{"UnarmedOnTheGround", false,
                                  [](BombTest&, Rigidbody& bomb) { bomb.SetUseGravity(true); },
                                  false},
                      BombLanding{"UnarmedIntoACrate", false,
                                  [](BombTest& t, Rigidbody& bomb) {
                                      t.Crate({0, 3, 8});
                                      bomb.SetVelocity({0, 0, 8});
                                  },
                                  false}),
    [](const ::testing::TestParamInfo<BombLanding>& info) { return info.param.Name; });

TEST_F(BombTest, AnUnarmedBombBouncesOffTheGroundAndStaysWhole) {
    Play({});
    Bomb& bomb = MakeBomb({0, 3, 6}, false);
    Rigidbody& body = *bomb.GetComponent<Rigidbody>();
    // Starts at zero, so a bomb that falls and stays down leaves it at zero and the check fails; a
    // rebound is what makes it positive.
    float fastestUp = 0;
    for (int frame = 0; frame < 120; ++frame) {
        Step();
        fastestUp = std::max(fastestUp, body.Velocity().y);
    }
    EXPECT_TRUE(bomb.Node().ActiveSelf());
    EXPECT_GT(fastestUp, 0.0f) << "it came back up off the floor";
    EXPECT_FALSE(bomb.Fuse->ActiveSelf());
}

TEST_F(BombTest, TheBlastKillsOrEmptiesWhatItReachesButSparesShieldsAndPushBacks) {
    EnemyDef tough = Placed(EnemyKind::Walker, {-2, 0, 8});
    tough.MaxHealth = 3;
    // The copy also takes over the three health points, which the checks after the blast expect to
    // find untouched.
    EnemyDef pushed = tough;
    pushed.Position = {3, 0, 10};
    EnemyDef reckless = Placed(EnemyKind::Walker, {0, 0, 17});
    reckless.StartingFace = EFaceAnimName::Reckless;
    EnemyDef shielded = Placed(EnemyKind::ShieldBearer, {0, 0, 11});
    shielded.MaxHealth = 2;
    // EnemyAt follows the order of this list. Seen from a blast at z 8, the enemies stand about 2,
    // 2, 3, 3.6, 9 and 4.2 m away, so the reckless one at z 17 is the one beyond reach.
    Play({Placed(EnemyKind::Walker, {2, 0, 8}), tough, shielded, pushed, reckless,
          Placed(EnemyKind::ShieldBearer, {-3, 0, 11})});
    EnemyController& oneHit = EnemyAt(0);
    EnemyController& withHealth = EnemyAt(1);
    EnemyController& bearer = EnemyAt(2);
    EnemyController& pushedBack = EnemyAt(3);
    EnemyController& far = EnemyAt(4);
    // A one-hit bearer is killed outright: the shield only turns aside what counts as a hit.
    EnemyController& oneHitBearer = EnemyAt(5);
    // Puts the enemy in the state a push back gives it, without running the push, so it stays
    // where it was placed.
    pushedBack.Invulnerable = true;
    Record().Vibrate = true;
    // The counts checked after the blast are exact, so whatever the set-up recorded is cleared
    // first. The Vibrate setting has to be on as well, or the blast's vibration would not be
    // played.
    Services::Recorder<NullHaptics>().Calls.Clear();
    Services::Recorder<NullAudio>().Calls.Clear();

    Bomb& bomb = MakeBomb({0, 0.4f, 8}, true);
    Step();
    bomb.OnCollisionEnter(Against(Floor()));

    EXPECT_TRUE(oneHit.IsDead);
    EXPECT_EQ(FaceOf(oneHit), EFaceAnimName::Pain) << "the dead keep their pain";
    EXPECT_TRUE(withHealth.IsDead) << "its whole health in one blow";
    EXPECT_EQ(withHealth.Health, 0);
    EXPECT_FALSE(withHealth.Healthbar->Node().ActiveSelf());
    for (EnemyController* spared : {&bearer, &pushedBack}) {
        EXPECT_FALSE(spared->IsDead) << spared->Node().Name();
        EXPECT_EQ(FaceOf(*spared), spared->StartingFace) << "its own face back";
    }
    EXPECT_EQ(bearer.Health, 2);
    EXPECT_EQ(pushedBack.Health, 3);
    EXPECT_FALSE(far.IsDead) << "out of reach";
    EXPECT_EQ(FaceOf(far), EFaceAnimName::Reckless);
    EXPECT_TRUE(oneHitBearer.IsDead);
    // The one-hit walker, the walker with three health points and the one-hit shield bearer.
    EXPECT_EQ(Manager().Kills, 3);

    EXPECT_EQ(Services::Recorder<NullHaptics>().Calls.Count("Vibrate"), 1);
    EXPECT_EQ(
        std::ranges::count(Services::Recorder<NullAudio>().Calls.Of("Play"), "Play(explosion)"), 1)
        << "a boom";
    EXPECT_TRUE(CameraController::Instance().IsShaking());
    SceneNode* explosion = LastSpawned("Explosion");
    ASSERT_NE(explosion, nullptr);
    EXPECT_TRUE(explosion->ActiveSelf());
    EXPECT_EQ(explosion->Position(), (Vec3{0, 0.4f, 8}));
    EXPECT_FALSE(bomb.Node().ActiveSelf());
}

// The push grows with the offset instead of fading: 3 m gives 3 x 25 / 20 = 3.75 m/s and 6 m gives
// 7.5 m/s, hence the ratio of 2. The other bomb and the exit stand 4 m away, nearer than the far
// crate, so distance is not what spares them.
TEST_F(BombTest, TheFartherABodyTheHarderItIsFlungButNotBombsOrTheExit) {
    Play({});
    const Vec3 at{0, 3, 20};
    Bomb& bomb = MakeBomb(at, true, false);
    Rigidbody& near = Crate(at + Vec3{3, 0, 0});
    Rigidbody& far = Crate(at + Vec3{0, 0, -6});
    Bomb& other = MakeBomb(at + Vec3{0, 0, 4}, false, false);
    Rigidbody& exitBody = Crate(at + Vec3{-4, 0, 0});
    // The tag is what sets this body apart from the other crates, and it alone must keep the blast
    // from moving it.
    exitBody.Node().SetTag("Exit");
    Step();
    // The contact is made up while the crate is still 3 m away. The bomb has not moved, so the
    // offsets used in the expected speeds stay exact.
    bomb.OnCollisionEnter(Against(near.Node()));
    Step();

    // (position - bomb) x 25 on 20 kg.
    EXPECT_NEAR(near.Velocity().x, 3 * Bomb::IMPULSE / 20, 0.01f);
    EXPECT_NEAR(far.Velocity().z, -6 * Bomb::IMPULSE / 20, 0.01f);
    EXPECT_NEAR(far.Velocity().Length() / near.Velocity().Length(), 2.0f, 1e-3f);
    EXPECT_EQ(other.GetComponent<Rigidbody>()->Velocity(), Vec3::Zero());
    EXPECT_TRUE(other.Node().ActiveSelf()) << "a bomb the blast reaches does not go off with it";
    EXPECT_EQ(exitBody.Velocity(), Vec3::Zero());
}

struct Fright {
    const char* Name;
    bool WithFuse;
};

class FrightTest : public BombTest, public ::testing::WithParamInterface<Fright> {};

TEST_P(FrightTest, TakingABombFrightensEveryLivingEnemyAndLightsItsFuse) {
    Play({Placed(EnemyKind::Walker, {-2, 0, 8}), Placed(EnemyKind::Walker, {2, 0, 8})});
    EnemyController& dead = EnemyAt(1);
    dead.Death();
    // Gives the dead enemy a face of its own after death, so any change made by ActivateFuse would
    // show.
    dead.ChangeFace(EFaceAnimName::Sleeping, 0);
    Bomb* bomb = nullptr;
    if (GetParam().WithFuse) {
        bomb = &MakeBomb({0, 0.4f, 4}, false);
    } else {
        // A Bomb component added to a crate has no Fuse node. ActivateFuse must manage without one
        // and still frighten the living.
        bomb = &Crate({0, 1, 4}).Node().AddComponent<Bomb>();
    }
    bomb->ActivateFuse();
    EXPECT_EQ(FaceOf(EnemyAt(0)), EFaceAnimName::Fear);
    EXPECT_EQ(FaceOf(dead), EFaceAnimName::Sleeping) << "the dead are past fear";
    if (GetParam().WithFuse) {
        EXPECT_TRUE(bomb->Fuse->ActiveSelf());
        Step(10);
        EXPECT_TRUE(bomb->Fuse->GetComponent<ParticleBurst>()->IsEmitting()) << "it sparks";
    }
}

INSTANTIATE_TEST_SUITE_P(Bombs, FrightTest,
                         ::testing::Values(Fright{"WithAFuse", true}, Fright{"WithoutOne", false}),
                         [](const ::testing::TestParamInfo<Fright>& info) {
                             return info.param.Name;
                         });

TEST_F(BombTest, OnlyABombMadeAtRunTimeGlowsAndTheGlowWrapsWhatItIsOn) {
    Play({});
    Bomb& placed = MakeBomb({2, 0.4f, 4}, false);
    Rigidbody& crate = Crate({0, 1, 4});
    // The fuse separates the two bombs: this component has none and gets a halo, while the one
    // from MakeBomb has one and gets no BombGlow at all.
    crate.Node().AddComponent<Bomb>().Activated = true;
    Step();
    EXPECT_EQ(placed.GetComponent<BombGlow>(), nullptr) << "a bomb with a fuse is a bomb to see";
    BombGlow* glow = crate.Node().GetComponent<BombGlow>();
    ASSERT_NE(glow, nullptr);
    ASSERT_TRUE(glow->Halo);
    EXPECT_TRUE(glow->Halo->ActiveInHierarchy());
    EXPECT_LT(Vec3::Distance(glow->Halo->Position(), crate.Node().Position()), 0.01f);
    EXPECT_GT(glow->Halo->LossyScale().x, 0.6f) << "larger than the crate it wraps";
}

TEST_F(BombTest, APooledBombThatWentOffComesBackDisarmedAndLandsWhole) {
    Play({});
    Manager().SpawnBomb();
    Step();
    SceneNode& first = *LastSpawned("Bomb");
    Bomb& bomb = *first.GetComponent<Bomb>();
    bomb.ActivateFuse();
    bomb.Activated = true;
    // It went off against something that is not ground, so no landing disarmed it.
    bomb.OnCollisionEnter(Against(Crate({0, 5, 10}).Node()));
    ASSERT_FALSE(first.ActiveSelf());

    // The pool hands out its nodes in turn, and the first spawn has already used one. With three
    // nodes, for example, three more spawns give the second, the third and then the first again;
    // the assertion after the loop confirms that this node came back.
    for (int i = 0; i < GameSceneBuilder::BOMBS; ++i)
        Manager().SpawnBomb();
    ASSERT_EQ(LastSpawned("Bomb"), &first) << "the pool came round to it again";
    // Both were switched on in the node's earlier life. If Activated survived the reuse, the bomb
    // would go off at its first landing and not lie waiting for the player.
    EXPECT_FALSE(bomb.Activated);
    EXPECT_FALSE(bomb.Fuse->ActiveSelf());
    Run(2.0f);
    EXPECT_TRUE(first.ActiveSelf()) << "it lands in front of the player and waits";
    EXPECT_LT(first.Position().y, 1.5f);
}

} // namespace
} // namespace clawline::test
