/*
 * Checks what the app's states show and stop, over a one-stage catalogue of chosen length. Load
 * saves a position and builds the full game scene from it; StartPlaying then carries a test from
 * the menu to a started level with one touch. From there the tests end the run through GameManager
 * and compare the open views, the claw and the enemies with what the state should leave behind.
 */
#include "GameFixture.h"
#include "enemies/EnemyController.h"
#include "game/GameManager.h"
#include "game/levels/LevelData.h"
#include "game/levels/StageData.h"
#include "game/scenes/GameSceneBuilder.h"
#include "game/states/GameStateMgr.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/UIScreen.h"
#include "player/PlayerController.h"
#include "ui/UIViewEnd.h"
#include "ui/UIViewGame.h"
#include "ui/UIViewMenu.h"
#include "ui/UIViewRetry.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace clawline::test {
namespace {

/// The whole game scene over a small catalogue, as the game builds it after the loading scene:
/// the playfield, the views and the app's state machine.
class AppStatesTest : public GameFixture {
protected:
    AppStatesTest() : _physics(GetEngine()) { UIScreen::SetSize(1080, 1920); }
    // Both the retry flag and the screen size outlive the scene, so they are put back for the
    // tests that follow.
    ~AppStatesTest() override {
        GameManager::RetryUsed = false;
        UIScreen::Reset();
    }

    /// Builds the scene over one stage of `levels` levels at the saved level. The state machine
    /// has not had its first frame yet.
    void Load(int levels, int at, int totalLevel = 5) {
        GameManager::RetryUsed = false;
        PersistentData::Load();
        Record().CurrentLevel = at;
        Record().TotalLevel = totalLevel;
        // The position has to be in the record before LoadScene, because the manager picks its
        // stage while the scene is built.
        PersistentData::Save();
        // One world with one stage. The catalogue is a member because the builder below reads it
        // through this whenever the scene loads.
        _worlds = StageCatalogue({{levels}});
        GetEngine().Scenes().Register(GameSceneBuilder::SCENE_NAME,
                                      [this](Scene& s) { GameSceneBuilder::Build(s, _worlds); });
        GetEngine().Scenes().LoadScene(GameSceneBuilder::SCENE_NAME);
    }
    GameManager& Manager() { return GameManager::Instance(); }
    StageData& Stage() { return *Manager().CurrentStage; }
    PlayerController& Claw() { return *Manager().Player; }
    bool In(State& state) {
        GameStateMgr* states = GetScene().FindComponent<GameStateMgr>();
        return states && states->CurrentState == &state && !states->InTransition();
    }
    // The default of 600 frames is 10 s at 60 frames a second.
    bool RunUntilIn(State& state, int maxFrames = 600) {
        return GetEngine().RunUntil([&] { return In(state); }, maxFrames);
    }
    /// From the menu to a started level, as a player's first touch does.
    void StartPlaying() {
        ASSERT_TRUE(RunUntilIn(GameStateMgr::MenuState));
        // The press stays down until the game state is reached, so the test shows that the touch
        // itself starts play and not its release.
        PointerDown(540, 1100);
        ASSERT_TRUE(RunUntilIn(GameStateMgr::GameState, 60));
        PointerUp(540, 1100);
        Step(10); // the game state starts the level 0.1 s after it is entered
        ASSERT_EQ(Manager().CurrentState, LevelState::Started);
    }
    // Every enemy of the level must match. With one of two enemies showing, the answer is false
    // for shown and for hidden alike, so a half-switched level passes neither check.
    bool EnemiesShown(int level, bool shown) {
        for (auto& enemy : Stage().Level(level)->Enemies)
            if (enemy->Node().ActiveSelf() != shown) return false;
        return true;
    }

private:
    PhysicsWorld _physics;
    std::vector<WorldData> _worlds;
};

TEST_F(AppStatesTest, TheMenuOnALaterLevelShowsOnlyThatLevelAndClosesTheInGameView) {
    Load(3, 1);
    // Left showing by whatever ran before: the menu must not trust the scene's state.
    for (int level = 0; level < 3; ++level)
        Stage().Level(level)->ToggleEnemiesActive(true);
    UIViewGame::Open();
    // Ten frames are the proof: an introduction of 3.25 s would take about 195 and miss the limit.
    ASSERT_TRUE(RunUntilIn(GameStateMgr::MenuState, 10)) << "no boss introduction after level 0";
    EXPECT_TRUE(EnemiesShown(0, false));
    EXPECT_TRUE(EnemiesShown(1, true));
    EXPECT_TRUE(EnemiesShown(2, false)) << "the next level waits for its exit to open";
    EXPECT_FALSE(UIViewGame::IsOpen());
    EXPECT_TRUE(UIViewMenu::IsOpen());
    EXPECT_TRUE(UIViewMenu::Instance()->StartText->ActiveSelf());
}

struct TutorialCase {
    const char* Name;
    int TotalLevel;
    bool Shown;
};

class TutorialTest : public AppStatesTest, public ::testing::WithParamInterface<TutorialCase> {};

TEST_P(TutorialTest, TheFirstTouchShowsTheHintOnlyUntilTheFirstLevelIsDone) {
    // The saved level is 1 in each case, which avoids the boss introduction and shows that the
    // hint depends on TotalLevel and not on the place in the stage.
    Load(2, 1, GetParam().TotalLevel);
    StartPlaying();
    EXPECT_EQ(UIViewGame::Instance()->Tutorial->IsShowing(), GetParam().Shown);
}

// The cases sit on both sides of the limit: the hint shows at 0 and 1 and is gone at 2.
INSTANTIATE_TEST_SUITE_P(TotalLevels, TutorialTest,
                         ::testing::Values(TutorialCase{"NotYetCounted", 0, true},
                                           TutorialCase{"FirstLevel", 1, true},
                                           TutorialCase{"SecondLevel", 2, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

// One way a run can end. Win picks between EndLevel and PlayerLose, and RetryOffered names the
// view expected: the retry view when true, the end view when false.
struct EndCase {
    const char* Name;
    bool Win;
    bool RetryUsed;
    bool RetryOffered;
};

class EndOfRunTest : public AppStatesTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndOfRunTest, StopsTheClawAndOpensTheViewTheOutcomeCallsFor) {
    const EndCase& c = GetParam();
    Load(2, 1); // the boss's level: winning it completes the stage
    StartPlaying();
    // Has to follow Load, which clears the flag.
    GameManager::RetryUsed = c.RetryUsed;
    // Without this check the disabled claw below could have been disabled all along.
    ASSERT_TRUE(Claw().Enabled());
    if (c.Win)
        Manager().EndLevel();
    else
        Manager().PlayerLose();
    ASSERT_TRUE(RunUntilIn(GameStateMgr::EndState, 60));
    EXPECT_EQ(Manager().CurrentState, c.Win ? LevelState::Win : LevelState::Lose);
    EXPECT_EQ(Claw().PlayerState, PlayerState::Inactive);
    EXPECT_FALSE(Claw().Enabled()) << "the claw no longer reads input or moves";
    EXPECT_FALSE(UIViewGame::IsOpen());
    EXPECT_EQ(UIViewRetry::IsOpen(), c.RetryOffered);
    EXPECT_EQ(UIViewEnd::IsOpen(), !c.RetryOffered);
}

// All four pairings of outcome and retry; only a loss with the retry still unused gets the offer.
INSTANTIATE_TEST_SUITE_P(Outcomes, EndOfRunTest,
                         ::testing::Values(EndCase{"StageWon", true, false, false},
                                           EndCase{"StageWonAfterARetry", true, true, false},
                                           EndCase{"LostFirstTime", false, false, true},
                                           EndCase{"LostAgainAfterARetry", false, true, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace clawline::test
