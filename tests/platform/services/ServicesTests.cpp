/*
 * Checks the registry through which the game reaches its services, and the recorder the null back
 * ends note their calls in. Asking for a service with nothing installed logs an error naming it
 * and drops the call, which a parameterised suite proves service by service. An installed back end
 * takes over until the null ones are put back. The registry is global, so the fixture restores the
 * null back ends after every test.
 */
#include "platform/core/Log.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/AttributionService.h"
#include "platform/services/Audio.h"
#include "platform/services/CallRecorder.h"
#include "platform/services/DebugPanel.h"
#include "platform/services/Haptics.h"
#include "platform/services/NullHaptics.h"
#include "platform/services/RemoteVariables.h"
#include "platform/services/Services.h"
#include "platform/services/SocialSdk.h"
#include "platform/services/StoreReview.h"
#include "platform/services/SystemShell.h"
#include "platform/services/TavrinAnalytics.h"
#include "platform/services/TavrinGDPR.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace clawline {
namespace {

class ServicesTest : public ::testing::Test {
protected:
    // Error counts start from zero, whatever an earlier test has logged.
    void SetUp() override { Log::Console().Clear(); }
    // Without this a back end installed by one test, or an emptied registry, would carry over into
    // the next.
    void TearDown() override { Services::InstallNullBackEnds(); }
};

struct MissingService {
    // The words the error message uses for the service, spaces included, so a change there must be
    // made here too.
    const char* Name;
    // Makes one real call and not just a Get, to show that the fallback also takes the call.
    std::function<void()> Ask;
};

void PrintTo(const MissingService& c, std::ostream* os) {
    *os << c.Name;
}

class MissingServiceTest : public ServicesTest,
                           public ::testing::WithParamInterface<MissingService> {};

// Every service must have a null back end to fall back on; a service added without one would
// abort here instead of in the player's hands.
TEST_P(MissingServiceTest, IsAnErrorNamingItOnceAndItsCallsAreDropped) {
    // Takes away the null back ends as well, the state of a program that forgot to install one.
    Services::Reset();
    GetParam().Ask();
    // The second ask must be silent, or a service used each frame would fill the log.
    GetParam().Ask();
    std::string expected =
        std::string("[Services] No back end was installed for the ") + GetParam().Name + " service";
    EXPECT_EQ(Log::Console().CountStartingWith(LogType::Error, expected), 1);
}

INSTANTIATE_TEST_SUITE_P(
    EveryService, MissingServiceTest,
    ::testing::Values(
        MissingService{"ad network",
                       [] { Services::Get<AdNetwork>().Load(FullscreenAd::Rewarded, "unit"); }},
        MissingService{"analytics", [] { Services::Get<AnalyticsService>().LogEvent("e"); }},
        MissingService{"attribution",
                       [] { Services::Get<AttributionService>().TrackEvent("token"); }},
        MissingService{"audio", [] { Services::Get<Audio>().Play("click"); }},
        MissingService{"debug panel", [] { Services::Get<DebugPanel>().Open(); }},
        MissingService{"haptics", [] { Services::Get<Haptics>().Vibrate(); }},
        MissingService{"remote variables",
                       [] { Services::Get<RemoteVariables>().GetString("key"); }},
        MissingService{"social SDK", [] { Services::Get<SocialSdk>().ActivateApp(); }},
        MissingService{"store review",
                       [] { Services::Get<StoreReview>().RequestReviewFlow(nullptr); }},
        MissingService{"system shell", [] { Services::Get<SystemShell>().OpenUrl("x"); }},
        MissingService{"publisher analytics",
                       [] { Services::Get<TavrinAnalytics>().ShopEntered("shop"); }},
        MissingService{"consent", [] { Services::Get<TavrinGDPR>().Show(); }}),
    [](const auto& info) {
        // GoogleTest accepts no spaces in test names, so "ad network" runs as "adnetwork".
        std::string name = info.param.Name;
        std::erase(name, ' ');
        return name;
    });

/// Counts what it is asked, to tell it apart from the null back end.
class CountingHaptics final : public Haptics {
public:
    int Calls = 0;
    void Play(HapticPreset) override { ++Calls; }
    void Vibrate() override { ++Calls; }
};

TEST_F(ServicesTest, AnInstalledBackEndAnswersUntilTheNullsComeBackFresh) {
    // Leaves a call in the present recorder, so that the empty one further down proves it was
    // renewed.
    Services::Recorder<NullHaptics>().Vibrate();
    auto counting = std::make_unique<CountingHaptics>();
    // Taken before the move, after which the unique_ptr is empty.
    CountingHaptics& installed = *counting;
    Services::Install<Haptics>(std::move(counting));
    Services::Get<Haptics>().Play(HapticPreset::LightImpact);
    // Read while the back end is still installed. The reference must not be used after the nulls
    // return, as the object need not outlive its replacement.
    EXPECT_EQ(installed.Calls, 1);

    Services::InstallNullBackEnds();
    EXPECT_TRUE(Services::Recorder<NullHaptics>().Calls.Calls().empty())
        << "each test starts from recorders that heard nothing";
    EXPECT_EQ(Log::Console().CountStartingWith(LogType::Error, ""), 0);
}

TEST(CallRecorderTest, WritesOneLinePerCallAndKeepsTheNewest) {
    CallRecorder recorder;
    // The empty argument keeps its place, leaving a gap between two commas, so later arguments do
    // not seem to shift.
    recorder.Record("Show", "Rewarded", "", "level_skip");
    // Numbers take their shortest form, so 1.0f is written as 1, and a bool as a word.
    recorder.Record("SetColor", 1.0f, 0.5, true, 3);
    recorder.Record("Initialize");
    recorder.Record("ShowBanner", "unit");
    EXPECT_EQ(recorder.Calls(),
              (std::vector<std::string>{"Show(Rewarded, , level_skip)", "SetColor(1, 0.5, true, 3)",
                                        "Initialize()", "ShowBanner(unit)"}));
    // Matching by prefix would give 2 here.
    EXPECT_EQ(recorder.Count("Show"), 1) << "ShowBanner is another operation";

    // CAPACITY further calls push out exactly the four lines above, which leaves Tick(0) as the
    // oldest.
    for (std::size_t i = 0; i < CallRecorder::CAPACITY; ++i)
        recorder.Record("Tick", i);
    EXPECT_EQ(recorder.Calls().size(), CallRecorder::CAPACITY);
    EXPECT_EQ(recorder.Calls().front(), "Tick(0)");
    EXPECT_EQ(recorder.Calls().back(), fmt::format("Tick({})", CallRecorder::CAPACITY - 1));
}

} // namespace
} // namespace clawline
