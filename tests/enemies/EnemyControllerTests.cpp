/*
 * Puts enemies through activation, hits, going limp, death and what follows on a level already in
 * play. The tests call the controller's methods directly, let frames pass with Run where an effect
 * takes time, and read the outcome from the enemy, the manager's kills and state, the player
 * record and the recorded haptics. Enemies from Tough come already activated, while those from
 * Walker and Spawn stand still until a test calls Activate.
 */
#include "EnemyFixture.h"
#include "enemies/Bomb.h"
#include "enemies/EnemyBodyAnimator.h"
#include "enemies/FaceExpressionHandler.h"
#include "enemies/RagdollController.h"
#include "enemies/Throwable.h"
#include "enemies/UIHealthbar.h"
#include "platform/graphics/Material.h"
#include "platform/physics/CharacterBody.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Scene.h"
#include "platform/services/NullHaptics.h"
#include "platform/services/Services.h"

#include <gtest/gtest.h>
#include <string>

namespace clawline::test {
namespace {

using EnemyControllerTest = EnemyFixture;

// Follows the bar's references without a test, so it is only for an enemy that has taken a bar: a
// plain walker has none even once activated.
float Fill(EnemyController& enemy) {
    return enemy.Healthbar->Fill->FillAmount();
}

// The recorder keeps adding calls, so a test clears it just before the hit whose feedback it
// judges.
CallRecorder& Haptics() {
    return Services::Recorder<NullHaptics>().Calls;
}

TEST_F(EnemyControllerTest, StandsStillUntilActivatedThenFillsItsHealthAndTakesABar) {
    EnemyController& enemy =
        Spawn(EnemyKind::Walker, {0, 0, 8}, [](EnemyAI& ai, EnemyController& e) {
            // A moving state, so that standing still for the first half second can only come from
            // the disabled behaviour. An idle enemy would pass that check either way.
            ai.CurrentState = EnemyState::MoveForward;
            e.MaxHealth = 3;
            e.StartingFace = EFaceAnimName::Reckless;
        });
    EXPECT_EQ(enemy.Node().Parent(), nullptr) << "a root of its own from the first frame";
    EXPECT_FALSE(enemy.EnemyAI->Enabled());
    EXPECT_EQ(enemy.Face->currentFaceAnim, EFaceAnimName::Reckless);
    Vec3 at = enemy.Node().Position();
    Run(0.5f);
    EXPECT_EQ(enemy.Node().Position(), at);

    enemy.Activate();
    EXPECT_TRUE(enemy.EnemyAI->Enabled());
    EXPECT_EQ(enemy.Health, 3);
    EXPECT_TRUE(enemy.NoGrab) << "an enemy with health cannot be grabbed";
    ASSERT_TRUE(enemy.Healthbar);
    EXPECT_EQ(enemy.Healthbar->Target.Get(), &enemy.Node());
    EXPECT_EQ(Fill(enemy), 1.0f);
    Run(0.5f);
    EXPECT_GT(Vec3::Distance(enemy.Node().Position(), at), 0.3f) << "walking";

    // Activated again (a second touch of the level): the same bar, not set up again.
    UIHealthbar* bar = enemy.Healthbar.Get();
    // A mark on the bar. The pointer alone would not show whether the second Activate set the same
    // bar up again; the height still being 9 does.
    bar->Offset = {0, 9, 0};
    enemy.Activate();
    EXPECT_EQ(enemy.Healthbar.Get(), bar);
    EXPECT_EQ(bar->Offset.y, 9.0f);
}

TEST_F(EnemyControllerTest, AOneHitEnemyShowsNoBarAndDiesAtItsFirstCountedHit) {
    EnemyController& enemy = Walker({0, 0, 8});
    enemy.Activate();
    EXPECT_FALSE(enemy.Healthbar);
    EXPECT_FALSE(enemy.NoGrab);
    enemy.ApplyDamage(Hitter({0, 1, 7}), 1);
    EXPECT_TRUE(enemy.IsDead);
    EXPECT_TRUE(enemy.Deactivated);
    EXPECT_EQ(enemy.Health, 0);
    // The manager and the player record hold separate counts, and one death must raise each by
    // one.
    EXPECT_EQ(Manager().Kills, 1);
    EXPECT_EQ(Record().CurrentKills, 1);
}

TEST_F(EnemyControllerTest, AToughEnemyWhoseLevelHasNotBegunShrugsOffAStrayHit) {
    // The next level's boss stands ready while the claw flies there; a body flung on from the
    // level before used to find it with no health yet and kill it, running its death camera
    // in the middle of the flight.
    EnemyController& enemy =
        Spawn(EnemyKind::Walker, {0, 0, 8}, [](EnemyAI&, EnemyController& e) { e.MaxHealth = 3; });
    // One crate gives both hits, so the call to Activate is all that differs between the ignored
    // hit and the counted one, which takes health from 3 to 2.
    SceneNode& crate = Hitter({0, 1, 7});
    enemy.ApplyDamage(crate, 1);
    EXPECT_FALSE(enemy.IsDead);
    EXPECT_EQ(Manager().Kills, 0);

    enemy.Activate();
    enemy.ApplyDamage(crate, 1);
    EXPECT_EQ(enemy.Health, 2) << "once its level has begun the same hit counts";
}

// One rule by which a hit does not count. Arrange runs on an activated enemy with three health,
// and may change the enemy as well as make the hitter.
struct IgnoredHit {
    const char* Name;
    /// Makes the hitter, and sets up the enemy for the case.
    std::function<SceneNode&(EnemyFixture&, EnemyController&)> Arrange;
};

class IgnoredHitTest : public EnemyFixture, public ::testing::WithParamInterface<IgnoredHit> {};

TEST_P(IgnoredHitTest, LeavesHealthFaceAndBarAsTheyWere) {
    EnemyController& enemy = Tough({0, 0, 8});
    ASSERT_EQ(enemy.Face->currentFaceAnim, EFaceAnimName::Angry);
    SceneNode& hitter = GetParam().Arrange(*this, enemy);
    // Read after Arrange, because the shield case changes the state itself. Read earlier, that
    // change would look like a push-back.
    EnemyState state = enemy.EnemyAI->CurrentState;
    // With vibration on, an empty recorder means that the hit was refused, not that the player had
    // turned feedback off.
    Record().Vibrate = true;
    Haptics().Clear();

    enemy.ApplyDamage(hitter, 1);
    EXPECT_TRUE(Haptics().Calls().empty()) << "no feedback";
    // Time for a late effect to appear: a counted hit shows in the bar and the push-back within
    // 0.15 s.
    Run(0.3f);
    EXPECT_EQ(enemy.Health, 3);
    EXPECT_EQ(enemy.Face->currentFaceAnim, EFaceAnimName::Angry);
    EXPECT_EQ(Fill(enemy), 1.0f);
    EXPECT_TRUE(enemy.Healthbar->Node().ActiveSelf());
    EXPECT_EQ(enemy.EnemyAI->CurrentState, state) << "no push-back";
    EXPECT_FALSE(enemy.IsDead);
}

// The last argument turns each Name into part of the test's name, so names must be unique and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Rules, IgnoredHitTest,
    ::testing::Values(IgnoredHit{"ItsOwnPart",
                                 [](EnemyFixture&, EnemyController& e) -> SceneNode& {
                                     return EnemyFixture::Fist(e);
                                 }},
                      IgnoredHit{"NotGrabbable",
                                 [](EnemyFixture& t, EnemyController&) -> SceneNode& {
                                     return t.Wall({0, 1, 7});
                                 }},
                      IgnoredHit{"ALivingEnemy",
                                 [](EnemyFixture& t, EnemyController&) -> SceneNode& {
                                     // Not activated, so this second enemy stays where it is put
                                     // while the frames run.
                                     return t.Walker({1.5f, 0, 8}).Node();
                                 }},
                      IgnoredHit{"AnUnarmedThrowable",
                                 [](EnemyFixture& t, EnemyController&) -> SceneNode& {
                                     SceneNode& crate = t.Hitter({0, 1, 7});
                                     // A plain crate counts as a hit, so the unarmed Throwable is
                                     // what makes this one harmless.
                                     crate.AddComponent<Throwable>().Activated = false;
                                     return crate;
                                 }},
                      IgnoredHit{"HoldingAShield",
                                 [](EnemyFixture& t, EnemyController& e) -> SceneNode& {
                                     e.EnemyAI->CurrentState = EnemyState::Shield;
                                     return t.Hitter({0, 1, 7});
                                 }},
                      IgnoredHit{"Invulnerable",
                                 [](EnemyFixture& t, EnemyController& e) -> SceneNode& {
                                     e.Invulnerable = true;
                                     return t.Hitter({0, 1, 7});
                                 }}),
    [](const ::testing::TestParamInfo<IgnoredHit>& info) { return info.param.Name; });

TEST_F(EnemyControllerTest, AThreeHitEnemyEmptiesItsBarHitByHitAndIsFlungAwayAtTheLast) {
    EnemyController& enemy = Tough({0, 0, 8});
    SceneNode& hitter = Hitter({0, 1, 6});
    Record().Vibrate = true;
    // Each turn is one counted hit and the recovery from it. The first leaves health 2 and the bar
    // at 2/3, the second health 1 and the bar at 1/3.
    for (int hit = 1; hit <= 2; ++hit) {
        Haptics().Clear();
        enemy.ApplyDamage(hitter, 1);
        EXPECT_EQ(Haptics().Calls(), (std::vector<std::string>{"Play(LightImpact)"}));
        EXPECT_EQ(enemy.Health, 3 - hit);
        EXPECT_EQ(enemy.Face->currentFaceAnim, EFaceAnimName::Pain);
        Run(0.15f);
        EXPECT_NEAR(Fill(enemy), (3.0f - hit) / 3.0f, 1e-4f);
        EXPECT_TRUE(enemy.Invulnerable) << "pushed back";
        enemy.ApplyDamage(hitter, 1);
        EXPECT_EQ(enemy.Health, 3 - hit) << "no second hit while pushed back";
        // With the 0.15 s above this makes 1.25 s, by which the push-back must be over. Were the
        // enemy still invulnerable, the next turn's hit would be ignored.
        Run(1.1f);
        EXPECT_FALSE(enemy.Invulnerable);
        EXPECT_EQ(enemy.Face->currentFaceAnim, EFaceAnimName::Angry) << "angry again after it";
    }
    // Read here and not taken as 8, since the two push-backs may have moved the enemy. The hitter
    // is at z 6, so away from it is towards greater z.
    float z = enemy.Node().Position().z;
    enemy.ApplyDamage(hitter, 1);
    EXPECT_EQ(enemy.Health, 0);
    EXPECT_FALSE(enemy.Healthbar->Node().ActiveSelf()) << "hidden at once";
    EXPECT_TRUE(enemy.IsDead);
    Run(0.3f);
    EXPECT_GT(enemy.Node().Position().z, z + 0.5f)
        << "flung away from the hitter, which is nearer the claw";
}

TEST_F(EnemyControllerTest, DamageOfItsWholeHealthKillsAFullEnemyInOneHitAndNeverGoesBelowZero) {
    EnemyController& enemy = Tough({0, 0, 8}, 4);
    // Ten damage against four health must stop at 0 and not run on to -6.
    enemy.ApplyDamage(Hitter({0, 1, 7}), 10);
    EXPECT_EQ(enemy.Health, 0);
    EXPECT_TRUE(enemy.IsDead);
}

TEST_F(EnemyControllerTest, AGrabbedEnemyIsNotKilledByAHitThatEmptiesItsHealth) {
    EnemyController& enemy = Tough({0, 0, 8}, 1);
    // Deactivate alone leaves the enemy limp but not dead. The hit still takes its health from 1
    // to 0, yet no death or kill may follow.
    enemy.Deactivate();
    enemy.ApplyDamage(Hitter({0, 1, 7}), 1);
    EXPECT_EQ(enemy.Health, 0);
    EXPECT_FALSE(enemy.IsDead);
    EXPECT_EQ(Manager().Kills, 0);
}

TEST_F(EnemyControllerTest, ALivingEnemyAtTheEnemyExitLosesTheLevelADeadOneDoesNot) {
    // The dead enemy goes first: once the living one has lost the level, the state could no longer
    // show that the dead one left it alone.
    EnemyController& dead = Walker({2, 0, 8});
    dead.Activate();
    dead.Death();
    SceneNode& exit = GetScene().CreateNode("EnemyExit");
    exit.SetTag("EnemyExit");
    dead.ApplyDamage(exit, 1);
    EXPECT_EQ(Manager().CurrentState, LevelState::Started);

    EnemyController& living = Walker({0, 0, 8});
    living.Activate();
    living.ApplyDamage(exit, 1);
    EXPECT_EQ(Manager().CurrentState, LevelState::Lose);
    EXPECT_EQ(Record().LevelAttempt, 1);
    EXPECT_FALSE(living.IsDead) << "the exit is no hit";
}

TEST_F(EnemyControllerTest, DeactivatingGoesLimpAndGreyOnceAndStopsTheBehaviourEveryTime) {
    EnemyController& enemy = Walker({0, 0, 8});
    enemy.Activate();
    int deactivated = 0;
    int died = 0;
    enemy.OnDeActivate.Add([&] { ++deactivated; });
    enemy.OnDeath.Add([&] { ++died; });
    // Taken before the enemy goes limp, so the later checks need Deactivate to change this very
    // material and not swap in another.
    Material& body = *enemy.ColorRenderer->SharedMaterial();
    // Turned on by hand, so that finding it off afterwards shows Deactivate cleared it.
    body.EnableKeyword("_EMISSION");

    enemy.Deactivate();
    EXPECT_TRUE(enemy.Deactivated);
    EXPECT_FALSE(enemy.IsDead);
    EXPECT_FALSE(enemy.NoGrab);
    EXPECT_FALSE(enemy.EnemyAI->Enabled());
    EXPECT_FALSE(enemy.Animator->Enabled());
    EXPECT_FALSE(enemy.GetComponent<CharacterBody>()->CollisionEnabled());
    for (const Ref<Rigidbody>& part : enemy.Ragdoll->RigidBodies) {
        EXPECT_FALSE(part->IsKinematic()) << part->Node().Name();
        EXPECT_TRUE(part->UseGravity()) << part->Node().Name();
    }
    EXPECT_EQ(body.Color(), (ColorRGBA{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_FALSE(body.IsKeywordEnabled("_EMISSION"));
    // Every coloured part shares the one body material, so the whole body is grey.
    int grey = 0;
    // Compares materials by address, so a part with an equally grey material of its own is not
    // counted.
    for (MeshRenderer* r : enemy.Node().GetComponentsInChildren<MeshRenderer>())
        if (r->SharedMaterial().get() == &body) ++grey;
    EXPECT_GE(grey, 8);

    // Switched back on to tell two rules apart: a second Deactivate must stop the behaviour again,
    // but must not raise OnDeActivate again.
    enemy.EnemyAI->SetEnabled(true);
    enemy.Deactivate();
    EXPECT_FALSE(enemy.EnemyAI->Enabled()) << "stopped again";
    EXPECT_EQ(deactivated, 1);

    enemy.Death();
    enemy.Death();
    EXPECT_EQ(died, 1);
    EXPECT_EQ(deactivated, 1) << "already limp";
    EXPECT_EQ(Manager().Kills, 1);
}

/// Counts the collisions its node hears with shapes of its own node tree.
class OwnTreeCollisions final : public Component {
public:
    int Count = 0;
    void OnCollisionEnter(const Collision& collision) override {
        // A collision may carry no other node, so that is tested before the tree is asked.
        if (collision.OtherNode && collision.OtherNode->IsChildOf(Node())) ++Count;
    }
};

TEST_F(EnemyControllerTest, TurnedIntoABombItGoesSolidWithoutHittingItsOwnLimbs) {
    EnemyController& enemy = Walker({0, 1, 8});
    // Added before the enemy turns solid, so that even the first contact is counted.
    auto& own = enemy.Node().AddComponent<OwnTreeCollisions>();
    enemy.Activate();
    enemy.Death();
    Claw().StartRoutine(enemy.TurnIntoBomb());
    // Twelve frames, short of the quarter second; the six after them pass it, so the bomb has to
    // appear between the two checks.
    Run(0.2f);
    EXPECT_EQ(enemy.GetComponent<Bomb>(), nullptr) << "a quarter second later";
    Run(0.1f);
    ASSERT_NE(enemy.GetComponent<Bomb>(), nullptr);
    EXPECT_TRUE(enemy.GetComponent<Bomb>()->Activated);
    EXPECT_FALSE(enemy.HitVolume()->IsTrigger());
    Run(1.0f);
    // A bomb goes off at its next collision: that must not be with the limbs it holds.
    EXPECT_EQ(own.Count, 0);
}

TEST_F(EnemyControllerTest, AFriendsLossLosesTheLevelOnce) {
    EnemyController& friendly = Spawn(EnemyKind::Friend, {3, 0, 6});
    friendly.Activate();
    friendly.Death();
    EXPECT_EQ(Manager().CurrentState, LevelState::Started) << "a quarter second later";
    Run(0.3f);
    EXPECT_EQ(Manager().CurrentState, LevelState::Lose);
    // The state reads Lose after one loss or two; only the attempt count tells them apart.
    EXPECT_EQ(Record().LevelAttempt, 1) << "two losses asked for, one counted";
}

} // namespace
} // namespace clawline::test
