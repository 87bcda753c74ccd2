/*
 * Drives the game manager through a real scene: a test saves a player record, loads a scene over a
 * small made-up catalogue, calls the manager's entry points and runs frames until its routines
 * fire. Results are read from three places: the live record, the save file as a new process would
 * load it, and the recorders standing in for ads, analytics, haptics and reviews. The record has
 * to be set and saved before the scene loads, because the manager picks its stage while loading.
 * Frames are a sixtieth of a second, so step counts stand for times. The closing test runs the
 * scene the game ships instead of a catalogue.
 */
#include "GameFixture.h"
#include "ads/AdManager.h"
#include "enemies/EnemyController.h"
#include "enemies/ObjectPooler.h"
#include "game/GameManager.h"
#include "game/levels/LevelCatalogue.h"
#include "game/levels/LevelData.h"
#include "game/levels/LevelManager.h"
#include "game/levels/StageData.h"
#include "game/scenes/GameSceneBuilder.h"
#include "game/states/GameStateMgr.h"
#include "platform/core/Log.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/RenderSettings.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/NullAdNetwork.h"
#include "platform/services/NullHaptics.h"
#include "platform/services/NullStoreReview.h"
#include "platform/services/NullTavrinAnalytics.h"
#include "platform/services/Services.h"
#include "player/CameraController.h"
#include "player/PlayerController.h"
#include "services/CrashReports.h"

#include <fmt/format.h>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace clawline::test {
namespace {

// Zero-based indices into a catalogue shape, so {0, 1, 0} is the first level of the second stage
// of the first world. The defaults name the very first level.
struct Position {
    int World = 0;
    int Stage = 0;
    int Level = 0;
};

// Shared set-up for the manager tests. Load must run before the other helpers, since they reach
// the claw and the stage through the manager instance without a null check.
class GameManagerTest : public GameFixture {
protected:
    /// Loads the game scene over a catalogue, with the saved record set up first.
    GameManager& Load(const std::vector<std::vector<int>>& shape, Position at = {},
                      const std::function<void(PlayerData&)>& setUp = {}) {
        // A static flag outlives the scene and the engine, so a value left by an earlier test
        // would leak into this one.
        GameManager::RetryUsed = false;
        PersistentData::Load();
        Record().CurrentWorld = at.World;
        Record().CurrentStage = at.Stage;
        Record().CurrentLevel = at.Level;
        // Runs after the position is written, so a test can override any field, and before the
        // save, so the file and the live record agree when the scene starts.
        if (setUp) setUp(Record());
        PersistentData::Save();
        // Filled before LoadScene because the builder below reads it when the scene is built, not
        // when it is registered.
        _worlds = StageCatalogue(shape);
        // The lambda captures the fixture and reads the member, so a reload in mid-test builds the
        // same catalogue again. A captured local would be gone by then.
        GetEngine().Scenes().Register(GameSceneBuilder::SCENE_NAME, [this](Scene& s) {
            GameSceneBuilder::BuildPlayfield(s, _worlds);
        });
        GetEngine().Scenes().LoadScene(GameSceneBuilder::SCENE_NAME);
        // The reference lasts only as long as this scene. A test that expects a reload has to hold
        // a Ref or fetch the instance again.
        return GameManager::Instance();
    }
    PlayerController& Claw() { return *GameManager::Instance().Player; }
    StageData& Stage() { return *GameManager::Instance().CurrentStage; }
    /// What the next process would read.
    PlayerData Saved() {
        // The live record is set aside, dropped and read again from the file, then put back, so a
        // test can look at the save in the middle of a run without disturbing the game. A change
        // made only in memory does not show in the result.
        PlayerData live = Record();
        PersistentData::ResetForTesting();
        PersistentData::Load();
        PlayerData saved = Record();
        PersistentData::PlayerData() = live;
        return saved;
    }
    // Holds when no enemy of the level is inactive, which is also true of a level without enemies.
    // The catalogue gives each level a walker, so the answer means something here.
    bool EnemiesShown(int level) {
        for (auto& enemy : Stage().Level(level)->Enemies)
            if (!enemy->Node().ActiveSelf()) return false;
        return true;
    }
    // Not the negation of EnemiesShown: with some enemies active and some not, both return false.
    bool EnemiesHidden(int level) {
        for (auto& enemy : Stage().Level(level)->Enemies)
            if (enemy->Node().ActiveSelf()) return false;
        return true;
    }

    // A member rather than a local because the scene builder reads it on each load and the tests
    // compare the scene's look against it.
    std::vector<WorldData> _worlds;
};

// Position {0, 1, 0} picks the stage with three levels; the other stages have two and four, so a
// level count of 3 proves the right one was copied.
TEST_F(GameManagerTest, CreationCopiesTheSavedStageAndDressesTheWorld) {
    GameManager& gm = Load({{2, 3}, {4}}, {0, 1, 0});
    EXPECT_EQ(gm.CurrentState, LevelState::Waiting);
    ASSERT_TRUE(gm.CurrentStage);
    EXPECT_EQ(Stage().LevelCount(), 3);
    EXPECT_EQ(Stage().Node().Position(), Vec3::Zero());
    ASSERT_TRUE(Stage().Boss);
    EXPECT_TRUE(Stage().Boss->IsBoss);
    // Sharing a root with level 2 shows that the boss belongs to the copied stage and stands in
    // its last level.
    EXPECT_EQ(&Stage().Boss->Node().Root(), &Stage().Level(2)->Node().Root());
    EXPECT_EQ(GameManager::MaxSkins, 14);
    EXPECT_EQ(RenderSettings::FogColor(), _worlds[0].FogColor);
    EXPECT_EQ(RenderSettings::Skybox(), _worlds[0].SkyMaterial);
    SceneNode* background = GetScene().FindByName("Background");
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->Position(), gm.Node().Position());
    // Loading alone shows no enemies. They wait for SetupLevel.
    for (int level = 0; level < 3; ++level)
        EXPECT_TRUE(EnemiesHidden(level)) << level;
}

struct MissingPosition {
    const char* Name;
    Position Saved;
};

class MissingPositionTest : public GameManagerTest,
                            public ::testing::WithParamInterface<MissingPosition> {};

// The catalogue has two worlds, the second with a single stage. {2, 0, 1} is past the last world,
// {1, 1, 0} is past that world's only stage, and {-1, 0, 0} is below the range. A level count of 2
// then tells the first stage from the other world's, which has 3.
TEST_P(MissingPositionTest, StartsAgainAtTheFirstLevelOfTheFirstWorld) {
    GameManager& gm =
        Load({{2, 2}, {3}}, GetParam().Saved, [](PlayerData& d) { d.TotalLevel = 9; });
    EXPECT_EQ(Log::Console().CountStartingWith(LogType::Warning, "[GameManager] World "), 1);
    ASSERT_TRUE(gm.CurrentStage);
    EXPECT_EQ(Stage().LevelCount(), 2);
    // Load wrote the stale position to the file, so zeros here can only come from a save the
    // manager made while it was starting.
    PlayerData saved = Saved();
    EXPECT_EQ(saved.CurrentWorld, 0);
    EXPECT_EQ(saved.CurrentStage, 0);
    EXPECT_EQ(saved.CurrentLevel, 0);
    EXPECT_EQ(saved.TotalLevel, 9) << "the running counters are the player's";
}

INSTANTIATE_TEST_SUITE_P(Catalogue, MissingPositionTest,
                         ::testing::Values(MissingPosition{"WorldGone", {2, 0, 1}},
                                           MissingPosition{"StageGone", {1, 1, 0}},
                                           MissingPosition{"NegativeWorld", {-1, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.Name); });

// A catalogue without a playable stage at the saved position, for which the manager must fall back
// to the built-in world.
struct NothingToPlay {
    const char* Name;
    std::vector<std::vector<int>> Shape;
    Position At;
};

// GoogleTest finds this by the type's namespace and prints the name for a failing case instead of
// the raw bytes of the struct.
void PrintTo(const NothingToPlay& c, std::ostream* os) {
    *os << c.Name;
}

class NothingToPlayTest : public GameManagerTest,
                          public ::testing::WithParamInterface<NothingToPlay> {};

// Each of these once left the manager without a stage: every level start found no level, saved
// and reloaded the scene, for ever.
TEST_P(NothingToPlayTest, TheBuiltInStagePlaysAndTheSceneIsNotReloaded) {
    GameManager& gm = Load(GetParam().Shape, GetParam().At);
    // The Ref empties if the manager is destroyed. A reload would leave gm dangling, so the Ref is
    // asserted before gm is used again.
    Ref<GameManager> manager(&gm);
    EXPECT_EQ(GameManager::MaxSkins, 14);
    ASSERT_TRUE(gm.CurrentStage);
    EXPECT_EQ(Stage().LevelCount(),
              static_cast<int>(LevelCatalogue::BuiltInWorld().Stages[0].Levels.size()));
    EXPECT_TRUE(Stage().Boss && Stage().Boss->IsBoss);
    EXPECT_EQ(Log::Console().CountStartingWith(LogType::Error, "[GameManager] "), 1);

    gm.SetupLevel(true);
    // Half a second, long enough for a reload asked for by SetupLevel to happen and be caught.
    Step(30);
    ASSERT_TRUE(manager) << "the scene was reloaded";
    EXPECT_EQ(gm.CurrentLevel.Get(), Stage().Level(0));
    gm.StartLevel(false, true);
    EXPECT_EQ(gm.CurrentState, LevelState::Started);
}

// An empty outer list is no world at all, {{}} is one world without stages, and {{0}} is one world
// whose single stage has zero levels. Each fails at a different depth of the lookup.
INSTANTIATE_TEST_SUITE_P(Catalogue, NothingToPlayTest,
                         ::testing::Values(NothingToPlay{"NoWorld", {}, {0, 0, 0}},
                                           NothingToPlay{"NoWorldAndAStalePosition", {}, {1, 2, 1}},
                                           NothingToPlay{
                                               "FirstWorldWithoutStages", {{}}, {0, 0, 0}},
                                           NothingToPlay{"StageWithoutLevels", {{0}}, {0, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Index 7 is past the three levels, so SetupLevel finds none: CurrentLevel stays empty and the
// file is rewritten with level 0 for the next load.
TEST_F(GameManagerTest, ALevelOutsideTheStageGoesBackToTheFirstAndSaves) {
    GameManager& gm = Load({{3}}, {0, 0, 7});
    gm.SetupLevel(true);
    EXPECT_FALSE(gm.CurrentLevel);
    EXPECT_EQ(Saved().CurrentLevel, 0);
}

TEST_F(GameManagerTest, SetupShowsTheLevelHidesThePreviousAndSnapsTheClaw) {
    GameManager& gm = Load({{4}}, {0, 0, 2});
    // Set by hand as though a flight had been cut short. SetupLevel has to clear it as well as
    // move the claw to the spawn point.
    Claw().InTransition = true;
    gm.SetupLevel(true);
    EXPECT_EQ(gm.CurrentLevel.Get(), Stage().Level(2));
    EXPECT_FALSE(Claw().InTransition);
    EXPECT_TRUE(EnemiesShown(2));
    EXPECT_TRUE(EnemiesHidden(1));
    EXPECT_FALSE(Stage().Level(1)->Exit->ActiveSelf());
    EXPECT_EQ(Claw().Node().Position(), Stage().Level(2)->SpawnPoint->Position());
}

// One row of the table: the record and claw before an event, and what the save file must hold
// after it. Before fills the counters during Load, while Health goes to the claw once the scene
// exists.
struct PositionMove {
    const char* Name;
    std::vector<std::vector<int>> Shape;
    Position From;
    std::function<void(PlayerData&)> Before;
    int Health; ///< the claw's health when the event happens
    std::function<void(GameManager&)> Event;
    Position To;
    int TotalLevel, TotalStage, LevelAttempt, CurrentHealth;
    /// A retry used earlier in the stage is still counted.
    bool RetryStillUsed;
};

void SetCounters(PlayerData& d, int total, int stages, int attempt) {
    d.TotalLevel = total;
    d.TotalStage = stages;
    d.LevelAttempt = attempt;
}

// Play is started first so that the end is a normal one. This also sends a LevelStart report,
// which the report table counts.
void Win(GameManager& gm) {
    gm.StartLevel(false, true);
    gm.EndLevel();
}
// Calls the skip directly, without the rewarded video that OnRVSkip asks for.
void Skip(GameManager& gm) {
    gm.StartLevel(false, true);
    gm.EndSkipLevel();
}
void Lose(GameManager& gm) {
    gm.StartLevel(false, true);
    gm.PlayerLose();
}
// Continuing after a loss gives up the stage's progress: the player returns to its first level,
// and the levels passed in it come off the running total.
void LoseAndContinue(GameManager& gm) {
    Lose(gm);
    gm.ResetLevelProgress();
}

// A win moves one level on and clears the attempts: from level 2 with counters (7, 1, 2) to level
// 3 with total 8, attempts 0 and the claw's health of 2 kept. Ending a stage also adds to
// TotalStage, refills health to 3 and clears the retry; past the last stage of the last world the
// position wraps to {0, 0, 0}. A skip moves the same way but keeps the attempts. Continuing from
// level 3 takes 3 off the total, 12 to 9, and a total of 1 stops at 0.
std::vector<PositionMove> PositionMoves() {
    // The inner lambda copies the three numbers, because it is stored in the table and runs long
    // after this call has returned.
    auto counters = [](int total, int stages, int attempt) {
        return [=](PlayerData& d) { SetCounters(d, total, stages, attempt); };
    };
    // clang-format off
    //        name                       catalogue      from       counters           hp  event            to         tot stg att hp retry
    return {
        {"WonNotLast",               {{5}},         {0, 0, 2}, counters(7, 1, 2),  2, Win,             {0, 0, 3},  8,  1, 0, 2, true},
        {"WonLastStageNext",         {{3, 3}},      {0, 0, 2}, counters(7, 1, 1),  1, Win,             {0, 1, 0},  8,  2, 0, 3, false},
        {"WonLastWorldNext",         {{2}, {2}},    {0, 0, 1}, counters(4, 1, 0),  2, Win,             {1, 0, 0},  5,  2, 0, 3, false},
        {"WonLastOfAll",             {{2}, {1, 2}}, {1, 1, 1}, counters(30, 9, 0), 3, Win,             {0, 0, 0}, 31, 10, 0, 3, false},
        {"SkippedNotLast",           {{4}},         {0, 0, 1}, counters(7, 1, 2),  2, Skip,            {0, 0, 2},  8,  1, 2, 2, true},
        {"SkippedLast",              {{3, 3}},      {0, 1, 2}, counters(7, 1, 2),  1, Skip,            {0, 0, 0},  8,  2, 2, 3, false},
        {"Lost",                     {{5}},         {0, 0, 3}, counters(12, 2, 1), 1, Lose,            {0, 0, 3}, 12,  2, 2, 3, true},
        {"ContinuedAfterLoss",       {{5}},         {0, 0, 3}, counters(12, 2, 0), 1, LoseAndContinue, {0, 0, 0},  9,  2, 1, 3, false},
        {"ContinuedNeverBelowZero",  {{5}},         {0, 0, 3}, counters(1, 0, 0),  1, LoseAndContinue, {0, 0, 0},  0,  0, 1, 3, false},
    };
    // clang-format on
}

class SavedPositionTest : public GameManagerTest,
                          public ::testing::WithParamInterface<PositionMove> {};

TEST_P(SavedPositionTest, MovesAsTheTableSays) {
    const PositionMove& m = GetParam();
    // The record starts at full health while the claw is given the row's health afterwards. A
    // saved 2 can therefore only have been taken from the claw.
    GameManager& gm = Load(m.Shape, m.From, [&](PlayerData& d) {
        m.Before(d);
        d.CurrentHealth = 3;
    });
    Claw().Health = m.Health;
    // Set after Load, which clears it. Each row then shows whether its event keeps the retry or
    // gives it back.
    GameManager::RetryUsed = true;
    m.Event(gm);
    EXPECT_EQ(GameManager::RetryUsed, m.RetryStillUsed);
    PlayerData saved = Saved();
    EXPECT_EQ(saved.CurrentWorld, m.To.World);
    EXPECT_EQ(saved.CurrentStage, m.To.Stage);
    EXPECT_EQ(saved.CurrentLevel, m.To.Level);
    EXPECT_EQ(saved.TotalLevel, m.TotalLevel);
    EXPECT_EQ(saved.TotalStage, m.TotalStage);
    EXPECT_EQ(saved.LevelAttempt, m.LevelAttempt);
    EXPECT_EQ(saved.CurrentHealth, m.CurrentHealth);
}

INSTANTIATE_TEST_SUITE_P(Events, SavedPositionTest, ::testing::ValuesIn(PositionMoves()),
                         [](const auto& info) { return std::string(info.param.Name); });

// The routine is still waiting after 12 frames and done after 18, which brackets the quarter
// second between 0.2 and 0.3 s. The win has already moved the saved position on by then; only the
// scene lags behind.
TEST_F(GameManagerTest, TheNextLevelIsSetUpAQuarterSecondAfterAWin) {
    GameManager& gm = Load({{5}}, {0, 0, 2});
    Claw().Health = 2;
    gm.StartLevel(false, true);
    gm.EndLevel();
    EXPECT_TRUE(gm.StartNextLevelRoutine.IsRunning());
    Step(12); // 0.2 s
    EXPECT_EQ(gm.CurrentLevel.Get(), Stage().Level(2));
    Step(6); // 0.3 s
    EXPECT_EQ(gm.CurrentLevel.Get(), Stage().Level(3));
    EXPECT_TRUE(EnemiesShown(3));
    EXPECT_EQ(Record().CurrentHealth, 2);
    EXPECT_FALSE(gm.StartNextLevelRoutine.IsRunning());
    EXPECT_EQ(gm.CurrentState, LevelState::Started);
    // The crash reports carry the position as world-stage-level, so a report sent from here names
    // the new level and not the one just won.
    EXPECT_EQ(CrashReports::UserMetadata("level"), "0-0-3");
}

TEST_F(GameManagerTest, AnInterstitialOnScreenHoldsTheNextLevelBack) {
    GameManager& gm = Load({{5}}, {0, 0, 0});
    gm.StartLevel(false, true);
    gm.EndLevel();
    // The ad manager raises the flag inside the request when it shows an ad; raising it just before
    // the request is due stands for that.
    Step(3);
    gm.OnInterstitialShow();
    // Two seconds, far past the usual quarter second, so only the raised flag can be holding the
    // level back.
    Step(120);
    EXPECT_EQ(gm.CurrentLevel.Get(), Stage().Level(0));
    // Closing the ad does not start the level at once: it is still the old one after 6 frames and
    // the new one after 12, so the rest of the delay runs out between 0.1 and 0.2 s later.
    gm.OnInterstitialClose();
    Step(6);
    EXPECT_EQ(gm.CurrentLevel.Get(), Stage().Level(0));
    Step(6);
    EXPECT_EQ(gm.CurrentLevel.Get(), Stage().Level(1));
}

// The second win moves the record from level 1 to 2 but reuses the waiting routine. The routine
// reads the record when it fires, so the claw goes straight to level 2 and level 1 is never set
// up.
TEST_F(GameManagerTest, TwoQuickWinsStartOneNextLevelRoutine) {
    GameManager& gm = Load({{5}}, {0, 0, 0});
    gm.StartLevel(false, true);
    gm.EndLevel();
    RoutineHandle first = gm.StartNextLevelRoutine;
    gm.EndLevel();
    EXPECT_EQ(gm.StartNextLevelRoutine, first);
    EXPECT_EQ(Record().CurrentLevel, 2);
    Step(30);
    EXPECT_EQ(gm.CurrentLevel.Get(), Stage().Level(2));
}

// Level 1 is the last of its stage, so either outcome could end the stage. Whichever comes first
// decides it, and later calls must leave the attempts, the stage count and the state alone.
TEST_F(GameManagerTest, ASecondLossOrALossAfterTheStageEndsIsIgnored) {
    GameManager& gm = Load({{2, 2}}, {0, 0, 1});
    gm.StartLevel(false, true);
    gm.PlayerLose();
    gm.PlayerLose();
    EXPECT_EQ(Saved().LevelAttempt, 1);
    EXPECT_EQ(gm.CurrentState, LevelState::Lose);
    gm.EndStage();
    EXPECT_EQ(Saved().TotalStage, 0) << "a lost run cannot complete the stage";

    // The second half needs a run that has not been lost. The old manager goes with the old
    // engine, so gm must not be used past this point.
    Relaunch();
    GameManager& next = Load({{2, 2}}, {0, 0, 1});
    next.StartLevel(false, true);
    next.EndLevel();
    EXPECT_EQ(next.CurrentState, LevelState::Win);
    // Compared with itself rather than with a constant, since the save carries over from the lost
    // run and the win changes the count too.
    int attempts = Saved().LevelAttempt;
    next.PlayerLose();
    next.EndStage();
    EXPECT_EQ(Saved().LevelAttempt, attempts);
    EXPECT_EQ(Saved().TotalStage, 1);
    EXPECT_EQ(next.CurrentState, LevelState::Win);
}

TEST_F(GameManagerTest, LosingAndWinningTheStageAskForTheEndState) {
    GameManager& gm = Load({{2}}, {0, 0, 0});
    gm.StartLevel(false, true);
    gm.PlayerLose();
    Step(3);
    // States are compared by address: each one is a single shared object, so identity is enough.
    EXPECT_EQ(GameStateMgr::Instance().CurrentState, &GameStateMgr::EndState);
}

// ActivateEnemies is called for a touch in the menu as well as for a drag in play. Before
// StartLevel it wakes the enemies and leaves the claw inactive; after it, the claw goes on to aim.
TEST_F(GameManagerTest, EnemiesActivateOnceAndStartTheClawOnlyAfterPlayHasStarted) {
    GameManager& gm = Load({{3}}, {0, 0, 0});
    gm.SetupLevel(true);
    gm.ActivateEnemies();
    EXPECT_TRUE(gm.EnemiesActivated);
    EXPECT_EQ(Claw().PlayerState, PlayerState::Inactive) << "the menu's touch does not start play";

    gm.StartLevel(false, true);
    // Between levels the claw waits inactive; the first drag of the next level starts it.
    Claw().PlayerState = PlayerState::Inactive;
    gm.ActivateEnemies();
    EXPECT_EQ(Claw().PlayerState, PlayerState::Aiming);
}

TEST_F(GameManagerTest, TheBossIntroductionShowsTheBossThenHandsTheCameraBack) {
    GameManager& gm = Load({{3}}, {0, 0, 0});
    gm.SetupLevel(true);
    CameraController& camera = CameraController::Instance();
    Vec3 before = camera.Node().Position();
    // The checks that follow run without a step in between, so the routine has to do its first
    // part, up to its first wait, inside this call.
    gm.StartRoutine(gm.ShowBoss());
    EXPECT_TRUE(gm.ShowingBoss);
    EXPECT_EQ(camera.Node().Parent(), nullptr);
    // The rig stands 4 m above the boss and 6.5 m back along z, detached from the claw so that it
    // does not follow the claw's movements.
    Vec3 expected = Stage().Boss->Node().Position() + Vec3{0, 4, -6.5f};
    EXPECT_LT(Vec3::Distance(camera.Node().Position(), expected), 1e-4f);
    for (int level = 0; level < 3; ++level)
        EXPECT_TRUE(EnemiesShown(level));
    Animator* bossAnimator = Stage().Boss->Animator.Get();
    ASSERT_NE(bossAnimator, nullptr);
    EXPECT_EQ(bossAnimator->CurrentState(), "Taunt");
    // The taunt is one of four variants picked at run time, so any of the four values passes.
    // Exact comparison works because the same literals are stored and read back.
    float taunt = bossAnimator->GetFloat("Taunt");
    EXPECT_TRUE(taunt == 0.0f || taunt == 0.33f || taunt == 0.66f || taunt == 1.0f) << taunt;

    gm.ActivateEnemies();
    EXPECT_FALSE(gm.EnemiesActivated) << "a drag during the introduction does nothing";

    // 200 frames are 3.33 s, just past the introduction's 3.25 s. The camera must be back where it
    // was and only the current level's enemies still shown.
    Step(60 * 3 + 20); // 3.25 s and a little
    EXPECT_FALSE(gm.ShowingBoss);
    EXPECT_EQ(camera.Node().Parent(), &Claw().Node());
    EXPECT_LT(Vec3::Distance(camera.Node().Position(), before), 1e-3f);
    EXPECT_TRUE(EnemiesShown(0));
    EXPECT_TRUE(EnemiesHidden(1));
    EXPECT_TRUE(EnemiesHidden(2));
}

// The stage, boss included, is destroyed half a second into the introduction. The routine must
// notice this after its wait, or it would touch freed nodes, and must still clear the flag and
// return the camera.
TEST_F(GameManagerTest, TheBossIntroductionOutlivesItsStageWithoutTouchingIt) {
    GameManager& gm = Load({{3}}, {0, 0, 0});
    gm.SetupLevel(true);
    gm.StartRoutine(gm.ShowBoss());
    Step(30);
    GetScene().Destroy(Stage().Node());
    // With the 30 frames before it this makes 3.5 s, past the end of the introduction.
    Step(60 * 3);
    EXPECT_FALSE(gm.ShowingBoss);
    EXPECT_EQ(CameraController::Instance().Node().Parent(), &Claw().Node());
}

TEST_F(GameManagerTest, TheBossDeathRunsTheDeathCameraAndCompletesTheStage) {
    GameManager& gm = Load({{2, 2}}, {0, 0, 1});
    gm.StartLevel(false, true);
    EnemyController& boss = *Stage().Boss;
    // The camera's place relative to the boss is taken before the death, because EnemyDeath
    // detaches the rig and the boss starts to fall.
    CameraController& camera = CameraController::Instance();
    // The follow keeps the rig where it was, seen from the boss, and lifts it 2 m above that.
    Vec3 offset = camera.Node().Position() - boss.Node().Position() + Vec3{0, 2, 0};
    gm.EnemyDeath(boss);
    EXPECT_TRUE(gm.InDeathCam);
    EXPECT_EQ(gm.Kills, 1);
    EXPECT_EQ(Record().CurrentKills, 1);
    // The camera follows the body the boss's fixed joint holds, which falls with it.
    FixedJoint* joint = boss.Node().GetComponent<FixedJoint>();
    ASSERT_NE(joint, nullptr);
    ASSERT_NE(joint->ConnectedBody(), nullptr);
    EXPECT_EQ(camera.Target.Get(), &joint->ConnectedBody()->Node());
    EXPECT_LT(Vec3::Distance(camera.Offset, offset), 1e-4f);
    EXPECT_EQ(camera.Node().Parent(), nullptr) << "the rig no longer rides on the claw";
    EXPECT_EQ(camera.Speed, 2.5f);
    EXPECT_EQ(Services::Recorder<NullHaptics>().Calls.Calls(),
              (std::vector<std::string>{"Vibrate()"}));
    // The stage completes on a timer: still in play after 140 frames (2.33 s), won after 160 (2.67
    // s). The save then points at the next stage, and the death camera stays on after the win.
    Step(140);
    EXPECT_EQ(gm.CurrentState, LevelState::Started);
    Step(20);
    EXPECT_EQ(gm.CurrentState, LevelState::Win);
    EXPECT_EQ(Saved().CurrentStage, 1);
    EXPECT_TRUE(gm.InDeathCam);
}

// Only the Pull child of the current level's exit counts as an exit. The same child in another
// level does not, and neither does the exit node above it.
TEST_F(GameManagerTest, ExitsNextLevelsAndOtherLevelsEnemies) {
    GameManager& gm = Load({{3}}, {0, 0, 1});
    gm.SetupLevel(true);
    SceneNode& currentPull = *Stage().Level(1)->Exit->Find("Pull");
    SceneNode& otherPull = *Stage().Level(2)->Exit->Find("Pull");
    EXPECT_TRUE(gm.IsExit(currentPull));
    EXPECT_FALSE(gm.IsExit(otherPull));
    EXPECT_FALSE(gm.IsExit(*Stage().Level(1)->Exit));
    EXPECT_TRUE(gm.IsBoss(Stage().Boss->Node()));
    EXPECT_FALSE(gm.IsBoss(Stage().Level(1)->Enemies[0]->Node()));

    gm.EnableNextLevel();
    EXPECT_TRUE(EnemiesShown(2));
    // Shown by hand so that there is something to hide on both sides of level 1, before it as well
    // as after it.
    Stage().Level(0)->ToggleEnemiesActive(true);
    gm.DisableAllButCurrentLevel();
    EXPECT_TRUE(EnemiesHidden(0));
    EXPECT_TRUE(EnemiesShown(1));
    EXPECT_TRUE(EnemiesHidden(2));
}

TEST_F(GameManagerTest, OnlyTheLevelInPlayIsSimulatedAndTheNextJoinsForTheFlight) {
    GameManager& gm = Load({{3}}, {0, 0, 1});
    auto simulated = [&] {
        std::vector<bool> levels;
        for (int i = 0; i < Stage().LevelCount(); ++i)
            levels.push_back(Stage().Level(i)->Node().SimulatedInHierarchy());
        return levels;
    };
    // Asked of the enemy itself, because an enemy that has become a root no longer inherits the
    // setting from its level. Switching off the level node alone would leave it simulated.
    auto enemySimulated = [&](int level) {
        return Stage().Level(level)->Enemies.at(0)->Node().SimulatedInHierarchy();
    };
    EXPECT_EQ(simulated(), (std::vector<bool>{false, true, false})) << "from the stage's build";

    gm.SetupLevel(true);
    Step(); // the shown enemies step out of their level to stand as roots of their own
    ASSERT_EQ(Stage().Level(1)->Enemies.at(0)->Node().Parent(), nullptr);
    EXPECT_TRUE(enemySimulated(1));

    gm.EnableNextLevel();
    Step();
    EXPECT_EQ(simulated(), (std::vector<bool>{false, true, true})) << "both for the flight";
    EXPECT_TRUE(enemySimulated(2));

    // Stands for the win that would have moved the record on. SetupLevel takes the level to set up
    // from the record.
    Record().CurrentLevel = 2;
    gm.SetupLevel(false);
    EXPECT_EQ(simulated(), (std::vector<bool>{false, false, true})) << "the level left behind";
    EXPECT_FALSE(enemySimulated(1)) << "leaves with its enemies, roots though they are";
    EXPECT_TRUE(enemySimulated(2));
}

// Two deaths take the count from 5 to 7, and the restart brings it back to the 5 the level began
// with. The same enemy is passed twice, which shows that calls are counted and not distinct
// enemies.
TEST_F(GameManagerTest, RestartingTakesThisLevelsKillsBack) {
    GameManager& gm = Load({{3}}, {0, 0, 1}, [](PlayerData& d) { d.CurrentKills = 5; });
    gm.StartLevel(false, true);
    gm.EnemyDeath(*Stage().Level(1)->Enemies[0]);
    gm.EnemyDeath(*Stage().Level(1)->Enemies[0]);
    EXPECT_EQ(Record().CurrentKills, 7);
    gm.ResetLevel();
    PlayerData saved = Saved();
    EXPECT_EQ(saved.CurrentKills, 5);
    EXPECT_EQ(saved.CurrentLevel, 1);
}

/// A level report as the publisher's service records it.
std::string LevelReport(const char* name, int level, int attempt) {
    // The start report names its level field differently from the others. The string_view makes
    // this a comparison of text; two char pointers would be compared by address.
    // LevelReport("LevelStart", 7, 2) begins LevelStart(levelNum=7, attemptNum=2.
    const char* levelKey = std::string_view(name) == "LevelStart" ? "levelNum" : "level";
    return fmt::format(R"({}({}={}, attemptNum={}, missionType="Level", missionName="Level"))",
                       name, levelKey, level, attempt);
}

/// The level reports the publisher's service received; the ad reports on the way (a level
/// skip's video) are the ad manager's to check.
std::vector<std::string> PublisherReports() {
    std::vector<std::string> levels;
    for (const std::string& report : Services::Recorder<NullTavrinAnalytics>().Calls.Calls())
        if (report.starts_with("Level")) levels.push_back(report);
    return levels;
}

/// What the game reported while an event ran, and the reports it must have made.
struct ReportCase {
    const char* Name;
    std::vector<std::vector<int>> Shape;
    Position From;
    std::function<void(GameManager&)> Event;
    std::vector<std::string> Reports;
};

void PrintTo(const ReportCase& c, std::ostream* os) {
    *os << c.Name;
}

class LevelReportTest : public GameManagerTest, public ::testing::WithParamInterface<ReportCase> {};

// The counters start at total 7 and attempts 2, so the numbers show when a report was sent. A win
// reports 7 and 2, before they become 8 and 0; a loss reports attempt 3, after the count went up.
TEST_P(LevelReportTest, CarriesTheCountersOfItsMoment) {
    const ReportCase& c = GetParam();
    GameManager& gm = Load(c.Shape, c.From, [](PlayerData& d) { SetCounters(d, 7, 1, 2); });
    c.Event(gm);
    EXPECT_EQ(PublisherReports(), c.Reports);
}

std::vector<ReportCase> ReportCases() {
    auto start = [](GameManager& gm) { gm.StartLevel(false, true); };
    // clang-format off
    return {
        {"Start",            {{4}}, {0, 0, 1}, start,
         {LevelReport("LevelStart", 7, 2)}},
        // Before the counters advance.
        {"Won",              {{4}}, {0, 0, 1}, Win,
         {LevelReport("LevelStart", 7, 2), LevelReport("LevelComplete", 7, 2)}},
        // After the attempt is counted.
        {"Lost",             {{4}}, {0, 0, 1}, Lose,
         {LevelReport("LevelStart", 7, 2), LevelReport("LevelFail", 7, 3)}},
        {"LostTwice",        {{4}}, {0, 0, 1}, [](GameManager& gm) { Lose(gm); gm.PlayerLose(); },
         {LevelReport("LevelStart", 7, 2), LevelReport("LevelFail", 7, 3)}},
        {"LostAfterTheStage", {{2}}, {0, 0, 1}, [](GameManager& gm) { Win(gm); gm.PlayerLose(); },
         {LevelReport("LevelStart", 7, 2), LevelReport("LevelComplete", 7, 2)}},
        {"Restarted",        {{4}}, {0, 0, 1}, [](GameManager& gm) { gm.StartLevel(false, true); gm.ResetLevel(); },
         {LevelReport("LevelStart", 7, 2), LevelReport("LevelRestart", 7, 2)}},
        // A skip is reported to nobody.
        {"Skipped",          {{4}}, {0, 0, 1}, Skip,
         {LevelReport("LevelStart", 7, 2)}},
    };
    // clang-format on
}

INSTANTIATE_TEST_SUITE_P(Events, LevelReportTest, ::testing::ValuesIn(ReportCases()),
                         [](const auto& info) { return std::string(info.param.Name); });

/// The ad manager up and answered by the network, as after start-up.
NullAdNetwork& AdsUp() {
    // Called for its effect only: the ad manager has to be up before the network's Initialized
    // event is raised below, or there would be nobody to hear it.
    AdManager::Instance();
    NullAdNetwork& ads = Services::Recorder<NullAdNetwork>();
    ads.Initialized.Invoke(AdNetworkConfiguration{});
    return ads;
}

/// Runs frames until the scene has reloaded and a new manager runs it.
GameManager& Reloaded(Engine& engine, Ref<GameManager> old) {
    // The Ref empties when the old manager is destroyed, which is how a finished reload is
    // recognised. The limit keeps a reload that does not come from hanging the test.
    engine.RunUntil([&] { return !old; }, 120);
    return GameManager::Instance();
}

TEST_F(GameManagerTest, ALevelSkipIsPaidByTheVideoAndKeepsTheAttemptsForTheNextStart) {
    GameManager& gm = Load({{4}}, {0, 0, 1}, [](PlayerData& d) { SetCounters(d, 7, 1, 2); });
    NullAdNetwork& ads = AdsUp();
    gm.StartLevel(false, true);
    gm.OnRVSkip();
    Step(3);
    EXPECT_EQ(ads.Calls.Count("Show"), 0) << "no video is ready";
    EXPECT_EQ(Record().CurrentLevel, 1);

    ads.SetReady(FullscreenAd::Rewarded, true);
    gm.OnRVSkip();
    EXPECT_EQ(ads.Calls.Of("Show"), (std::vector<std::string>{"Show(Rewarded, , level_skip)"}));
    EXPECT_EQ(Record().CurrentLevel, 1) << "nothing is skipped before the reward is paid";
    // The reward is raised twice for one video. The save must show a single skip: level 1 to 2,
    // total 7 to 8, with the attempts left at 2.
    AdEvents& rewarded = ads.Events(FullscreenAd::Rewarded);
    rewarded.RewardReceived.Invoke(AdInfo{});
    rewarded.RewardReceived.Invoke(AdInfo{});
    PlayerData saved = Saved();
    EXPECT_EQ(saved.CurrentLevel, 2) << "a second reward event skips nothing more";
    EXPECT_EQ(saved.TotalLevel, 8);
    EXPECT_EQ(saved.LevelAttempt, 2);

    // A paid skip reloads the scene, so gm is dead from here on. The analytics recorder outlives
    // the reload, which is why both starts appear in one list.
    GameManager& next = Reloaded(GetEngine(), Ref<GameManager>(&gm));
    next.StartLevel(false, true);
    EXPECT_EQ(PublisherReports(), (std::vector<std::string>{LevelReport("LevelStart", 7, 2),
                                                            LevelReport("LevelStart", 8, 2)}));
}

TEST_F(GameManagerTest, AnInterstitialTheNetworkShowsHoldsTheNextLevelUntilItCloses) {
    // Past the start level of interstitials.
    GameManager& gm = Load({{5}}, {0, 0, 0}, [](PlayerData& d) { d.TotalLevel = 3; });
    NullAdNetwork& ads = AdsUp();
    ads.SetReady(FullscreenAd::Interstitial, true);
    gm.StartLevel(false, true);
    gm.EndLevel();
    Step(3);
    EXPECT_EQ(ads.Calls.Count("Show"), 0) << "asked 0.1 s after the win";
    // Frame 7 is 0.117 s after the win, just past the 0.1 s at which the ad is requested; after 3
    // frames, 0.05 s, nothing had been asked for yet.
    Step(4);
    EXPECT_EQ(ads.Calls.Of("Show"), (std::vector<std::string>{"Show(Interstitial, , NextLevel)"}));
    EXPECT_TRUE(gm.AdShowing) << "raised with the request, not a frame later";
    Step(120);
    EXPECT_EQ(gm.CurrentLevel.Get(), Stage().Level(0));

    ads.Events(FullscreenAd::Interstitial).Hidden.Invoke(AdInfo{});
    EXPECT_FALSE(gm.AdShowing);
    Step(10);
    EXPECT_EQ(gm.CurrentLevel.Get(), Stage().Level(1));

    // A restart asks for an interstitial as well, under its own placement name, so the last Show
    // recorded has to be this one.
    gm.ResetLevel();
    EXPECT_EQ(ads.Calls.Of("Show").back(), "Show(Interstitial, , ResetLevel)");
}

TEST_F(GameManagerTest, AnInterstitialThatFailsToDisplayLetsTheNextLevelStart) {
    // Past the start level of interstitials.
    GameManager& gm = Load({{5}}, {0, 0, 0}, [](PlayerData& d) { d.TotalLevel = 3; });
    NullAdNetwork& ads = AdsUp();
    ads.SetReady(FullscreenAd::Interstitial, true);
    gm.StartLevel(false, true);
    gm.EndLevel();
    Step(7);
    ASSERT_TRUE(gm.AdShowing);
    // An ad that fails to display is not followed by a Hidden event here, so the failure itself
    // has to lower the flag. Otherwise the next level would wait for good.
    ads.Events(FullscreenAd::Interstitial).DisplayFailed.Invoke(AdInfo{}, AdError{});
    EXPECT_FALSE(gm.AdShowing);
    Step(10);
    EXPECT_EQ(gm.CurrentLevel.Get(), Stage().Level(1));
}

struct ReviewCase {
    int TotalLevel;
    int Requests;
};

void PrintTo(const ReviewCase& c, std::ostream* os) {
    *os << "TotalLevel " << c.TotalLevel;
}

class ReviewPromptTest : public GameManagerTest,
                         public ::testing::WithParamInterface<ReviewCase> {};

// The request comes with the end of the introduction at 3.25 s: none after 180 frames (3 s), and
// the expected number after 200 (3.33 s).
TEST_P(ReviewPromptTest, IsAskedForWhenTheIntroductionEndsAtTotalLevelFour) {
    GameManager& gm =
        Load({{3}}, {0, 0, 0}, [](PlayerData& d) { d.TotalLevel = GetParam().TotalLevel; });
    NullStoreReview& review = Services::Recorder<NullStoreReview>();
    gm.SetupLevel(true);
    gm.StartRoutine(gm.ShowBoss());
    Step(60 * 3);
    EXPECT_EQ(review.Calls.Count("RequestReviewFlow"), 0) << "the introduction is still running";
    Step(20);
    EXPECT_EQ(review.Calls.Count("RequestReviewFlow"), GetParam().Requests);
}

// 3 and 5 sit on either side of 4 and expect no request, so the total has to equal 4 exactly and
// not merely reach it.
INSTANTIATE_TEST_SUITE_P(TotalLevel, ReviewPromptTest,
                         ::testing::Values(ReviewCase{3, 0}, ReviewCase{4, 1}, ReviewCase{5, 0}),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores in a case
                             // name, so there is no space here, unlike in the printed text.
                             return "TotalLevel" + std::to_string(info.param.TotalLevel);
                         });

TEST_F(GameManagerTest, ABoughtBombIsAskedOfThePoolAboveAndAheadOfTheClaw) {
    GameManager& gm = Load({{3}}, {0, 0, 1});
    gm.SetupLevel(true);
    Vec3 claw = Claw().Node().Position();
    // The scene's pool, with plain copies standing in for bombs so every spawn can be read.
    ObjectPooler& pooler = ObjectPooler::Instance();
    GetScene().Destroy(pooler.Node());
    Step();
    GetScene().BeginBuild();
    ObjectPooler& bombs = GetScene().CreateNode("ObjectPooler").AddComponent<ObjectPooler>();
    // Added before EndBuild, so the list is complete when the build closes. The size of 20 matches
    // the 20 spawns below, so each copy is handed out once and none is moved a second time before
    // it is read.
    bombs.pools.push_back({"Bomb",
                           [](Scene& scene, SceneNode* parent) -> SceneNode& {
                               return scene.CreateNode("Bomb", parent);
                           },
                           20,
                           {}});
    GetScene().EndBuild();
    for (int i = 0; i < 20; ++i)
        gm.SpawnBomb();
    ASSERT_EQ(bombs.Node().ChildCount(), 20u);
    // Both start outside the allowed range of -1 to 1, on the wrong side, so the first bomb
    // replaces them.
    float minX = 10, maxX = -10;
    for (SceneNode* bomb : bombs.Node().Children()) {
        EXPECT_TRUE(bomb->ActiveSelf()) << "every copy handed out";
        EXPECT_EQ(bomb->Rotation(), Quat::Identity());
        EXPECT_EQ(bomb->LocalScale(), (Vec3{1.5f, 1.5f, 1.5f}));
        Vec3 offset = bomb->Position() - claw;
        EXPECT_GE(offset.x, -1.0f);
        EXPECT_LE(offset.x, 1.0f);
        EXPECT_NEAR(offset.y, 4.0f, 1e-5f);
        EXPECT_GE(offset.z, 3.0f);
        EXPECT_LE(offset.z, 4.5f);
        minX = std::min(minX, offset.x);
        maxX = std::max(maxX, offset.x);
    }
    // A fixed sideways offset would give a spread of 0. The full range is 2 m wide, so 20 bombs
    // spread at random pass half a metre easily.
    EXPECT_GT(maxX - minX, 0.5f) << "each bomb lands somewhere else";
}

} // namespace
} // namespace clawline::test

namespace clawline::test {
namespace {

using GameSceneTest = GameFixture;

// Goes from launch to play with the scene as Build makes it. The test calls no manager method to
// start play: the introduction begins by itself and the pointer does the rest.
TEST_F(GameSceneTest, TheShippedGameSceneIntroducesTheBossAndATouchStartsPlay) {
    PersistentData::Load();
    // The live record is enough here, as the scene reads that and not the file. The total of 1
    // comes back as the level number in the LevelStart report.
    Record().TotalLevel = 1;
    GetEngine().Scenes().Register(GameSceneBuilder::SCENE_NAME,
                                  [](Scene& s) { GameSceneBuilder::Build(s); });
    GetEngine().Scenes().LoadScene(GameSceneBuilder::SCENE_NAME);
    GameManager& gm = GameManager::Instance();
    ASSERT_TRUE(gm.CurrentStage);
    Step(2);
    EXPECT_TRUE(gm.ShowingBoss);
    // Four seconds outlast the 3.25 s introduction. The manager must then still be waiting, with
    // the claw at the first spawn point, until something touches the screen.
    Step(60 * 4);
    EXPECT_FALSE(gm.ShowingBoss);
    EXPECT_EQ(gm.CurrentState, LevelState::Waiting);
    EXPECT_EQ(gm.Player->Node().Position(), gm.CurrentStage->Level(0)->SpawnPoint->Position());

    // One press has to carry the whole chain: the game state changes, the level starts, the claw
    // aims, one haptic plays and one start is reported.
    PointerDown(270, 300);
    Step(20);
    EXPECT_EQ(GameStateMgr::Instance().CurrentState, &GameStateMgr::GameState);
    EXPECT_EQ(gm.CurrentState, LevelState::Started);
    EXPECT_EQ(gm.Player->PlayerState, PlayerState::Aiming);
    EXPECT_EQ(Services::Recorder<NullHaptics>().Calls.Of("Play"),
              (std::vector<std::string>{"Play(MediumImpact)"}))
        << "the tap that starts the level";
    EXPECT_EQ(PublisherReports(), (std::vector<std::string>{LevelReport("LevelStart", 1, 0)}));
    EXPECT_EQ(CrashReports::UserMetadata("level"), "0-0-0");
    EXPECT_EQ(Log::Console().CountStartingWith(LogType::Error, ""), 0);
}

} // namespace
} // namespace clawline::test
