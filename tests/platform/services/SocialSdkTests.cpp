/*
 * Checks that SDK start-up answers through a callback on a later frame, and that ActivateApp
 * counts only after a successful start. Time moves only through Step, so each test decides when
 * pending callbacks become due. The last test posts a delayed call itself and loads a scene before
 * it fires.
 */
#include "platform/services/DesktopSocialSdk.h"
#include "platform/services/ServiceDispatcher.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace clawline {
namespace {

class SocialSdkTest : public test::EngineFixture {};

TEST_F(SocialSdkTest, InitCompletesOnALaterFrameThenActivates) {
    DesktopSocialSdk sdk;
    std::optional<bool> result;
    sdk.Init([&](bool ok) { result = ok; });
    EXPECT_FALSE(result.has_value()) << "asynchronous, like the real SDK";
    Step(6); // 0.1 s
    EXPECT_FALSE(result.has_value());
    // With 6 steps to 0.1 s, this makes 18 steps, or 0.3 s, since Init.
    Step(12);
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(*result);
    sdk.ActivateApp();
    EXPECT_EQ(sdk.Activations(), 1);
}

TEST_F(SocialSdkTest, FailedInitReportsFalseAndRefusesActivation) {
    DesktopSocialSdk sdk;
    sdk.FailInit = true;
    std::optional<bool> result;
    sdk.Init([&](bool ok) { result = ok; });
    Step(30);
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(*result);
    sdk.ActivateApp();
    EXPECT_EQ(sdk.Activations(), 0);
}

TEST_F(SocialSdkTest, DispatcherSurvivesSceneLoads) {
    GetEngine().Scenes().Register("Empty", [](Scene&) {});
    int calls = 0;
    ServiceDispatcher::Post(0.5f, [&] { ++calls; });
    GetEngine().Scenes().LoadScene("Empty");
    // 40 steps are about 0.67 s, past the 0.5 s delay.
    Step(40);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ServiceDispatcher::Pending(), 0u);
}

} // namespace
} // namespace clawline
