/*
 * Checks the ad manager from the outside: a test makes requests, plays the network's part by
 * invoking its events, and compares the calls recorded by the null services. Most tests start from
 * Initialised(), because loading waits for the network's answer. Readiness is set by hand for each
 * ad format, and time moves either by setting the game clock or by stepping frames. Where whole
 * call lists are compared, order and number count as much as content, so earlier calls are often
 * cleared first.
 */
#include "AdFixture.h"
#include "ads/AdManager.h"
#include "ads/CrossPromoUI.h"
#include "ads/SDKSettings.h"
#include "economy/ConfigManager.h"
#include "platform/core/Log.h"
#include "platform/services/NullAdNetwork.h"
#include "platform/services/NullAnalyticsService.h"
#include "platform/services/NullAttributionService.h"
#include "platform/services/NullTavrinAnalytics.h"
#include "platform/services/NullTavrinGDPR.h"
#include "platform/services/Services.h"
#include "services/Analytics.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace clawline::test {
namespace {

using Lines = std::vector<std::string>;

using AdManagerTest = AdFixture;

// The network's answer is never raised here, so both requests must come to nothing. The four
// callbacks share one counter, so a call to any of them would show.
TEST_F(AdManagerTest, StartsTheServiceWithTheSettingsKeyAndLoadsNothingBeforeItAnswers) {
    AdManager::InitializeAfterLoad();
    // The whole list is compared, which also fixes the order: the key and the extra parameter go
    // in before Initialize.
    EXPECT_EQ(Ads().Calls.Calls(),
              (Lines{"SetSdkKey(sdk-key)", "SetExtraParameter(eifc, Tn5kRzQpLa)", "Initialize()"}));
    AdManager& manager = AdManager::Instance();
    // The manager holds callbacks and pacing between requests, so it has to outlast a scene
    // change.
    EXPECT_TRUE(manager.Node().SurvivesLoad());
    int called = 0;
    manager.ShowRewardedAd(
        "level_skip", [&] { ++called; }, [&] { ++called; });
    manager.ShowInterstitial(
        "NextLevel", [&] { ++called; }, [&] { ++called; });
    // Ten frames give a load or show put off to a later frame the chance to appear.
    Step(10);
    EXPECT_EQ(Asked("Load"), Lines{});
    EXPECT_EQ(Asked("Show"), Lines{});
    EXPECT_EQ(called, 0);
}

// Dialog is what the network answers, and Status is the text the consent service should then be
// given. Name ends up in the test's name, where GoogleTest wants only letters, digits and
// underscores.
struct InitialisedCase {
    const char* Name;
    ConsentDialogState Dialog;
    const char* Status;
};

class AdManagerInitialisedTest : public AdFixture,
                                 public ::testing::WithParamInterface<InitialisedCase> {};

// Follows one answer through its four steps. The handler on OnMaxInitialized looks at the
// recorders at the moment it is raised, which is what proves the order.
TEST_P(AdManagerInitialisedTest, PassesConsentOnThenRaisesThenReadsTheConfigThenLoads) {
    AdManager::Instance();
    Lines order;
    AdManager::OnMaxInitialized.Add([&] {
        // Takes the latest consent call so far. Had consent been passed on after the event, this
        // would be some earlier call, or there would be none to read.
        order.push_back("raised after " + Consent().Calls.Calls().back());
        EXPECT_EQ(Asked("Load"), Lines{}) << "before any load";
    });
    // Drops the start-up calls so that the full list below holds only what the answer caused.
    Ads().Calls.Clear();
    Ads().Initialized.Invoke(AdNetworkConfiguration{GetParam().Dialog});
    // A list of one entry also shows that the event was raised just once.
    EXPECT_EQ(order, Lines{std::string("raised after Initialize(") + GetParam().Status + ")"});
    EXPECT_EQ(Log::Console().CountStartingWith(LogType::Log, "Remote Config:"), 1);
    // No ShowBanner is in the list: under the fixture's settings the banner is made ready but
    // stays hidden.
    EXPECT_EQ(Ads().Calls.Calls(),
              (Lines{"Load(Interstitial, inter-unit)", "Load(Rewarded, rv-unit)",
                     "CreateBanner(banner-unit, BottomCenter)",
                     "SetBannerExtraParameter(banner-unit, adaptive_banner, True)",
                     "SetBannerBackgroundColor(banner-unit, 1, 1, 1, 1)"}));
}

INSTANTIATE_TEST_SUITE_P(
    Consent, AdManagerInitialisedTest,
    ::testing::Values(InitialisedCase{"Applies", ConsentDialogState::Applies, "Applies"},
                      InitialisedCase{"DoesNotApply", ConsentDialogState::DoesNotApply,
                                      "DoesNotApply"},
                      InitialisedCase{"Unknown", ConsentDialogState::Unknown, "Unknown"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(AdManagerTest, TheBannerIsSetUpAsTheSettingsAndTheRemoteValueSay) {
    // Both values are changed before Initialised(), since the banner is set up when the network
    // answers. The 0 has to arrive as False.
    ConfigManager::Configs.adaptiveBanner = 0;
    SDKSettings::Settings.ShowBannerOnStart = true;
    AdManager& manager = Initialised();
    EXPECT_EQ(Asked("SetBannerExtraParameter"),
              Lines{"SetBannerExtraParameter(banner-unit, adaptive_banner, False)"});
    EXPECT_EQ(Asked("ShowBanner"), Lines{"ShowBanner(banner-unit)"});
    EXPECT_TRUE(manager.BannerShowing());
}

// A repeated answer may repeat the loads, but it must not attach the ad event handlers a second
// time.
TEST_F(AdManagerTest, ASecondInitialisedAnswerLoadsAgainButPaysEachRewardOnce) {
    AdManager& manager = Initialised();
    Ads().Initialized.Invoke(AdNetworkConfiguration{});
    // Two answers, each loading one interstitial and one rewarded video, make four.
    EXPECT_EQ(Asked("Load").size(), 4u) << "each answer loads both units";
    EXPECT_EQ(Log::Console().CountStartingWith(LogType::Log, "Remote Config:"), 2);
    Ads().SetReady(FullscreenAd::Rewarded, true);
    int paid = 0;
    manager.ShowRewardedAd(
        "coin_multi", [&] { ++paid; }, nullptr);
    Rewarded().RewardReceived.Invoke(AdInfo{});
    EXPECT_EQ(paid, 1);
    // The sharper of the two checks: the callback is dropped after its first call, so paid could
    // stay 1 even with doubled handlers, while the count of watched videos would reach 2.
    EXPECT_EQ(Record().RewardedWatched, 1) << "one video, counted once";
}

/// One interstitial request under the pacing: closed at 100 s with a 30 s timer.
struct PacingCase {
    const char* Name;
    /// A rewarded video pays at this game time, after the close.
    std::optional<double> RewardAt;
    // Game time of the interstitial request, in seconds, on the same clock as RewardAt.
    double RequestAt;
    /// The log line of the refusal, or empty when the interstitial shows.
    const char* Refusal;
};

class InterstitialPacingTest : public AdFixture,
                               public ::testing::WithParamInterface<PacingCase> {};

// A close at 100 s blocks requests up to 130 s. A reward puts its own time plus 15 s in place of
// that limit, so one at 120 s blocks up to 135 s.
TEST_P(InterstitialPacingTest, WaitsTheTimerAfterACloseAndHalfOfItAfterAReward) {
    const PacingCase& c = GetParam();
    // Set ahead of the manager's start, so the timer is in place before any event is raised.
    ConfigManager::Configs.interstitialTimer = 30;
    AdManager& manager = Initialised();
    Ads().SetReady(FullscreenAd::Interstitial, true);
    Ads().SetReady(FullscreenAd::Rewarded, true);
    SetGameTime(100);
    // No interstitial was shown before this; the close event alone starts the timer.
    Interstitial().Hidden.Invoke(AdInfo{});
    if (c.RewardAt) {
        SetGameTime(*c.RewardAt);
        manager.ShowRewardedAd("coin_multi", nullptr, nullptr);
        Rewarded().RewardReceived.Invoke(AdInfo{});
    }
    SetGameTime(c.RequestAt);
    // Cleared so that the log holds only the lines of the request under test, which lets the
    // success case demand an empty log.
    Log::Console().Clear();
    manager.ShowInterstitial("NextLevel", nullptr, nullptr);
    Lines shown = Asked("Show");
    // The rewarded video was shown first and has its own entry, which must go before the
    // interstitial's is compared.
    if (c.RewardAt) shown.erase(shown.begin()); // the video
    if (std::string(c.Refusal).empty()) {
        EXPECT_EQ(shown, Lines{"Show(Interstitial, inter-unit, NextLevel)"});
        EXPECT_TRUE(Log::Console().Entries().empty());
    } else {
        EXPECT_EQ(shown, Lines{});
        EXPECT_TRUE(Log::Console().Contains(LogType::Log, c.Refusal))
            << Log::Console().Entries().front().Message;
    }
}

// The seconds left are the limit less the request time: 130 - 110 gives 20 and 135 - 130 gives 5.
// The limit itself is still refused, with 0 s left, so the passing cases ask half a second later.
// In the last case the reward at 101 s moves the limit to 116 s, and 116.5 s passes although the
// close alone would block until 130 s.
INSTANTIATE_TEST_SUITE_P(
    Times, InterstitialPacingTest,
    ::testing::Values(
        PacingCase{"TheFrameOfTheClose", std::nullopt, 100,
                   "Ad not ready - Not time yet : 30s Left"},
        PacingCase{"At110", std::nullopt, 110, "Ad not ready - Not time yet : 20s Left"},
        PacingCase{"At130UpToAndIncluding", std::nullopt, 130,
                   "Ad not ready - Not time yet : 0s Left"},
        PacingCase{"Past130", std::nullopt, 130.5, ""},
        PacingCase{"RewardAt120MovesTheLimitTo135", 120, 130,
                   "Ad not ready - Not time yet : 5s Left"},
        PacingCase{"At135UpToAndIncluding", 120, 135, "Ad not ready - Not time yet : 0s Left"},
        PacingCase{"Past135", 120, 135.5, ""},
        // The latest instant wins, even when it is earlier than the one before.
        PacingCase{"ARewardRightAfterTheCloseShortensTheWait", 101, 116.5, ""}),
    [](const auto& info) { return std::string(info.param.Name); });

// Levels 0 and 2 are refused and 3 is let through, which puts the start level at 3. No ad has
// closed yet, so at level 3 there is no timer to wait for.
TEST_F(AdManagerTest, NoInterstitialBelowTheStartLevelAndNoneWaitingAtTheStart) {
    AdManager& manager = Initialised();
    Ads().SetReady(FullscreenAd::Interstitial, true);
    for (int level : {0, 2}) {
        Record().TotalLevel = level;
        manager.ShowInterstitial("NextLevel", nullptr, nullptr);
    }
    EXPECT_EQ(
        Log::Console().CountStartingWith(LogType::Log, "Ad Not Ready - Min level not reached"), 2);
    EXPECT_EQ(Asked("Show"), Lines{});
    // LastOutcome keeps the reason for the latest refusal, and a later request that goes through
    // replaces it with started.
    EXPECT_EQ(manager.LastOutcome(), "refused: the start level is not reached");

    Record().TotalLevel = 3;
    manager.ShowInterstitial("NextLevel", nullptr, nullptr);
    EXPECT_EQ(Asked("Show"), Lines{"Show(Interstitial, inter-unit, NextLevel)"})
        << "the first one shows at once";
    EXPECT_EQ(manager.LastOutcome(), "started");
}

TEST_F(AdManagerTest, WhileTheConsentDialogIsOpenNoInterstitialBannerOrCrossPromoShows) {
    AdManager& manager = Initialised();
    PlaceCrossPromo();
    Ads().SetReady(FullscreenAd::Interstitial, true);
    // Shown first, so that the dialog has a banner to hide.
    manager.ShowBanner();
    // From here on, a ShowBanner entry can only come from the dialog or from the requests made
    // while it is open.
    Ads().Calls.Clear();
    // Below the start level on purpose: two reasons for refusal now apply, and the one logged
    // shows which is checked first.
    Record().TotalLevel = 1;
    Consent().Show();
    EXPECT_FALSE(manager.BannerShowing()) << "the dialog's opening hides the banner";
    EXPECT_EQ(Asked("HideBanner"), Lines{"HideBanner(banner-unit)"});
    manager.ShowInterstitial("NextLevel", nullptr, nullptr);
    EXPECT_TRUE(Log::Console().Contains(LogType::Log, "Ad Not Ready - GDPR is Open"))
        << "checked before the start level";
    EXPECT_FALSE(Log::Console().Contains(LogType::Log, "Ad Not Ready - Min level not reached"));
    // Asked for while the dialog is open, so neither request may reach the screen.
    manager.ShowBanner();
    manager.ShowCrossPromo();
    EXPECT_EQ(Asked("ShowBanner"), Lines{});
    EXPECT_FALSE(CrossPromoUI::Active());
    EXPECT_EQ(Asked("Show"), Lines{});

    Consent().CloseDialog();
    // One entry only: the banner shown before the dialog and the request made during it come back
    // as a single show.
    EXPECT_EQ(Asked("ShowBanner"), Lines{"ShowBanner(banner-unit)"}) << "back when it closes";
    manager.ShowCrossPromo();
    EXPECT_TRUE(CrossPromoUI::Active());
}

// The two reasons for refusal are tried one at a time. The block is lifted before the reminder is
// switched on, so neither can stand in for the other.
TEST_F(AdManagerTest, TheCrossPromoStaysHiddenWhileBlockedOrWhileTheReminderShows) {
    AdManager& manager = Initialised();
    PlaceCrossPromo();
    manager.ToggleCrossPromoBlock(true);
    EXPECT_TRUE(manager.CrossPromoBlocked());
    manager.ShowCrossPromo();
    manager.ToggleCrossPromoBlock(false);
    Consent().FixItBanner = true;
    manager.ShowCrossPromo();
    EXPECT_EQ(Asked("ShowCrossPromo"), Lines{});
    EXPECT_FALSE(CrossPromoUI::Active());

    Consent().FixItBanner = false;
    manager.ShowCrossPromo();
    // An ASSERT, because the checks that follow mean nothing unless the rectangle is showing.
    ASSERT_TRUE(CrossPromoUI::Active());
    manager.ToggleCrossPromoBlock(true);
    EXPECT_TRUE(CrossPromoUI::Active()) << "a block stops later shows, not the one shown";
    manager.HideCrossPromo();
    EXPECT_FALSE(CrossPromoUI::Active()) << "hiding is never refused";
    EXPECT_FALSE(Asked("HideCrossPromo").empty());
}

// Each failure in a row doubles the wait before the next load, up to 64 s, and a load that
// succeeds sets it back to 2 s. Each ad format counts its own failures.
TEST_F(AdManagerTest, LoadFailuresBackOffFrom2To64SecondsAndASuccessStartsOver) {
    Initialised();
    Step();
    // Counts the loads of both formats together, so the checks compare differences rather than
    // totals.
    auto loads = [&] { return static_cast<int>(Asked("Load").size()); };
    auto failThenWait = [&](int seconds) {
        int before = loads();
        Interstitial().LoadFailed.Invoke(INTERSTITIAL_UNIT, AdError{204, "no fill"});
        // Quarter seconds, which the game clock adds up exactly.
        Step(seconds * 4 - 1, 0.25f);
        EXPECT_EQ(loads(), before) << "a frame before " << seconds << " s";
        // For a wait of 2 s, the seven frames above reach 1.75 s without a load, and this eighth
        // one completes the time.
        Step(1, 0.25f);
        EXPECT_EQ(loads(), before + 1) << "after " << seconds << " s";
        EXPECT_EQ(Asked("Load").back(), "Load(Interstitial, inter-unit)");
    };
    // The sixth failure reaches 64 s; the two after it show that the wait stops growing there.
    for (int seconds : {2, 4, 8, 16, 32, 64, 64, 64})
        failThenWait(seconds);
    // Without the reset, the next wait would be 64 s again.
    Interstitial().Loaded.Invoke(AdInfo{});
    failThenWait(2);
    // The rewarded unit keeps its own count.
    int before = loads();
    // The interstitial has just failed once. With a shared count this failure would be the second
    // and wait 4 s, so no load would come within the eight quarter-second frames.
    Rewarded().LoadFailed.Invoke(REWARDED_UNIT, AdError{});
    Step(8, 0.25f);
    EXPECT_EQ(Asked("Load").back(), "Load(Rewarded, rv-unit)");
    EXPECT_EQ(loads(), before + 1);
}

// Showing depends on whether the banner is already up, but hiding does not: it goes to the network
// even when nothing is showing.
TEST_F(AdManagerTest, TwoBannerRequestsShowOneBannerAndAHideAlwaysHidesAndRecreates) {
    AdManager& manager = Initialised();
    // Drops the banner made at the network's answer, so the creations counted below come from the
    // hides alone.
    Ads().Calls.Clear();
    manager.ShowBanner();
    manager.ShowBanner();
    EXPECT_EQ(Asked("ShowBanner").size(), 1u);
    manager.HideBanner();
    manager.HideBanner();
    EXPECT_EQ(Asked("HideBanner").size(), 2u) << "hidden while hidden, all the same";
    EXPECT_EQ(Asked("CreateBanner").size(), 2u) << "a fresh banner after each hide";
    // Shows that the banner made after a hide can be shown again, bringing the total to two.
    manager.ShowBanner();
    EXPECT_EQ(Asked("ShowBanner").size(), 2u);
}

// Callbacks and placement are stored before the request is judged. A refused request therefore
// takes over the events of the ad already under way, and the first caller hears nothing more.
TEST_F(AdManagerTest, ARefusedRequestStillReplacesTheCallbacksAndThePlacement) {
    AdManager& manager = Initialised();
    Ads().SetReady(FullscreenAd::Interstitial, true);
    Lines called;
    manager.ShowInterstitial(
        "NextLevel", [&] { called.push_back("first shown"); },
        [&] { called.push_back("first closed"); });
    // Level 0 makes the second interstitial request a refused one.
    Record().TotalLevel = 0;
    manager.ShowInterstitial(
        "LevelEnd", [&] { called.push_back("second shown"); },
        [&] { called.push_back("second closed"); });
    EXPECT_EQ(manager.LastPlacement(), "LevelEnd");
    Interstitial().Displayed.Invoke(AdInfo{});
    Interstitial().Hidden.Invoke(AdInfo{});
    // Raised twice to show that the closing callback is dropped once it has been called.
    Interstitial().Hidden.Invoke(AdInfo{});
    EXPECT_EQ(called, (Lines{"second shown", "second closed"})) << "each called once";

    Ads().SetReady(FullscreenAd::Rewarded, true);
    manager.ShowRewardedAd(
        "coin_multi", [&] { called.push_back("first reward"); }, nullptr);
    // For rewarded videos the refusal comes from having no ad ready, as the start level applies to
    // interstitials.
    Ads().SetReady(FullscreenAd::Rewarded, false);
    manager.ShowRewardedAd(
        "buy_bomb", [&] { called.push_back("second reward"); }, nullptr);
    Rewarded().RewardReceived.Invoke(AdInfo{});
    EXPECT_EQ(called.back(), "second reward");
}

// Plays a complete video and then a late display failure. The reward has to use up both callbacks,
// or the caller would be told of a success and a failure for one request.
TEST_F(AdManagerTest, ARewardPaysItsCallerOnceCountsTheVideoAndSavesIt) {
    AdManager& manager = Initialised();
    Ads().SetReady(FullscreenAd::Rewarded, true);
    int paid = 0;
    int failed = 0;
    manager.ShowRewardedAd(
        "level_skip", [&] { ++paid; }, [&] { ++failed; });
    EXPECT_EQ(Asked("Show"), Lines{"Show(Rewarded, rv-unit, level_skip)"});
    Rewarded().Displayed.Invoke(AdInfo{});
    Rewarded().RewardReceived.Invoke(AdInfo{});
    Rewarded().Hidden.Invoke(AdInfo{});
    Rewarded().DisplayFailed.Invoke(AdInfo{}, AdError{});
    EXPECT_EQ((std::pair{paid, failed}), (std::pair{1, 0})) << "the failure callback went too";
    // Read back through a reload, so it proves that the count was saved and not just changed in
    // memory.
    EXPECT_EQ(Saved().RewardedWatched, 1);
    EXPECT_EQ(Asked("Load").back(), "Load(Rewarded, rv-unit)") << "the next is loaded";
}

TEST_F(AdManagerTest, AVideoClosedEarlyPaysNothingAndOneThatFailsCallsTheFailure) {
    AdManager& manager = Initialised();
    Ads().SetReady(FullscreenAd::Rewarded, true);
    int paid = 0;
    int failed = 0;
    manager.ShowRewardedAd(
        "retry_level", [&] { ++paid; }, [&] { ++failed; });
    Rewarded().Displayed.Invoke(AdInfo{});
    // A close with no RewardReceived before it is how a video left early looks to the manager.
    Rewarded().Hidden.Invoke(AdInfo{});
    EXPECT_EQ((std::pair{paid, failed}), (std::pair{0, 0}));
    EXPECT_EQ(Record().RewardedWatched, 0);
    EXPECT_EQ(manager.LastOutcome(), "closed without the reward");

    // The early close left the failure callback in place, so the first of these calls it and the
    // second finds nothing to call.
    Rewarded().DisplayFailed.Invoke(AdInfo{}, AdError{});
    Rewarded().DisplayFailed.Invoke(AdInfo{}, AdError{});
    EXPECT_EQ((std::pair{paid, failed}), (std::pair{0, 1})) << "once, then it is cleared";

    Ads().SetReady(FullscreenAd::Rewarded, false);
    manager.ShowRewardedAd(
        "retry_level", [&] { ++paid; }, [&] { ++failed; });
    // Thirty frames with no video ready: the request is not kept waiting, and neither callback
    // runs.
    Step(30);
    EXPECT_EQ((std::pair{paid, failed}), (std::pair{0, 1})) << "no video ready calls nobody";
    EXPECT_EQ(manager.LastOutcome(), "no ad ready");
}

// Guards the order inside the reward handler: the stored callback has to be taken out before it is
// called. Clearing it afterwards would wipe the one this nested request has just stored, and the
// second reward would pay nobody.
TEST_F(AdManagerTest, ARewardCallbackMayAskForTheNextVideoAtOnce) {
    AdManager& manager = Initialised();
    Ads().SetReady(FullscreenAd::Rewarded, true);
    Lines paid;
    manager.ShowRewardedAd(
        "coin_multi",
        [&] {
            paid.push_back("first");
            AdManager::Instance().ShowRewardedAd(
                "unlock_skin", [&] { paid.push_back("second"); }, nullptr);
        },
        nullptr);
    Rewarded().RewardReceived.Invoke(AdInfo{});
    Rewarded().RewardReceived.Invoke(AdInfo{});
    EXPECT_EQ(paid, (Lines{"first", "second"})) << "the new request's callback was kept";
}

// A caller waits for the close before going on, so a failed display has to count as one, and the
// next interstitial is loaded as after a real close.
TEST_F(AdManagerTest, AnInterstitialThatFailsToDisplayClosesForItsCaller) {
    AdManager& manager = Initialised();
    Ads().SetReady(FullscreenAd::Interstitial, true);
    int closed = 0;
    manager.ShowInterstitial("NextLevel", nullptr, [&] { ++closed; });
    Interstitial().DisplayFailed.Invoke(AdInfo{}, AdError{});
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(Asked("Load").back(), "Load(Interstitial, inter-unit)");
    // Asked at the same game time as the failure; had that started the pacing timer, this request
    // would be refused.
    manager.ShowInterstitial("NextLevel", nullptr, nullptr);
    EXPECT_EQ(Asked("Show").size(), 2u) << "a failure starts no timer";
}

// One impression from each of the three formats, each with its own unit, placement and revenue, so
// a mix-up between them would show in the lines.
TEST_F(AdManagerTest, EveryPaidImpressionIsReportedOnceToAttribution) {
    Initialised();
    AdInfo inter{INTERSTITIAL_UNIT, "Interstitial", "desktop", "NextLevel", 0.012};
    AdInfo rewarded{REWARDED_UNIT, "Rewarded", "desktop", "coin_multi", 0.02};
    AdInfo banner{BANNER_UNIT, "Banner", "desktop", "BottomCenter", 0.001};
    Interstitial().RevenuePaid.Invoke(inter);
    Rewarded().RevenuePaid.Invoke(rewarded);
    Ads().BannerRevenuePaid.Invoke(banner);
    // Being displayed is not being paid: this event must not add a fourth line.
    Interstitial().Displayed.Invoke(inter);
    EXPECT_EQ(Attribution().Calls.Of("TrackAdRevenue"),
              (Lines{"TrackAdRevenue(applovin_max_sdk, 0.012, USD, desktop, inter-unit, NextLevel)",
                     "TrackAdRevenue(applovin_max_sdk, 0.02, USD, desktop, rv-unit, coin_multi)",
                     "TrackAdRevenue(applovin_max_sdk, 0.001, USD, desktop, banner-unit, "
                     "BottomCenter)"}));
}

/// One ad event or request and what it reports to the publisher's service.
struct ReportCase {
    const char* Name;
    // Gets both the fixture and the manager, so a case can either raise a network event or make a
    // request.
    std::function<void(AdManagerTest&, AdManager&)> Event;
    const char* Report;
};

class AdReportTest : public AdFixture, public ::testing::WithParamInterface<ReportCase> {};

// The two formats are given different placements beforehand, which shows that each keeps its own.
// The comparison is with a list of one, so an event that reports twice fails as well.
TEST_P(AdReportTest, CarriesThePlacementOfTheLatestRequest) {
    AdManager& manager = Initialised();
    Ads().SetReady(FullscreenAd::Interstitial, true);
    Ads().SetReady(FullscreenAd::Rewarded, true);
    manager.ShowInterstitial("LevelEnd", nullptr, nullptr);
    manager.ShowRewardedAd("coin_multi", nullptr, nullptr);
    NullTavrinAnalytics& publisher = Services::Recorder<NullTavrinAnalytics>();
    // Drops the reports of the two requests above, leaving only what the case's own event brings.
    publisher.Calls.Clear();
    GetParam().Event(*this, manager);
    EXPECT_EQ(publisher.Calls.Calls(), Lines{GetParam().Report});
}

// The placement here differs from the requested ones, and no expected report contains it: reports
// use the manager's stored placement. The network name, by contrast, does appear in several of the
// rewarded reports.
AdInfo FromNetwork() {
    return AdInfo{"unit", "format", "desktop", "placement", 0.01};
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Events, AdReportTest,
    ::testing::Values(
        ReportCase{"InterstitialStart", [](AdManagerTest&, AdManager& m) { m.ShowInterstitial("NextLevel", nullptr, nullptr); },
                   R"(InterstitialStart(placement="NextLevel", network="unknown"))"},
        ReportCase{"InterstitialLoad", [](AdManagerTest& t, AdManager&) { t.Interstitial().Loaded.Invoke(FromNetwork()); },
                   R"(InterstitialLoad(placement="LevelEnd", network="unknown"))"},
        ReportCase{"InterstitialLoadFailed", [](AdManagerTest& t, AdManager&) { t.Interstitial().LoadFailed.Invoke("unit", AdError{}); },
                   R"(InterstitialShowFail(placement="LevelEnd", network="unknown", reason="Undefined"))"},
        ReportCase{"InterstitialShow", [](AdManagerTest& t, AdManager&) { t.Interstitial().Displayed.Invoke(FromNetwork()); },
                   R"(InterstitialShow(placement="LevelEnd", network="unknown"))"},
        ReportCase{"InterstitialClick", [](AdManagerTest& t, AdManager&) { t.Interstitial().Clicked.Invoke(FromNetwork()); },
                   R"(InterstitialClick(placement="LevelEnd", network="unknown"))"},
        ReportCase{"InterstitialEnd", [](AdManagerTest& t, AdManager&) { t.Interstitial().Hidden.Invoke(FromNetwork()); },
                   R"(InterstitialEnd(placement="LevelEnd", network="unknown"))"},
        ReportCase{"InterstitialDisplayFailed", [](AdManagerTest& t, AdManager&) { t.Interstitial().DisplayFailed.Invoke(FromNetwork(), AdError{}); },
                   R"(InterstitialShowFail(placement="LevelEnd", network="unknown", reason="Undefined"))"},
        ReportCase{"RewardVideoStart", [](AdManagerTest&, AdManager& m) { m.ShowRewardedAd("buy_bomb", nullptr, nullptr); },
                   R"(RewardVideoStart(placement="buy_bomb", network="unknown"))"},
        ReportCase{"RewardVideoLoad", [](AdManagerTest& t, AdManager&) { t.Rewarded().Loaded.Invoke(FromNetwork()); },
                   R"(RewardVideoLoad(placement="coin_multi", network="unknown"))"},
        // The publisher's service takes the placement in the network's place here.
        ReportCase{"RewardVideoLoadFail", [](AdManagerTest& t, AdManager&) { t.Rewarded().LoadFailed.Invoke("unit", AdError{}); },
                   R"(RewardVideoLoadFail(network="coin_multi", reason="Undefined", placement="no_placement"))"},
        ReportCase{"RewardVideoShow", [](AdManagerTest& t, AdManager&) { t.Rewarded().Displayed.Invoke(FromNetwork()); },
                   R"(RewardVideoShow(placement="coin_multi", network="desktop"))"},
        ReportCase{"RewardVideoClick", [](AdManagerTest& t, AdManager&) { t.Rewarded().Clicked.Invoke(FromNetwork()); },
                   R"(RewardVideoClick(placement="coin_multi", network="desktop"))"},
        ReportCase{"RewardVideoEnd", [](AdManagerTest& t, AdManager&) { t.Rewarded().Hidden.Invoke(FromNetwork()); },
                   R"(RewardVideoEnd(placement="coin_multi", network="desktop"))"},
        ReportCase{"RewardVideoShowFail", [](AdManagerTest& t, AdManager&) { t.Rewarded().DisplayFailed.Invoke(FromNetwork(), AdError{}); },
                   R"(RewardVideoShowFail(placement="coin_multi", network="desktop", reason="Undefined"))"},
        ReportCase{"RewardVideoCollect", [](AdManagerTest& t, AdManager&) { t.Rewarded().RewardReceived.Invoke(FromNetwork()); },
                   R"(RewardVideoCollect(placement="coin_multi"))"},
        ReportCase{"BannerShow", [](AdManagerTest&, AdManager& m) { m.ShowBanner(); },
                   R"(BannerShow(placement="BottomCenter", network="unknown"))"},
        ReportCase{"BannerHide", [](AdManagerTest&, AdManager& m) { m.HideBanner(); },
                   R"(BannerHide(placement="BottomCenter"))"},
        ReportCase{"NothingForARefusal", [](AdManagerTest& t, AdManager& m) {
                       // Level 0 gets the request refused, which by itself reports nothing.
                       PersistentData::PlayerData().TotalLevel = 0;
                       m.ShowInterstitial("NextLevel", nullptr, nullptr);
                       // Brings the single report that the case expects.
                       t.Interstitial().Displayed.Invoke(FromNetwork());
                   },
                   // Later reports carry the refused request's placement.
                   R"(InterstitialShow(placement="NextLevel", network="unknown"))"}),
    [](const auto& info) { return std::string(info.param.Name); });
// clang-format on

TEST_F(AdManagerTest, AdImpressionsReachAnalyticsOnlyOnceItIsReadyAndAttributionAlways) {
    // The same impression is paid twice, before and after analytics is ready. Analytics ends up
    // with one event, so the earlier one was dropped and not kept for later, while attribution has
    // both.
    Initialised();
    NullAnalyticsService& analytics = Services::Recorder<NullAnalyticsService>();
    AdInfo impression{REWARDED_UNIT, "Rewarded", "desktop", "coin_multi", 0.02};
    Rewarded().RevenuePaid.Invoke(impression);
    EXPECT_EQ(analytics.Calls.Of("LogEvent"), Lines{});
    // Set by hand in place of the analytics service's own start.
    Analytics::FirebaseInitialized = true;
    Rewarded().RevenuePaid.Invoke(impression);
    EXPECT_EQ(
        analytics.Calls.Of("LogEvent"),
        Lines{R"(LogEvent(ad_impression, ad_platform="MAX", ad_source="desktop", )"
              R"(ad_unit_name="rv-unit", ad_format="Rewarded", value=0.02, currency="USD"))"});
    EXPECT_EQ(Attribution().Calls.Count("TrackAdRevenue"), 2);
}

TEST_F(AdManagerTest, TheFifthPaidVideoIsAMilestoneAndTheSixthIsNot) {
    AdManager& manager = Initialised();
    Ads().SetReady(FullscreenAd::Rewarded, true);
    // One short of the milestone: the first pass makes it 5 and the second makes it 6.
    Record().RewardedWatched = 4;
    for (int video = 0; video < 2; ++video) {
        manager.ShowRewardedAd("coin_multi", nullptr, nullptr);
        Rewarded().RewardReceived.Invoke(AdInfo{});
    }
    EXPECT_EQ(Record().RewardedWatched, 6);
    // A single entry shows that the event belongs to the fifth video exactly, not to each one from
    // the fifth on.
    EXPECT_EQ(Attribution().Calls.Of("TrackEvent"),
              Lines{std::string("TrackEvent(") + std::string(Analytics::WATCH_REWARDED_5) + ")"});
}

} // namespace
} // namespace clawline::test
