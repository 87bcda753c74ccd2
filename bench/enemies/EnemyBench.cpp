// The heaviest shipped level in play: the level with the most enemies, all of them walking at
// the claw (a character-body move and an animated body of kinematic parts each, every frame),
// and then all of them limp (ragdolls falling and coming to rest). Reports the whole frame's
// time (behaviour, animation, physics) and its heap allocations once warm.
#include "BenchMain.h"
#include "enemies/EnemyAI.h"
#include "enemies/EnemyController.h"
#include "game/Assets.h"
#include "game/GameManager.h"
#include "game/levels/LevelCatalogue.h"
#include "game/levels/LevelData.h"
#include "game/levels/LevelLoader.h"
#include "game/levels/StageData.h"
#include "game/save/PersistentData.h"
#include "game/scenes/GameSceneBuilder.h"
#include "platform/alloc/AllocCounter.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/storage/Storage.h"
#include "player/PlayerController.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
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
                ("clawline-enemy-bench-" + std::to_string(::getpid()))) {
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

struct Place {
    int World = 0;
    int Stage = 0;
    int Level = 0;
    std::size_t Enemies = 0;
};

/// The shipped level with the most enemies (the boss counts in the last level of a stage).
Place HeaviestLevel() {
    CatalogueDef catalogue = LevelLoader::LoadCatalogue(Assets::LevelsFolder()).ValueOr({});
    Place best;
    for (std::size_t w = 0; w < catalogue.Worlds.size(); ++w)
        for (std::size_t s = 0; s < catalogue.Worlds[w].Stages.size(); ++s) {
            const StageDef& stage = catalogue.Worlds[w].Stages[s];
            for (std::size_t l = 0; l < stage.Levels.size(); ++l) {
                std::size_t enemies =
                    stage.Levels[l].Enemies.size() + (l + 1 == stage.Levels.size());
                if (enemies > best.Enemies)
                    best = {static_cast<int>(w), static_cast<int>(s), static_cast<int>(l), enemies};
            }
        }
    return best;
}

/// The game's playfield at the level, play started and every enemy of the level walking at a
/// claw set far back, so none reaches it and all keep walking.
class LevelInPlay final {
public:
    explicit LevelInPlay(const Place& at) : _physics(_engine) {
        PersistentData::Load();
        PlayerData& record = PersistentData::PlayerData();
        record.CurrentWorld = at.World;
        record.CurrentStage = at.Stage;
        record.CurrentLevel = at.Level;
        _worlds = LevelCatalogue::Worlds();
        _engine.Scenes().Register(GameSceneBuilder::SCENE_NAME, [this](Scene& scene) {
            GameSceneBuilder::BuildPlayfield(scene, _worlds);
        });
        _engine.Scenes().LoadScene(GameSceneBuilder::SCENE_NAME);
        _engine.RunFrames(1, FRAME);
        GameManager& manager = GameManager::Instance();
        manager.SetupLevel(true);
        manager.StartLevel(false, true);
        manager.ActivateEnemies();
        if (PlayerController* claw = manager.Player.Get())
            claw->Node().SetPosition(claw->Node().Position() + Vec3{0, 0, -60});
        for (EnemyController* enemy : Enemies())
            if (EnemyAI* ai = enemy->EnemyAI.Get()) ai->CurrentState = EnemyState::MoveForward;
        _engine.RunFrames(30, FRAME);
    }

    std::vector<EnemyController*> Enemies() const {
        std::vector<EnemyController*> out;
        if (LevelData* level = GameManager::Instance().CurrentLevel.Get())
            for (const Ref<EnemyController>& enemy : level->Enemies)
                if (EnemyController* e = enemy.Get()) out.push_back(e);
        return out;
    }
    void Frame() { _engine.RunFrames(1, FRAME); }
    PhysicsWorld& Physics() { return _physics; }

    static constexpr float FRAME = 1.0f / 60.0f;

private:
    Engine _engine;
    PhysicsWorld _physics;
    std::vector<WorldData> _worlds;
};

void ReportFrames(benchmark::State& state, std::vector<double>& micros, std::uint64_t allocs,
                  LevelInPlay& level) {
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] =
        micros[static_cast<std::size_t>(0.99 * static_cast<double>(micros.size() - 1))];
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocs) / static_cast<double>(micros.size());
    state.counters["enemies"] = static_cast<double>(level.Enemies().size());
    state.counters["bodies"] = static_cast<double>(level.Physics().BodyCount());
}

template <typename SetUp> void MeasureFrames(benchmark::State& state, SetUp setUp) {
    BenchFolder folder;
    Place at = HeaviestLevel();
    if (at.Enemies == 0) {
        state.SkipWithError("no shipped level has enemies");
        return;
    }
    LevelInPlay level(at);
    setUp(level);
    std::vector<double> micros;
    AllocSpan allocs;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        level.Frame();
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count());
    }
    ReportFrames(state, micros, allocs.Elapsed(), level);
}

// Every enemy walking: behaviour, the walk cycle posing ten kinematic parts, one character-body
// move, and the faces, each frame.
void BM_HeaviestLevelAllWalking(benchmark::State& state) {
    MeasureFrames(state, [](LevelInPlay&) {});
}
BENCHMARK(BM_HeaviestLevelAllWalking)->Unit(benchmark::kMicrosecond)->Iterations(600);

// Every enemy limp at once: ten jointed dynamic bodies each, falling and settling on the floor.
void BM_HeaviestLevelAllLimp(benchmark::State& state) {
    MeasureFrames(state, [](LevelInPlay& level) {
        for (EnemyController* enemy : level.Enemies())
            enemy->Deactivate();
    });
}
BENCHMARK(BM_HeaviestLevelAllLimp)->Unit(benchmark::kMicrosecond)->Iterations(600);

} // namespace
} // namespace clawline

int main(int argc, char** argv) {
    return clawline::RunBenchmarks(argc, argv);
}
