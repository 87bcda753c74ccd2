/*
 * Plays the app from its first scene with simulated presses and frame steps. The fixture registers
 * the loading and game scenes and loads the first one; each test then waits for a state of
 * GameStateMgr to settle before it taps or calls GameManager. Results are read from the player
 * record, the open views and the console log. RetryUsed is static and would leak into the next
 * test, so the fixture clears it at both ends.
 */
#include "game/GameFixture.h"
#include "game/GameManager.h"
#include "game/scenes/GameSceneBuilder.h"
#include "game/scenes/LoadingSceneBuilder.h"
#include "game/states/GameStateMgr.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/storage/AtomicFile.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIScreen.h"
#include "ui/UIViewEnd.h"
#include "ui/UIViewGame.h"
#include "ui/UIViewMenu.h"
#include "ui/UIViewRetry.h"
#include "ui/UIViewShop.h"

#include <gtest/gtest.h>

namespace clawline {
namespace {

/// The real start-up: the loading scene, then the shipped game scene, as the program runs them.
class AppFlowTest : public test::GameFixture {
protected:
    AppFlowTest() : _physics(GetEngine()) {
        GameManager::RetryUsed = false;
        UIScreen::SetSize(1080, 1920);
        SceneManager& scenes = GetEngine().Scenes();
        scenes.Register(LoadingSceneBuilder::SCENE_NAME, LoadingSceneBuilder::Build);
        // The lambda leaves out Build's catalogue argument, so the scene is built over the shipped
        // levels.
        scenes.Register(GameSceneBuilder::SCENE_NAME,
                        [](Scene& scene) { GameSceneBuilder::Build(scene); });
        scenes.LoadScene(0);
    }
    ~AppFlowTest() override { GameManager::RetryUsed = false; }

    // Looked up afresh on each call, because a scene load replaces the state machine; null while
    // the scene has none.
    GameStateMgr* States() { return GetScene().FindComponent<GameStateMgr>(); }
    // The transition must be over as well: CurrentState alone could match while a state is still
    // being entered.
    bool In(State& state) {
        GameStateMgr* m = States();
        return m && m->CurrentState == &state && !m->InTransition();
    }
    // Returns false once maxFrames have run without success; at 60 frames a second the default is
    // 20 s, which leaves room for the loading scene and the 3.25 s boss introduction.
    bool RunUntilIn(State& state, int maxFrames = 1200) {
        return GetEngine().RunUntil([&] { return In(state); }, maxFrames);
    }
    /// A press held for a few frames at screen (x, y), then released.
    void Tap(float x, float y, int heldFrames = 3) {
        PointerDown(x, y);
        Step(heldFrames);
        PointerUp(x, y);
        Step();
    }

private:
    PhysicsWorld _physics;
};

TEST_F(AppFlowTest, FromProcessStartToPlayingThroughTheRealScenes) {
    ASSERT_TRUE(RunUntilIn(GameStateMgr::MenuState));
    EXPECT_EQ(GetEngine().Scenes().ActiveSceneName(), "Game");
    EXPECT_EQ(Record().LaunchCount, 1);
    EXPECT_TRUE(UIViewMenu::IsOpen());
    EXPECT_EQ(GameManager::Instance().CurrentState, LevelState::Waiting);

    Tap(540, 1100);
    ASSERT_TRUE(RunUntilIn(GameStateMgr::GameState, 60));
    Step(10); // the game state starts the level 0.1 s after it is entered
    EXPECT_EQ(GameManager::Instance().CurrentState, LevelState::Started);
    EXPECT_FALSE(UIViewMenu::IsOpen());
    EXPECT_TRUE(UIViewGame::IsOpen());
    EXPECT_TRUE(UIViewGame::Instance()->Tutorial->IsShowing()) << "first level: the hint shows";
}

TEST_F(AppFlowTest, APressDuringTheBossIntroductionDoesNothing) {
    ASSERT_EQ(Record().CurrentLevel, 0) << "a stage's first level shows its boss first";
    // The introduction runs as a state transition, so InTransition marks its start. The later wait
    // of 30 frames in the menu would show a press that had been queued instead of dropped.
    GetEngine().RunUntil([&] { return States() && States()->InTransition(); }, 600);
    Step(30); // well inside the 3.25 s introduction
    ASSERT_TRUE(States()->InTransition());
    Tap(540, 1100);
    ASSERT_TRUE(RunUntilIn(GameStateMgr::MenuState));
    Step(30);
    EXPECT_TRUE(In(GameStateMgr::MenuState)) << "the press was spent during the introduction";
}

TEST_F(AppFlowTest, APressOnAMenuButtonDoesNotStartTheLevel) {
    ASSERT_TRUE(RunUntilIn(GameStateMgr::MenuState));
    SceneNode* shop = GetScene().FindNode("UI/UIViewMenu/SafeArea/MenuButtons/ShopButton");
    ASSERT_NE(shop, nullptr);
    auto corners = RectTransform::Of(*shop).WorldCorners();
    // Corners 0 and 2 are opposite, so their mean is the centre: x values of 100 and 300 give 200.
    Vec2 centre{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    Tap(centre.x, centre.y);
    Step(30);
    EXPECT_TRUE(In(GameStateMgr::MenuState));
    EXPECT_TRUE(UIViewShop::IsOpen()) << "the press went to the button";
}

TEST_F(AppFlowTest, LosingOpensTheRetryOfferOnceThenTheEndView) {
    for (bool retryUsed : {false, true}) {
        SCOPED_TRACE(retryUsed ? "retry used" : "retry not used");
        // Set before the loss, because the flag decides which view the end state opens. The first
        // pass expects the retry view, the second the end view.
        GameManager::RetryUsed = retryUsed;
        ASSERT_TRUE(RunUntilIn(GameStateMgr::MenuState));
        Tap(540, 1100);
        ASSERT_TRUE(RunUntilIn(GameStateMgr::GameState, 60));
        Step(10);
        GameManager::Instance().PlayerLose();
        ASSERT_TRUE(RunUntilIn(GameStateMgr::EndState, 300));
        EXPECT_EQ(UIViewRetry::IsOpen(), !retryUsed);
        EXPECT_EQ(UIViewEnd::IsOpen(), retryUsed);
        // A reload brings back the menu state that the second pass waits for.
        GetEngine().Scenes().LoadScene(GameSceneBuilder::SCENE_NAME);
    }
}

TEST_F(AppFlowTest, AFullDiskLosesNothingAndPlayGoesOn) {
    ASSERT_TRUE(RunUntilIn(GameStateMgr::MenuState));
    const int totalLevel = Record().TotalLevel;
    // Empties the console so that the errors counted below come from the failing writes and not
    // from start-up.
    Log::Console().Clear();
    // Switched on before the tap, so saves made while starting and winning the level all meet the
    // full disk.
    AtomicFile::SetFailureForTesting(AtomicFile::Failure::DiskFull);
    Tap(540, 1100);
    ASSERT_TRUE(RunUntilIn(GameStateMgr::GameState, 60));
    Step(10);
    GameManager::Instance().EndLevel();
    Step(60);
    // Writes work again from here, but the won level exists only in memory until the Save further
    // down.
    AtomicFile::SetFailureForTesting(AtomicFile::Failure::None);

    EXPECT_EQ(Record().TotalLevel, totalLevel + 1) << "the won level counts in memory";
    EXPECT_GE(Log::Console().CountStartingWith(LogType::Error, "Unable to save data!"), 1);
    for (const LogEntry& entry : Log::Console().Entries()) {
        if (entry.Type != LogType::Error && entry.Type != LogType::Exception) continue;
        EXPECT_TRUE(entry.Message.starts_with("Unable to save data!") ||
                    entry.Message.starts_with("Preferences could not be saved") ||
                    entry.Message.starts_with("[EventLog]"))
            << "only the failed writes are errors: " << entry.Message;
    }
    // The next level is set up and the next press plays it.
    Tap(540, 1100);
    Step(10);
    EXPECT_EQ(GameManager::Instance().CurrentState, LevelState::Started);

    // Relaunch drops the live record, so the count checked after it has to come from the file this
    // call writes.
    PersistentData::Save();
    Relaunch();
    EXPECT_EQ(Record().TotalLevel, totalLevel + 1) << "the first save after the disk mends";
}

} // namespace
} // namespace clawline
