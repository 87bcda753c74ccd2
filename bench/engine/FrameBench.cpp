// One frame of the loop under a steady load: 1,000 enabled components, 1,000 running routines
// and 1,000 endless tweens. Reports time per frame and heap allocations per frame once warm.
#include "platform/alloc/AllocCounter.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/time/TimedRoutine.h"
#include "platform/time/Tween.h"
#include "platform/time/Wait.h"

#include <benchmark/benchmark.h>

namespace clawline {
namespace {

class Spinner final : public Component {
public:
    float Angle = 0;

protected:
    void OnFirstFrame() override { StartRoutine(Pulse()); }
    void OnFrame() override {
        Angle += 90.0f * Time::DeltaTime();
        Node().SetLocalEulerAngles(Vec3{0, Angle, 0});
    }

private:
    TimedRoutine Pulse() {
        for (;;) {
            co_await Wait::NextFrame();
            co_await Wait::Seconds(0.05f);
            co_await Wait::Until([this] { return Angle >= 0; });
        }
    }
};

void BM_Frame(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    Engine engine;
    Scene& scene = engine.GetScene();
    for (int i = 0; i < 1000; ++i) {
        SceneNode& node = scene.CreateNode("Spinner");
        node.SetLocalPosition(Vec3{static_cast<float>(i % 40), 0, static_cast<float>(i / 40)});
        node.AddComponent<Spinner>();
        Tween::LocalMove(node, node.LocalPosition() + Vec3{0, 2, 0}, 1.0f)
            .SetLoops(-1, LoopType::Yoyo);
    }
    engine.RunFrames(120); // warm: every routine started, every slot pool grown

    std::uint64_t frames = 0;
    AllocSpan allocs;
    for (auto _ : state) {
        engine.Frame(1.0f / 60.0f);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocs.Elapsed()) / static_cast<double>(frames ? frames : 1);
    state.counters["routines"] = static_cast<double>(engine.Routines().RunningCount());
    state.counters["tweens"] = static_cast<double>(engine.Tweens().ActiveCount());
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace clawline

BENCHMARK_MAIN();
