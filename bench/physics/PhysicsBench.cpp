// One physics step under a game-sized load: 200 dynamic bodies resting and jostling on the
// ground, 50 character bodies walking (one Move each), and 200 claw-sized sphere casts. Reports
// time per step, and heap allocations per step once warm: through operator new (our code) and
// through Bullet's own allocator, which bypasses operator new.
#include "platform/alloc/AllocCounter.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterBody.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/time/Time.h"

#include <LinearMath/btAlignedAllocator.h>
#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <vector>

namespace clawline {
namespace {

std::atomic<std::uint64_t> g_bulletAllocs{0};

void* CountedAlloc(std::size_t size) {
    g_bulletAllocs.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}
void CountedFree(void* memory) {
    std::free(memory);
}

// Installed before main, so every Bullet allocation goes through the counter.
const bool g_hooked = [] {
    btAlignedAllocSetCustom(CountedAlloc, CountedFree);
    return true;
}();

constexpr int BODIES = 200;
constexpr int CHARACTERS = 50;
constexpr int CASTS = 200;

void BM_PhysicsStep(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    Engine engine;
    PhysicsWorld world(engine);
    Scene& scene = engine.GetScene();

    SceneNode& ground = scene.CreateNode("Ground");
    ground.SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>(Vec3{120, 1, 120});
    for (int i = 0; i < 4; ++i) {
        SceneNode& wall = scene.CreateNode("Wall");
        float side = i < 2 ? -30.0f : 30.0f;
        wall.SetPosition(i % 2 ? Vec3{side, 1, 0} : Vec3{0, 1, side});
        wall.AddComponent<BoxCollider>(i % 2 ? Vec3{1, 4, 60} : Vec3{60, 4, 1});
    }
    for (int i = 0; i < BODIES; ++i) {
        SceneNode& node = scene.CreateNode("Body");
        // Small stacks of three, so there are resting contacts on the ground and between bodies.
        int column = i / 3;
        node.SetPosition({static_cast<float>(column % 12) * 2.0f - 12.0f,
                          0.6f + static_cast<float>(i % 3) * 1.05f,
                          static_cast<float>(column / 12) * 2.0f - 6.0f});
        if (i % 2)
            node.AddComponent<BoxCollider>();
        else
            node.AddComponent<SphereCollider>(0.5f);
        node.AddComponent<Rigidbody>().SetSleepingAllowed(false);
    }
    std::vector<CharacterBody*> walkers;
    for (int i = 0; i < CHARACTERS; ++i) {
        SceneNode& node = scene.CreateNode("Walker");
        node.SetPosition({static_cast<float>(i % 10) * 2.5f - 12.0f, 0.05f,
                          18.0f + static_cast<float>(i / 10) * 2.0f});
        walkers.push_back(&node.AddComponent<CharacterBody>(0.4f, 1.8f, Vec3{0, 0.9f, 0}));
    }

    std::uint64_t step = 0;
    auto runStep = [&] {
        // Walkers circle about, pressing down as enemies do.
        for (int i = 0; i < CHARACTERS; ++i) {
            float angle = static_cast<float>(step + static_cast<std::uint64_t>(i) * 7) * 0.02f;
            float k = 2.0f * Clock::FIXED_DELTA;
            walkers[static_cast<std::size_t>(i)]->Move(
                {std::cos(angle) * k, -9.8f * k, std::sin(angle) * k});
        }
        // Claw targeting: casts fanned out from firing points in front of the bodies.
        RaycastHit hit;
        for (int i = 0; i < CASTS; ++i) {
            float yaw = static_cast<float>((i * 37 + static_cast<int>(step)) % 130 - 65);
            Vec3 origin{static_cast<float>(i % 20) - 10.0f, 1.0f, -15.0f};
            benchmark::DoNotOptimize(
                world.SphereCast(origin, 0.35f, Quat::Euler(5, yaw, 0) * Vec3::Forward(), hit));
        }
        world.Step(Clock::FIXED_DELTA);
        ++step;
    };
    for (int i = 0; i < 300; ++i)
        runStep(); // warm: every buffer and pool grown

    std::uint64_t steps = 0;
    AllocSpan allocs;
    std::uint64_t bulletBefore = g_bulletAllocs.load();
    for (auto _ : state) {
        runStep();
        ++steps;
    }
    double n = static_cast<double>(steps ? steps : 1);
    state.counters["allocs_per_step"] = static_cast<double>(allocs.Elapsed()) / n;
    state.counters["bullet_allocs_per_step"] =
        static_cast<double>(g_bulletAllocs.load() - bulletBefore) / n;
    state.counters["bodies"] = static_cast<double>(world.BodyCount());
    state.counters["shapes"] = static_cast<double>(world.ColliderCount());
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace clawline

BENCHMARK_MAIN();
