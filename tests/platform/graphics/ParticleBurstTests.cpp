/*
 * Plays particle bursts on scene nodes and checks the particle list after a known number of engine
 * frames, taken as 60 a second. A burst is made on an inactive node, its fields are adjusted, and
 * activating the node starts it at once, so the first particles can be read before any frame has
 * run. Deactivating the node clears them again. The tests cover presets, replay, pausing,
 * repeatability, direction and continuous emission.
 */
#include "GraphicsTestUtil.h"
#include "platform/core/Random.h"
#include "platform/graphics/ParticleBurst.h"
#include "support/EngineFixture.h"

#include <algorithm>

namespace clawline {
namespace {

using test::Near;

class ParticleBurstTest : public test::EngineFixture {
protected:
    /// An inactive node holding a burst, as a prefab's effect child is.
    ParticleBurst& MakeBurst(ParticlePreset preset, Vec3 at = {0, 1, 0}) {
        SceneNode& node = GetScene().CreateNode("Effect");
        node.SetPosition(at);
        // Switched off before the burst is added, so nothing plays until the test activates the
        // node, and fields changed in between apply to the first particles.
        node.SetActive(false);
        return node.AddComponent<ParticleBurst>(preset);
    }
    // The jitter is a fraction of the lifetime: 0.5 s with a jitter of 0.2 can last 0.6 s.
    static float MaxLifetime(const ParticleBurst& b) {
        return b.Lifetime * (1.0f + b.LifetimeJitter);
    }
};

class EveryPreset : public ParticleBurstTest,
                    public ::testing::WithParamInterface<ParticlePreset> {};

TEST_P(EveryPreset, PlaysOnActivationFliesOutAndIsGoneAfterItsLifetime) {
    ParticleBurst& burst = MakeBurst(GetParam());
    Step();
    EXPECT_FALSE(burst.IsPlaying()) << "nothing before the node is activated";

    burst.Node().SetActive(true);
    // No Step in between: the particles must be there as soon as SetActive returns.
    ASSERT_EQ(static_cast<int>(burst.Particles().size()), burst.Count);
    for (const Particle& p : burst.Particles())
        EXPECT_LE(Vec3::Distance(p.Position, {0, 1, 0}), burst.SpawnRadius + 1e-4f);

    Step(6);
    float spread = 0;
    for (const Particle& p : burst.Particles())
        spread = std::max(spread, Vec3::Distance(p.Position, {0, 1, 0}));
    // Six frames are a tenth of a second. The farthest particle must have left the spawn sphere by
    // 0.1 m, which cannot be explained by where it started.
    EXPECT_GT(spread, burst.SpawnRadius + 0.1f) << "the burst flies apart";

    // The cast cuts off part of a frame and the 2 makes up for it: a longest life of 0.61 s is
    // 36.6 frames, cut to 36, so 38 are run.
    int frames = static_cast<int>(MaxLifetime(burst) * 60.0f) + 2;
    Step(frames);
    EXPECT_FALSE(burst.IsPlaying());
}

INSTANTIATE_TEST_SUITE_P(Presets, EveryPreset,
                         ::testing::Values(ParticlePreset::Explosion, ParticlePreset::Sparks,
                                           ParticlePreset::Dust, ParticlePreset::Debris),
                         [](const auto& info) {
                             // Turns the preset into the test's name. A preset added to the list
                             // needs a case here too, since two that fell through to "Unknown"
                             // would clash.
                             switch (info.param) {
                             case ParticlePreset::Explosion:
                                 return "Explosion";
                             case ParticlePreset::Sparks:
                                 return "Sparks";
                             case ParticlePreset::Dust:
                                 return "Dust";
                             case ParticlePreset::Debris:
                                 return "Debris";
                             }
                             return "Unknown";
                         });

TEST_F(ParticleBurstTest, ReactivatingReplaysAndDeactivatingClears) {
    ParticleBurst& burst = MakeBurst(ParticlePreset::Sparks);
    burst.Node().SetActive(true);
    Step(3);
    // Clears at once, without waiting for a frame.
    burst.Node().SetActive(false);
    EXPECT_FALSE(burst.IsPlaying());
    burst.Node().SetActive(true);
    EXPECT_EQ(burst.PlayCount(), 2);
    // Exactly one burst's worth: the second play replaces the first and does not add to it.
    EXPECT_EQ(static_cast<int>(burst.Particles().size()), burst.Count);
    // Age 0 proves these are new particles; survivors of the first play would be three frames old.
    for (const Particle& p : burst.Particles())
        EXPECT_FLOAT_EQ(p.Age, 0.0f);
}

TEST_F(ParticleBurstTest, FadesAndResizesTowardItsEndLook) {
    ParticleBurst& burst = MakeBurst(ParticlePreset::Dust);
    // With no jitter the particles share one lifetime, so at the halfway point none has died and
    // all are equally far through their fade.
    burst.LifetimeJitter = 0;
    burst.Node().SetActive(true);
    Step(static_cast<int>(burst.Lifetime * 60.0f * 0.5f));
    for (const Particle& p : burst.Particles()) {
        EXPECT_LT(p.Color.a, burst.StartColor.a);
        EXPECT_GT(p.Size, p.StartSize) << "dust grows as it spreads";
    }
}

TEST_F(ParticleBurstTest, FreezesWhileThePauseHoldsUnlessOnRealTime) {
    ParticleBurst& game = MakeBurst(ParticlePreset::Explosion);
    ParticleBurst& menu = MakeBurst(ParticlePreset::Explosion);
    menu.UseRealTime = true;
    game.Node().SetActive(true);
    menu.Node().SetActive(true);
    // Set after both bursts have started. Frames still run at scale 0, but game time stands still,
    // so only the burst on real time can move.
    Time::SetTimeScale(0);
    Vec3 gameBefore = game.Particles()[0].Position;
    Vec3 menuBefore = menu.Particles()[0].Position;
    Step(5);
    // A tolerance of 0: frozen means not moved at all, not moved a little.
    EXPECT_TRUE(Near(game.Particles()[0].Position, gameBefore, 0));
    EXPECT_GT(Vec3::Distance(menu.Particles()[0].Position, menuBefore), 0.01f);
}

// A seed and an input recording replay a run exactly, so bursts must be reproducible, and a
// burst going off must not shift the game's own random sequence.
TEST_F(ParticleBurstTest, SameSeedSameBurstAndTheGameSequenceIsUntouched) {
    // Makes a burst, runs four frames and copies the positions out, because the burst itself does
    // not outlive the restart below.
    auto positions = [this] {
        ParticleBurst& b = MakeBurst(ParticlePreset::Explosion);
        b.Node().SetActive(true);
        Step(4);
        std::vector<Vec3> out;
        for (const Particle& p : b.Particles())
            out.push_back(p.Position);
        return out;
    };
    std::uint64_t before = Random::State();
    std::vector<Vec3> first = positions();
    // Covers making, starting and running the burst. A single draw from the shared generator would
    // change its state and with it the random events that follow in the game.
    EXPECT_EQ(Random::State(), before);

    // The restart puts the second burst into a fresh engine like the first one, and the seed is
    // set after it so that the restart cannot overwrite it.
    RestartEngine();
    Random::SetSeed(1234);
    std::vector<Vec3> second = positions();
    ASSERT_EQ(first.size(), second.size());
    // Positions must match exactly, as a replay has no room for small drifts that add up.
    for (std::size_t i = 0; i < first.size(); ++i)
        EXPECT_TRUE(Near(first[i], second[i], 0));
}

TEST_F(ParticleBurstTest, SpreadKeepsParticlesInsideTheirCone) {
    ParticleBurst& burst = MakeBurst(ParticlePreset::Sparks);
    burst.Direction = Vec3::Back();
    burst.Spread = 30.0f;
    burst.SpawnRadius = 0;
    burst.Node().SetActive(true);
    // Spread is measured from the axis to the edge, so the full cone is 60 degrees wide. The
    // velocities are read before the first frame, while they are still as they were launched.
    for (const Particle& p : burst.Particles())
        EXPECT_LE(Vec3::Angle(p.Velocity, Vec3::Back()), 30.0f + 1e-3f);
}

TEST_F(ParticleBurstTest, ADirectionInTheNodesSpaceTurnsWithTheNode) {
    ParticleBurst& burst = MakeBurst(ParticlePreset::Sparks);
    burst.Direction = Vec3::Forward();
    burst.LocalDirection = true;
    burst.Spread = 10.0f;
    // Turning by 90 degrees about y takes +z to +x. If the direction were left in world space, the
    // particles would miss +x by at least 80 degrees.
    burst.Node().SetEulerAngles({0, 90, 0});
    burst.Node().SetActive(true);
    for (const Particle& p : burst.Particles())
        EXPECT_LE(Vec3::Angle(p.Velocity, Vec3::Right()), 10.0f + 1e-3f);
}

TEST_F(ParticleBurstTest, WithARateItLeavesATrailBehindAMovingNodeUntilItStopsEmitting) {
    ParticleBurst& burst = MakeBurst(ParticlePreset::Dust, {0, 1, 0});
    // No opening burst, one birth per frame, and no speed or radius to carry a particle from its
    // birthplace. The long lifetime keeps them alive through the 60 frames of this test.
    burst.Count = 0;
    burst.Rate = 60.0f;
    burst.Speed = 0.0f;
    burst.SpawnRadius = 0.0f;
    burst.Lifetime = 10.0f;
    burst.Node().SetActive(true);
    EXPECT_TRUE(burst.IsPlaying()) << "emitting, though nothing is out yet";
    for (int frame = 1; frame <= 30; ++frame) {
        // Moved before the frame runs, so the first particle is born at z = 0.1 and the thirtieth
        // at 3.0. New particles join at the back of the list.
        burst.Node().SetPosition({0, 1, 0.1f * static_cast<float>(frame)});
        Step();
    }
    // Half a second at 60 a second, each born where the node was on its frame.
    ASSERT_EQ(burst.Particles().size(), 30u);
    EXPECT_NEAR(burst.Particles().front().Position.z, 0.1f, 1e-4f);
    EXPECT_NEAR(burst.Particles().back().Position.z, 3.0f, 1e-4f);

    burst.StopEmitting();
    // Half a second more would have brought 30 more particles if emission had gone on.
    Step(30);
    EXPECT_EQ(burst.Particles().size(), 30u) << "what is out lives on";
    EXPECT_TRUE(burst.IsPlaying());
    burst.Node().SetActive(false);
    EXPECT_FALSE(burst.IsPlaying());
}

} // namespace
} // namespace clawline
