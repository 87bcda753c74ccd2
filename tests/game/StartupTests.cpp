#include "economy/ConfigManager.h"
#include "game/GameFixture.h"
#include "game/LoadingSceneController.h"
#include "game/SceneLoader.h"
#include "game/scenes/LoadingSceneBuilder.h"
#include "platform/core/Log.h"
#include "platform/services/NullAnalyticsService.h"
#include "platform/services/NullSocialSdk.h"
#include "platform/services/Services.h"
#include "platform/time/DateText.h"
#include "platform/time/Tween.h"
#include "services/Analytics.h"

#include <gtest/gtest.h>

namespace clawline {
namespace {

/// Marks the game scene so tests can tell when it has activated.
class GameSceneMarker final : public Component {};

class StartupTest : public test::GameFixture {
protected:
    StartupTest() { Launch(); }
    // Configs is static, so a value such as appOpenAds = 1 would otherwise carry over into the
    // next test of the same process.
    ~StartupTest() override { ConfigManager::Configs = {}; }

    /// A process start: the loading scene (index 0) and a stand-in game scene (index 1).
    void Launch() {
        // The recording back ends go in before the load, because start-up code already calls
        // services while the loading scene arrives.
        Services::InstallNullBackEnds();
        SceneManager& scenes = GetEngine().Scenes();
        // Register takes no index, so the order of these two calls sets it; swapping them would
        // make LoadScene(0) open the game.
        scenes.Register(LoadingSceneBuilder::SCENE_NAME, LoadingSceneBuilder::Build);
        scenes.Register("Game",
                        [](Scene& s) { s.CreateNode("GameRoot").AddComponent<GameSceneMarker>(); });
        scenes.LoadScene(0);
    }
    void Relaunch() {
        // The base call must come first: Launch then registers the scenes and back ends for the
        // new process.
        test::GameFixture::Relaunch();
        Launch();
    }
    bool InGameScene() { return GetScene().FindComponent<GameSceneMarker>() != nullptr; }
    /// Runs 60 fps frames until the game scene shows; returns the time it activated at.
    double TimeOfActivation(int maxFrames = 1200) {
        // A scene that is already in costs no frame. The default of 1200 frames is 20 s, well past
        // the 6 s limit on waiting for an ad.
        for (int i = 0; i < maxFrames && !InGameScene(); ++i)
            Step();
        // No activation can have a negative time, so a timeout fails the checks for a lower bound
        // or a nearby value.
        return InGameScene() ? Time::TimeSinceStart() : -1;
    }
};

TEST_F(StartupTest, FirstLaunchCountsOneAndNeverWaitsForAnAd) {
    // Ads are on, so arriving before 1.6 s shows that a first launch skips the wait.
    ConfigManager::Configs.appOpenAds = 1;
    Step();
    EXPECT_EQ(Record().LaunchCount, 1);
    EXPECT_EQ(Record().TotalLevel, 1) << "the first level is level 1";
    double at = TimeOfActivation();
    // Time is a sum of 1/60 s frames and may land a hair below 1.5, which the 1e-6 allows for.
    EXPECT_GE(at, 1.5 - 1e-6);
    EXPECT_LT(at, 1.6) << "the warm-up only";
    EXPECT_EQ(Log::Console().CountStartingWith(LogType::Log, "[APP OPEN ADS] waiting..."), 0);
}

TEST_F(StartupTest, LaterLaunchWithAppOpenAdsWaitsUntilSixSecondsLoggingEachFrame) {
    // The launch is counted in this frame. Without it the relaunch would be launch 1 and would not
    // wait for an ad.
    Step();
    Relaunch();
    ConfigManager::Configs.appOpenAds = 1;
    double at = TimeOfActivation();
    EXPECT_EQ(Record().LaunchCount, 2);
    EXPECT_EQ(Record().TotalLevel, 1) << "only the first launch adds the first level";
    EXPECT_NEAR(at, 6.0, 0.05);
    // One line for each waiting frame from the 1.5 s warm-up to 6 s at 60 fps.
    int waited = Log::Console().CountStartingWith(LogType::Log, "[APP OPEN ADS] waiting...");
    // (6 - 1.5) * 60 is 270; the slack of 2 covers a frame more or less at either end.
    EXPECT_NEAR(waited, 270, 2);
}

TEST_F(StartupTest, AnAdArrivingInTimeEndsTheWait) {
    Step();
    Relaunch();
    ConfigManager::Configs.appOpenAds = 1;
    // 3 s lies after the warm-up and before the 6 s limit, so the controller is waiting when the
    // ad arrives.
    GetEngine().RunUntil([&] { return Time::TimeSinceStart() >= 3.0; }, 1000);
    auto* controller = GetScene().FindComponent<LoadingSceneController>();
    ASSERT_NE(controller, nullptr);
    int completions = 0;
    // Added before the flag is set, so the completion that the flag causes is counted, and a
    // repeated one would show as 2.
    controller->OnLoadComplete.Add([&] { ++completions; });
    controller->AdLoaded = true;
    double at = TimeOfActivation();
    EXPECT_NEAR(at, 3.0, 0.1);
    EXPECT_EQ(completions, 1);
}

TEST_F(StartupTest, LaterLaunchWithoutAppOpenAdsOnlyWarmsUp) {
    Step();
    Relaunch();
    EXPECT_LT(TimeOfActivation(), 1.6);
}

TEST_F(StartupTest, ALoadDoneInsideTheWarmUpStillWaitsForIt) {
    // The background load is ready to activate after a few frames; activation waits for 1.5 s.
    Step(10);
    auto* controller = GetScene().FindComponent<LoadingSceneController>();
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(controller->Operation(), nullptr);
    // 0.9 is the progress of a load that is finished but held back from activating, so only the
    // warm-up keeps the scene out here.
    EXPECT_FLOAT_EQ(controller->Operation()->Progress(), 0.9f);
    EXPECT_FALSE(InGameScene());
    double at = TimeOfActivation();
    EXPECT_GE(at, 1.5 - 1e-6);
}

TEST_F(StartupTest, TheSocialSdkIsStartedAndTheAppActivatedOnceItIsUp) {
    struct Case {
        bool Succeeds;
        std::vector<std::string> Calls;
        int Errors;
    };
    for (const Case& c : {Case{true, {"Init()", "ActivateApp()"}, 0}, Case{false, {"Init()"}, 1}}) {
        // A new process and an empty console for each case keep the calls and errors of one case
        // out of the next.
        Relaunch();
        Log::Console().Clear();
        NullSocialSdk& social = Services::Recorder<NullSocialSdk>();
        Step();
        EXPECT_EQ(social.Calls.Calls(), (std::vector<std::string>{"Init()"}));
        // The null SDK leaves Init pending until told its outcome, so the check above sees the
        // time between request and answer.
        social.CompleteInit(c.Succeeds);
        EXPECT_EQ(social.Calls.Calls(), c.Calls) << c.Succeeds;
        EXPECT_EQ(
            Log::Console().CountStartingWith(LogType::Error, "Failed to initialize the social SDK"),
            c.Errors)
            << c.Succeeds;
    }
}

TEST_F(StartupTest, StartUpObjectsSurviveAndASecondGameInitStandsDown) {
    TimeOfActivation();
    ASSERT_TRUE(InGameScene());
    EXPECT_NE(GetScene().FindNode("GameInit"), nullptr);
    int launches = Record().LaunchCount;
    GetEngine().Scenes().LoadScene(0); // the loading scene again, in the same process
    Step(2);
    EXPECT_EQ(Record().LaunchCount, launches) << "a second GameInit counts no launch";
    Step(2);
    int inits = 0;
    for (SceneNode* root : GetScene().Roots())
        inits += root->Name() == "GameInit";
    EXPECT_EQ(inits, 1);
}

TEST_F(StartupTest, TheAnalyticsFacadeMakesItselfOnceTheFirstSceneIsInAndStays) {
    // Made as the loading scene arrives: the record is loaded, the launch not yet counted.
    Analytics* facade = Analytics::Instance.Get();
    ASSERT_NE(facade, nullptr);
    EXPECT_EQ(Record().LaunchCount, 0);
    NullAnalyticsService& analytics = Services::Recorder<NullAnalyticsService>();
    EXPECT_EQ(analytics.Calls.Count("CheckDependencies"), 1);
    // Read from the file, since the record in memory would not show whether anything was saved.
    PlayerData saved = PersistentData::ReadFile(SavePath().string()).Value();
    EXPECT_FALSE(saved.InstallTime.empty()) << "the retention check ran and saved";
    EXPECT_EQ(saved.LastLogin, saved.InstallTime);
    EXPECT_TRUE(DateText::Parse(saved.LastLogin, "", "")) << saved.LastLogin;

    TimeOfActivation();
    ASSERT_TRUE(InGameScene());
    GetEngine().Scenes().LoadScene(1);
    Step(2);
    EXPECT_EQ(Analytics::Instance.Get(), facade) << "it survives the game scene's loads";
    // A facade made anew would check its dependencies again, so this count backs up the pointer
    // comparison.
    EXPECT_EQ(analytics.Calls.Count("CheckDependencies"), 1);
}

class SceneLoaderTest : public StartupTest {
protected:
    // The base constructor has already launched; this runs the frames until the game scene is in,
    // so CountLoads leaves out the loads of start-up.
    SceneLoaderTest() { TimeOfActivation(); }
    int Loads() const { return _loads; }
    void CountLoads() {
        GetEngine().Scenes().SceneLoaded.Add([this](const std::string&, int) { ++_loads; });
    }

private:
    int _loads = 0;
};

TEST_F(SceneLoaderTest, TwoReloadsInOneFrameLoadOnce) {
    CountLoads();
    SceneLoader::Instance().ReloadScene();
    SceneLoader::Instance().ReloadScene();
    Step(10);
    EXPECT_EQ(Loads(), 1);
    EXPECT_FALSE(SceneLoader::Instance().DidStartSceneLoad());
    SceneLoader::Instance().ReloadScene();
    Step(10);
    EXPECT_EQ(Loads(), 2) << "the guard lifts once the load has arrived";
}

TEST_F(SceneLoaderTest, AReloadFromPauseArrivesAtNormalTime) {
    SceneNode& spinner = GetScene().CreateNode("Spinner");
    // A 10 s tween on real time keeps going at time scale 0, so only the reload can have ended it
    // by the check below.
    Tween t = Tween::LocalMove(spinner, {1, 0, 0}, 10).SetRealTime();
    Time::SetTimeScale(0);
    SceneLoader::Instance().ReloadScene();
    EXPECT_FALSE(t.IsActive()) << "tweens are killed before the load";
    Step(10);
    EXPECT_TRUE(InGameScene());
    // The test never restores the scale itself, so the reload must have done it.
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(SceneLoaderTest, OnlyOneSceneLoaderLives) {
    SceneNode& extra = GetScene().CreateNode("Extra");
    extra.AddComponent<SceneLoader>();
    Step();
    EXPECT_EQ(GetScene().FindComponents<SceneLoader>(true).size(), 1u);
}

} // namespace
} // namespace clawline
