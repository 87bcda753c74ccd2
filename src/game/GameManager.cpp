/*
 * Picks the saved stage, instantiates it and carries the player through its levels, writing each
 * win, loss or skip to the persistent record. That record holds the position; CurrentState gates
 * which endings count. On a win, EndLevel advances the record, then either starts a delayed
 * StartLevel in the same scene or hands over to the end state through EndStage. Retry and skip
 * change the record first and then reload the scene, so OnCreate reads the new position. Callbacks
 * and coroutines hold Refs and test them, because a reload can free the manager or the nodes in
 * between.
 */
#include "game/GameManager.h"

#include "ads/AdManager.h"
#include "economy/EffectMgr.h"
#include "enemies/EnemyController.h"
#include "enemies/ObjectPooler.h"
#include "game/SceneLoader.h"
#include "game/levels/LevelCatalogue.h"
#include "game/levels/LevelData.h"
#include "game/levels/LevelManager.h"
#include "game/levels/StageData.h"
#include "game/save/PersistentData.h"
#include "game/states/GameStateMgr.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/graphics/RenderSettings.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/time/Tween.h"
#include "platform/time/Wait.h"
#include "player/CameraController.h"
#include "player/CameraFlight.h"
#include "player/PlayerController.h"
#include "player/SkinType.h"
#include "services/Analytics.h"
#include "services/CrashReports.h"
#include "services/InAppReview.h"
#include "services/SoundManager.h"
#include "ui/UILevelTracker.h"
#include "ui/UIViewGame.h"
#include "ui/UIViewMenu.h"

#include <algorithm>
#include <fmt/format.h>

namespace clawline {

void GameManager::OnCreate() {
    MaxSkins = SKIN_TYPE_COUNT;
    PlayerData& data = PersistentData::PlayerData();
    // Without a stage to play, every level start would find no level and reload the scene, for
    // ever; the built-in stage stands in whenever the catalogue has nothing at the saved place.
    const std::vector<WorldData>* worlds = &LevelManager::Instance().Worlds;
    if (worlds->empty()) {
        Log::Error("[GameManager] The level catalogue is empty; playing the built-in stage");
        worlds = &LevelCatalogue::BuiltIn();
    }
    bool worldOk = data.CurrentWorld >= 0 && data.CurrentWorld < static_cast<int>(worlds->size());
    bool stageOk =
        worldOk && data.CurrentStage >= 0 &&
        data.CurrentStage <
            static_cast<int>((*worlds)[static_cast<std::size_t>(data.CurrentWorld)].Stages.size());
    if (!stageOk) {
        Log::Warning(
            fmt::format("[GameManager] World {} stage {} is not in the catalogue; starting "
                        "again at world 0, stage 0, level 0",
                        data.CurrentWorld, data.CurrentStage));
        // The level index belongs to the stage that could not be found, so it is cleared along
        // with world and stage. Index 0 is valid from here on, because worlds is not empty at this
        // point.
        data.CurrentWorld = 0;
        data.CurrentStage = 0;
        data.CurrentLevel = 0;
        PersistentData::Save();
    }
    // Reached with an empty list only after the reset above: a position that passed stageOk has at
    // least one stage in its world.
    if ((*worlds)[static_cast<std::size_t>(data.CurrentWorld)].Stages.empty()) {
        Log::Error("[GameManager] The first world has no stage; playing the built-in stage");
        worlds = &LevelCatalogue::BuiltIn();
    }

    const WorldData* world = &(*worlds)[static_cast<std::size_t>(data.CurrentWorld)];
    SceneNode* stageRoot =
        &world->Stages[static_cast<std::size_t>(data.CurrentStage)](GetScene(), nullptr);
    StageData* stage = stageRoot->GetComponent<StageData>();
    // A stage can exist and still hold nothing to play. Its copy is destroyed before the built-in
    // one is made, and world is switched too, so that SetWorld below applies the sky, fog and
    // scenery of what is really played. The saved position stays as it was; if its level index is
    // too high for the built-in stage, SetupLevel sets it back to 0.
    if (!stage || stage->LevelCount() == 0) {
        Log::Error(fmt::format("[GameManager] World {} stage {} has no level; playing the built-in "
                               "stage",
                               data.CurrentWorld, data.CurrentStage));
        GetScene().Destroy(*stageRoot);
        world = &LevelCatalogue::BuiltIn().front();
        stageRoot = &world->Stages.front()(GetScene(), nullptr);
        stage = stageRoot->GetComponent<StageData>();
    }
    stageRoot->SetPositionAndRotation(Vec3::Zero(), Quat::Identity());
    CurrentStage = stage;
    SimulateOnly(data.CurrentLevel);
    SetWorld(*world);
    // EnemyDeath reads this flag to decide whether a death starts the death camera.
    if (stage)
        if (EnemyController* boss = stage->Boss.Get()) boss->IsBoss = true;
}

void GameManager::SetWorld(const WorldData& world) {
    RenderSettings::SetSkybox(world.SkyMaterial);
    RenderSettings::SetFogColor(world.FogColor);
    if (world.BackgroundObjects) {
        SceneNode& scenery = world.BackgroundObjects(GetScene(), nullptr);
        // The scenery is built around its own root, so moving that root to the manager's position
        // places all of it.
        scenery.SetPositionAndRotation(Node().Position(), Quat::Identity());
    }
}

int GameManager::LevelCount() const {
    StageData* stage = CurrentStage.Get();
    // With no stage the count is 0: loops over the levels do nothing, and SetupLevel takes level 0
    // as past the end.
    return stage ? stage->LevelCount() : 0;
}

void GameManager::SimulateOnly(int current) {
    // Visits every level instead of just switching one on, so a level that EnableNextLevel or an
    // earlier call left in the simulation is taken out. An index outside the stage leaves none
    // simulated.
    for (int i = 0; i < LevelCount(); ++i)
        if (LevelData* level = LevelAt(i)) level->SetSimulated(i == current);
}

LevelData* GameManager::LevelAt(int index) const {
    StageData* stage = CurrentStage.Get();
    return stage ? stage->Level(index) : nullptr;
}

void GameManager::SetupLevel(bool snapPlayer) {
    PlayerData& data = PersistentData::PlayerData();
    if (PlayerController* player = Player.Get()) player->InTransition = false;
    // Lets the first touch of the new level through ActivateEnemies again, which otherwise runs
    // once.
    EnemiesActivated = false;
    // The index can be one past the end, as in a stage of 3 levels with a saved index of 3. The 0
    // is saved before the reload, since the next manager starts from the record.
    if (data.CurrentLevel >= LevelCount()) {
        data.CurrentLevel = 0;
        PersistentData::Save();
        SceneLoader::Instance().ReloadScene();
        return;
    }
    // At level 0 this asks for index -1, so LevelAt has to give null for an index outside the
    // stage.
    if (LevelData* previous = LevelAt(data.CurrentLevel - 1)) {
        if (SceneNode* exit = previous->Exit.Get()) exit->SetActive(false);
        previous->ToggleEnemiesActive(false);
    }
    LevelData* level = LevelAt(data.CurrentLevel);
    CurrentLevel = level;
    if (!level) return;
    SimulateOnly(data.CurrentLevel);
    level->ToggleEnemiesActive(true);
    if (snapPlayer)
        if (PlayerController* player = Player.Get())
            if (SceneNode* spawn = level->SpawnPoint.Get())
                player->Node().SetPosition(spawn->Position());
}

void GameManager::ActivateEnemies() {
    // A touch during the boss introduction is dropped, not kept for later; the player has to touch
    // again once ShowBoss has cleared the flag.
    if (EnemiesActivated || ShowingBoss) return;
    EnemiesActivated = true;
    if (UIViewMenu* menu = UIViewMenu::Instance()) menu->ToggleMenuButtons(false);
    if (LevelData* level = CurrentLevel.Get())
        for (const Ref<EnemyController>& enemy : level->Enemies)
            if (EnemyController* e = enemy.Get()) e->Activate();
    // StartNextLevelDelay starts a level without activating the claw, so from the second level on
    // an inactive claw is woken here. While the state is still Waiting, only the enemies start.
    PlayerController* player = Player.Get();
    if (player && player->PlayerState == PlayerState::Inactive &&
        CurrentState == LevelState::Started)
        ActivatePlayer();
}

void GameManager::StartLevel(bool showButtons, bool activate) {
    // Runs before the record is used below, because it may set CurrentLevel back to 0.
    SetupLevel(false);
    PlayerData& data = PersistentData::PlayerData();
    if (data.CurrentLevel > 0 && showButtons)
        if (UIViewMenu* menu = UIViewMenu::Instance()) menu->ToggleMenuButtons(true);
    if (activate) ActivatePlayer();
    _levelString = fmt::format("{}-{}-{}", data.CurrentWorld, data.CurrentStage, data.CurrentLevel);
    CrashReports::SetUserMetadata("level", _levelString);
}

void GameManager::ActivatePlayer() {
    if (PlayerController* player = Player.Get()) {
        player->StartedExit = false;
        player->PlayerState = PlayerState::Aiming;
    }
    const PlayerData& data = PersistentData::PlayerData();
    Analytics::LogLevel(Analytics::LevelState::Start, data.TotalLevel, data.LevelAttempt);
    // PlayerLose and EndStage do nothing until this is set, so a level can't be lost or a stage
    // completed before the claw has been activated.
    CurrentState = LevelState::Started;
}

void GameManager::EndLevel() {
    SoundManager::Play(SoundEffect::LevelClear);
    PlayerData& data = PersistentData::PlayerData();
    // Logged before the counters move, so the event carries the same level number as its Start
    // event.
    Analytics::LogLevel(Analytics::LevelState::Complete, data.TotalLevel, data.LevelAttempt);
    if (PlayerController* player = Player.Get()) data.CurrentHealth = player->Health;
    // TotalLevel keeps counting across stages, while CurrentLevel is the index within this one. In
    // a stage of 3 levels, winning index 1 gives 2 and starts the next level; winning index 2
    // gives 3, which equals LevelCount, and ends the stage.
    data.TotalLevel += 1;
    data.CurrentLevel += 1;
    data.LevelAttempt = 0;
    Kills = 0;
    if (data.CurrentLevel >= LevelCount())
        EndStage();
    else if (!StartNextLevelRoutine.IsRunning())
        StartNextLevelRoutine = StartRoutine(StartNextLevelDelay());
    PersistentData::Save();
    if (UIViewGame* view = UIViewGame::Instance())
        if (UILevelTracker* tracker = view->UILevelTracker.Get()) tracker->RefreshCells();
}

// Moves the record on but neither clears CurrentLevel nor saves; both callers do that afterwards.
// Example with two worlds of 3 stages each: after world 0 stage 2 the index 3 reaches the count,
// giving world 1 stage 0; after world 1 stage 2 the world index 2 wraps to 0.
void GameManager::CompleteStage() {
    PlayerData& data = PersistentData::PlayerData();
    RetryUsed = false;
    CurrentState = LevelState::Win;
    data.CurrentHealth = PlayerData::MAX_HEALTH;
    data.CurrentStage += 1;
    data.TotalStage += 1;
    const std::vector<WorldData>& worlds = LevelManager::Instance().Worlds;
    // A world index outside the catalogue, as when the built-in stage stands in for an empty one,
    // counts as 0 stages. The step below then wraps, and with an empty catalogue the position
    // returns to world 0, stage 0.
    int stagesInWorld =
        data.CurrentWorld >= 0 && data.CurrentWorld < static_cast<int>(worlds.size())
            ? static_cast<int>(worlds[static_cast<std::size_t>(data.CurrentWorld)].Stages.size())
            : 0;
    if (data.CurrentStage >= stagesInWorld) {
        data.CurrentStage = 0;
        data.CurrentWorld += 1;
        if (data.CurrentWorld >= static_cast<int>(worlds.size())) data.CurrentWorld = 0;
    }
}

void GameManager::EndStage() {
    if (CurrentState != LevelState::Started) return;
    CompleteStage();
    PersistentData::PlayerData().CurrentLevel = 0;
    PersistentData::Save();
    GameStateMgr::Instance().SetState(GameStateMgr::EndState);
}

TimedRoutine GameManager::StartNextLevelDelay() {
    co_await Wait::Seconds(0.1f);
    // The ad callbacks may arrive after a scene load has freed this manager; the handle then gives
    // null and they do nothing.
    Ref<GameManager> self(this);
    AdManager::Instance().ShowInterstitial(
        "NextLevel",
        [self] {
            if (GameManager* gm = self.Get()) gm->OnInterstitialShow();
        },
        [self] {
            if (GameManager* gm = self.Get()) gm->OnInterstitialClose();
        });
    // Holds the next level back until OnInterstitialClose clears the flag. If no ad is showing,
    // the loop is passed at once and the level starts about 0.25 s (0.1 + 0.15) after EndLevel.
    while (AdShowing)
        co_await Wait::NextFrame();
    co_await Wait::Seconds(0.15f);
    StartLevel(true, false);
    StartNextLevelRoutine = {};
}

void GameManager::PlayerLose() {
    if (CurrentState != LevelState::Started) return;
    SoundManager::Play(SoundEffect::Loss);
    PlayerData& data = PersistentData::PlayerData();
    // Raised before logging, so the first loss of a level that started with attempt 0 is reported
    // as attempt 1.
    data.LevelAttempt += 1;
    PersistentData::Save();
    Analytics::LogLevel(Analytics::LevelState::Fail, data.TotalLevel, data.LevelAttempt);
    CurrentState = LevelState::Lose;
    GameStateMgr::Instance().SetState(GameStateMgr::EndState);
}

void GameManager::ResetLevelProgress() {
    PlayerData& data = PersistentData::PlayerData();
    RetryUsed = false;
    data.CurrentHealth = PlayerData::MAX_HEALTH;
    // Takes back the levels won in this stage: with TotalLevel 12 and CurrentLevel 3 the count
    // returns to 9. This has to come before CurrentLevel is cleared. The bounds need TotalLevel to
    // be 0 or more.
    data.TotalLevel = std::clamp(data.TotalLevel - data.CurrentLevel, 0, data.TotalLevel);
    data.CurrentLevel = 0;
    PersistentData::Save();
}

void GameManager::ResetLevel() {
    AdManager::Instance().ShowInterstitial("ResetLevel", nullptr, nullptr);
    PlayerData& data = PersistentData::PlayerData();
    // The end-of-level view may have shown and cleared the count meanwhile; never below 0.
    data.CurrentKills = std::max(0, data.CurrentKills - Kills);
    PersistentData::Save();
    Analytics::LogLevel(Analytics::LevelState::Restart, data.TotalLevel, data.LevelAttempt);
    SceneLoader::Instance().ReloadScene();
    Tween::KillAll();
}

void GameManager::OnRVSkip() {
    Ref<GameManager> self(this);
    AdManager::Instance().ShowRewardedAd(
        "level_skip",
        [self] {
            if (GameManager* gm = self.Get()) gm->OnLevelSkipClaimed();
        },
        nullptr);
}

void GameManager::OnLevelSkipClaimed() {
    // The record must be advanced and saved before the reload, or the same level would come back.
    EndSkipLevel();
    SceneLoader::Instance().ReloadScene();
    Tween::KillAll();
}

void GameManager::EndSkipLevel() {
    PlayerData& data = PersistentData::PlayerData();
    Analytics::LogLevel(Analytics::LevelState::Skip, data.TotalLevel, data.LevelAttempt);
    if (PlayerController* player = Player.Get()) data.CurrentHealth = player->Health;
    data.TotalLevel += 1;
    data.CurrentLevel += 1;
    Kills = 0;
    if (data.CurrentLevel >= LevelCount()) {
        // Calls CompleteStage directly because EndStage would return unless play had started, and
        // would also switch to the end state. The full health it sets replaces the value copied
        // from the claw above.
        CompleteStage();
        data.CurrentLevel = 0;
    }
    PersistentData::Save();
}

void GameManager::EnemyDeath(EnemyController& enemy) {
    Kills += 1;
    PersistentData::PlayerData().CurrentKills += 1;
    if (UIViewGame* view = UIViewGame::Instance()) view->ShowKillCoins(enemy.Node().Position());
    if (enemy.IsBoss) StartRoutine(EnemyDeathCamAnimation(Ref<EnemyController>(&enemy)));
}

// The handle is taken by value so that the coroutine keeps its own copy after EnemyDeath has
// returned.
TimedRoutine GameManager::EnemyDeathCamAnimation(Ref<EnemyController> boss) {
    InDeathCam = true;
    UIViewGame::Close();
    EffectMgr::Vibrate();
    CameraController& camera = CameraController::Instance();
    SceneNode& rig = camera.Node();
    rig.SetParent(nullptr, true);
    if (EnemyController* b = boss.Get()) {
        // The boss hangs on a fixed joint whose body falls with it; without one, follow the boss.
        SceneNode* target = &b->Node();
        if (FixedJoint* joint = b->Node().GetComponent<FixedJoint>())
            if (Rigidbody* body = joint->ConnectedBody()) target = &body->Node();
        camera.Target = target;
        // Keeps the view the rig has now, raised by 2: rig at (0, 5, 0) and boss at (0, 1, 10)
        // give (0, 4, -10), then (0, 6, -10). It is measured from the boss's own node even when
        // the target is the joint's body.
        Vec3 offset = rig.Position() - b->Node().Position();
        offset.y += 2;
        camera.Offset = offset;
    }
    camera.Speed = 2.5f;
    co_await Wait::Seconds(2.5f);
    // The boss's level counts as won only after the camera has had its 2.5 s.
    EndLevel();
}

TimedRoutine GameManager::ShowBoss() {
    ShowingBoss = true;
    // Only handles cross the waits below: a scene load may free the stage and the rig meanwhile.
    Ref<StageData> stage = CurrentStage;
    if (stage)
        for (int i = 0; i < stage->LevelCount(); ++i)
            if (LevelData* level = stage->Level(i)) level->ToggleEnemiesActive(true);
    CameraController& camera = CameraController::Instance();
    Ref<SceneNode> rig(&camera.Node());
    // Read before the rig is detached and the view moves to the boss; the flight back ends here.
    Vec3 remembered = rig->Position();

    EnemyController* boss = stage ? stage->Boss.Get() : nullptr;
    if (boss) boss->Node().SetActive(true);
    // One of four taunts, drawn even without a boss so the seeded sequence stays the same.
    static constexpr float TAUNTS[] = {0.0f, 0.33f, 0.66f, 1.0f};
    // The range has to exclude its upper bound, since index 4 would lie past the array.
    float taunt = TAUNTS[Random::Range(0, 4)];
    if (Animator* animator = boss ? boss->Animator.Get() : nullptr) {
        animator->SetFloat("Taunt", taunt);
        animator->Play("Taunt");
    }

    rig->SetParent(nullptr, true);
    SceneNode* cameraNode = camera.Camera ? &camera.Camera->Node() : rig.Get();
    if (boss) cameraNode->SetPosition(boss->Node().Position() + Vec3{0, 4, -6.5f});
    co_await Wait::Seconds(2.0f);
    if (SceneNode* r = rig.Get()) {
        // Back to the claw over the levels in between, not through their rings and heads, easing
        // out of the boss's view and into the claw's.
        Vec3 from = r->Position();
        float lift = CameraFlight::LiftOver(from, remembered);
        Tween::Value(0.0f, 1.0f, 1.0f,
                     [rig, from, remembered, lift](float t) {
                         if (SceneNode* node = rig.Get())
                             node->SetPosition(CameraFlight::At(from, remembered, lift, t));
                     })
            .SetEase(Ease::InOutSine)
            .SetTarget(rig.Id());
    }
    // Outlasts the one-second flight by 0.25 s, so the rig has arrived before it is attached to
    // the claw again.
    co_await Wait::Seconds(1.25f);

    ShowingBoss = false;
    if (PersistentData::PlayerData().TotalLevel == 4) InAppReview::Request();
    if (SceneNode* r = rig.Get())
        if (PlayerController* player = Player.Get()) r->SetParent(&player->Node(), true);
    if (stage)
        for (int i = 1; i < stage->LevelCount(); ++i)
            if (LevelData* level = stage->Level(i)) level->ToggleEnemiesActive(false);
}

bool GameManager::IsExit(const SceneNode& exit) const {
    // Before the record is loaded, index -1 stands for no level, and the answer is false.
    LevelData* level =
        LevelAt(PersistentData::IsLoaded() ? PersistentData::PlayerData().CurrentLevel : -1);
    SceneNode* levelExit = level ? level->Exit.Get() : nullptr;
    return levelExit && exit.Parent() == levelExit;
}

void GameManager::EnableNextLevel() {
    // Counts from the saved index, so it must run before EndLevel raises that index, or it would
    // wake the level after the next. On the last level there is no next one and nothing happens.
    // The current level stays simulated until SetupLevel narrows the set again.
    if (LevelData* next = LevelAt(PersistentData::PlayerData().CurrentLevel + 1)) {
        next->SetSimulated(true);
        next->ToggleEnemiesActive(true);
    }
}

void GameManager::DisableAllButCurrentLevel() {
    int current = PersistentData::PlayerData().CurrentLevel;
    for (int i = 0; i < LevelCount(); ++i)
        if (i != current)
            if (LevelData* level = LevelAt(i)) level->ToggleEnemiesActive(false);
}

bool GameManager::IsBoss(const SceneNode& boss) const {
    StageData* stage = CurrentStage.Get();
    EnemyController* b = stage ? stage->Boss.Get() : nullptr;
    // Compares node identity, so a child of the boss, such as a body part, does not count as the
    // boss.
    return b && &b->Node() == &boss;
}

void GameManager::SpawnBomb() {
    PlayerController* player = Player.Get();
    if (!player) return;
    // With the claw at the origin the bomb appears 4 up, up to 1 to either side and 3 to 4.5 ahead
    // along z. The offset uses world axes and ignores where the claw is facing.
    Vec3 offset{Random::Range(-1.0f, 1.0f), 4.0f, Random::Range(3.0f, 4.5f)};
    if (SceneNode* bomb = ObjectPooler::Instance().SpawnFromPool(
            "Bomb", player->Node().Position() + offset, Quat::Identity()))
        bomb->SetLocalScale(Vec3{1.5f, 1.5f, 1.5f});
}

} // namespace clawline
