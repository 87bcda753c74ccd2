/*
 * Plays whole ad sessions against the simulated network, frame by frame, and compares the events
 * that reach the game with an expected list. Most tests build an initialised network through the
 * fixture, load, step past the latency, show, step once more and take the events. Answers come on
 * a later frame and not inside the call, so many expectations come in pairs: nothing yet, then the
 * event. Timings are counted in frames of a sixtieth of a second of real time, because game time
 * stands still under a full-screen ad.
 */
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Random.h"
#include "platform/services/DesktopAdNetwork.h"
#include "platform/services/DesktopAdScreen.h"
#include "platform/services/DesktopBannerView.h"
#include "platform/services/DesktopCrossPromoView.h"
#include "platform/services/ServiceDispatcher.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIScreen.h"
#include "support/EngineFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace clawline {
namespace {

constexpr const char* UNIT = "unit";

/// What reached the game from the network, in order: "Event:format[:detail]".
class AdEventLog {
public:
    // The handlers keep this object's address, so it must stay where it is and outlive the last
    // event the network raises.
    explicit AdEventLog(AdNetwork& network) {
        for (FullscreenAd format : {FullscreenAd::Interstitial, FullscreenAd::Rewarded}) {
            // Copied into each handler, since this string ends with the loop's turn.
            std::string name(ToString(format));
            AdEvents& e = network.Events(format);
            e.Loaded.Add([this, name](const AdInfo&) { Lines.push_back("Loaded:" + name); });
            e.LoadFailed.Add([this, name](const std::string&, const AdError& error) {
                Lines.push_back("LoadFailed:" + name + ":" + error.Message);
            });
            e.Displayed.Add([this, name](const AdInfo&) { Lines.push_back("Displayed:" + name); });
            e.Clicked.Add([this, name](const AdInfo&) { Lines.push_back("Clicked:" + name); });
            // Placement and revenue go into the line because the test wants to see that the
            // placement given to Show comes back with the payment.
            e.RevenuePaid.Add([this, name](const AdInfo& info) {
                Lines.push_back(
                    fmt::format("RevenuePaid:{}:{}:{}", name, info.Placement, info.Revenue));
            });
            e.RewardReceived.Add(
                [this, name](const AdInfo&) { Lines.push_back("RewardReceived:" + name); });
            e.Hidden.Add([this, name](const AdInfo&) { Lines.push_back("Hidden:" + name); });
            e.DisplayFailed.Add([this, name](const AdInfo&, const AdError& error) {
                Lines.push_back("DisplayFailed:" + name + ":" + error.Message);
            });
        }
        // Banner revenue comes through an event of its own, outside the sets kept per format.
        network.BannerRevenuePaid.Add([this](const AdInfo& info) {
            Lines.push_back(fmt::format("RevenuePaid:Banner:{}", info.Revenue));
        });
    }
    // Empties the list while returning it, so each check covers only what has happened since the
    // one before.
    std::vector<std::string> Take() { return std::exchange(Lines, {}); }

    std::vector<std::string> Lines;
};

using Lines = std::vector<std::string>;

class SimulatedAdNetworkTest : public test::EngineFixture {
public:
    /// A network that has initialised, with its events logged.
    DesktopAdNetwork& Network(SimulatedAdSettings settings = {}) {
        _ads = std::make_unique<DesktopAdNetwork>(settings);
        // Attached before Initialize, so no event can slip by unrecorded.
        _events = std::make_unique<AdEventLog>(*_ads);
        _ads->Initialize();
        // A load made before this time has passed would be answered with a failure.
        StepSeconds(settings.InitSeconds);
        EXPECT_TRUE(_ads->IsInitialized());
        return *_ads;
    }
    /// Frames at 60 fps until `seconds` of real time have passed.
    void StepSeconds(double seconds) { Step(static_cast<int>(std::lround(seconds * 60))); }
    std::vector<std::string> Events() { return _events->Take(); }
    /// A loaded ad of the format, shown at the placement; its first events taken.
    DesktopAdScreen& Shown(FullscreenAd format, const std::string& placement = "level_skip") {
        // Counts on the load being filled and the display not failing. With settings that allow
        // either, there may be no screen to return.
        _ads->Load(format, UNIT);
        StepSeconds(_ads->Settings.Latency);
        _ads->Show(format, UNIT, placement);
        // Brings the display and revenue events, which are thrown away here so that tests start
        // with an empty list.
        Step();
        Events();
        return *_ads->Screen();
    }
    /// Presses and releases the pointer over a node of the interface.
    void Tap(SceneNode& node) {
        // Brings the layout up to date first, or the bounds could belong to an earlier arrangement
        // and the press would miss.
        Canvas::ForceUpdateCanvases();
        Vec2 at = RectTransform::Of(node).ScreenBounds().Center();
        PointerDown(at.x, at.y);
        // The press gets a frame of its own before the release. The scene needs an EventSystem for
        // either to be noticed.
        Step();
        PointerUp(at.x, at.y);
        Step();
        Step(); // what the press set off reaches the game a frame later
    }

    /// The fills of `loads` loads, as "1" and "0".
    std::string Fills(int loads) {
        std::string fills;
        for (int i = 0; i < loads; ++i) {
            _ads->Load(FullscreenAd::Interstitial, UNIT);
            StepSeconds(_ads->Settings.Latency);
            fills += _ads->IsReady(FullscreenAd::Interstitial, UNIT) ? '1' : '0';
            // Uses up a filled ad, so the next turn cannot find it still ready and count it twice.
            // Without a fill this show just fails, and its event is not looked at.
            _ads->Show(FullscreenAd::Interstitial, UNIT, "NextLevel");
            _ads->CloseShowingAd();
            // Six frames let the events of this turn go out before the next load.
            StepSeconds(0.1);
        }
        return fills;
    }

    std::unique_ptr<DesktopAdNetwork> _ads;
    // Declared after the network and so destroyed before it.
    std::unique_ptr<AdEventLog> _events;
};

struct LoadCase {
    const char* Name;
    float Fill;
    float Latency;
    // The frame on which the answer is due: 1.5 s times 60 is 90, while no latency still takes 1.
    int Frames;
    const char* Answer;
};

class LoadTest : public SimulatedAdNetworkTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadTest, AnswersAfterExactlyTheLatencyFilledOrNot) {
    const LoadCase& c = GetParam();
    SimulatedAdSettings settings;
    settings.Fill = c.Fill;
    settings.Latency = c.Latency;
    DesktopAdNetwork& ads = Network(settings);
    ads.Load(FullscreenAd::Rewarded, UNIT);
    EXPECT_EQ(Events(), Lines{}) << "never inside the call";
    // Stops one frame short, at 89 of 90. For the case without latency this steps no frame at all.
    Step(c.Frames - 1);
    EXPECT_EQ(Events(), Lines{}) << "a frame early";
    Step();
    EXPECT_EQ(Events(), Lines{c.Answer});
    EXPECT_EQ(ads.IsReady(FullscreenAd::Rewarded, UNIT), c.Fill > 0);
    // Readiness belongs to one format and one unit together, so neither a different format nor a
    // different unit may claim this ad.
    EXPECT_FALSE(ads.IsReady(FullscreenAd::Interstitial, UNIT));
    EXPECT_FALSE(ads.IsReady(FullscreenAd::Rewarded, "another unit"));
}

INSTANTIATE_TEST_SUITE_P(
    Fill, LoadTest,
    ::testing::Values(LoadCase{"Filled", 1, 1.5f, 90, "Loaded:Rewarded"},
                      LoadCase{"NoFill", 0, 1.5f, 90, "LoadFailed:Rewarded:no fill"},
                      LoadCase{"NoLatencyStillALaterFrame", 1, 0, 1, "Loaded:Rewarded"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(SimulatedAdNetworkTest, NothingLoadsBeforeTheNetworkHasInitialised) {
    // A network of its own, since the fixture's helper would hand out one that is already
    // initialised.
    DesktopAdNetwork ads;
    AdEventLog events(ads);
    ads.Load(FullscreenAd::Interstitial, UNIT);
    Step();
    EXPECT_EQ(events.Take(), Lines{"LoadFailed:Interstitial:the ad network is not initialised"});
}

TEST_F(SimulatedAdNetworkTest, EveryChanceIsDrawnFromTheGameSeedWithoutShiftingTheGames) {
    SimulatedAdSettings settings;
    settings.Fill = 0.5f;
    settings.Latency = 0.1f;
    // Seeds first and then builds a new network, so each run starts from the same state. The
    // game's draw comes last, after all the ad draws.
    auto run = [&](std::uint64_t seed) {
        Random::SetSeed(seed);
        Network(settings);
        // Sixteen loads at even odds make it very unlikely that two seeds agree, and the checks
        // below want at least one of each outcome.
        std::string fills = Fills(16);
        return std::make_pair(fills, Random::NextUInt());
    };
    auto [first, gameDraw] = run(7);
    EXPECT_NE(first.find('1'), std::string::npos) << first;
    EXPECT_NE(first.find('0'), std::string::npos) << first;
    EXPECT_EQ(run(7).first, first) << "the same seed replays the same fills";
    EXPECT_NE(run(8).first, first);
    // Seeds again and draws without any ads between. The number equals the one drawn after 16
    // loads, so the network uses a sequence of its own that still follows the seed.
    Random::SetSeed(7);
    EXPECT_EQ(gameDraw, Random::NextUInt()) << "the game's own sequence is untouched";
}

struct DisplayFailureCase {
    const char* Name;
    /// What happens between the load and the show.
    std::function<void(SimulatedAdNetworkTest&)> Before;
    // The chance that a ready ad fails to display: 0 leaves the reason to the step before, 1
    // forces the failure.
    float Fail;
    const char* Answer;
};

class DisplayFailureTest : public SimulatedAdNetworkTest,
                           public ::testing::WithParamInterface<DisplayFailureCase> {};

TEST_P(DisplayFailureTest, IsAnsweredOnALaterFrameAndShowsNothing) {
    const DisplayFailureCase& c = GetParam();
    SimulatedAdSettings settings;
    settings.Fail = c.Fail;
    DesktopAdNetwork& ads = Network(settings);
    ads.Load(FullscreenAd::Interstitial, UNIT);
    StepSeconds(settings.Latency);
    // Empty in the case where the chance alone causes the failure.
    if (c.Before) c.Before(*this);
    // Drops the events of the load and of the step before, so just the answer to the show below is
    // compared.
    Events();
    ads.Show(FullscreenAd::Interstitial, UNIT, "NextLevel");
    EXPECT_EQ(Events(), Lines{});
    Step();
    EXPECT_EQ(Events(), Lines{c.Answer});
    // Asks for "not this format" and not for "nothing", since in one case the rewarded ad is
    // rightly still on screen.
    EXPECT_NE(ads.Showing(), FullscreenAd::Interstitial);
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, DisplayFailureTest,
    ::testing::Values(DisplayFailureCase{"NotReady",
                                         [](SimulatedAdNetworkTest& t) {
                                             // Shows and closes the loaded ad, which uses it up,
                                             // so the show under test finds none.
                                             t._ads->Show(FullscreenAd::Interstitial, UNIT,
                                                          "NextLevel");
                                             t._ads->CloseShowingAd();
                                             t.StepSeconds(1.0 / 60); // its events
                                         },
                                         0, "DisplayFailed:Interstitial:no ad is ready"},
                      DisplayFailureCase{"FailsAtRandom", nullptr, 1,
                                         "DisplayFailed:Interstitial:the ad failed to display"},
                      DisplayFailureCase{
                          "AnotherAdIsOnScreen",
                          [](SimulatedAdNetworkTest& t) { t.Shown(FullscreenAd::Rewarded); }, 0,
                          "DisplayFailed:Interstitial:another full-screen ad is on screen"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(SimulatedAdNetworkTest, ARewardedVideoStopsTheGameAndPaysOnceWatchedToTheEnd) {
    SimulatedAdSettings settings;
    settings.RewardedSeconds = 15;
    settings.CloseAfter = 5;
    settings.Revenue = 0.02;
    // Needed for the tap on the close button at the end. The countdown itself runs without it.
    GetScene().CreateNode("EventSystem").AddComponent<EventSystem>();
    DesktopAdNetwork& ads = Network(settings);
    ads.Load(FullscreenAd::Rewarded, UNIT);
    StepSeconds(settings.Latency);
    Events();
    // Noted before the show, to prove later that the ad took no game time.
    double gameTime = Time::TimeSinceStart();
    ads.Show(FullscreenAd::Rewarded, UNIT, "level_skip");
    EXPECT_FALSE(ads.IsReady(FullscreenAd::Rewarded, UNIT)) << "a shown ad is used up";
    EXPECT_EQ(Events(), Lines{});
    // The first frame on screen, which counts towards the times below.
    Step();
    EXPECT_EQ(Events(), (Lines{"Displayed:Rewarded", "RevenuePaid:Rewarded:level_skip:0.02"}));
    DesktopAdScreen& screen = *ads.Screen();
    EXPECT_EQ(ads.Showing(), FullscreenAd::Rewarded);
    EXPECT_TRUE(screen.Node().GetComponent<Canvas>()->Enabled());

    // This is 298 frames. With the one above it makes 299, just short of the 300 that are 5 s.
    StepSeconds(5 - 1.0 / 60 - 1.0 / 60);
    EXPECT_FALSE(screen.CloseButtonShown()) << "the close button comes after 5 s";
    Step(2);
    EXPECT_TRUE(screen.CloseButtonShown());
    // Another 598 frames bring the total to 899, one below the 900 of a 15 s video. The two that
    // follow cross it.
    StepSeconds(10 - 2.0 / 60);
    EXPECT_EQ(Events(), Lines{}) << "no reward before the video has run its 15 s";
    Step(2);
    EXPECT_EQ(Events(), Lines{"RewardReceived:Rewarded"});
    EXPECT_TRUE(screen.RewardEarned());
    EXPECT_EQ(screen.Node().Find("RewardStatus/Label")->GetComponent<Text>()->GetText(),
              "Reward granted");
    // Long after the end the ad is still open, because closing by itself has to be asked for.
    StepSeconds(20);
    EXPECT_EQ(Events(), Lines{}) << "in the window the player closes it";
    // Exact equality is right here: the clock must not have moved at all, not even by a rounding
    // error.
    EXPECT_DOUBLE_EQ(Time::TimeSinceStart(), gameTime) << "the game stood still throughout";

    Tap(*screen.Node().Find("CloseButton"));
    EXPECT_EQ(Events(), Lines{"Hidden:Rewarded"});
    EXPECT_EQ(ads.Showing(), std::nullopt);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    // The tap steps further frames after the close, and in those the game's clock runs again.
    EXPECT_GT(Time::TimeSinceStart(), gameTime);
}

struct EarlyCloseCase {
    const char* Name;
    float Reward;
    /// Seconds into the video the player closes it; 0 watches it to the end.
    double CloseAt;
    // Being closed is the one event expected. A reward line would make the lists differ.
    Lines Answers;
};

class UnpaidVideoTest : public SimulatedAdNetworkTest,
                        public ::testing::WithParamInterface<EarlyCloseCase> {};

TEST_P(UnpaidVideoTest, EndsWithoutAReward) {
    const EarlyCloseCase& c = GetParam();
    SimulatedAdSettings settings;
    settings.Reward = c.Reward;
    DesktopAdNetwork& ads = Network(settings);
    DesktopAdScreen& screen = Shown(FullscreenAd::Rewarded);
    if (c.CloseAt > 0) {
        StepSeconds(c.CloseAt);
        // Closes directly and not through the button, so a close at 0.5 s works as well as one at
        // 6 s.
        ads.CloseShowingAd();
    } else {
        StepSeconds(settings.RewardedSeconds);
        // Ends a video that has run its full length, which leaves the withheld reward as the only
        // reason for not paying.
        ads.CompleteShowingAd();
    }
    Step();
    EXPECT_EQ(Events(), c.Answers);
    // Read after the ad has been closed, so the screen object has to outlive the ad it showed.
    EXPECT_FALSE(screen.RewardEarned());
}

INSTANTIATE_TEST_SUITE_P(
    Videos, UnpaidVideoTest,
    ::testing::Values(EarlyCloseCase{"ClosedAfterTheCloseButtonCame", 1, 6, {"Hidden:Rewarded"}},
                      EarlyCloseCase{"ClosedByABotAtOnce", 1, 0.5, {"Hidden:Rewarded"}},
                      EarlyCloseCase{"TheNetworkWithholdsTheReward", 0, 0, {"Hidden:Rewarded"}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(SimulatedAdNetworkTest, AnAdClosesItselfWhenNobodyIsThereToCloseIt) {
    SimulatedAdSettings settings;
    // Shorter than the wait for the close button, so the later of the two times, 5 s, decides when
    // the ad closes.
    settings.InterstitialSeconds = 3;
    settings.CloseAfter = 5;
    DesktopAdNetwork& ads = Network(settings);
    ads.AdsCloseByThemselves = true;
    Shown(FullscreenAd::Interstitial, "NextLevel");
    // With the frame stepped inside Shown this makes 299 of the 300 frames.
    StepSeconds(5 - 2.0 / 60);
    EXPECT_EQ(Events(), Lines{}) << "not before its close button would have come";
    // Passes the 5 s mark and leaves a frame for the event to be delivered.
    Step(3);
    EXPECT_EQ(Events(), Lines{"Hidden:Interstitial"});

    Shown(FullscreenAd::Rewarded);
    // A rewarded ad closes by itself only after the whole video, so the reward is reported before
    // the close.
    StepSeconds(settings.RewardedSeconds + 2.0 / 60);
    EXPECT_EQ(Events(), (Lines{"RewardReceived:Rewarded", "Hidden:Rewarded"}));
}

TEST_F(SimulatedAdNetworkTest, ATimeScaleTheGameAsksForDuringAnAdWaitsForItsEnd) {
    DesktopAdNetwork& ads = Network();
    Shown(FullscreenAd::Interstitial, "NextLevel");
    // As a scene load under the ad (a reward that reloads the level) would.
    Time::SetTimeScale(0.5f);
    Step();
    // The ad's stop wins for as long as it is showing, and the wish for 0.5 is kept aside.
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    ads.CloseShowingAd();
    // No frame is stepped between, so the scale asked for returns within the closing call itself.
    EXPECT_EQ(Time::TimeScale(), 0.5f);
}

TEST_F(SimulatedAdNetworkTest, TheCallToActionAndTheLateCloseButtonAnswerThePointer) {
    GetScene().CreateNode("EventSystem").AddComponent<EventSystem>();
    DesktopAdNetwork& ads = Network();
    DesktopAdScreen& screen = Shown(FullscreenAd::Interstitial, "NextLevel");
    // The press both reports a click and leaves the ad open, and each is checked on its own.
    Tap(*screen.Node().Find("Poster/PlayButton"));
    EXPECT_EQ(Events(), Lines{"Clicked:Interstitial"});
    EXPECT_TRUE(ads.Showing()) << "pressing the ad does not close it";
    // Presses the countdown to show that it is no early way out of the ad.
    Tap(*screen.Node().Find("Countdown"));
    EXPECT_TRUE(ads.Showing()) << "no close before the close button shows";
    // The frames of both taps have counted too, so together with these 300 the button is certainly
    // due.
    StepSeconds(5);
    Tap(*screen.Node().Find("CloseButton"));
    EXPECT_EQ(Events(), Lines{"Hidden:Interstitial"});
}

TEST_F(SimulatedAdNetworkTest, TheBannerIsOneStripWhoseEveryAdIsAnImpression) {
    SimulatedAdSettings settings;
    settings.BannerRefresh = 30;
    // Every new banner ad needs this second after the request, the first one as well as a refresh.
    settings.Latency = 1;
    settings.Revenue = 0.001;
    DesktopAdNetwork& ads = Network(settings);
    ads.CreateBanner(UNIT, BannerPosition::BottomCenter);
    ads.SetBannerExtraParameter(UNIT, "adaptive_banner", "False");
    DesktopBannerView& banner = *ads.Banner();
    EXPECT_FALSE(banner.IsShown()) << "made hidden";
    // Three canvas units to a point: 320 times 3 is 960, and 50 times 3 is 150.
    EXPECT_EQ(banner.StripSize(), (Vec2{960, 150})) << "320 x 50 points";
    ads.SetBannerExtraParameter(UNIT, "adaptive_banner", "True");
    // The adaptive banner stretches over the full width of the canvas in place of the fixed 960.
    EXPECT_EQ(banner.StripSize().x, banner.Node().GetComponent<Canvas>()->CanvasSize().x);

    ads.ShowBanner(UNIT);
    // The repeated show must not start a second request, or two impressions would be paid a second
    // later.
    ads.ShowBanner(UNIT);
    EXPECT_TRUE(banner.IsShown());
    EXPECT_FALSE(banner.HasAd()) << "empty until the network has filled it";
    StepSeconds(1);
    EXPECT_EQ(Events(), Lines{"RevenuePaid:Banner:0.001"});
    EXPECT_TRUE(banner.HasAd());
    // Thirty seconds until the refresh and one for its latency, so just one new ad has come.
    StepSeconds(31);
    EXPECT_EQ(Events(), Lines{"RevenuePaid:Banner:0.001"}) << "one refresh, one impression";

    ads.HideBanner(UNIT);
    EXPECT_FALSE(banner.IsShown());
    // Four refresh periods long, so a timer still running behind the hidden strip would be
    // noticed.
    StepSeconds(120);
    EXPECT_EQ(Events(), Lines{}) << "a hidden banner earns nothing";
}

TEST_F(SimulatedAdNetworkTest, TheCrossPromotionTileGoesWhereItIsToldAndTakesPresses) {
    // The size is global state, so the test resets it at the end. All the numbers below come from
    // 1080 by 1920.
    UIScreen::SetSize(1080, 1920);
    GetScene().CreateNode("EventSystem").AddComponent<EventSystem>();
    DesktopAdNetwork& ads = Network();
    EXPECT_EQ(ads.CrossPromo(), nullptr) << "nothing made before the module is readied";
    ads.InitializeCrossPromo();
    // Position and size are given in percent, followed by the turn in degrees.
    ads.ShowCrossPromo(50, 50, 25, 25, -10);
    DesktopCrossPromoView& view = *ads.CrossPromo();
    ASSERT_TRUE(view.IsShown());
    // Shares of the shorter side for the size: 25 % of 1080 both ways, top-left at the centre.
    const RectF rect = view.ScreenRect();
    EXPECT_FLOAT_EQ(rect.x, 540);
    // The y axis points up and the rectangle's y is its lower edge, so the block hangs 270 down
    // from the middle at 960.
    EXPECT_FLOAT_EQ(rect.y, 960 - 270);
    EXPECT_FLOAT_EQ(rect.width, 270);
    EXPECT_FLOAT_EQ(rect.height, 270);
    Canvas::ForceUpdateCanvases();
    SceneNode& tile = *view.Node().Find("Tile");
    // The game's -10 arrives as +10 on the node. DeltaAngle makes the check hold for any equal
    // angle, such as 370.
    EXPECT_NEAR(Mathf::DeltaAngle(tile.LocalEulerAngles().z, 10), 0, 1e-3f)
        << "turned as the rectangle the game measured";
    // The tile turns about its own centre, so the centre stays at 675, 825 while the corners move.
    const Vec2 centre = RectTransform::Of(tile).ScreenBounds().Center();
    EXPECT_NEAR(centre.x, 540 + 135, 0.5f);
    EXPECT_NEAR(centre.y, 960 - 135, 0.5f);

    Tap(tile);
    EXPECT_TRUE(
        Log::Console().Contains(LogType::Log, "[Ads] the player pressed the cross promotion"));
    ads.ShowCrossPromo(0, 0, 50, 50, 0);
    // Half of 1080 is a side of 540, and hanging from the top edge puts the lower edge at 1380.
    EXPECT_FLOAT_EQ(view.ScreenRect().y, 1920 - 540) << "a repeated show moves the block";
    ads.HideCrossPromo();
    // Hiding twice has to be harmless, since the game may not know whether the tile is up.
    ads.HideCrossPromo();
    EXPECT_FALSE(view.IsShown());
    UIScreen::Reset();
}

TEST_F(SimulatedAdNetworkTest, ABannerWithoutFillStaysEmptyAndEarnsNothing) {
    SimulatedAdSettings settings;
    settings.Fill = 0;
    DesktopAdNetwork& ads = Network(settings);
    // Showing a banner that does not exist is ignored and not remembered: it takes another show
    // after the creation.
    ads.ShowBanner(UNIT);
    EXPECT_FALSE(ads.BannerShowing()) << "not created yet";
    ads.CreateBanner(UNIT, BannerPosition::BottomCenter);
    ads.ShowBanner(UNIT);
    // Long enough for the first request and for the one after a refresh to come back empty.
    StepSeconds(settings.Latency + settings.BannerRefresh + settings.Latency);
    // A banner counts as showing once it is asked for, whether or not it holds an ad.
    EXPECT_TRUE(ads.BannerShowing());
    EXPECT_FALSE(ads.Banner()->HasAd());
    EXPECT_EQ(Events(), Lines{});
}

TEST_F(SimulatedAdNetworkTest, AServiceCallbackPostedDuringAFrameRunsOnALaterOne) {
    int runs = 0;
    std::uint64_t postedIn = 0;
    std::uint64_t ranIn = 0;
    // Captures by reference are fine here, because both callbacks run before the test's locals
    // end.
    ServiceDispatcher::Post(0, [&] {
        ++runs;
        postedIn = Time::FrameCount();
        // Posted from inside a delivery, with no delay: still the next frame at the earliest.
        ServiceDispatcher::Post(0, [&] { ranIn = Time::FrameCount(); });
    });
    // Runs the outer callback only. One added during a delivery must wait, or a callback that
    // posts itself again could keep the frame from ending.
    Step();
    EXPECT_EQ(runs, 1);
    Step();
    // Exactly one frame later: neither in the same delivery nor held back any longer.
    EXPECT_EQ(ranIn, postedIn + 1);
}

} // namespace
} // namespace clawline
