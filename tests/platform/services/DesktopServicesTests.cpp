/*
 * Exercises the desktop back ends from outside: a test makes a call, checks that nothing has come
 * back yet, steps frames past the delay and looks again. Delayed answers travel through
 * ServiceDispatcher, so those tests sit on the engine fixture that supplies frames. Settings
 * parsing, haptics and audio answer inside the call and run as plain tests without frames. Several
 * tests read the shared console log, so what they count depends on it holding no matching lines
 * from before.
 */
#include "platform/core/Log.h"
#include "platform/services/DesktopAdNetwork.h"
#include "platform/services/DesktopAudio.h"
#include "platform/services/DesktopHaptics.h"
#include "platform/services/DesktopStoreReview.h"
#include "platform/services/DesktopTavrinGDPR.h"
#include "platform/services/ServiceDispatcher.h"
#include "platform/services/StoreReviewSettings.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace clawline {
namespace {

// Rounds to the nearest frame, so 0.45 s is 27 frames even if the float product falls a little
// short of 27.
class DesktopServicesTest : public test::EngineFixture {
protected:
    /// Frames at 60 fps until `seconds` of real time have passed.
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }
};

// Covers both ways an answer can lose its receiver: a back end that scheduled its own, and a bare
// owner handed to Post.
TEST_F(DesktopServicesTest, AnAnswerOnItsWayNeverReachesAGoneBackEnd) {
    auto ads = std::make_unique<DesktopAdNetwork>();
    ads->Initialize();
    // An int is owner enough, because only its lifetime matters to the delivery, not its value.
    auto owner = std::make_shared<int>();
    int calls = 0;
    ServiceDispatcher::Post(0.1f, owner, [&] { ++calls; });
    // Both go before the first frame is stepped, so neither answer can have been delivered yet.
    ads.reset();
    owner.reset();
    // Sixty frames are one second, ten times the 0.1 s delay, so an answer that was merely late
    // would show up here.
    Step(60);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(Log::Console().Contains(LogType::Log, "[Ads] initialised"));
    // Nothing pending means the orphaned entries were removed, not just passed over frame after
    // frame.
    EXPECT_EQ(ServiceDispatcher::Pending(), 0u);
}

TEST_F(DesktopServicesTest, StoreReviewAnswersEachStepAsItsSettingsSay) {
    struct Case {
        StoreReviewSettings Settings;
        ReviewErrorCode Request;
        // Empty when the launch callback must not run at all, which is different from running with
        // an error.
        std::optional<ReviewErrorCode> Launch;
    };
    // The defaults stand for a desktop without a store: the request itself is refused and no
    // launch follows.
    const StoreReviewSettings noStore;
    const StoreReviewSettings store{ReviewErrorCode::NoError, ReviewErrorCode::NoError, 0.2f};
    const StoreReviewSettings refusing{ReviewErrorCode::NoError,
                                       ReviewErrorCode::ErrorLaunchingFlow, 0.2f};
    for (const Case& c :
         {Case{noStore, ReviewErrorCode::StoreAppMissing, std::nullopt},
          Case{store, ReviewErrorCode::NoError, ReviewErrorCode::NoError},
          Case{refusing, ReviewErrorCode::NoError, ReviewErrorCode::ErrorLaunchingFlow}}) {
        DesktopStoreReview review;
        review.Settings = c.Settings;
        std::optional<ReviewErrorCode> requested;
        std::optional<ReviewErrorCode> launched;
        // The launch starts inside the answer to the request, so its delay begins only when the
        // first one has ended.
        review.RequestReviewFlow([&](ReviewErrorCode code, ReviewInfo info) {
            requested = code;
            if (code == ReviewErrorCode::NoError)
                review.LaunchReviewFlow(info, [&](ReviewErrorCode done) { launched = done; });
        });
        // One frame is about 0.017 s, well under the step delay, so an answer here would mean the
        // delay was skipped.
        Step();
        EXPECT_FALSE(requested);
        // Two delays in a row plus slack. With 0.2 s each this is 0.45 s, or 27 frames, three more
        // than the 24 the two delays take.
        StepSeconds(2 * c.Settings.StepDelay + 0.05f);
        EXPECT_EQ(requested, c.Request) << ToString(c.Request);
        // The request code is printed as the label because the loop shares one set of assertions
        // among its cases.
        EXPECT_EQ(launched, c.Launch) << ToString(c.Request);
    }
}

TEST(StoreReviewSettingsTest, ReadsTheAnswersAndKeepsTheDefaultForEachBadKey) {
    Result<StoreReviewSettings> shipped =
        StoreReviewSettings::Parse(R"({"request":"NoError","launch":"ErrorLaunchingFlow",
                                       "delay":0.5})",
                                   "store_review.json");
    ASSERT_TRUE(shipped.IsOk()) << shipped.ErrorText();
    EXPECT_EQ(shipped.Value().Request, ReviewErrorCode::NoError);
    EXPECT_EQ(shipped.Value().Launch, ReviewErrorCode::ErrorLaunchingFlow);
    EXPECT_FLOAT_EQ(shipped.Value().StepDelay, 0.5f);

    // Three independent faults: an unknown code name, a negative delay and a key the settings do
    // not have.
    Result<StoreReviewSettings> bad = StoreReviewSettings::Parse(
        R"({"request":"Maybe","delay":-1,"colour":"red"})", "store_review.json");
    // HasValue and not IsOk: the result carries usable settings and errors side by side.
    ASSERT_TRUE(bad.HasValue());
    EXPECT_EQ(bad.Value().Request, ReviewErrorCode::StoreAppMissing) << "no store unless told";
    EXPECT_FLOAT_EQ(bad.Value().StepDelay, StoreReviewSettings().StepDelay);
    // The checks by index below rely on the errors coming in this order: request, delay, unknown
    // key.
    ASSERT_EQ(bad.Errors().size(), 3u);
    EXPECT_EQ(bad.Errors()[0].ToString(),
              "store_review.json: /request: must be NoError, ErrorRequestingFlow, "
              "ErrorLaunchingFlow or StoreAppMissing");
    EXPECT_EQ(bad.Errors()[1].Path, "/delay");
    EXPECT_EQ(bad.Errors()[2].Path, "/colour");

    // With an array as root, or text that does not parse, there are no keys to fall back on one by
    // one, so no settings come back.
    EXPECT_FALSE(StoreReviewSettings::Parse("[1]", "store_review.json").HasValue());
    EXPECT_FALSE(StoreReviewSettings::Parse("{", "store_review.json").HasValue());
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
    // Stops before index 4, the plain vibration, which is compared by its length and not by its
    // strength.
    for (std::size_t i = 1; i < 4; ++i)
        EXPECT_GT(buzzes[i].first, buzzes[i - 1].first) << "each preset weighs more than the last";
    EXPECT_GT(buzzes[4].second, buzzes[3].second) << "the plain vibration is the long one";

    haptics.SetMotor(nullptr);
    // Five names are kept already. Adding KEPT presets and one vibration makes six more than fit,
    // so the five old names and one LightImpact drop out.
    for (std::size_t i = 0; i < DesktopHaptics::KEPT; ++i)
        haptics.Play(HapticPreset::LightImpact);
    haptics.Vibrate();
    EXPECT_EQ(buzzes.size(), 5u) << "without a motor presets are only kept";
    ASSERT_EQ(haptics.Recent().size(), DesktopHaptics::KEPT);
    EXPECT_EQ(haptics.Recent().front(), "LightImpact") << "the oldest went first";
    EXPECT_EQ(haptics.Recent().back(), "Vibrate");
}

TEST(DesktopAudioTest, IsSilentUntilADevicePullsAndSaysWhyOnce) {
    // No fixture prepares the log here, and the counts below would include lines from earlier
    // tests.
    Log::Console().Clear();
    DesktopAudio audio;
    // A constant level makes the mixed output easy to predict, whatever position the voice has
    // reached.
    audio.Load("snap", std::make_shared<const SoundSamples>(100, 0.5f));
    AudioMixer& mixer = *audio.Mixer();
    audio.Play("snap");
    EXPECT_EQ(mixer.ActiveVoices(), 0u) << "nobody drains the mixer yet";
    audio.PlaySilently("no device");
    // The first reason wins: this one adds no line and does not replace the text already logged.
    audio.PlaySilently("still none");
    EXPECT_EQ(Log::Console().CountStartingWith(LogType::Log, "[Audio] No sound is heard"), 1);
    EXPECT_TRUE(
        Log::Console().Contains(LogType::Log, "[Audio] No sound is heard in this run: no device"));

    audio.ConnectDevice();
    audio.Play("snap");
    audio.Play("unknown");
    EXPECT_EQ(mixer.ActiveVoices(), 1u) << "a name nothing was loaded under plays nothing";
    audio.SetVolume(0.5f);
    std::vector<float> out(4);
    mixer.Mix(out);
    // One voice at 0.5 times volume 0.5 gives 0.25. A voice left over from the play before the
    // device came would raise it.
    EXPECT_FLOAT_EQ(out[0], 0.25f);
    audio.SetMuted(true);
    EXPECT_TRUE(audio.Muted());
    // Muting ends the voice at once, without another Mix to drain it.
    EXPECT_EQ(mixer.ActiveVoices(), 0u);

    audio.DisconnectDevice();
    EXPECT_TRUE(audio.Silent());
    EXPECT_EQ(Log::Console().CountStartingWith(LogType::Log, "[Audio]"), 1)
        << "a device that closes at the end is no news";
    EXPECT_EQ(std::vector<std::string>(audio.Recent().begin(), audio.Recent().end()),
              (std::vector<std::string>{"snap", "snap", "unknown"}))
        << "kept, heard or not";
}

} // namespace
} // namespace clawline
