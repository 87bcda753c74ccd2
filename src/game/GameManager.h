#pragma once

#include "game/LevelState.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Singleton.h"
#include "platform/time/RoutineHandle.h"
#include "platform/time/TimedRoutine.h"

#include <string>

namespace clawline {

class EnemyController;
class LevelData;
class PlayerController;
class StageData;
struct WorldData;

/// Runs the level the saved position points at and moves the saved position on. A fresh one
/// comes with every load of the game scene; only the player record and the static fields carry
/// over from one load to the next.
class GameManager final : public Singleton<GameManager> {
public:
    /// The claw.
    Ref<PlayerController> Player;
    LevelState CurrentState = LevelState::Waiting;
    /// The copy of the current stage made when the manager was created.
    Ref<StageData> CurrentStage;
    /// The level being played, one of CurrentStage's.
    Ref<LevelData> CurrentLevel;
    /// A rewarded retry has been used in the current stage; survives scene loads.
    static inline bool RetryUsed = false;
    /// Enemies killed in the current level.
    int Kills = 0;
    /// Number of claw skins, for the end-of-level view.
    static inline int MaxSkins = 0;
    /// The boss's death camera is running; stays set until the scene reloads.
    bool InDeathCam = false;
    bool EnemiesActivated = false;
    /// The running StartNextLevelDelay, if any.
    RoutineHandle StartNextLevelRoutine;
    /// An interstitial is on screen (the ad manager sets it, OnInterstitialClose clears it).
    bool AdShowing = false;
    /// The boss introduction is running.
    bool ShowingBoss = false;

    /// Prepares the current level: shows its enemies, hides the previous level's exit and
    /// enemies, leaves only this level in the simulation, and with snapPlayer puts the claw on
    /// the spawn point.
    void SetupLevel(bool snapPlayer);
    /// The first touch or drag of a level: starts its enemies and, once play has started,
    /// the claw.
    void ActivateEnemies();
    void StartLevel(bool showButtons, bool activate);
    /// A level is won: counts it, saves, and sets up the next level or completes the stage.
    void EndLevel();
    /// The level is lost (health gone, or a friend died); a second loss is ignored.
    void PlayerLose();
    /// The stage is completed; ignored unless play has started.
    void EndStage();
    /// Continue after a loss without a retry: the stage starts again at its first level.
    void ResetLevelProgress();
    /// Restart the current level.
    void ResetLevel();
    /// The skip button: asks for the rewarded video that skips the level.
    void OnRVSkip();
    void OnLevelSkipClaimed();
    void EndSkipLevel();
    /// Every enemy reports its death; the boss's starts the death camera.
    void EnemyDeath(EnemyController& enemy);
    /// True when the node's parent is the current level's exit.
    bool IsExit(const SceneNode& exit) const;
    /// The exit door opened: the next level's enemies appear, and it joins the simulation for
    /// the flight there.
    void EnableNextLevel();
    void DisableAllButCurrentLevel();
    /// The stage introduction: shows the boss, then brings the camera back to the claw.
    TimedRoutine ShowBoss();
    bool IsBoss(const SceneNode& boss) const;
    /// Drops a bought bomb in front of the claw.
    void SpawnBomb();
    void OnInterstitialShow() { AdShowing = true; }
    void OnInterstitialClose() { AdShowing = false; }

protected:
    void OnCreate() override;

private:
    void SetWorld(const WorldData& world);
    void ActivatePlayer();
    /// Steps shared by a completed and a skipped last level: next stage, world, or back to the
    /// first world.
    void CompleteStage();
    int LevelCount() const;
    /// Only the level being played takes part in the physics (and the next one during the flight
    /// there): the cost of a step follows the level, not the stage.
    void SimulateOnly(int current);
    LevelData* LevelAt(int index) const;
    TimedRoutine StartNextLevelDelay();
    TimedRoutine EnemyDeathCamAnimation(Ref<EnemyController> boss);

    /// "world-stage-level" of the saved position, set at every level start.
    std::string _levelString;
};

} // namespace clawline
