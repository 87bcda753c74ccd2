#include "BenchMain.h"
#include "game/Assets.h"
#include "game/levels/LevelBuilder.h"
#include "game/levels/LevelLoader.h"
#include "game/save/PersistentData.h"
#include "game/scenes/GameSceneBuilder.h"
#include "game/states/GameStateMgr.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/graphics/Camera.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/storage/Storage.h"
#include "platform/ui/UIScreen.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <fmt/format.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace clawline {
namespace {

/// A storage folder of its own for the run, removed at the end.
class BenchFolder final {
public:
    BenchFolder()
        : _path(std::filesystem::temp_directory_path() /
                ("clawline-bench-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(_path);
        Storage::SetOverride(_path);
        PersistentData::ResetForTesting();
    }
    ~BenchFolder() {
        PersistentData::ResetForTesting();
        Storage::SetOverride({});
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }

private:
    std::filesystem::path _path;
};

/// Median and 99th percentile of per-iteration times, in microseconds, as counters.
void ReportSpread(benchmark::State& state, std::vector<double>& micros) {
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] =
        micros[static_cast<std::size_t>(0.99 * static_cast<double>(micros.size() - 1))];
}

// One whole-record save, the file's and the folder's sync included: the stall a player gets after
// every won level.
void BM_PersistentDataSave(benchmark::State& state) {
    BenchFolder folder;
    PersistentData::Load();
    PlayerData& d = PersistentData::PlayerData();
    d.UnlockedSkins = {SkinType::Default, SkinType::Magnet, SkinType::Hand, SkinType::Plunger};
    d.LastLogin = "2024-05-01 10:11:12";
    d.InstallTime = "2024-04-01 09:00:00";
    std::vector<double> micros;
    for (auto _ : state) {
        ++d.TotalLevel;
        auto start = std::chrono::steady_clock::now();
        PersistentData::Save();
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count());
    }
    ReportSpread(state, micros);
}
BENCHMARK(BM_PersistentDataSave)->Unit(benchmark::kMicrosecond)->Iterations(1000);

// The same save as the program asks for it: the frame only puts the record into words and
// queues it; the writer thread pays the sync. Bursts (faster than the disk) coalesce.
void BM_PersistentDataSaveInBackground(benchmark::State& state) {
    BenchFolder folder;
    PersistentData::WriteInBackground(true);
    PersistentData::Load();
    PlayerData& d = PersistentData::PlayerData();
    d.UnlockedSkins = {SkinType::Default, SkinType::Magnet, SkinType::Hand, SkinType::Plunger};
    std::vector<double> micros;
    for (auto _ : state) {
        ++d.TotalLevel;
        auto start = std::chrono::steady_clock::now();
        PersistentData::Save();
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count());
        // A level lasts far longer than a sync: let this save land before the next, as in play.
        state.PauseTiming();
        PersistentData::Flush();
        state.ResumeTiming();
    }
    PersistentData::WriteInBackground(false);
    ReportSpread(state, micros);
}
BENCHMARK(BM_PersistentDataSaveInBackground)->Unit(benchmark::kMicrosecond)->Iterations(1000);

/// The shipped stage with the most levels, with its world.
struct LargestStage {
    std::filesystem::path File;
    std::size_t Index = 0;
};

LargestStage FindLargestStage() {
    CatalogueDef catalogue = LevelLoader::LoadCatalogue(Assets::LevelsFolder()).ValueOr({});
    LargestStage best;
    std::size_t most = 0;
    for (const WorldDef& world : catalogue.Worlds)
        for (std::size_t s = 0; s < world.Stages.size(); ++s) {
            std::size_t things = 0;
            for (const LevelDef& level : world.Stages[s].Levels)
                things += 1 + level.Enemies.size() + level.Props.size();
            if (things > most) {
                most = things;
                best = {world.File, s};
            }
        }
    return best;
}

// From the stage's world file to a stage standing in the scene: read, parse, check, build.
void BM_BuildLargestStageFromFile(benchmark::State& state) {
    LargestStage largest = FindLargestStage();
    if (largest.File.empty()) {
        state.SkipWithError("no shipped stage found");
        return;
    }
    Engine engine;
    std::vector<double> micros;
    std::size_t nodes = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        Result<WorldDef> world = LevelLoader::LoadWorld(largest.File);
        SceneNode& root = LevelBuilder::BuildStage(
            engine.GetScene(), nullptr, world.Value().Stages[largest.Index], world.Value());
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count());
        state.PauseTiming();
        nodes = engine.GetScene().NodeCount();
        engine.GetScene().Destroy(root);
        engine.RunFrames(1);
        state.ResumeTiming();
    }
    // A label, not a counter: every case reports the same counters, which the CSV form needs.
    state.SetLabel(std::to_string(nodes) + " nodes");
    ReportSpread(state, micros);
}
BENCHMARK(BM_BuildLargestStageFromFile)->Unit(benchmark::kMicrosecond);

// A frame of the game scene waiting at the menu of a fresh record's first level, once the stage
// introduction is over: what the physics does while nothing moves.
void BM_IdleMenuFrame(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    BenchFolder folder;
    Engine engine;
    PhysicsWorld world(engine);
    Camera::SetDefaultScreenSize(540, 960);
    UIScreen::SetSize(540, 960);
    PersistentData::Load();
    engine.Scenes().Register(GameSceneBuilder::SCENE_NAME,
                             [](Scene& s) { GameSceneBuilder::Build(s); });
    engine.Scenes().LoadScene(GameSceneBuilder::SCENE_NAME);
    engine.RunFrames(1);
    GameStateMgr& states = GameStateMgr::Instance();
    if (!engine.RunUntil(
            [&] {
                return states.CurrentState == &GameStateMgr::MenuState && !states.InTransition();
            },
            1200)) {
        state.SkipWithError("the menu never opened");
        return;
    }
    engine.RunFrames(300); // whatever the introduction shook settles
    std::uint64_t frames = 0;
    std::uint64_t tests = world.PairTestCount();
    std::uint64_t steps = world.StepCount();
    std::vector<double> micros;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        engine.RunFrames(1);
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count());
        ++frames;
    }
    double n = static_cast<double>(frames ? frames : 1);
    double perStep = static_cast<double>(world.PairTestCount() - tests) /
                     static_cast<double>(std::max<std::uint64_t>(world.StepCount() - steps, 1));
    // Labels, not counters: every case reports the same counters, which the CSV form needs.
    state.SetLabel(fmt::format("{:.1f} pair tests per frame ({:.1f} per step), {} bodies, {} "
                               "shapes, {} pairs in the broad phase",
                               static_cast<double>(world.PairTestCount() - tests) / n, perStep,
                               world.BodyCount(), world.ColliderCount(), world.PairCount()));
    ReportSpread(state, micros);
    UIScreen::Reset();
}
BENCHMARK(BM_IdleMenuFrame)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace clawline

int main(int argc, char** argv) {
    return clawline::RunBenchmarks(argc, argv);
}
