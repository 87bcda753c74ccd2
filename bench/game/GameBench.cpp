#include "game/PersistentData.h"
#include "platform/core/Log.h"
#include "platform/storage/Storage.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>
#include <unistd.h>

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

// One whole-record save, fsync of the file and of the folder included: the frame stall a
// player sees after every won level.
void BM_PersistentDataSave(benchmark::State& state) {
    BenchFolder folder;
    PersistentData::Load();
    PlayerData& d = *PersistentData::PlayerData;
    d.UnlockedSkins = {SkinType::Default, SkinType::Magnet, SkinType::Hand, SkinType::Plunger};
    d.LastLogin = "2024-05-01 10:11:12";
    d.InstallTime = "2024-04-01 09:00:00";
    for (auto _ : state) {
        ++d.TotalLevel;
        PersistentData::Save();
    }
}
BENCHMARK(BM_PersistentDataSave)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ComputeStatistics("p99", [](const std::vector<double>& v) {
        std::vector<double> s = v;
        std::sort(s.begin(), s.end());
        return s[static_cast<std::size_t>(0.99 * (s.size() - 1))];
    });

} // namespace
} // namespace clawline

int main(int argc, char** argv) {
    clawline::Log::SetEchoToStderr(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
