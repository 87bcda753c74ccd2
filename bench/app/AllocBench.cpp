// Heap allocations of the game as it runs: per playing frame of the kept played run replayed
// headless through the real program, and per build of the game scene (what every stage, retry
// and skip costs in one frame). Reported as counters; the time columns are the frames'.
#include "App.h"
#include "BenchMain.h"
#include "FrameCostMeter.h"
#include "game/GameManager.h"
#include "game/save/PersistentData.h"
#include "game/scenes/GameSceneBuilder.h"
#include "game/scenes/LoadingSceneBuilder.h"
#include "game/states/GameStateMgr.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/storage/Storage.h"
#include "platform/time/Tween.h"
#include "platform/ui/UIScreen.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace clawline {
namespace {

/// A storage folder of its own for the run, removed at the end.
class BenchFolder final {
public:
    explicit BenchFolder(const std::string& name)
        : _path(std::filesystem::temp_directory_path() /
                ("clawline-bench-" + name + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(_path);
        std::filesystem::create_directories(_path);
    }
    ~BenchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

/// Every case reports the same counters (the CSV form needs it): allocations per measured frame
/// (mean and most) and the frames' median and 99th percentile time.
void Report(benchmark::State& state, std::vector<FrameCost>& frames) {
    double allocations = 0, most = 0;
    std::vector<double> micros;
    for (const FrameCost& f : frames) {
        allocations += static_cast<double>(f.Allocations);
        most = std::max(most, static_cast<double>(f.Allocations));
        micros.push_back(f.Microseconds);
    }
    std::sort(micros.begin(), micros.end());
    const double n = frames.empty() ? 1.0 : static_cast<double>(frames.size());
    state.counters["allocs_mean"] = allocations / n;
    state.counters["allocs_max"] = most;
    state.counters["p50_us"] = micros.empty() ? 0 : micros[micros.size() / 2];
    state.counters["p99_us"] =
        micros.empty()
            ? 0
            : micros[static_cast<std::size_t>(0.99 * static_cast<double>(micros.size() - 1))];
}

// The kept played run (the first level, its exit flight, the start of the second) replayed by
// the program: every frame in play, from the first level frame on.
void BM_PlayingFrameAllocations(benchmark::State& state) {
    std::vector<FrameCost> playing;
    std::size_t excused = 0;
    for (auto _ : state) {
        BenchFolder folder("replay");
        AppOptions options;
        options.Headless = true;
        options.DataDir = folder.Path().string();
        options.Automation.ReplayFile = CLAWLINE_PLAYED_RUN;
        App app(std::move(options));
        app.SetFrameListener([&](const FrameSample& sample) {
            if (sample.State != "GameState") return;
            // The frames the program test excuses: a press (the interface's pointer test), a
            // level report or a log line, which build texts by design.
            if (sample.Pressed || sample.LevelReports > 0 || sample.LogLines > 0) {
                ++excused;
                return;
            }
            playing.push_back(sample.Cost);
        });
        if (int status = app.Run(); status != 0)
            state.SkipWithError(
                ("the kept played run did not replay: status " + std::to_string(status)).c_str());
    }
    state.SetLabel(std::to_string(playing.size() / state.iterations()) + " playing frames, " +
                   std::to_string(excused / state.iterations()) + " excused");
    Report(state, playing);
}
// Once: the program keeps process-wide state (the player record, the catalogue, the remote
// configuration) that a second run in the same process would start from.
BENCHMARK(BM_PlayingFrameAllocations)->Unit(benchmark::kMillisecond)->Iterations(1);

// The game scene loaded again (as at a retry or the next stage): the frame that tears the old
// scene down and builds the new one, the stage and every view.
void BM_GameSceneBuildAllocations(benchmark::State& state) {
    BenchFolder folder("build");
    Storage::SetOverride(folder.Path());
    PersistentData::ResetForTesting();
    UIScreen::SetSize(540, 960);
    std::vector<FrameCost> builds;
    {
        Engine engine;
        PhysicsWorld physics(engine);
        FrameCostMeter meter;
        FrameCost build;
        meter.SetSink([&](const FrameCost& cost) {
            if (cost.Allocations > build.Allocations) build = cost;
        });
        engine.SetFrameObserver(&meter);
        SceneManager& scenes = engine.Scenes();
        scenes.Register(LoadingSceneBuilder::SCENE_NAME, LoadingSceneBuilder::Build);
        scenes.Register(GameSceneBuilder::SCENE_NAME,
                        [](Scene& scene) { GameSceneBuilder::Build(scene); });
        auto inMenu = [&] {
            auto* states = engine.GetScene().FindComponent<GameStateMgr>();
            return states && states->CurrentState == &GameStateMgr::MenuState &&
                   !states->InTransition();
        };
        int loads = 0;
        scenes.SceneLoaded.Add([&loads](const std::string&, int) { ++loads; });
        scenes.LoadScene(0);
        if (!engine.RunUntil(inMenu, 1200)) state.SkipWithError("the menu never came up");
        for (auto _ : state) {
            build = FrameCost{};
            const int before = loads;
            // As the game reloads: tweens killed, then a load that activates inside a frame.
            Tween::KillAll();
            scenes.LoadSceneAsync(scenes.BuildIndexOf(GameSceneBuilder::SCENE_NAME));
            if (!engine.RunUntil([&] { return loads > before && inMenu(); }, 600))
                state.SkipWithError("the reload never finished");
            builds.push_back(build);
        }
        engine.SetFrameObserver(nullptr);
    }
    PersistentData::ResetForTesting();
    Storage::SetOverride({});
    state.SetLabel("the build frame of each load");
    Report(state, builds);
}
BENCHMARK(BM_GameSceneBuildAllocations)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
} // namespace clawline

int main(int argc, char** argv) {
    return clawline::RunBenchmarks(argc, argv);
}
