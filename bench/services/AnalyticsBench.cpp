// What one analytics event costs the main thread with the desktop back ends: the JSON line
// alone, and a level report from the facade down to the file. Each line is handed to the
// system as it is written, so this is one write call per event, rotations at 10 MB included.
#include "game/save/PersistentData.h"
#include "platform/alloc/AllocCounter.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/services/DesktopAnalyticsService.h"
#include "platform/services/DesktopTavrinAnalytics.h"
#include "platform/services/EventLog.h"
#include "platform/services/Services.h"
#include "platform/storage/Storage.h"
#include "services/Analytics.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace clawline {
namespace {

/// A storage folder of its own for the run, removed at the end.
class BenchFolder final {
public:
    BenchFolder()
        : _path(std::filesystem::temp_directory_path() /
                ("clawline-analytics-bench-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(_path);
        Storage::SetOverride(_path);
        PersistentData::ResetForTesting();
    }
    ~BenchFolder() {
        Services::Reset();
        PersistentData::ResetForTesting();
        Storage::SetOverride({});
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }

private:
    std::filesystem::path _path;
};

using Clock = std::chrono::steady_clock;

void ReportSpread(benchmark::State& state, std::vector<double>& micros, std::uint64_t allocs) {
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] =
        micros[static_cast<std::size_t>(0.99 * static_cast<double>(micros.size() - 1))];
    state.counters["allocs_per_event"] =
        static_cast<double>(allocs) / static_cast<double>(micros.size());
}

void BM_EventLogLine(benchmark::State& state) {
    BenchFolder folder;
    EventLog log("analytics.jsonl");
    const nlohmann::ordered_json params{{"levelNum", 12.0},
                                        {"attemptNum", 1.0},
                                        {"missionType", "Level"},
                                        {"missionName", "Level"}};
    std::vector<double> micros;
    AllocSpan allocs;
    for (auto _ : state) {
        auto start = Clock::now();
        log.Write("LevelStart", params, UtcClock::Now());
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    ReportSpread(state, micros, allocs.Elapsed());
}
BENCHMARK(BM_EventLogLine)->Unit(benchmark::kMicrosecond)->Iterations(100000);

void BM_LevelReportToTheFile(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    BenchFolder folder;
    Engine engine;
    auto analytics = std::make_unique<DesktopAnalyticsService>();
    analytics->CheckDelay = 0;
    DesktopAnalyticsService& service = *analytics;
    Services::Install<AnalyticsService>(std::move(analytics));
    Services::Install<TavrinAnalytics>(std::make_unique<DesktopTavrinAnalytics>());
    PersistentData::Load();
    service.CheckDependencies(nullptr);
    // The check answers on its worker; the next frames settle it on this thread.
    for (int i = 0; i < 200 && service.File().Path().empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        engine.RunFrames(1);
        service.LogEvent("warm");
    }
    std::vector<double> micros;
    AllocSpan allocs;
    for (auto _ : state) {
        auto start = Clock::now();
        Analytics::LogLevel(Analytics::LevelState::Start, 12, 1);
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    ReportSpread(state, micros, allocs.Elapsed());
    state.counters["waiting"] = static_cast<double>(service.Waiting());
}
BENCHMARK(BM_LevelReportToTheFile)->Unit(benchmark::kMicrosecond)->Iterations(100000);

} // namespace
} // namespace clawline

BENCHMARK_MAIN();
