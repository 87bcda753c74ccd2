/*
 * Plays real levels to check what the claw takes, what a throw sets off and who is left unharmed:
 * shields, crowns, bombs, a rocket and the crate with the super launch offer. PlayFrom saves a
 * position, loads the scene and returns with the claw aiming and the pointer still down. GrabAt
 * uses that held pointer, fires by letting go and returns while the claw is still coming back, so
 * what is hooked can be examined at once. Before another shot the claw must be home and the
 * pointer pressed again for a frame, which ThrowAside does itself and the other throws do by hand.
 */
#include "ClawFixture.h"
#include "ads/AdManager.h"
#include "enemies/Bomb.h"
#include "enemies/Crown.h"
#include "enemies/EnemyAI.h"
#include "enemies/EnemyController.h"
#include "enemies/FaceExpressionHandler.h"
#include "enemies/ObjectPooler.h"
#include "enemies/Rocket.h"
#include "enemies/RocketLauncher.h"
#include "enemies/Shield.h"
#include "game/levels/LevelData.h"
#include "game/levels/StageData.h"
#include "game/states/GameStateMgr.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Scene.h"
#include "platform/services/NullAdNetwork.h"
#include "platform/services/Services.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "player/ClawController.h"
#include "player/SuperLaunchPickup.h"
#include "ui/UIViewSuperRv.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace clawline::test {
namespace {

/// The game as it ships: the real game scene over the level files, entered at a saved level,
/// played with the pointer. Nothing in these levels is added by hand.
class ShippedGrabTest : public ClawFixture {
protected:
    /// Saves the position, loads the game scene, waits for the menu and starts play.
    void PlayFrom(int world, int stage, int level) {
        // The record is loaded, changed and saved before the scene is loaded, since the scene is
        // to start from the saved position.
        PersistentData::Load();
        Record().CurrentWorld = world;
        Record().CurrentStage = stage;
        Record().CurrentLevel = level;
        PersistentData::Save();
        LoadGameScene();
        GameStateMgr& states = GameStateMgr::Instance();
        // A failed ASSERT in a helper ends the helper only; the test that called it runs on,
        // already marked as failed.
        ASSERT_TRUE(GetEngine().RunUntil(
            [&] {
                // Waits for the end of the transition as well as for the menu, so that the press
                // below does not fall into a change of state.
                return states.CurrentState == &GameStateMgr::MenuState && !states.InTransition();
            },
            600));
        // This press starts play and is not released here: the first aim of a test goes on with
        // the same finger.
        PointerDown(270, 480);
        ASSERT_TRUE(
            GetEngine().RunUntil([&] { return Claw().PlayerState == PlayerState::Aiming; }, 60));
        // Makes sure the saved level was really entered; otherwise the names looked up later would
        // belong to another level.
        ASSERT_EQ(Manager().CurrentLevel.Get(), Manager().CurrentStage->Level(level));
    }
    LevelData& Level() { return *Manager().CurrentLevel; }
    /// The first enemy of the level's kind, by its node's name.
    SceneNode& EnemyNamed(const std::string& name) {
        for (const Ref<EnemyController>& enemy : Level().Enemies)
            if (enemy->Node().Name() == name) return enemy->Node();
        // A reference has to be returned, so the level's own node serves once the failure is
        // recorded. PropNamed does the same.
        ADD_FAILURE() << "no " << name << " in the level";
        return Level().Node();
    }
    SceneNode& PropNamed(const std::string& name) {
        SceneNode* prop = Level().Node().Find(name);
        if (!prop) ADD_FAILURE() << "no " << name << " in the level";
        return prop ? *prop : Level().Node();
    }
    /// Lines the claw up on target with the finger held since play started, fires and waits
    /// for the claw to turn back.
    void GrabAt(SceneNode& target) {
        ASSERT_TRUE(AimAt(target.Position()));
        // Checked before letting go, because the shot goes to whatever the cast meets first, and
        // something in front of the target could give another state.
        ASSERT_EQ(Claw().RaycastState, RaycastState::Grab);
        Release();
        // Stops at Retracting and not at Aiming, so the caller sees the hooked object before it is
        // home.
        ASSERT_TRUE(RunUntilState(PlayerState::Retracting, 60));
    }
    /// Back home, then a throw well to the right, where it hits none of the level's enemies.
    void ThrowAside() {
        // The shot let the finger go, so once home it is pressed again, and a frame passes before
        // the aim is moved.
        ASSERT_TRUE(RunUntilState(PlayerState::Aiming));
        PointerDown(270, 480);
        Step();
        // As far to the side as ahead, which is 45 degrees off the forward line.
        ASSERT_TRUE(AimAt(FiringPoint().Position() + Vec3{8, 0, 8}));
        Release();
    }
};

struct ShieldBearerAt {
    const char* Name;
    int World, Stage, Level;
    /// Which of the level's shield bearers, in the level's order.
    int Bearer;
};

// GoogleTest finds this by its name and signature and prints the case with it; without it a
// failure would show the struct's raw bytes.
void PrintTo(const ShieldBearerAt& c, std::ostream* os) {
    *os << c.Name;
}

class ShippedShieldTest : public ShippedGrabTest,
                          public ::testing::WithParamInterface<ShieldBearerAt> {};

TEST_P(ShippedShieldTest, IsTakenFromItsBearerWhoStaysInTheLevel) {
    const ShieldBearerAt& at = GetParam();
    PlayFrom(at.World, at.Stage, at.Level);
    SceneNode* bearerNode = nullptr;
    int seen = 0;
    // The name is tested first, so seen counts shield bearers only. With Bearer 1 the first bearer
    // compares 0 and is passed over, the second compares 1 and is kept.
    for (const Ref<EnemyController>& enemy : Level().Enemies)
        if (enemy->Node().Name() == "ShieldBearer" && seen++ == at.Bearer)
            bearerNode = &enemy->Node();
    ASSERT_NE(bearerNode, nullptr);
    SceneNode& bearer = *bearerNode;
    // Looked up before the grab, while the shield still hangs under its bearer. After the throw it
    // has no parent, and this search would not reach it.
    Shield* held = bearer.GetComponentInChildren<Shield>();
    ASSERT_NE(held, nullptr) << "in the bearer's hands";
    SceneNode* shield = &held->Node();
    Rigidbody& body = *shield->GetComponent<Rigidbody>();
    GrabAt(*shield);
    ASSERT_EQ(Claw().HookedObject.Get(), &body)
        << "the shield, not its bearer: took " << Claw().HookedObject->Node().Name();
    // Losing the shield sends the bearer's AI to Idle, by the time the claw has begun to retract.
    EXPECT_EQ(bearer.GetComponent<EnemyAI>()->CurrentState, EnemyState::Idle);
    EXPECT_TRUE(body.UseGravity());
    EXPECT_FALSE(Claw().HookedObjectParent) << "the shield does not go back to its bearer";

    EnemyController& enemy = *bearer.GetComponent<EnemyController>();
    EXPECT_FALSE(enemy.Deactivated) << "the bearer is not taken";

    ThrowAside();
    EXPECT_EQ(shield->Parent(), nullptr);
    EXPECT_TRUE(shield->GetComponent<Shield>()->Activated);
    // A few frames more, so that an effect of the throw that comes late would show on the bearer
    // too.
    Step(10);
    EXPECT_FALSE(enemy.Deactivated);
    EXPECT_FALSE(enemy.IsDead) << "throwing its shield does not throw the bearer";
}

// The shipped shield bearers in a clear line from their level's spawn point (the yard's pair
// stands behind a bomb, which the claw meets first).
INSTANTIATE_TEST_SUITE_P(Levels, ShippedShieldTest,
                         ::testing::Values(ShieldBearerAt{"YardFirstSteps", 0, 0, 2, 0},
                                           ShieldBearerAt{"RooftopsAlone", 1, 1, 0, 0}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ShippedGrabTest, ABosssCrownIsTakenAndThrownWithoutItsWearer) {
    PlayFrom(0, 1, 4);
    EnemyController& boss = *Manager().CurrentStage->Boss;
    // The boss itself must refuse the claw, or taking the crown would prove nothing about the two
    // being separate.
    ASSERT_TRUE(boss.NoGrab);
    SceneNode& crownNode = PropNamed("Crown");
    Crown& crown = *crownNode.GetComponent<Crown>();
    // The boss walks up to the player; the crown goes with it.
    boss.Node().SetLocalPosition(boss.Node().LocalPosition() + Vec3{0, 0, -5});
    // The crown gets its place during a frame, so without this Step it would still be where the
    // boss stood before.
    Step();
    // crown.Parent is the seat the component follows, not the parent of the crown's node in the
    // scene.
    EXPECT_LT(Vec3::Distance(crownNode.Position(), crown.Parent->Position()), 1e-4f);

    GrabAt(crownNode);
    ASSERT_EQ(Claw().HookedObject.Get(), crownNode.GetComponent<Rigidbody>())
        << "a boss cannot be taken, its crown can";
    EXPECT_TRUE(crown.Activated) << "armed as soon as it is taken";
    EXPECT_FALSE(Claw().HookedObjectParent);

    EXPECT_FALSE(boss.Deactivated);

    ThrowAside();
    EXPECT_EQ(crownNode.Parent(), nullptr);
    // With no parent the crown is its own root, so a search for an enemy from its root no longer
    // arrives at the boss.
    EXPECT_EQ(ClawController::RootOf(crownNode).GetComponent<EnemyController>(), nullptr)
        << "a thrown crown takes its wearer nowhere";
    Step(10);
    EXPECT_FALSE(boss.Deactivated);
    EXPECT_FALSE(boss.IsDead);
    // The seat is still set in crown.Parent after the throw; the distance shows that it is no
    // longer followed.
    EXPECT_GT(Vec3::Distance(crownNode.Position(), crown.Parent->Position()), 1.0f)
        << "a taken crown no longer follows its seat";
}

struct SuperLaunchCase {
    const char* Name;
    // True answers with the claim button and a reward from the ad network, false with the close
    // button.
    bool Claim;
};

class SuperLaunchOfferTest : public ShippedGrabTest,
                             public ::testing::WithParamInterface<SuperLaunchCase> {};

TEST_P(SuperLaunchOfferTest, TheCrateOffersItOnceWithPlayPausedAndPlayGoesOnAfter) {
    // Called for its effect alone: the manager has to be there before the network reports that it
    // is ready with an ad.
    AdManager::Instance();
    NullAdNetwork& ads = Services::Recorder<NullAdNetwork>();
    ads.Initialized.Invoke(AdNetworkConfiguration{});
    ads.SetReady(FullscreenAd::Rewarded, true);
    PlayFrom(1, 1, 0);
    SceneNode& crate = PropNamed("Grabbable");
    ASSERT_NE(crate.GetComponent<SuperLaunchPickup>(), nullptr);
    // Read before the offer, because claiming changes the claw's own value.
    const float launchSpeed = Claw().LaunchSpeed;
    GrabAt(crate);
    EXPECT_FALSE(UIViewSuperRv::IsOpen()) << "only once it is home";
    ASSERT_TRUE(GetEngine().RunUntil([] { return UIViewSuperRv::IsOpen(); }, 240));
    UIViewSuperRv& offer = *UIViewSuperRv::Instance();
    EXPECT_TRUE(crate.GetComponent<SuperLaunchPickup>()->Used());
    EXPECT_EQ(offer.LastState, PlayerState::Aiming);
    EXPECT_EQ(Claw().PlayerState, PlayerState::Inactive) << "the claw waits";
    // With the scale at zero, frames still run but game time does not advance, so the close button
    // needs a clock of its own.
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    const double paused = Time::TimeSinceStart();
    EXPECT_FALSE(offer.CloseButton->Node().ActiveSelf());
    // At 60 steps a second 2.5 s are 150 steps; the other five are a margin.
    Step(155); // 2.5 s, counted on the real clock while the game stands still
    EXPECT_EQ(Time::TimeSinceStart(), paused);
    EXPECT_TRUE(offer.CloseButton->Node().ActiveSelf());

    if (GetParam().Claim) {
        offer.ClaimButton->Click();
        // The click only asks for the video. The offer stays open and nothing is granted until the
        // reward event, which the test raises itself.
        ASSERT_EQ(ads.Calls.Count("Show"), 1);
        EXPECT_TRUE(ads.Calls.Of("Show")[0].ends_with(", super_launch)"));
        EXPECT_TRUE(UIViewSuperRv::IsOpen()) << "nothing before the video pays";
        ads.Events(FullscreenAd::Rewarded).RewardReceived.Invoke(AdInfo{});
    } else {
        offer.CloseButton->Click();
    }
    EXPECT_FALSE(UIViewSuperRv::IsOpen());
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_EQ(Claw().PlayerState, PlayerState::Aiming) << "the claw as it was";
    EXPECT_EQ(Claw().SuperLaunch, GetParam().Claim);
    EXPECT_EQ(Claw().Fire->ActiveSelf(), GetParam().Claim);
    // Claiming doubles the speed up to a limit of 750: from 300 it becomes 600, from 400 it
    // becomes 750 and not 800. Declining leaves it alone.
    EXPECT_EQ(Claw().LaunchSpeed,
              GetParam().Claim ? std::min(launchSpeed * 2, 750.0f) : launchSpeed);

    // Thrown a little ahead, where it lands within reach, and brought home again.
    PointerDown(270, 480);
    Step();
    // Aimed down and only four units ahead, so that the declined crate comes to rest where the
    // claw can take it again.
    ASSERT_TRUE(AimAt(FiringPoint().Position() + Vec3{0, -1.5f, 4}));
    Release();
    Step(120);
    if (GetParam().Claim) {
        // Thrown with the super launch, the crate was a bomb: it went off where it landed.
        ASSERT_NE(crate.GetComponent<Bomb>(), nullptr);
        // The claimed crate has blown up and is inactive, so the second grab below can be made in
        // the declined case only.
        EXPECT_FALSE(crate.ActiveSelf());
        return;
    }
    PointerDown(270, 480);
    Step();
    GrabAt(crate);
    ASSERT_TRUE(RunUntilState(PlayerState::Aiming));
    // The offer opened when the crate came home, so a second one would show up in these frames.
    Step(5);
    EXPECT_FALSE(UIViewSuperRv::IsOpen()) << "the crate offers it once";
}

INSTANTIATE_TEST_SUITE_P(Answers, SuperLaunchOfferTest,
                         ::testing::Values(SuperLaunchCase{"Declined", false},
                                           SuperLaunchCase{"Claimed", true}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ShippedGrabTest, ABombLightsItsFuseWhenTakenAndIsArmedWhenThrown) {
    PlayFrom(0, 0, 1);
    SceneNode& bombNode = PropNamed("Bomb");
    Bomb& bomb = *bombNode.GetComponent<Bomb>();
    ASSERT_TRUE(bomb.Fuse);
    EXPECT_FALSE(bomb.Fuse->ActiveSelf());
    GrabAt(bombNode);
    // Something else in the line of the shot could have been hooked, and the fuse would then say
    // nothing about taking the bomb.
    ASSERT_EQ(Claw().HookedObject.Get(), bombNode.GetComponent<Rigidbody>());
    EXPECT_TRUE(bomb.Fuse->ActiveSelf());
    EXPECT_FALSE(bomb.Activated) << "held, not yet armed";
    ThrowAside();
    // The arming comes with the throw. The crown differs: it is activated as soon as it is taken.
    EXPECT_TRUE(bomb.Activated);
}

TEST_F(ShippedGrabTest, ACrownIsTakenFromAboveAndItsWearerCries) {
    PlayFrom(0, 1, 2);
    SceneNode& puncher = EnemyNamed("Puncher");
    EnemyController& wearer = *puncher.GetComponent<EnemyController>();
    Crown* worn = nullptr;
    // The crown is matched through its seat, whose topmost node must be this puncher. Its own
    // place in the scene would not tell who wears it.
    for (Crown* crown : Level().Node().GetComponentsInChildren<Crown>())
        if (&crown->Parent->Root() == &puncher) worn = crown;
    ASSERT_NE(worn, nullptr);
    // From the first pull point, high over the level, the crown is clear above its wearer.
    SceneNode& pull = PropNamed("PullPoint");
    ASSERT_TRUE(AimAt(pull.Position()));
    ASSERT_EQ(Claw().RaycastState, RaycastState::Pull);
    Release();
    // Pulling is awaited first, so that the Aiming below is the one after the flight and not the
    // one before the shot.
    ASSERT_TRUE(RunUntilState(PlayerState::Pulling, 60));
    ASSERT_TRUE(RunUntilState(PlayerState::Aiming));
    PointerDown(270, 480);
    Step();
    GrabAt(worn->Node());
    ASSERT_EQ(Claw().HookedObject.Get(), worn->GetComponent<Rigidbody>());
    // The face is read a frame after the crown is hooked, to give the wearer time to change it.
    Step();
    EXPECT_EQ(wearer.Face->currentFaceAnim, EFaceAnimName::Tearful);
    EXPECT_FALSE(wearer.Deactivated) << "the crown, not its wearer";

    // Thrown back at its wearer, it knocks it down.
    ASSERT_TRUE(RunUntilState(PlayerState::Aiming));
    PointerDown(270, 480);
    Step();
    // One unit above the node's position, to aim at the body and not at the ground it stands on.
    ASSERT_TRUE(AimAt(puncher.Position() + Vec3{0, 1, 0}));
    Release();
    EXPECT_TRUE(GetEngine().RunUntil([&] { return wearer.IsDead; }, 120));
}

TEST_F(ShippedGrabTest, TheYardsRocketFliesAtThePlayerHurtsAndBlowsUp) {
    PlayFrom(0, 1, 0);
    EnemyController& rocketeer = *EnemyNamed("Rocketeer").GetComponent<EnemyController>();
    RocketLauncher& launcher = *rocketeer.EnemyAI->RocketLauncher;
    // Rocket may be empty until the launcher has loaded one, so it is tested before Shot is read.
    ASSERT_TRUE(GetEngine().RunUntil([&] { return launcher.Rocket && launcher.Rocket->Shot; }, 240))
        << "loaded, then fired";
    // Bound now, so the wait below follows this very rocket even if the launcher gets another.
    Rocket& rocket = *launcher.Rocket;
    ASSERT_TRUE(GetEngine().RunUntil([&] { return !rocket.Node().ActiveSelf(); }, 180))
        << "it reached the player";
    EXPECT_EQ(Claw().Health, 2);
    EXPECT_FALSE(rocketeer.IsDead) << "its rocket left it unharmed";
    // The last entry of the pool is taken to be the one used most recently. The key must exist and
    // its pool must not be empty, since back() on an empty container is undefined.
    SceneNode* explosion = ObjectPooler::Instance().poolDictionary["Explosion"].back().Get();
    ASSERT_NE(explosion, nullptr);
    EXPECT_TRUE(explosion->ActiveSelf());
    // The blast has to be where the rocket met the player: within its hit distance of the firing
    // point, plus a hundredth for rounding.
    EXPECT_LE(Vec3::Distance(explosion->Position(), FiringPoint().Position()),
              Rocket::HIT_DISTANCE + 0.01f);
}

TEST_F(ShippedGrabTest, ABoughtBombDropsInFrontOfThePlayerAndBlowsUpTheWalkers) {
    PlayFrom(0, 0, 0);
    // Calls the spawn directly, without going through a purchase.
    Manager().SpawnBomb();
    SceneNode* dropped = ObjectPooler::Instance().poolDictionary["Bomb"].back().Get();
    ASSERT_NE(dropped, nullptr);
    Bomb& bomb = *dropped->GetComponent<Bomb>();
    EXPECT_EQ(dropped->LocalScale(), (Vec3{1.5f, 1.5f, 1.5f}));
    // 1.5 s at 60 steps a second, time for the bomb to fall and lie still before it is aimed at.
    Step(90);
    EXPECT_TRUE(dropped->ActiveSelf()) << "it lands whole";
    EXPECT_LT(dropped->Position().y, 1.5f);
    GrabAt(*dropped);
    ASSERT_EQ(Claw().HookedObject.Get(), dropped->GetComponent<Rigidbody>());
    EXPECT_TRUE(bomb.Fuse->ActiveSelf());
    ASSERT_TRUE(RunUntilState(PlayerState::Aiming));
    PointerDown(270, 480);
    Step();
    SceneNode& walker = EnemyNamed("Walker");
    ASSERT_TRUE(AimAt(walker.Position() + Vec3{0, 1, 0}));
    Release();
    // A bomb that has gone off is inactive, which is how the explosion is noticed here.
    ASSERT_TRUE(GetEngine().RunUntil([&] { return !dropped->ActiveSelf(); }, 120)) << "it went off";
    // The throw was aimed at one walker, but the blast has to kill every enemy in the level.
    for (const Ref<EnemyController>& enemy : Level().Enemies)
        EXPECT_TRUE(enemy->IsDead) << "both walkers were in reach";
}

} // namespace
} // namespace clawline::test
