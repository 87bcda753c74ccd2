#include "platform/core/Log.h"
#include "platform/services/DesktopAdNetwork.h"
#include "platform/services/DesktopHaptics.h"
#include "platform/services/DesktopStoreReview.h"
#include "platform/services/DesktopTavrinGDPR.h"
#include "platform/services/ServiceDispatcher.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace clawline {
namespace {

class DesktopServicesTest : public test::EngineFixture {
protected:
    /// Frames at 60 fps until `seconds` of real time have passed.
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }
};

/// The order in which a network's events reached the game, "Event:format".
class AdEventLog {
public:
    explicit AdEventLog(AdNetwork& network) {
        for (FullscreenAd format : {FullscreenAd::Interstitial, FullscreenAd::Rewarded}) {
            std::string name(ToString(format));
            AdEvents& e = network.Events(format);
            e.Loaded.Add([this, name](const AdInfo&) { Lines.push_back("Loaded:" + name); });
            e.LoadFailed.Add([this, name](const std::string&, const AdError& error) {
                Lines.push_back("LoadFailed:" + name + ":" + error.Message);
            });
            e.Displayed.Add([this, name](const AdInfo&) { Lines.push_back("Displayed:" + name); });
            e.RevenuePaid.Add([this, name](const AdInfo& info) {
                Lines.push_back("RevenuePaid:" + name + ":" + info.Placement);
            });
            e.RewardReceived.Add(
                [this, name](const AdInfo&) { Lines.push_back("RewardReceived:" + name); });
            e.Hidden.Add([this, name](const AdInfo&) { Lines.push_back("Hidden:" + name); });
            e.DisplayFailed.Add([this, name](const AdInfo&, const AdError&) {
                Lines.push_back("DisplayFailed:" + name);
            });
        }
    }
    std::vector<std::string> Take() { return std::exchange(Lines, {}); }

    std::vector<std::string> Lines;
};

TEST_F(DesktopServicesTest, AdNetworkAnswersEveryStepOnALaterFrame) {
    DesktopAdNetwork ads;
    AdEventLog events(ads);
    std::optional<ConsentDialogState> initialised;
    ads.Initialized.Add(
        [&](const AdNetworkConfiguration& config) { initialised = config.ConsentDialog; });

    ads.Load(FullscreenAd::Rewarded, "rv");
    Step();
    EXPECT_EQ(events.Take(),
              (std::vector<std::string>{"LoadFailed:Rewarded:the ad network is not initialised"}));

    ads.Initialize();
    Step();
    EXPECT_FALSE(initialised);
    StepSeconds(ads.InitDelay);
    EXPECT_EQ(initialised, ConsentDialogState::DoesNotApply);

    ads.Load(FullscreenAd::Rewarded, "rv");
    StepSeconds(ads.LoadDelay);
    EXPECT_EQ(events.Take(), (std::vector<std::string>{"Loaded:Rewarded"}));
    EXPECT_TRUE(ads.IsReady(FullscreenAd::Rewarded, "rv"));
    EXPECT_FALSE(ads.IsReady(FullscreenAd::Rewarded, "other unit"));
    EXPECT_FALSE(ads.IsReady(FullscreenAd::Interstitial, "rv"));

    ads.Show(FullscreenAd::Rewarded, "rv", "level_skip");
    EXPECT_FALSE(ads.IsReady(FullscreenAd::Rewarded, "rv")) << "a shown ad is used up";
    EXPECT_TRUE(events.Take().empty());
    Step();
    EXPECT_EQ(events.Take(),
              (std::vector<std::string>{"Displayed:Rewarded", "RevenuePaid:Rewarded:level_skip"}));
    StepSeconds(ads.AdSeconds);
    EXPECT_EQ(events.Take(),
              (std::vector<std::string>{"RewardReceived:Rewarded", "Hidden:Rewarded"}));

    ads.Show(FullscreenAd::Rewarded, "rv", "level_skip");
    Step();
    EXPECT_EQ(events.Take(), (std::vector<std::string>{"DisplayFailed:Rewarded"}));
}

TEST_F(DesktopServicesTest, AdNetworkToldToFailFillsNothing) {
    DesktopAdNetwork ads;
    ads.FailLoads = true;
    AdEventLog events(ads);
    ads.Initialize();
    StepSeconds(ads.InitDelay);
    ads.Load(FullscreenAd::Interstitial, "inter");
    StepSeconds(ads.LoadDelay);
    EXPECT_EQ(events.Take(), (std::vector<std::string>{"LoadFailed:Interstitial:no fill"}));
    EXPECT_FALSE(ads.IsReady(FullscreenAd::Interstitial, "inter"));
}

TEST_F(DesktopServicesTest, AnAnswerOnItsWayNeverReachesAGoneBackEnd) {
    auto ads = std::make_unique<DesktopAdNetwork>();
    ads->Initialize();
    auto owner = std::make_shared<int>();
    int calls = 0;
    ServiceDispatcher::Post(0.1f, owner, [&] { ++calls; });
    ads.reset();
    owner.reset();
    Step(60);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(Log::Console().Contains(LogType::Log, "[Ads] initialised"));
    EXPECT_EQ(ServiceDispatcher::Pending(), 0u);
}

TEST_F(DesktopServicesTest, ConsentDialogOpensAtOnceAndClosesLater) {
    DesktopTavrinGDPR consent;
    consent.Initialize(UserStatus::Applies);
    EXPECT_TRUE(consent.CanShowGdpr());
    int opened = 0;
    int closed = 0;
    consent.OnOpen.Add([&] { ++opened; });
    consent.OnClosed.Add([&] { ++closed; });
    consent.Show();
    consent.Show();
    EXPECT_EQ(opened, 1) << "a second Show while open changes nothing";
    EXPECT_TRUE(consent.IsDialogOpen());
    StepSeconds(consent.DialogSeconds);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(consent.IsDialogOpen());
    EXPECT_EQ(consent.Status(), UserStatus::Applies);
}

TEST_F(DesktopServicesTest, StoreReviewRunsBothStepsOrFailsWithoutAStore) {
    struct Case {
        bool StoreMissing;
        ReviewErrorCode Request;
        std::optional<ReviewErrorCode> Launch;
    };
    for (Case c : {Case{false, ReviewErrorCode::NoError, ReviewErrorCode::NoError},
                   Case{true, ReviewErrorCode::StoreAppMissing, std::nullopt}}) {
        DesktopStoreReview review;
        review.StoreMissing = c.StoreMissing;
        std::optional<ReviewErrorCode> requested;
        std::optional<ReviewErrorCode> launched;
        review.RequestReviewFlow([&](ReviewErrorCode code, ReviewInfo info) {
            requested = code;
            if (code == ReviewErrorCode::NoError)
                review.LaunchReviewFlow(info, [&](ReviewErrorCode done) { launched = done; });
        });
        Step();
        EXPECT_FALSE(requested);
        StepSeconds(2 * review.StepDelay + 0.05f);
        EXPECT_EQ(requested, c.Request) << c.StoreMissing;
        EXPECT_EQ(launched, c.Launch) << c.StoreMissing;
    }
}

TEST(DesktopHapticsTest, KeepsTheNewestPresetsAndBuzzesTheLentMotorByWeight) {
    DesktopHaptics haptics;
    std::vector<std::pair<float, int>> buzzes;
    haptics.SetMotor([&](float strength, int ms) { buzzes.emplace_back(strength, ms); });
    for (HapticPreset preset : {HapticPreset::Selection, HapticPreset::LightImpact,
                                HapticPreset::MediumImpact, HapticPreset::HeavyImpact})
        haptics.Play(preset);
    haptics.Vibrate();
    EXPECT_EQ(std::vector<std::string>(haptics.Recent().begin(), haptics.Recent().end()),
              (std::vector<std::string>{"Selection", "LightImpact", "MediumImpact", "HeavyImpact",
                                        "Vibrate"}));
    ASSERT_EQ(buzzes.size(), 5u);
    for (std::size_t i = 1; i < 4; ++i)
        EXPECT_GT(buzzes[i].first, buzzes[i - 1].first) << "each preset weighs more than the last";
    EXPECT_GT(buzzes[4].second, buzzes[3].second) << "the plain vibration is the long one";

    haptics.SetMotor(nullptr);
    for (std::size_t i = 0; i < DesktopHaptics::KEPT; ++i)
        haptics.Play(HapticPreset::LightImpact);
    haptics.Vibrate();
    EXPECT_EQ(buzzes.size(), 5u) << "without a motor presets are only kept";
    ASSERT_EQ(haptics.Recent().size(), DesktopHaptics::KEPT);
    EXPECT_EQ(haptics.Recent().front(), "LightImpact") << "the oldest went first";
    EXPECT_EQ(haptics.Recent().back(), "Vibrate");
}

} // namespace
} // namespace clawline
