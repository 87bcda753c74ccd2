/*
 * Checks when app-open ads are loaded, shown or held back, first by calling the manager directly
 * and then by starting the loading scene as a process launch would. The tests play the network's
 * part: they set its readiness, invoke its events by hand, and compare the recorded calls and
 * console lines with what is expected. Settings, preferences, the saved player record and the
 * console are shared state, so a launch is prepared in full before its scene loads. Timed tests
 * run frames up to a chosen second and then change the focus or deliver an ad.
 */
#include "ads/AdManager.h"
#include "ads/AppOpenAdManager.h"
#include "ads/SDKSettings.h"
#include "ads/ShowAppOpenAd.h"
#include "economy/ConfigManager.h"
#include "game/GameFixture.h"
#include "game/LoadingSceneController.h"
#include "game/scenes/LoadingSceneBuilder.h"
#include "platform/core/Log.h"
#include "platform/services/DesktopAdNetwork.h"
#include "platform/services/NullAdNetwork.h"
#include "platform/services/NullAttributionService.h"
#include "platform/services/NullTavrinGDPR.h"
#include "platform/services/Services.h"
#include "platform/storage/Preferences.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace clawline::test {
namespace {

using Lines = std::vector<std::string>;

constexpr const char* APP_OPEN_UNIT = "app-open-unit";
// The last argument is empty for an app-open show. Calls are compared as whole strings, so a
// change in the recorder's format breaks this constant and the next.
const std::string SHOW = "Show(AppOpen, app-open-unit, )";
const std::string LOAD = "Load(AppOpen, app-open-unit)";

/// Marks the game scene so tests can tell when it has activated.
class GameSceneMarker final : public Component {};

/// The app-open ads over the recording null back ends, with an app-open unit of their own.
class AppOpenAdFixture : public GameFixture {
protected:
    // The unit id is in place before a test first reaches the manager, and the console is emptied
    // so that counts leave out whatever the base fixture logged.
    AppOpenAdFixture() {
        SDKSettings::Settings.AndroidAppOpenAdUnitId = APP_OPEN_UNIT;
        Log::Console().Clear();
    }
    // The settings are static and outlive the test, so they return to their defaults here.
    ~AppOpenAdFixture() override { SDKSettings::Settings = SDKSettings(); }

    NullAdNetwork& Ads() { return Services::Recorder<NullAdNetwork>(); }
    AdEvents& AppOpen() { return Ads().Events(FullscreenAd::AppOpen); }
    NullTavrinGDPR& Consent() { return Services::Recorder<NullTavrinGDPR>(); }
    Lines Asked(const char* operation) { return Ads().Calls.Of(operation); }
    /// The calls of the app-open unit among them.
    Lines AppOpenCalls(const std::string& call) {
        Lines found;
        for (const std::string& line : Ads().Calls.Calls())
            if (line == call) found.push_back(line);
        return found;
    }
    // Matches by prefix, so a line with a changing tail, such as the cached value, can be counted
    // without knowing that tail.
    static int Logged(std::string_view prefix) {
        return Log::Console().CountStartingWith(LogType::Log, prefix);
    }
    /// The network has an app-open ad for the unit, and says so.
    void AdArrives() {
        // Readiness comes before the event because a listener may show the ad inside the Loaded
        // call, and a show with nothing ready turns into a load.
        Ads().SetReady(FullscreenAd::AppOpen, true);
        AppOpen().Loaded.Invoke(AdInfo{APP_OPEN_UNIT, "APPOPEN", "desktop", "", 0.01});
    }
};

class AppOpenAdManagerTest : public AppOpenAdFixture {
protected:
    AppOpenAdManager& Manager() { return AppOpenAdManager::Instance(); }
};

TEST_F(AppOpenAdManagerTest, InitializingLoadsOnceAndReportsRevenueLikeEveryAd) {
    Manager().InitializeAppOpenAds();
    EXPECT_EQ(Logged("[APP OPEN AD] Initializing"), 1);
    EXPECT_EQ(Logged("[APP OPEN AD] Loading"), 1);
    EXPECT_EQ(AppOpenCalls(LOAD).size(), 1u);
    EXPECT_TRUE(AdManager::HasInstance()) << "the ad manager starts the mediation service";

    AppOpen().RevenuePaid.Invoke(AdInfo{APP_OPEN_UNIT, "APPOPEN", "desktop", "", 0.03});
    // Comparing the whole list also proves that the revenue was reported once, not once per
    // listener or per format.
    EXPECT_EQ(Services::Recorder<NullAttributionService>().Calls.Of("TrackAdRevenue"),
              (Lines{"TrackAdRevenue(applovin_max_sdk, 0.03, USD, desktop, app-open-unit, )"}));

    // Asked again, it loads again but hears every event once: a failure is one new load.
    Manager().InitializeAppOpenAds();
    // Clearing drops the loads of both initialisations, so the count below is the failure's alone.
    // A handler registered twice would make it 2.
    Ads().Calls.Clear();
    AppOpen().LoadFailed.Invoke(APP_OPEN_UNIT, AdError{204, "no fill"});
    EXPECT_EQ(AppOpenCalls(LOAD).size(), 1u);
}

TEST_F(AppOpenAdManagerTest, ALoadIsAskedForOnlyWhenNoAdIsReady) {
    // With an ad ready the request ends before its log line, so neither line nor call appears.
    // Taking readiness away lets the same request through.
    Ads().SetReady(FullscreenAd::AppOpen, true);
    Manager().LoadAd();
    EXPECT_TRUE(AppOpenCalls(LOAD).empty());
    EXPECT_EQ(Logged("[APP OPEN AD] Loading"), 0);
    Ads().SetReady(FullscreenAd::AppOpen, false);
    Manager().LoadAd();
    EXPECT_EQ(AppOpenCalls(LOAD).size(), 1u);
}

/// What ShowAdIfAvailable does in each situation.
struct ShowCase {
    const char* Name;
    bool Showing;
    bool Ready;
    // The whole console in order, so an extra or reordered line fails the case.
    Lines Log;
    // The Load and Show calls alone; whatever else the network records is left out.
    Lines Calls;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failures instead
// of the raw bytes of the struct.
void PrintTo(const ShowCase& c, std::ostream* os) {
    *os << c.Name;
}

class ShowIfAvailableTest : public AppOpenAdManagerTest,
                            public ::testing::WithParamInterface<ShowCase> {};

TEST_P(ShowIfAvailableTest, ShowsLoadsOrStaysOut) {
    const ShowCase& c = GetParam();
    // The flag is set directly, without a Displayed event, so the manager needs no initialising
    // and its log holds nothing but this one attempt.
    Manager().isShowingAd = c.Showing;
    Ads().SetReady(FullscreenAd::AppOpen, c.Ready);
    Manager().ShowAdIfAvailable();
    Lines logged;
    for (const LogEntry& e : Log::Console().Entries())
        logged.push_back(e.Message);
    EXPECT_EQ(logged, c.Log);
    Lines calls;
    for (const std::string& call : Ads().Calls.Calls())
        if (call.starts_with("Load") || call.starts_with("Show")) calls.push_back(call);
    EXPECT_EQ(calls, c.Calls);
}

// AlreadyShowing has an ad ready as well, which proves that the showing flag wins over readiness.
// In NoAd the load is requested first and the refusal logged after it, so the order of the two
// lines matters.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShowIfAvailableTest,
    ::testing::Values(ShowCase{"AlreadyShowing", true, true, {"[APP OPEN AD] already showing"}, {}},
                      ShowCase{"AdReady", false, true, {"[APP OPEN AD] Showing"}, {SHOW}},
                      ShowCase{"NoAd",
                               false,
                               false,
                               {"[APP OPEN AD] Loading", "[APP OPEN AD] Show not available"},
                               {LOAD}}),
    [](const auto& info) { return std::string(info.param.Name); });

// Walks one ad through its life by invoking the network's events in turn. Both ways an ad can end,
// closing and failing to display, must ask for the next one.
TEST_F(AppOpenAdManagerTest, TheAdsEventsKeepTheStateAndTheNextAdComing) {
    Manager().InitializeAppOpenAds();
    int loaded = 0;
    Manager().OnAppOpenAdLoaded.Add([&] { ++loaded; });
    const AdInfo info{APP_OPEN_UNIT, "APPOPEN", "desktop", "", 0.01};

    Ads().SetReady(FullscreenAd::AppOpen, true);
    AppOpen().Loaded.Invoke(info);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(Logged("[APP OPEN AD] Loaded"), 1);

    // The ad on screen is used up, so readiness is withdrawn. If it stayed true, the load
    // requested on Hidden would be skipped and the count below would be 0.
    Ads().SetReady(FullscreenAd::AppOpen, false);
    AppOpen().Displayed.Invoke(info);
    EXPECT_TRUE(Manager().isShowingAd);
    EXPECT_EQ(Logged("[APP OPEN AD] Shown"), 1);
    AppOpen().Clicked.Invoke(info);

    Ads().Calls.Clear();
    AppOpen().Hidden.Invoke(info);
    EXPECT_FALSE(Manager().isShowingAd);
    EXPECT_EQ(Logged("[APP OPEN AD] closed"), 1);
    EXPECT_EQ(AppOpenCalls(LOAD).size(), 1u) << "the next one loads as this one closes";

    // Cleared again so that the load after the display failure is not mixed up with the one after
    // closing.
    Ads().Calls.Clear();
    AppOpen().DisplayFailed.Invoke(info, AdError{-23, "another ad is on screen"});
    EXPECT_TRUE(Log::Console().Contains(
        LogType::Log, "[APP OPEN AD] Failed to present the ad (reason: another ad is on screen)"));
    EXPECT_EQ(AppOpenCalls(LOAD).size(), 1u);
}

TEST_F(AppOpenAdManagerTest, EveryLoadFailureLoadsAgainOnTheNextFrameNeverRecursively) {
    // The desktop network fails every load before it has initialised, on a later frame.
    Services::Install<AdNetwork>(std::make_unique<DesktopAdNetwork>());
    // The network was replaced first, so that the manager listens to the events of the one that
    // fails. Log lines are counted here because the recording network is no longer the one in use.
    Manager().InitializeAppOpenAds();
    // Initialising logs the first load and each frame's failure adds one, so five frames end at 6
    // lines. A failure answered within the load call would recurse instead of adding one a frame.
    for (int frame = 1; frame <= 5; ++frame) {
        Step();
        EXPECT_EQ(Logged("[APP OPEN AD] Loading"), 1 + frame) << "one new load a frame";
    }
}

/// A process start over the real loading scene, after `earlierLaunches` launches, with the
/// remote flag that an earlier run cached (or none).
class ShowAppOpenAdTest : public AppOpenAdFixture {
protected:
    // Prepares stored state, then loads the scene. The launch under test counts itself: 0 earlier
    // launches log a count of 1, and 1 earlier launch logs 2.
    void Start(int earlierLaunches, std::optional<int> cachedFlag) {
        // Without a flag the preference stays unset, which is a different case from a stored 0.
        if (cachedFlag) Preferences::SetInt("maxappOpenAds", *cachedFlag);
        if (earlierLaunches > 0) {
            // The record is written to storage and then dropped from memory, so the loading scene
            // has to read it back as a new process would. With 0 earlier launches no record is
            // written at all.
            PersistentData::Load();
            Record().LaunchCount = earlierLaunches;
            Record().TotalLevel = 1;
            PersistentData::Save();
            PersistentData::ResetForTesting();
        }
        // The loading scene is registered first because LoadScene(0) below starts it by index.
        SceneManager& scenes = GetEngine().Scenes();
        scenes.Register(LoadingSceneBuilder::SCENE_NAME, LoadingSceneBuilder::Build);
        scenes.Register("Game",
                        [](Scene& s) { s.CreateNode("GameRoot").AddComponent<GameSceneMarker>(); });
        scenes.LoadScene(0);
    }
    /// The second launch with app-open ads switched on, as far as its first frame.
    void StartSecondLaunch() {
        Start(1, 1);
        Step();
    }
    bool InGameScene() { return GetScene().FindComponent<GameSceneMarker>() != nullptr; }
    /// Frames at 60 fps until `seconds` of real time since start.
    void RunUntil(double seconds) {
        // The small tolerance keeps rounding in the summed frame times from costing an extra
        // frame.
        GetEngine().RunUntil([&] { return Time::RealTimeSinceStart() >= seconds - 1e-6; }, 100000);
    }
    /// Runs until the game scene shows; the time it did.
    double RunToGameScene() {
        // Gives up after 1200 frames, 20 seconds at 60 fps, and returns -1 if the game scene has
        // not appeared by then.
        GetEngine().RunUntil([&] { return InGameScene(); }, 1200);
        return InGameScene() ? Time::RealTimeSinceStart() : -1;
    }
    /// The player leaves for another app and comes back at `seconds`.
    void ReturnAt(double seconds) {
        RunUntil(seconds);
        // Losing and regaining focus are two notifications, so one return logs two CHECK lines.
        GetEngine().NotifyFocus(false);
        GetEngine().NotifyFocus(true);
    }
    ShowAppOpenAd* Component() { return GetScene().FindComponent<ShowAppOpenAd>(true); }
    /// The seconds of the latest "Foreground not time yet" line; -1 without one.
    static double SecondsLeftLogged() {
        constexpr std::string_view PREFIX = "[APP OPEN AD] Foreground not time yet: ";
        double left = -1;
        // Later entries overwrite earlier ones, so the latest line wins. std::stod stops at the "s
        // left" that follows the number.
        for (const LogEntry& e : Log::Console().Entries())
            if (e.Message.starts_with(PREFIX) && e.Message.ends_with("s left"))
                left = std::stod(e.Message.substr(PREFIX.size()));
        return left;
    }
};

TEST_F(ShowAppOpenAdTest, TheFirstLaunchLogsItsCountAndSetsNothingUp) {
    Start(0, 1);
    Step();
    EXPECT_EQ(Logged("[APP OPEN AD] cached AB value: 1"), 1);
    // The cached flag reaches the configuration on the first launch too, so it is the launch count
    // and not the flag that keeps ads off here.
    EXPECT_EQ(ConfigManager::Configs.appOpenAds, 1);
    EXPECT_EQ(Logged("[APP OPEN AD] Launch count: 1"), 1);
    EXPECT_EQ(Logged("[APP OPEN AD] Initializing"), 0);
    EXPECT_LT(RunToGameScene(), 1.6) << "the first launch never waits for an ad";
    ReturnAt(60);
    EXPECT_EQ(Logged("[APP OPEN AD] CHECK"), 2);
    EXPECT_TRUE(Asked("Load").empty()) << "nor does it show one on a return";
    EXPECT_TRUE(Asked("Show").empty());
}

/// A cached flag that leaves the feature off.
struct FlagOffCase {
    const char* Name;
    // Empty means that no preference is stored before the launch.
    std::optional<int> Cached;
    // How many "cached AB value" lines are expected: 1 when a value is stored, even 0, and none
    // otherwise.
    int CachedLines;
};

void PrintTo(const FlagOffCase& c, std::ostream* os) {
    *os << c.Name;
}

class FlagOffTest : public ShowAppOpenAdTest, public ::testing::WithParamInterface<FlagOffCase> {};

TEST_P(FlagOffTest, SaysDisabledAndSetsNothingUp) {
    // Three earlier launches rule out the first-launch rule as the reason for the silence. The
    // missing launch count line shows that the flag is checked before the count.
    Start(3, GetParam().Cached);
    Step();
    EXPECT_EQ(Logged("[APP OPEN AD] cached AB value: "), GetParam().CachedLines);
    EXPECT_EQ(Logged("[APP OPEN AD] AB Disabled"), 1);
    EXPECT_EQ(Logged("[APP OPEN AD] Launch count: "), 0);
    EXPECT_EQ(Logged("[APP OPEN AD] Initializing"), 0);
    EXPECT_LT(RunToGameScene(), 1.6);
    ReturnAt(60);
    EXPECT_TRUE(Asked("Load").empty());
    EXPECT_TRUE(Asked("Show").empty());
}

INSTANTIATE_TEST_SUITE_P(Flags, FlagOffTest,
                         ::testing::Values(FlagOffCase{"CachedZero", 0, 1},
                                           FlagOffCase{"NeverReceived", std::nullopt, 0}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ShowAppOpenAdTest, AnAdLoadedTwoSecondsInIsShownAndEndsLoadingAtOnce) {
    StartSecondLaunch();
    EXPECT_EQ(Logged("[APP OPEN AD] Launch count: 2"), 1);
    EXPECT_EQ(Logged("[APP OPEN AD] Initializing"), 1);
    EXPECT_EQ(AppOpenCalls(LOAD).size(), 1u);
    RunUntil(2.0);
    ASSERT_FALSE(InGameScene()) << "the loading scene waits for the ad";
    AdArrives();
    // No frame runs between the ad's arrival and this check, so the show must happen inside the
    // Loaded event.
    EXPECT_EQ(AppOpenCalls(SHOW).size(), 1u);
    EXPECT_LT(RunToGameScene(), 2.05);
    EXPECT_EQ(Logged("[APP OPEN AD] Scene loading completed"), 1);
    // The game scene is up by now, so a second arrival only stays ready for a later return.
    AdArrives();
    EXPECT_EQ(AppOpenCalls(SHOW).size(), 1u) << "only the first ad is shown at once";
}

TEST_F(ShowAppOpenAdTest, AnAdLoadedAfterLoadingWaitsForTheNextReturn) {
    StartSecondLaunch();
    EXPECT_NEAR(RunToGameScene(), LoadingSceneController::AD_LOAD_WAIT_TIME, 0.05);
    RunUntil(7);
    AdArrives();
    EXPECT_TRUE(AppOpenCalls(SHOW).empty());
    // The extra second covers the time up to the first frame, from which the delay is measured.
    ReturnAt(LoadingSceneBuilder::APP_OPEN_FOREGROUND_DELAY + 1);
    EXPECT_EQ(Logged("[APP OPEN AD] Showing"), 1);
    EXPECT_EQ(AppOpenCalls(SHOW).size(), 1u);
}

// With a delay of 30 s counted from the first frame, a return at 10 has 20 s left and one at 40
// shows. The attempt at 75 restarts the count, so 85 again has 20 s left.
TEST_F(ShowAppOpenAdTest, ReturnsWithinTheForegroundDelayShowNothing) {
    StartSecondLaunch();
    const double firstFrame = Time::RealTimeSinceStart();
    ShowAppOpenAd* component = Component();
    ASSERT_NE(component, nullptr);
    ASSERT_EQ(component->_foregroundDelay, 30.0f);
    RunToGameScene();
    // Readiness is set without a Loaded event and after loading has ended, so returns alone can
    // trigger a show.
    Ads().SetReady(FullscreenAd::AppOpen, true);

    ReturnAt(firstFrame + 10);
    EXPECT_NEAR(SecondsLeftLogged(), 20.0, 1e-3);
    EXPECT_TRUE(AppOpenCalls(SHOW).empty());

    ReturnAt(firstFrame + 40);
    EXPECT_EQ(AppOpenCalls(SHOW).size(), 1u) << "a refused return does not count as an attempt";

    // An attempt with nothing loaded starts a load and counts all the same.
    Ads().SetReady(FullscreenAd::AppOpen, false);
    ReturnAt(firstFrame + 75);
    EXPECT_EQ(Logged("[APP OPEN AD] Show not available"), 1);
    ReturnAt(firstFrame + 85);
    EXPECT_NEAR(SecondsLeftLogged(), 20.0, 1e-3);
    // Four returns with two focus changes each make 8, refused ones included.
    EXPECT_EQ(Logged("[APP OPEN AD] CHECK"), 8) << "every change of focus is checked";
}

TEST_F(ShowAppOpenAdTest, WhileTheConsentDialogIsOpenEveryAttemptIsBlocked) {
    StartSecondLaunch();
    RunUntil(1);
    // The dialog opens before the ad arrives, so both routes to a show meet the block: the arrival
    // during loading and the return at 40.
    Consent().Show();
    RunUntil(2);
    AdArrives();
    EXPECT_EQ(Logged("[APP OPEN AD] not showing - is blocked"), 1);
    EXPECT_LT(RunToGameScene(), 2.05) << "the ad arrived in time, shown or not";
    ReturnAt(40);
    EXPECT_EQ(Logged("[APP OPEN AD] not showing - is blocked"), 2);
    EXPECT_TRUE(AppOpenCalls(SHOW).empty());

    Consent().CloseDialog();
    // 71 is 31 s after the blocked return at 40, past the 30 s delay whether or not that attempt
    // restarted it.
    ReturnAt(71);
    EXPECT_EQ(AppOpenCalls(SHOW).size(), 1u);
}

class FullscreenBlockTest : public ShowAppOpenAdTest,
                            public ::testing::WithParamInterface<FullscreenAd> {};

TEST_P(FullscreenBlockTest, AnotherFullScreenAdBlocksUntilItCloses) {
    StartSecondLaunch();
    RunToGameScene();
    Ads().SetReady(FullscreenAd::AppOpen, true);
    const AdInfo info{"unit", std::string(ToString(GetParam())), "desktop", "NextLevel", 0.01};
    // The block follows the other format's own events: Displayed raises it and Hidden lifts it. A
    // new full-screen format needs a case in the list below.
    Ads().Events(GetParam()).Displayed.Invoke(info);
    EXPECT_TRUE(Component()->Blocked());
    ReturnAt(40);
    EXPECT_EQ(Logged("[APP OPEN AD] not showing - is blocked"), 1);
    Ads().Events(GetParam()).Hidden.Invoke(info);
    EXPECT_FALSE(Component()->Blocked());
    ReturnAt(71);
    EXPECT_EQ(AppOpenCalls(SHOW).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Formats, FullscreenBlockTest,
                         ::testing::Values(FullscreenAd::Interstitial, FullscreenAd::Rewarded),
                         [](const auto& info) { return std::string(ToString(info.param)); });

TEST_F(ShowAppOpenAdTest, ADisabledComponentNoLongerTakesTheLoadedAd) {
    StartSecondLaunch();
    RunUntil(2);
    // Apart from this line the set-up matches the test where an ad at 2 s is shown at once, so
    // disabling is what stops the show.
    Component()->SetEnabled(false);
    AdArrives();
    EXPECT_TRUE(AppOpenCalls(SHOW).empty());
}

} // namespace
} // namespace clawline::test
