/*
 * Waits a tenth of a second on entry, then switches the top bar to pause, starts the level and
 * opens the in-game view, in that order.
 */
#include "game/states/GameState.h"

#include "game/GameManager.h"
#include "platform/time/Wait.h"
#include "ui/UIViewGame.h"
#include "ui/UIViewTop.h"

namespace clawline {

TimedRoutine GameState::EnterState() {
    co_await Wait::Seconds(0.1f);
    if (UIViewTop* top = UIViewTop::Instance()) top->ChangeToPause();
    GameManager::Instance().StartLevel(false, true);
    UIViewGame::Open();
}

TimedRoutine GameState::ExitState() {
    co_await Wait::NextFrame();
}

void GameState::Update() {}

} // namespace clawline
