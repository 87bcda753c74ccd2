/*
 * Checks the desktop analytics and attribution services by reading back the JSON lines they write,
 * and the publisher layer by what it passes on to a recording analytics service. Analytics events
 * wait in memory until a dependency check has passed on a worker thread; they are then written
 * from the engine's frame, or dropped if the check failed. Attribution holds its records in a
 * similar way until Start. Tests therefore wait on the wall clock for the worker, and step the
 * engine for whatever happens on a frame.
 */
#include "platform/core/Log.h"
#include "platform/services/DesktopAnalyticsService.h"
#include "platform/services/DesktopAttributionService.h"
#include "platform/services/DesktopTavrinAnalytics.h"
#include "platform/services/NullAnalyticsService.h"
#include "platform/services/Services.h"
#include "support/EngineFixture.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

namespace clawline {
namespace {

using namespace std::chrono;
using Json = nlohmann::ordered_json;

// A missing file gives an empty list, which the tests use to say that nothing was written. A line
// that isn't valid JSON throws and so fails the test.
std::vector<Json> JsonLines(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::vector<Json> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(Json::parse(line));
    return lines;
}

std::vector<std::string> Events(const std::vector<Json>& lines) {
    std::vector<std::string> events;
    for (const Json& line : lines)
        events.push_back(line["event"].get<std::string>());
    return events;
}

/// Waits on the wall clock, since a worker thread does not step with the engine; a check that
/// never answers fails the test after a few seconds instead of hanging it.
bool WaitFor(const std::atomic<bool>& flag) {
    // Up to 5000 sleeps of at least a millisecond each, so about five seconds or somewhat more.
    for (int i = 0; i < 5000 && !flag.load(); ++i)
        std::this_thread::sleep_for(milliseconds(1));
    return flag.load();
}

class DesktopAnalyticsTest : public test::EngineFixture {
protected:
    // The clock override is static; left in place, it would freeze the time for later tests.
    ~DesktopAnalyticsTest() override { UtcClock::SetOverride(std::nullopt); }

    std::filesystem::path AnalyticsFile() const {
        return DataFolder() / DesktopAnalyticsService::FILE_NAME;
    }
    std::filesystem::path AttributionFile() const {
        return DataFolder() / DesktopAttributionService::FILE_NAME;
    }
    // Converts at 60 frames a second. Adding 0.5 before the cast rounds to the nearest frame
    // instead of cutting off a product that lands just below a whole number.
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }
};

TEST_F(DesktopAnalyticsTest, TheCheckAnswersOnAWorkerAndWhatWaitedIsWrittenInOrderAfterIt) {
    DesktopAnalyticsService analytics;
    // Leaves time for the second event and the look at the file before the worker answers.
    analytics.CheckDelay = 0.05f;
    const std::thread::id mainThread = std::this_thread::get_id();
    // Atomic because the callback writes them on the worker while the main thread reads them.
    std::atomic<bool> answered{false};
    std::atomic<bool> onWorker{false};
    std::atomic<int> answer{-1};
    analytics.LogEvent("LevelStart", {{"levelNum", 1.0}});
    analytics.CheckDependencies([&](int status) {
        onWorker = std::this_thread::get_id() != mainThread;
        answer = status;
        // Set last: once the main thread sees this flag, the two values above are in place as
        // well.
        answered = true;
    });
    analytics.LogEvent("RewardVideoStart", {{"placement", std::string("level_skip")}});
    // One event came before the check was asked for and one while it was running; both have to
    // wait.
    EXPECT_EQ(analytics.Waiting(), 2u);
    EXPECT_TRUE(JsonLines(AnalyticsFile()).empty()) << "nothing is sent before the check passes";

    ASSERT_TRUE(WaitFor(answered));
    EXPECT_TRUE(onWorker);
    EXPECT_EQ(answer, 0);
    // The answer alone writes nothing; the waiting events go out in the engine's next frame.
    Step();
    EXPECT_EQ(analytics.Waiting(), 0u) << "written on the next frame, without a new event";
    analytics.LogEvent("LevelComplete");

    std::vector<Json> lines = JsonLines(AnalyticsFile());
    EXPECT_EQ(Events(lines),
              (std::vector<std::string>{"LevelStart", "RewardVideoStart", "LevelComplete"}));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["params"], (Json{{"levelNum", 1.0}}));
    EXPECT_EQ(lines[1]["params"], (Json{{"placement", "level_skip"}}));
    // Numbering covers the events that waited, so the one logged after them is the third.
    EXPECT_EQ(lines[2]["seq"], 3);
}

struct FailedCheck {
    const char* Name;
    // Prepares the failure before the check starts, through the service's settings or through the
    // place where its file would go.
    std::function<void(DesktopAnalyticsService&, const std::filesystem::path& file)> Arrange;
    int Status;
};

// GoogleTest finds this overload by the type's namespace and prints the name instead of the
// object's raw bytes.
void PrintTo(const FailedCheck& c, std::ostream* os) {
    *os << c.Name;
}

class FailedCheckTest : public DesktopAnalyticsTest,
                        public ::testing::WithParamInterface<FailedCheck> {};

TEST_P(FailedCheckTest, DropsWhatWaitedAndEverythingAfterForTheRun) {
    DesktopAnalyticsService analytics;
    analytics.CheckDelay = 0;
    GetParam().Arrange(analytics, AnalyticsFile());
    std::atomic<bool> answered{false};
    std::atomic<int> answer{-1};
    analytics.LogEvent("before");
    analytics.CheckDependencies([&](int status) {
        answer = status;
        // Ordered like this so that the status is stored before the waiting thread is let through.
        answered = true;
    });
    ASSERT_TRUE(WaitFor(answered));
    EXPECT_EQ(answer, GetParam().Status);
    Step();
    analytics.LogEvent("after");
    Step();
    EXPECT_EQ(analytics.Waiting(), 0u);
    // In the storage case the path is a directory, so the kind of file is tested before any
    // attempt to read lines from it.
    EXPECT_FALSE(std::filesystem::is_regular_file(AnalyticsFile()) &&
                 !JsonLines(AnalyticsFile()).empty());
    // One warning for the whole run, although one event was waiting and another arrived after the
    // failure.
    EXPECT_EQ(Log::Console().CountStartingWith(
                  LogType::Warning, "[Analytics] The analytics service is out for this run"),
              1);
}

INSTANTIATE_TEST_SUITE_P(
    Causes, FailedCheckTest,
    ::testing::Values(FailedCheck{"ServiceSaysNo",
                                  [](DesktopAnalyticsService& a, const std::filesystem::path&) {
                                      // A status other than 0 is a failure and reaches the
                                      // callback unchanged.
                                      a.DependencyStatus = 3;
                                  },
                                  3},
                      FailedCheck{"StorageTakesNoFile",
                                  [](DesktopAnalyticsService&, const std::filesystem::path& file) {
                                      // A directory that already has the file's name keeps the
                                      // service from opening a file there.
                                      std::filesystem::create_directory(file);
                                  },
                                  DesktopAnalyticsService::STATUS_STORAGE_UNAVAILABLE}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(DesktopAnalyticsTest, AServiceGoingAwayWaitsForItsCheckAndWritesWhatWaited) {
    {
        DesktopAnalyticsService analytics;
        analytics.CheckDelay = 0.05f;
        // No callback is given, which is allowed: the check still runs and still decides about the
        // events.
        analytics.CheckDependencies(nullptr);
        analytics.LogEvent("LevelStart");
    }
    // No Step ran inside the block, so the writing must have happened while the service was being
    // destroyed, after its worker had finished.
    EXPECT_EQ(Events(JsonLines(AnalyticsFile())), (std::vector<std::string>{"LevelStart"}));
}

TEST_F(DesktopAnalyticsTest, ARunThatNeverChecksKeepsOnlySoManyEventsWaiting) {
    DesktopAnalyticsService analytics;
    // Five more than fit: the count stays at the limit, and the overflow is reported once, not
    // five times.
    for (std::size_t i = 0; i < DesktopAnalyticsService::MAX_WAITING + 5; ++i)
        analytics.LogEvent("event");
    EXPECT_EQ(analytics.Waiting(), DesktopAnalyticsService::MAX_WAITING);
    EXPECT_EQ(Log::Console().CountStartingWith(LogType::Warning, "[Analytics]"), 1);
}

TEST_F(DesktopAnalyticsTest, AttributionWritesWhatWasHeldAfterItsStartThenTheOrganicInstall) {
    const UtcClock::TimePoint early = sys_days{2024y / 5 / 1} + 10h;
    UtcClock::SetOverride(early);
    DesktopAttributionService attribution;
    // Tracked before Start, so this and the revenue record are held in memory.
    attribution.TrackEvent("hy3rcz");
    attribution.TrackAdRevenue(
        AdRevenueRecord{"applovin_max_sdk", 0.25, "USD", "Net", "unit", "NextLevel"});
    EXPECT_TRUE(JsonLines(AttributionFile()).empty());

    // Moves the clock on so that tracking and writing have different times. The held event must
    // carry 10:00:00, not 10:00:05.
    UtcClock::SetOverride(early + 5s);
    std::vector<AttributionRecord> reported;
    AttributionConfig config;
    config.AppToken = "token";
    config.SendInBackground = true;
    config.OnAttributionChanged = [&](const AttributionRecord& r) { reported.push_back(r); };
    attribution.Start(std::move(config));
    // A repeated start is refused with a warning. Had the empty config replaced the first, the
    // callback would be lost and nothing reported below.
    attribution.Start(AttributionConfig{});
    EXPECT_EQ(Log::Console().CountStartingWith(LogType::Warning, "[Attribution] started again"), 1);
    // The organic result arrives after this delay in engine time, so stepping is enough and no
    // real waiting is needed.
    StepSeconds(attribution.AttributionDelay);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].network, "Organic");

    std::vector<Json> lines = JsonLines(AttributionFile());
    EXPECT_EQ(Events(lines),
              (std::vector<std::string>{"start", "event", "ad_revenue", "attribution"}));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["params"], (Json{{"environment", "production"}, {"sendInBackground", true}}))
        << "the app token stays out of the file";
    EXPECT_EQ(lines[1]["params"], (Json{{"token", "hy3rcz"}}));
    EXPECT_EQ(lines[1]["time"], "2024-05-01T10:00:00.000Z") << "when it was tracked";
    EXPECT_EQ(lines[2]["params"]["revenue"], 0.25);
    EXPECT_EQ(lines[3]["params"]["network"], "Organic");
    // A cost that isn't known is written as null, which keeps it distinct from a cost of 0.
    EXPECT_TRUE(lines[3]["params"]["costAmount"].is_null());
}

struct Forwarded {
    const char* Name;
    // Makes one call on the publisher through its base interface, the way the game's code would
    // see it.
    std::function<void(TavrinAnalytics&)> Report;
    /// What reaches the analytics service; empty for nothing.
    std::vector<std::string> Events;
};

// Shows the case's name in failure messages, as for the failed checks above.
void PrintTo(const Forwarded& c, std::ostream* os) {
    *os << c.Name;
}

class PublisherForwardingTest : public test::EngineFixture,
                                public ::testing::WithParamInterface<Forwarded> {};

TEST_P(PublisherForwardingTest, EveryReportReachesTheAnalyticsServiceAsOneEvent) {
    DesktopTavrinAnalytics publisher;
    GetParam().Report(publisher);
    // Compares the whole list, so a second event for the same report fails just as a missing one
    // does; a report meant for other back ends has to leave it empty.
    EXPECT_EQ(Services::Recorder<NullAnalyticsService>().Calls.Of("LogEvent"), GetParam().Events);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Reports, PublisherForwardingTest, ::testing::Values(
    Forwarded{"LevelUnderItsOperation",
              [](TavrinAnalytics& p) { p.LevelStart(7, 2, {}, {}, {}, "Level", "Level"); },
              {R"(LogEvent(LevelStart, levelNum=7, attemptNum=2, missionType="Level", missionName="Level"))"}},
    Forwarded{"CustomUnderItsName",
              [](TavrinAnalytics& p) { p.LogEvent("powerUpUsed", Json{{"missionAttempt", 3}, {"missionId", "4"}}); },
              {R"(LogEvent(powerUpUsed, missionAttempt=3, missionId="4"))"}},
    Forwarded{"ArgumentsAndDataTogether",
              [](TavrinAnalytics& p) { p.LogEvent("custom", Json{{"a", 1}}, Json{{"b", "t"}}, {}); },
              {R"(LogEvent(custom, a=1, b="t"))"}},
    Forwarded{"ForOtherBackEndsOnly",
              [](TavrinAnalytics& p) { p.LogEvent("custom", Json{{"a", 1}}, {"elsewhere"}); },
              {}},
    Forwarded{"ListingThisOne",
              [](TavrinAnalytics& p) { p.LogEvent("custom", Json{{"a", 1}}, {"elsewhere", "analytics"}); },
              {"LogEvent(custom, a=1)"}},
    Forwarded{"ValuesItCannotTakeAsText",
              [](TavrinAnalytics& p) { p.LogEvent("custom", Json{{"cost", nullptr}, {"organic", true}, {"ids", {1, 2}}}); },
              {R"(LogEvent(custom, organic="true", ids="[1,2]"))"}},
    Forwarded{"NetworkFirst",
              [](TavrinAnalytics& p) { p.RewardVideoLoadFail("level_skip", {}, AdErrorType::Undefined, "no_placement"); },
              {R"(LogEvent(RewardVideoLoadFail, network="level_skip", reason="Undefined", placement="no_placement"))"}}),
    [](const auto& info) { return std::string(info.param.Name); });
// clang-format on

} // namespace
} // namespace clawline
