/*
 * Sets up the level behind the menu, then waits for a press on the play field to hand over to
 * GameState. The state machine holds Update back until EnterState has finished, so a press during
 * the boss's showing does not start play.
 */
#include "game/states/MenuState.h"

#include "economy/EffectMgr.h"
#include "game/GameManager.h"
#include "game/save/PersistentData.h"
#include "game/states/GameStateMgr.h"
#include "platform/input/Input.h"
#include "platform/time/Wait.h"
#include "ui/UIController.h"
#include "ui/UIViewGame.h"
#include "ui/UIViewMenu.h"

namespace clawline {

TimedRoutine MenuState::EnterState() {
    UIViewGame::Close();
    GameManager& manager = GameManager::Instance();
    manager.SetupLevel(true);
    // At level 0 the menu stays closed while the boss is shown, and the wait here keeps it from
    // opening until that is over.
    if (PersistentData::PlayerData().CurrentLevel == 0) {
        UIViewMenu::Close();
        co_await manager.ShowBoss();
    } else {
        manager.DisableAllButCurrentLevel();
    }
    UIViewMenu::Open();
    if (UIViewMenu* menu = UIViewMenu::Instance())
        if (SceneNode* startText = menu->StartText.Get()) startText->SetActive(true);
    co_await Wait::NextFrame();
}

void MenuState::Update() {
    // Holding the finger down is enough; no release or drag is needed.
    if (!Input::GetPointer() || UIController::IsPointerOverUIObject()) return;
    EffectMgr::HapticVibrate(VibrateType::Medium);
    GameManager::Instance().ActivateEnemies();
    if (PersistentData::PlayerData().TotalLevel <= 1)
        if (UIViewGame* game = UIViewGame::Instance()) game->ShowTutorial();
    GameStateMgr::Instance().SetState(GameStateMgr::GameState);
}

TimedRoutine MenuState::ExitState() {
    UIViewMenu::Close();
    co_await Wait::NextFrame();
}

} // namespace clawline
