/*
 * Pins what the analytics facade sends to the publisher, the attribution service and the analytics
 * back end. Recording null services take the place of real ones, so a test triggers an action and
 * compares the recorded calls as text. Init is the hinge: it runs the retention check, asks the
 * back end whether it is ready and subscribes to the ad service, whose start in turn starts
 * attribution. The clock is frozen so that day counts come out the same on each run. The last test
 * swaps in desktop services that answer from a worker thread.
 */
#include "ads/AdManager.h"
#include "ads/SDKSettings.h"
#include "game/GameFixture.h"
#include "platform/core/Log.h"
#include "platform/services/DesktopAnalyticsService.h"
#include "platform/services/DesktopTavrinAnalytics.h"
#include "platform/services/NullAnalyticsService.h"
#include "platform/services/NullAttributionService.h"
#include "platform/services/NullTavrinAnalytics.h"
#include "platform/services/Services.h"
#include "platform/storage/Preferences.h"
#include "platform/time/DateText.h"
#include "services/Analytics.h"

#include <atomic>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace clawline::test {
namespace {

using namespace std::chrono;

// Meant for literals known to parse: the result is unwrapped with no check for a failed parse.
UtcClock::TimePoint At(const char* iso) {
    return DateText::Parse(iso, "test", "").Value();
}

class AnalyticsTest : public GameFixture {
protected:
    AnalyticsTest() {
        PersistentData::Load();
        // Freezes the clock at the instant that NOW and the day counts of the retention rows are
        // built on. Moving it means reworking those rows.
        UtcClock::SetOverride(At("2024-05-04T15:00:00Z"));
    }
    // The clock override and the SDK settings are static and would outlive the fixture. Clearing
    // them gives later tests the real clock and a configuration without the token one test sets.
    ~AnalyticsTest() override {
        UtcClock::SetOverride(std::nullopt);
        SDKSettings::Settings = {};
    }

    // These three return the recorders behind the service interfaces, so a test sees the calls the
    // facade made through Services.
    NullTavrinAnalytics& Publisher() { return Services::Recorder<NullTavrinAnalytics>(); }
    NullAttributionService& Attribution() { return Services::Recorder<NullAttributionService>(); }
    NullAnalyticsService& AnalyticsBackEnd() { return Services::Recorder<NullAnalyticsService>(); }

    /// The milestone lines, "Logging UA Events: d3_retained", in order.
    static std::vector<std::string> MilestoneLines() {
        // The console folds repeated messages into one entry with a RepeatCount. The inner loop
        // unfolds them, so a milestone logged twice yields two lines and fails the comparison
        // instead of hiding.
        std::vector<std::string> lines;
        for (const LogEntry& e : Log::Console().Entries())
            if (e.Type == LogType::Log && e.Message.starts_with("Logging UA Events: "))
                for (int i = 0; i < e.RepeatCount; ++i)
                    lines.push_back(e.Message);
        return lines;
    }
    // Reads the file and not the record in memory, so a change that was made but not saved does
    // not count.
    PlayerData Saved() const { return PersistentData::ReadFile(SavePath().string()).Value(); }
};

struct CatalogueRow {
    const char* Name;
    std::function<void()> Trigger;
    /// The report the publisher's service receives; empty for none.
    std::vector<std::string> Reports;
};

// GoogleTest finds PrintTo by argument lookup and uses it when it shows a parameter. Without it
// the row would be printed as raw bytes.
void PrintTo(const CatalogueRow& c, std::ostream* os) {
    *os << c.Name;
}

class ReportCatalogueTest : public AnalyticsTest,
                            public ::testing::WithParamInterface<CatalogueRow> {};

TEST_P(ReportCatalogueTest, EachTriggerSendsItsReportWithTheArgumentsItNames) {
    PlayerData& data = Record();
    // The values differ from one another so that a swapped source shows. In the power-up rows
    // userLevel is 2 from CurrentLevel and not 12 from TotalLevel, currentSoftBalance is 150 from
    // Currency, and missionAttempt is 3 from the preference below.
    data.TotalLevel = 12;
    data.CurrentLevel = 2;
    data.Currency = 150;
    Preferences::SetInt(Analytics::CURRENT_LEVEL_ATTEMPTS_KEY, 3);
    // Runs after the record and the preference are set, so a row can still alter them inside its
    // trigger before it reports.
    GetParam().Trigger();
    // Compares the whole list of calls, so an additional report fails a row just as a missing one
    // does, and the skip row proves that nothing was sent.
    EXPECT_EQ(Publisher().Calls.Calls(), GetParam().Reports);
}

// Goes through the service interface, as game code would; Publisher() reads the recorder behind
// that same interface.
TavrinAnalytics& Tavrin() {
    return Services::Get<TavrinAnalytics>();
}

// The tail shared by two power-up rows. A row puts the opening with missionName and missionId
// before it and the closing parenthesis after it; the brace at the end closes additionalData.
constexpr const char* POWER_UP_DATA =
    R"("missionType":"level","missionAttempt":3,"powerUpName":"bomb","userLevel":2,)"
    R"("currentSoftBalance":150})";

// The ad manager, the bomb button and the shop call the publisher's operations with these
// arguments; each row pins the operation's name, its argument names and their order.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Reports, ReportCatalogueTest, ::testing::Values(
    CatalogueRow{"LevelStart", [] { Analytics::LogLevel(Analytics::LevelState::Start, 12, 1); },
        {R"(LevelStart(levelNum=12, attemptNum=1, missionType="Level", missionName="Level"))"}},
    CatalogueRow{"LevelComplete", [] { Analytics::LogLevel(Analytics::LevelState::Complete, 12, 1); },
        {R"(LevelComplete(level=12, attemptNum=1, missionType="Level", missionName="Level"))"}},
    CatalogueRow{"LevelFail", [] { Analytics::LogLevel(Analytics::LevelState::Fail, 12, 2); },
        {R"(LevelFail(level=12, attemptNum=2, missionType="Level", missionName="Level"))"}},
    CatalogueRow{"LevelRestart", [] { Analytics::LogLevel(Analytics::LevelState::Restart, 12, 1); },
        {R"(LevelRestart(level=12, attemptNum=1, missionType="Level", missionName="Level"))"}},
    CatalogueRow{"LevelSkipSendsNothing", [] { Analytics::LogLevel(Analytics::LevelState::Skip, 12, 1); },
        {}},
    CatalogueRow{"PowerUpOnTheBombsUpgradeEvent", [] { Analytics::PowerUpUsed("12", "2", "level", "bomb"); },
        {std::string(R"(LogEvent(evName="powerUpUsed", additionalData={"missionName":"12","missionId":"2",)") + POWER_UP_DATA + ")"}},
    CatalogueRow{"PowerUpAfterABombBoughtForCoins", [] { Analytics::PowerUpUsed("12", "12", "level", "bomb"); },
        {std::string(R"(LogEvent(evName="powerUpUsed", additionalData={"missionName":"12","missionId":"12",)") + POWER_UP_DATA + ")"}},
    CatalogueRow{"PowerUpWithNoAttemptsStored", [] {
            // The test body has already stored 3 attempts, so the row removes the key again. A
            // missing count is reported as 0 and the report still goes out.
            Preferences::DeleteKey(Analytics::CURRENT_LEVEL_ATTEMPTS_KEY);
            Analytics::PowerUpUsed("12", "2", "level", "bomb");
        },
        {R"(LogEvent(evName="powerUpUsed", additionalData={"missionName":"12","missionId":"2","missionType":"level","missionAttempt":0,"powerUpName":"bomb","userLevel":2,"currentSoftBalance":150}))"}},
    CatalogueRow{"ShopEntered", [] { Tavrin().ShopEntered("shop"); }, {R"(ShopEntered(shopName="shop"))"}},
    CatalogueRow{"InterstitialStart", [] { Tavrin().InterstitialStart("NextLevel", "unknown"); },
        {R"(InterstitialStart(placement="NextLevel", network="unknown"))"}},
    CatalogueRow{"InterstitialLoad", [] { Tavrin().InterstitialLoad("NextLevel", "unknown"); },
        {R"(InterstitialLoad(placement="NextLevel", network="unknown"))"}},
    CatalogueRow{"InterstitialShow", [] { Tavrin().InterstitialShow("NextLevel", "unknown"); },
        {R"(InterstitialShow(placement="NextLevel", network="unknown"))"}},
    CatalogueRow{"InterstitialClick", [] { Tavrin().InterstitialClick("NextLevel", "unknown"); },
        {R"(InterstitialClick(placement="NextLevel", network="unknown"))"}},
    CatalogueRow{"InterstitialEnd", [] { Tavrin().InterstitialEnd("ResetLevel", "unknown"); },
        {R"(InterstitialEnd(placement="ResetLevel", network="unknown"))"}},
    CatalogueRow{"InterstitialShowFail", [] { Tavrin().InterstitialShowFail("LevelEnd", "unknown", {}, AdErrorType::Undefined); },
        {R"(InterstitialShowFail(placement="LevelEnd", network="unknown", reason="Undefined"))"}},
    CatalogueRow{"RewardVideoStart", [] { Tavrin().RewardVideoStart("level_skip", "unknown"); },
        {R"(RewardVideoStart(placement="level_skip", network="unknown"))"}},
    CatalogueRow{"RewardVideoLoad", [] { Tavrin().RewardVideoLoad("level_skip", "unknown"); },
        {R"(RewardVideoLoad(placement="level_skip", network="unknown"))"}},
    CatalogueRow{"RewardVideoLoadFail", [] { Tavrin().RewardVideoLoadFail("level_skip", {}, AdErrorType::Undefined, "no_placement"); },
        {R"(RewardVideoLoadFail(network="level_skip", reason="Undefined", placement="no_placement"))"}},
    CatalogueRow{"RewardVideoShow", [] { Tavrin().RewardVideoShow("coin_multi", "Mintegral"); },
        {R"(RewardVideoShow(placement="coin_multi", network="Mintegral"))"}},
    CatalogueRow{"RewardVideoClick", [] { Tavrin().RewardVideoClick("coin_multi", "Mintegral"); },
        {R"(RewardVideoClick(placement="coin_multi", network="Mintegral"))"}},
    CatalogueRow{"RewardVideoEnd", [] { Tavrin().RewardVideoEnd("coin_multi", "Mintegral"); },
        {R"(RewardVideoEnd(placement="coin_multi", network="Mintegral"))"}},
    CatalogueRow{"RewardVideoShowFail", [] { Tavrin().RewardVideoShowFail("coin_multi", "Mintegral", AdErrorType::Undefined); },
        {R"(RewardVideoShowFail(placement="coin_multi", network="Mintegral", reason="Undefined"))"}},
    CatalogueRow{"RewardVideoCollect", [] { Tavrin().RewardVideoCollect("retry_level"); },
        {R"(RewardVideoCollect(placement="retry_level"))"}},
    CatalogueRow{"BannerShow", [] { Tavrin().BannerShow("BottomCenter", "unknown"); },
        {R"(BannerShow(placement="BottomCenter", network="unknown"))"}},
    CatalogueRow{"BannerHide", [] { Tavrin().BannerHide("BottomCenter"); },
        {R"(BannerHide(placement="BottomCenter"))"}}),
    [](const auto& info) { return std::string(info.param.Name); });
// clang-format on

struct RetentionCase {
    // Two stored dates go in; the log lines, the calls to three services and the dates left in the
    // save come out.
    const char* Name;
    const char* InstallTime;
    const char* LastLogin;
    /// The analytics service answered its check before this start.
    bool AnalyticsReady;
    // Log lines, tracker calls and back-end events are listed apart because a milestone may reach
    // some and not others: day fifteen is logged but sent to neither service, and the back end
    // hears of day three only when it is ready.
    std::vector<std::string> Milestones;
    std::vector<std::string> Tracked;
    std::vector<std::string> AnalyticsEvents;
    // Reports to the publisher, expected when a stored date lies ahead of the clock.
    std::vector<std::string> Errors;
    /// What the save file holds afterwards.
    const char* SavedInstallTime;
    const char* SavedLastLogin;
    /// Stored dates that could not be read.
    int Unreadable = 0;
};

void PrintTo(const RetentionCase& c, std::ostream* os) {
    *os << c.Name;
}

class RetentionTest : public AnalyticsTest, public ::testing::WithParamInterface<RetentionCase> {};

// Whole days are counted from the install: 1 May 10:00 to 4 May 15:00 is 3 days 5 hours, so day
// three. An install on 30 April gives 4 days 5 hours and sends nothing, even if day three was
// missed.
TEST_P(RetentionTest, OnceAStartUpCountsTheDaysSinceTheInstall) {
    const RetentionCase& c = GetParam();
    Record().InstallTime = c.InstallTime;
    // The last login decides whether this is the first start of the day. A login on 3 May at 20:00
    // lets the milestone through, while one on 4 May at 00:30 blocks it, although by then just 2
    // days 14.5 hours had passed since the install.
    Record().LastLogin = c.LastLogin;
    // Puts the starting dates in the file, so the comparison with Saved() below shows what Init
    // changed there and what it left.
    PersistentData::Save();
    // Set by hand in place of a finished check. It has to come before Init, which sends the
    // retention event during the call.
    Analytics::FirebaseInitialized = c.AnalyticsReady;
    Analytics::Init();
    EXPECT_EQ(MilestoneLines(), c.Milestones);
    EXPECT_EQ(Attribution().Calls.Of("TrackEvent"), c.Tracked);
    EXPECT_EQ(AnalyticsBackEnd().Calls.Of("LogEvent"), c.AnalyticsEvents);
    EXPECT_EQ(Publisher().Calls.Of("ErrorEvent"), c.Errors);
    PlayerData saved = Saved();
    // A readable date in an older form is rewritten: "05/01/2024 10:00:00" is saved as
    // 2024-05-01T10:00:00Z. An unreadable install time is replaced by the present instant, which
    // starts the count again.
    EXPECT_EQ(saved.InstallTime, c.SavedInstallTime);
    // Normally moves up to the present instant. When the clock is behind a stored date it stays as
    // it was, so setting the clock back does not alter the save.
    EXPECT_EQ(saved.LastLogin, c.SavedLastLogin);
    // An unreadable date costs one warning and no more: the start goes on, and the line below
    // checks that no error was logged.
    EXPECT_EQ(Log::Console().CountStartingWith(LogType::Warning, "[Analytics]"), c.Unreadable);
    EXPECT_EQ(Log::Console().CountStartingWith(LogType::Error, ""), 0);
}

// Must equal the instant the fixture freezes the clock at, because rows expect it as the date Init
// writes.
constexpr const char* NOW = "2024-05-04T15:00:00Z";
// The report for a clock that reads earlier than the last login or the install. One second is
// enough: a last login at 15:00:01 triggers it at 15:00:00.
constexpr const char* CHEATER =
    R"(ErrorEvent(errorType="Error", message="error logging retention: sanity check, possible cheater"))";

// The present instant is 2024-05-04 15:00 UTC throughout.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Starts, RetentionTest, ::testing::Values(
    RetentionCase{"FirstStart", "", "", false, {}, {}, {}, {}, NOW, NOW},
    RetentionCase{"DayThreeFiveHoursFirstStartThatDay", "2024-05-01T10:00:00Z", "2024-05-03T20:00:00Z", false,
        {"Logging UA Events: d3_retained"}, {"TrackEvent(hy3rcz)"}, {}, {}, "2024-05-01T10:00:00Z", NOW},
    RetentionCase{"DayThreeWithTheAnalyticsServiceReady", "2024-05-01T10:00:00Z", "2024-05-03T20:00:00Z", true,
        {"Logging UA Events: d3_retained"}, {"TrackEvent(hy3rcz)"}, {"LogEvent(d3_retained)"}, {}, "2024-05-01T10:00:00Z", NOW},
    RetentionCase{"SecondStartTheSameDay", "2024-05-01T10:00:00Z", "2024-05-04T00:30:00Z", true,
        {}, {}, {}, {}, "2024-05-01T10:00:00Z", NOW},
    RetentionCase{"DaySeven", "2024-04-27T10:00:00Z", "2024-05-01T10:00:00Z", false,
        {"Logging UA Events: d7_retained"}, {"TrackEvent(w6fjk2)"}, {}, {}, "2024-04-27T10:00:00Z", NOW},
    RetentionCase{"DayFifteenOnlyLogs", "2024-04-19T10:00:00Z", "2024-05-01T10:00:00Z", true,
        {"Logging UA Events: d15_retained"}, {}, {}, {}, "2024-04-19T10:00:00Z", NOW},
    RetentionCase{"DayThreeMissedIsNeverSent", "2024-04-30T10:00:00Z", "2024-05-01T10:00:00Z", true,
        {}, {}, {}, {}, "2024-04-30T10:00:00Z", NOW},
    RetentionCase{"ClockBehindTheLastLogin", "2024-05-01T10:00:00Z", "2024-05-04T15:00:01Z", true,
        {}, {}, {}, {CHEATER}, "2024-05-01T10:00:00Z", "2024-05-04T15:00:01Z"},
    RetentionCase{"ClockBehindTheInstall", "2024-05-06T10:00:00Z", "", true,
        {}, {}, {}, {CHEATER}, "2024-05-06T10:00:00Z", ""},
    RetentionCase{"DatesInOlderInvariantForms", "05/01/2024 10:00:00", "5/3/2024 8:00:00 PM", false,
        {"Logging UA Events: d3_retained"}, {"TrackEvent(hy3rcz)"}, {}, {}, "2024-05-01T10:00:00Z", NOW},
    RetentionCase{"UnreadableLastLoginCountsAsAFirstStart", "2024-05-01T10:00:00Z", "3. Mai, abends", false,
        {"Logging UA Events: d3_retained"}, {"TrackEvent(hy3rcz)"}, {}, {}, "2024-05-01T10:00:00Z", NOW, 1},
    RetentionCase{"UnreadableInstallTimeStartsTheCountAgain", "Samstag", "2024-05-03T20:00:00Z", false,
        {}, {}, {}, {}, NOW, NOW, 1}),
    [](const auto& info) { return std::string(info.param.Name); });
// clang-format on

TEST_F(AnalyticsTest, AnUnreadableDateIsNamedInItsWarning) {
    // Changed in memory without a save, so Init judges the record that is loaded and does not read
    // the file again first.
    Record().LastLogin = "3. Mai, abends";
    Analytics::Init();
    // The full text is compared because it has to help someone repair a save: it names the file,
    // the field, the text found there and what the game does about it.
    EXPECT_TRUE(Log::Console().Contains(
        LogType::Warning, "[Analytics] " + PersistentData::FilePath() +
                              ": /LastLogin: is not a date and time in a form the game reads "
                              "(\"3. Mai, abends\"); the retention check counts it as a first "
                              "start"));
}

TEST_F(AnalyticsTest, RewardedMilestonesAreTwoThreeFiveAndFifteenAndOnlyFiveAndFifteenSend) {
    for (bool ready : {false, true}) {
        SCOPED_TRACE(ready ? "analytics service ready" : "analytics service not ready");
        // Both passes share the console and the recorders, so these are emptied first; otherwise
        // the second pass would also see the lines and calls of the first.
        Log::Console().Clear();
        Attribution().Calls.Clear();
        AnalyticsBackEnd().Calls.Clear();
        Analytics::FirebaseInitialized = ready;
        // Walks past the last milestone, so counts in between and 16 are shown to log nothing.
        for (int count = 1; count <= 16; ++count)
            Analytics::LogRewardedWatchedUA(count);
        EXPECT_EQ(MilestoneLines(),
                  (std::vector<std::string>{"Logging UA Events: watch_rewarded_2",
                                            "Logging UA Events: watch_rewarded_3",
                                            "Logging UA Events: watch_rewarded_5",
                                            "Logging UA Events: watch_rewarded_15"}));
        // Sent in both passes: attribution does not wait for the analytics back end. Counts 2 and
        // 3 are logged but not tracked.
        EXPECT_EQ(Attribution().Calls.Of("TrackEvent"),
                  (std::vector<std::string>{"TrackEvent(kqe2tv)", "TrackEvent(ga4xmn)"}));
        // The back end gets these events only in the pass where it is ready. In the other pass
        // they are dropped, not queued.
        EXPECT_EQ(AnalyticsBackEnd().Calls.Of("LogEvent"),
                  ready ? (std::vector<std::string>{"LogEvent(watch_rewarded_5)",
                                                    "LogEvent(watch_rewarded_15)"})
                        : std::vector<std::string>{});
    }
    // The publisher's recorder is not cleared between passes, so this one check covers both.
    EXPECT_TRUE(Publisher().Calls.Calls().empty()) << "milestones are not the publisher's";
}

// A status the back end may answer with, and the flag and log line it should lead to. Zero means
// ready; 2 stands for a failed check and is repeated at the end of the error line.
struct ReadinessCase {
    const char* Name;
    int Status;
    bool Ready;
    LogType Type;
    const char* Line;
};

void PrintTo(const ReadinessCase& c, std::ostream* os) {
    *os << c.Name;
}

class ReadinessTest : public AnalyticsTest, public ::testing::WithParamInterface<ReadinessCase> {};

TEST_P(ReadinessTest, TheCheckAnswerSetsTheFlagAndIsLoggedOnTheMainThread) {
    const ReadinessCase& c = GetParam();
    Analytics::Init();
    EXPECT_EQ(AnalyticsBackEnd().Calls.Count("CheckDependencies"), 1);
    // Init asks and returns without waiting. The recorder holds the question open until the test
    // answers it, so the flag must still be off here.
    EXPECT_FALSE(Analytics::FirebaseInitialized);
    AnalyticsBackEnd().CompleteDependencyCheck(c.Status);
    // The flag changes with the answer itself, before a frame has run, so events sent right
    // afterwards already count as ready.
    EXPECT_EQ(Analytics::FirebaseInitialized, c.Ready);
    // The log line is held back until the next step, where it is written on the main thread
    // whichever thread the answer came from.
    Step();
    EXPECT_TRUE(Log::Console().Contains(c.Type, c.Line));
    // A second step shows that the waiting line was taken off after it was written, and is not
    // logged again frame after frame.
    Step();
    EXPECT_EQ(Log::Console().CountStartingWith(c.Type, c.Line), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ReadinessTest,
    ::testing::Values(ReadinessCase{"Available", 0, true, LogType::Log,
                                    "[Analytics] The analytics service is initialized"},
                      ReadinessCase{"Missing", 2, false, LogType::Error,
                                    "[Analytics] Could not resolve all analytics dependencies: 2"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(AnalyticsTest, TheFacadeIsMadeOnceOnANodeThatSurvivesLoads) {
    Analytics::Init();
    Analytics* first = Analytics::Instance.Get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Node().Name(), "Analytics");
    EXPECT_TRUE(first->Node().SurvivesLoad());
    // Calling Init again must keep the first instance and must not send a second dependency check,
    // which would bring a second answer.
    Analytics::Init();
    EXPECT_EQ(Analytics::Instance.Get(), first);
    EXPECT_EQ(AnalyticsBackEnd().Calls.Count("CheckDependencies"), 1);
    EXPECT_EQ(Publisher().Calls.Count("ErrorEvent"), 0);
}

TEST_F(AnalyticsTest, TheAttributionServiceStartsWhenTheAdServiceIsInitialisedAndOnlyThen) {
    // Set before Init and the ad service's signal, because the token is handed over when
    // attribution starts; it returns as the first argument of the Start call below.
    SDKSettings::Settings.AdjustAndroidToken = "app-token";
    int initialised = 0;
    Analytics::OnAdjustInitialized.Add([&] { ++initialised; });
    // Raised before Init to show that the facade does not listen until it is set up, and that an
    // earlier signal is not remembered.
    AdManager::OnMaxInitialized.Invoke();
    EXPECT_EQ(Attribution().Calls.Count("Start"), 0) << "Init has not subscribed yet";

    Analytics::Init();
    Analytics::LogRewardedWatchedUA(5);
    // The full list holds just the tracked event: Init does not start attribution by itself, and
    // an event is passed on right away instead of being kept in the facade.
    EXPECT_EQ(Attribution().Calls.Calls(), (std::vector<std::string>{"TrackEvent(kqe2tv)"}))
        << "tracked before the start, for the service to hold";
    // The signal comes twice, yet the service must start once and its listeners must be told once.
    AdManager::OnMaxInitialized.Invoke();
    AdManager::OnMaxInitialized.Invoke();
    EXPECT_EQ(Attribution().Calls.Of("Start"),
              (std::vector<std::string>{"Start(app-token, Production, true, true)"}));
    EXPECT_EQ(initialised, 1);
    EXPECT_EQ(Log::Console().CountStartingWith(
                  LogType::Log, "[Analytics] The attribution service is initialized"),
              1);
}

TEST_F(AnalyticsTest, ANewAttributionBecomesAnEventWithThePlayersLevelAndCoins) {
    Record().CurrentLevel = 2;
    Record().Currency = 150;
    Analytics::Init();
    AdManager::OnMaxInitialized.Invoke();
    // Starting attribution hands the service a configuration with the callback in it. The test
    // calls that callback directly, so both have to exist.
    ASSERT_TRUE(Attribution().Config && Attribution().Config->OnAttributionChanged);
    std::vector<std::string> ids;
    Analytics::OnAdjustAttribution.Add(
        [&](const std::string& id, const AttributionRecord&) { ids.push_back(id); });

    // Filled by position, so the order of the fields matters. The sixth value, "click", has no
    // counterpart in the expected event.
    AttributionRecord paid{"adid-1",  "net", "group", "camp", "creative", "click",
                           "tracker", "tt",  "CPI",   0.5,    "EUR"};
    // Carries just an id and a network. The unset cost becomes a bare null in the event, which
    // keeps it apart from a cost of zero, while the unset texts become empty strings.
    AttributionRecord organic;
    organic.adid = "adid-2";
    organic.network = "Organic";
    Attribution().Config->OnAttributionChanged(paid);
    // An empty record between two filled ones shows that it is skipped without holding up the one
    // after it.
    Attribution().Config->OnAttributionChanged(AttributionRecord{});
    Attribution().Config->OnAttributionChanged(organic);

    // Listeners hear of all three records, the empty one included; the filter applies only to the
    // publisher's event checked next.
    EXPECT_EQ(ids, (std::vector<std::string>{"adid-1", "", "adid-2"}));
    // The timestamp is the frozen clock's, and level and coins come from the record set above.
    // Note that sdkVersion is the text "null" in quotes, unlike the bare null of a missing cost.
    EXPECT_EQ(
        Publisher().Calls.Of("LogEvent"),
        (std::vector<std::string>{
            R"(LogEvent(evName="adjustAttribution", additionalData={"userID":"adid-1",)"
            R"("eventTimestamp":"2024-05-04T15:00:00Z","adjAttrAdgroup":"group",)"
            R"("adjAttrCampaign":"camp","adjAttrCostAmount":0.5,"adjAttrCostCurrency":"EUR",)"
            R"("adjAttrCostType":"CPI","adjAttrCreative":"creative","adjAttrNetwork":"net",)"
            R"("adjAttrTrackerName":"tracker","adjAttrTrackerToken":"tt","sdkVersion":"null",)"
            R"("userLevel":2,"currentSoftBalance":150}))",
            R"(LogEvent(evName="adjustAttribution", additionalData={"userID":"adid-2",)"
            R"("eventTimestamp":"2024-05-04T15:00:00Z","adjAttrAdgroup":"",)"
            R"("adjAttrCampaign":"","adjAttrCostAmount":null,"adjAttrCostCurrency":"",)"
            R"("adjAttrCostType":"","adjAttrCreative":"","adjAttrNetwork":"Organic",)"
            R"("adjAttrTrackerName":"","adjAttrTrackerToken":"","sdkVersion":"null",)"
            R"("userLevel":2,"currentSoftBalance":150}))"}))
        << "an empty record sends nothing";
}

/// Waits on the wall clock for a flag a worker thread sets, a few seconds at most.
bool WaitFor(const std::atomic<bool>& flag) {
    // Up to 5000 sleeps of at least a millisecond, so about five seconds or somewhat more when the
    // flag stays off. It returns as soon as the flag is seen.
    for (int i = 0; i < 5000 && !flag.load(); ++i)
        std::this_thread::sleep_for(milliseconds(1));
    // Read once more after the loop, so a flag set during the last sleep still counts.
    return flag.load();
}

TEST_F(AnalyticsTest, WithTheDesktopServicesTheCheckAnswersOnAWorkerAndNothingIsLost) {
    auto analytics = std::make_unique<DesktopAnalyticsService>();
    // Set before the service is moved into Services. The delay keeps the check open long enough
    // for the two log calls after Init to run before the answer.
    analytics->CheckDelay = 0.05f;
    // Both desktop services have to be in place before Init, which puts its question to whichever
    // back end is installed. Attribution keeps its recorder, and the end of the test reads it.
    Services::Install<AnalyticsService>(std::move(analytics));
    Services::Install<TavrinAnalytics>(std::make_unique<DesktopTavrinAnalytics>());
    Analytics::Init();
    // Two calls made while the check is open, with different fates: the level start is held and
    // written once the service is ready, while the milestone is dropped for the back end because
    // the flag is still off.
    Analytics::LogLevel(Analytics::LevelState::Start, 1, 0);
    Analytics::LogRewardedWatchedUA(5);
    // Fatal if it times out, because the file below is complete only after the answer. The flag is
    // atomic, as the worker writes it while this thread reads it.
    ASSERT_TRUE(WaitFor(Analytics::FirebaseInitialized));
    // The worker does not write to the log itself; its message appears when the main thread takes
    // a step.
    Step();
    EXPECT_TRUE(
        Log::Console().Contains(LogType::Log, "[Analytics] The analytics service is initialized"));
    Analytics::LogRewardedWatchedUA(15);

    // The desktop service writes one JSON object per line, so the file is parsed line by line and
    // reduced to the event names in the order they were written.
    std::ifstream file(DataFolder() / DesktopAnalyticsService::FILE_NAME);
    std::vector<std::string> events;
    for (std::string line; std::getline(file, line);)
        events.push_back(nlohmann::json::parse(line)["event"].get<std::string>());
    EXPECT_EQ(events, (std::vector<std::string>{"LevelStart", "watch_rewarded_15"}))
        << "the level start waited for the check; the fifth video came before it was ready";
    // Both milestones reach attribution, the early one too, since that path does not depend on the
    // check.
    EXPECT_EQ(Attribution().Calls.Of("TrackEvent"),
              (std::vector<std::string>{"TrackEvent(kqe2tv)", "TrackEvent(ga4xmn)"}));
}

} // namespace
} // namespace clawline::test
