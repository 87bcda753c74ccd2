/*
 * Follows a pooled rocket through its life: loaded on the muzzle, fired, hitting the player or
 * passing by, caught by the claw, and loaded again. RocketTest places one rocket enemy and
 * switches its behaviour off, so the tests load and fire through the launcher themselves; the last
 * test switches it back on to check the timing. Rockets are reused, so whatever a flight or a
 * catch changes on one has to be undone when the pool hands it out again.
 */
#include "ThrowableFixture.h"
#include "enemies/EnemyAI.h"
#include "enemies/ExplosionEffect.h"
#include "enemies/Rocket.h"
#include "enemies/RocketLauncher.h"
#include "game/scenes/GameSceneBuilder.h"
#include "platform/graphics/ParticleBurst.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Scene.h"
#include "platform/services/NullAudio.h"
#include "platform/services/Services.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace clawline::test {
namespace {

/// A rocket enemy ahead of the claw, its behaviour held still so the test fires by hand.
class RocketTest : public ThrowableFixture {
protected:
    void SetUp() override {
        Play({Placed(EnemyKind::Rocketeer, {0, 0, 10})});
        EnemyAt(0).EnemyAI->SetEnabled(false);
    }
    RocketLauncher& Launcher() { return *EnemyAt(0).EnemyAI->RocketLauncher; }
    /// A pooled rocket shot from a point straight at nothing, standing still there.
    Rocket& ShotAt(Vec3 position) {
        // Speed must be 0 before Shoot, because the launch turns it into velocity. The position is
        // set after the shot, so it replaces the place on the muzzle. The zero speed stays on this
        // pooled rocket, and a test that flies it again has to set a new one.
        Launcher().SpawnRocket();
        Rocket& rocket = *Launcher().Rocket;
        rocket.Speed = 0;
        rocket.Shoot();
        rocket.Node().SetPosition(position);
        return rocket;
    }
};

TEST_F(RocketTest, ALoadedRocketSitsOnTheMuzzleAndFiresAlongItsFacingOfThatMoment) {
    RocketLauncher& launcher = Launcher();
    launcher.SpawnRocket();
    Rocket& rocket = *launcher.Rocket;
    EXPECT_EQ(rocket.Node().Parent(), launcher.RocketSpawn.Get());
    EXPECT_EQ(rocket.Node().LocalPosition(), Vec3::Zero());
    EXPECT_FALSE(rocket.Shot);
    EXPECT_FALSE(rocket.Flame->ActiveSelf()) << "not lit until it flies";

    // The enemy turns while the rocket waits; the launch follows.
    EnemyAt(0).Node().SetEulerAngles({0, 140, 0});
    // One frame passes after the turn before the muzzle's facing is read, so the launch is
    // compared with the new direction and not with the one at loading.
    Step();
    Vec3 facing = launcher.RocketSpawn->Forward();
    launcher.Fire();
    EXPECT_TRUE(rocket.Shot);
    EXPECT_EQ(rocket.Node().Parent(), nullptr);
    EXPECT_LT(Vec3::Distance(rocket.Rb->Velocity(), facing * rocket.Speed), 1e-3f);
    for (const Ref<ParticleBurst>& effect : launcher.Effects)
        EXPECT_TRUE(effect->IsPlaying()) << effect->Node().Name();
    EXPECT_TRUE(rocket.Flame->ActiveSelf());

    Vec3 from = rocket.Node().Position();
    Run(1.0f);
    Vec3 flown = rocket.Node().Position() - from;
    EXPECT_NEAR(flown.Length(), rocket.Speed, 0.25f);
    EXPECT_LT(Vec3::Angle(flown, facing), 0.5f) << "a straight line, no gravity";
}

struct Pass {
    const char* Name;
    float Distance;
    bool Hits;
};

class RocketPassTest : public RocketTest, public ::testing::WithParamInterface<Pass> {};

// The rocket hangs still at the given distance, so a single frame decides. The reach includes its
// limit: at 1.5 the player drops from 3 health to 2, while at 1.51 nothing happens and the rocket
// stays active.
TEST_P(RocketPassTest, HitsThePlayerWithinItsReachAndFliesByBeyond) {
    Vec3 player = FiringPoint().Position();
    Rocket& rocket = ShotAt(player + Vec3{0, 0, GetParam().Distance});
    // Sounds from loading and launching the rocket are dropped, so that just the explosion of the
    // coming frame can be counted.
    Services::Recorder<NullAudio>().Calls.Clear();
    Step();
    EXPECT_EQ(
        std::ranges::count(Services::Recorder<NullAudio>().Calls.Of("Play"), "Play(explosion)"),
        GetParam().Hits ? 1 : 0);
    EXPECT_EQ(Claw().Health, GetParam().Hits ? 2 : 3);
    EXPECT_EQ(rocket.Node().ActiveSelf(), !GetParam().Hits);
    SceneNode* explosion = LastSpawned("Explosion");
    // The pool may hold no explosion, or one that has not been shown. Both count as no explosion,
    // so the pointer is tested before its active state.
    EXPECT_EQ(explosion && explosion->ActiveSelf(), GetParam().Hits);
    if (GetParam().Hits) {
        EXPECT_EQ(explosion->Position(), rocket.Node().Position());
    }
}

INSTANTIATE_TEST_SUITE_P(Distances, RocketPassTest,
                         ::testing::Values(Pass{"AtItsReach", 1.5f, true},
                                           Pass{"JustBeyond", 1.51f, false}),
                         [](const ::testing::TestParamInfo<Pass>& info) {
                             return info.param.Name;
                         });

TEST_F(RocketTest, ACaughtRocketSwingsIntoTheClawAndNeverHurtsEvenAtTheFiringPoint) {
    Rocket& rocket = ShotAt(Ahead(5));
    Tap();
    ASSERT_TRUE(RunUntilState(PlayerState::Retracting, 60));
    ASSERT_EQ(Claw().HookedObject.Get(), rocket.Rb.Get());
    EXPECT_FALSE(rocket.Shot);
    EXPECT_TRUE(rocket.Rb->UseGravity()) << "it falls like anything once thrown";
    EXPECT_FALSE(rocket.GetComponent<Collider>()->IsTrigger());
    EXPECT_FALSE(rocket.Flame->ActiveSelf());
    ASSERT_TRUE(RunUntilState(PlayerState::Aiming));
    Run(Rocket::SWING_TIME);
    EXPECT_LT(Vec3::Distance(rocket.Node().LocalPosition(), Rocket::HELD_AT), 1e-3f)
        << "crosswise in the claw";
    EXPECT_LT(Quat::Angle(rocket.Node().LocalRotation(), Quat::Euler(Rocket::HELD_ANGLES)), 0.1f);
    // Right on the firing point, nearer than any rocket in flight would hit from.
    rocket.Node().SetPosition(FiringPoint().Position());
    // Thirty frames are half a second at distance 0, far inside the 1.5 at which a flying rocket
    // hits in its first frame. Being caught has therefore ended the distance check for good, not
    // just delayed it.
    Step(30);
    EXPECT_EQ(Claw().Health, 3);
    EXPECT_TRUE(rocket.Node().ActiveSelf());
}

TEST_F(RocketTest, ARocketThePoolHandsBackAfterACatchSitsAndFliesAsANewOne) {
    Rocket& rocket = ShotAt(Ahead(5));
    Tap();
    ASSERT_TRUE(RunUntilState(PlayerState::Aiming));
    ASSERT_EQ(Claw().HookedObject.Get(), rocket.Rb.Get());
    Tap();
    Run(0.5f);
    // ShotAt left the speed at 0, and the relaunch below needs movement to have a direction to
    // measure.
    rocket.Speed = 10;

    // Round the pool to the same rocket, taken from wherever it lies.
    for (int i = 0; i < GameSceneBuilder::ROCKETS; ++i)
        Launcher().SpawnRocket();
    // The pool puts the copy it hands out at the back of its queue, so as many loads as there are
    // rockets lead back to the same one. With three, A would be followed by B, C and then A again.
    ASSERT_EQ(Launcher().Rocket.Get(), &rocket);
    EXPECT_TRUE(rocket.Rb->IsKinematic());
    EXPECT_FALSE(rocket.Rb->UseGravity());
    EXPECT_TRUE(rocket.GetComponent<Collider>()->IsTrigger());
    // Half a second on the muzzle would expose any gravity or throw velocity left over from the
    // catch, as the rocket would drift from its local zero.
    Run(0.5f);
    EXPECT_EQ(rocket.Node().LocalPosition(), Vec3::Zero()) << "it stays on the muzzle";
    Vec3 facing = Launcher().RocketSpawn->Forward();
    Launcher().Fire();
    Vec3 from = rocket.Node().Position();
    Run(0.5f);
    EXPECT_LT(Vec3::Angle(rocket.Node().Position() - from, facing), 0.5f) << "straight, no arc";
}

TEST_F(RocketTest, ARocketEnemyLoadsFiresAndLoadsAgainOnItsOwn) {
    EnemyAI& ai = *EnemyAt(0).EnemyAI;
    ai.SetEnabled(true);
    Step();
    Rocket* first = Launcher().Rocket.Get();
    ASSERT_NE(first, nullptr) << "loaded at once";
    EXPECT_FALSE(first->Shot);
    // The extra 0.05 s is three frames of margin past the attack time. The run of ROCKET_PAUSE
    // after it then ends just beyond the moment when the next rocket is loaded.
    Run(ai.AttackSpeed + 0.05f);
    EXPECT_TRUE(first->Shot);
    Run(EnemyAI::ROCKET_PAUSE);
    ASSERT_NE(Launcher().Rocket.Get(), first) << "the next one from the pool";
    EXPECT_FALSE(Launcher().Rocket->Shot);
    EXPECT_FALSE(EnemyAt(0).IsDead) << "its own rocket flies off without touching it";
}

} // namespace
} // namespace clawline::test
