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
