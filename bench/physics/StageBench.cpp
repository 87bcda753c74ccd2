// The step cost of the level in play on a stage of 8 levels with 256 props each, against the same
// level alone: the levels not in play are not simulated, so the cost should follow the level, not
// the stage. A third case simulates every level, as the stage did when all of it took part.
// Prints the medians of the cases and their ratio at the end of the run.
#include "BenchMain.h"
#include "StageLayout.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>
#include <utility>
#include <vector>

namespace clawline {
namespace {

using bench::LevelProp;
using bench::PropMotion;
using bench::PropShape;

/// Hears the triggers, so they report as a level's would.
class TriggerListener final : public Component {
public:
    int Heard = 0;
    void OnTriggerEnter(Collider& /*other*/) override { ++Heard; }
};

struct Mover {
    SceneNode* Node = nullptr;
    LevelProp Prop;
    int Index = 0;
    int Level = 0;
};

/// Builds a level's floor and props under a root of its own.
SceneNode& BuildLevel(Scene& scene, int level, std::vector<Mover>& movers) {
    SceneNode& root = scene.CreateNode("Level");
    root.SetPosition({static_cast<float>(level) * bench::LEVEL_SPACING, 0, 0});
    SceneNode& floor = scene.CreateNode("Floor", &root);
    floor.SetLocalPosition(bench::FLOOR_POSITION);
    floor.AddComponent<BoxCollider>(bench::FLOOR_SIZE);
    int moverIndex = 0;
    for (const LevelProp& prop : bench::LevelProps()) {
        SceneNode& node = scene.CreateNode("Prop", &root);
        node.SetLocalPosition(prop.Position);
        if (prop.Shape == PropShape::Box)
            node.AddComponent<BoxCollider>(prop.Size);
        else
            node.AddComponent<SphereCollider>(prop.Size.x * 0.5f)
                .SetIsTrigger(prop.Motion == PropMotion::Trigger);
        switch (prop.Motion) {
        case PropMotion::Static:
            break;
        case PropMotion::Trigger:
            node.AddComponent<TriggerListener>();
            break;
        case PropMotion::Dynamic:
            node.AddComponent<Rigidbody>().SetSleepingAllowed(!prop.KeepAwake);
            break;
        case PropMotion::Kinematic:
            node.AddComponent<Rigidbody>().SetKinematic(true);
            break;
        case PropMotion::Mover:
            node.AddComponent<Rigidbody>().SetKinematic(true);
            movers.push_back({&node, prop, moverIndex++, level});
            break;
        }
    }
    return root;
}

/// Median step times by case name, for the summary.
std::map<std::string, double>& Medians() {
    static std::map<std::string, double> medians;
    return medians;
}

void BM_StageStep(benchmark::State& state) {
    const int levels = static_cast<int>(state.range(0));
    const bool allSimulated = state.range(1) != 0;
    Log::SetEchoToStderr(false);
    Engine engine;
    PhysicsWorld world(engine);
    Scene& scene = engine.GetScene();
    std::vector<Mover> movers;
    std::vector<SceneNode*> roots;
    for (int level = 0; level < levels; ++level)
        roots.push_back(&BuildLevel(scene, level, movers));
    // Level 0 is in play; the others wait their turn.
    for (int level = 1; level < levels; ++level)
        roots[static_cast<std::size_t>(level)]->SetSimulated(allSimulated);

    std::uint64_t step = 0;
    auto runStep = [&] {
        for (const Mover& mover : movers)
            if (mover.Level == 0 || allSimulated)
                mover.Node->SetLocalPosition(bench::MoverAt(mover.Prop, mover.Index, step));
        world.Step(Clock::FIXED_DELTA);
        ++step;
    };
    for (int i = 0; i < 300; ++i)
        runStep(); // settled: stacks resting, the bodies the movers miss asleep

    std::vector<double> micros;
    micros.reserve(1 << 16);
    std::uint64_t tests = world.PairTestCount();
    std::uint64_t steps = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        runStep();
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count());
        ++steps;
    }
    std::sort(micros.begin(), micros.end());
    double median = micros.empty() ? 0.0 : micros[micros.size() / 2];
    state.counters["median_us"] = median;
    state.counters["bodies"] = static_cast<double>(world.BodyCount());
    state.counters["pairs"] = static_cast<double>(world.PairCount());
    state.counters["pair_tests_per_step"] =
        static_cast<double>(world.PairTestCount() - tests) / static_cast<double>(steps ? steps : 1);
    Medians()[std::to_string(levels) + (allSimulated ? " simulated" : " in play 1")] = median;
}
BENCHMARK(BM_StageStep)
    ->ArgNames({"levels", "all_simulated"})
    ->Args({1, 0})
    ->Args({8, 0})
    ->Args({8, 1})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(3000);

} // namespace
} // namespace clawline

int main(int argc, char** argv) {
    if (int status = clawline::RunBenchmarks(argc, argv)) return status;
    auto& medians = clawline::Medians();
    auto one = medians.find("1 in play 1");
    auto eight = medians.find("8 in play 1");
    auto all = medians.find("8 simulated");
    if (one != medians.end() && eight != medians.end() && one->second > 0) {
        std::printf("stage step median: 1 level %.1f us, 8 levels %.1f us, ratio %.3f\n",
                    one->second, eight->second, eight->second / one->second);
        if (all != medians.end())
            std::printf("every level simulated: %.1f us, ratio %.3f\n", all->second,
                        all->second / one->second);
    }
    return 0;
}
