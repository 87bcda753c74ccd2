/*
 * Names the current state by comparing its address with the shared state objects; until the first
 * transition sets one, the name is "None".
 */
#include "game/states/GameStateMgr.h"

namespace clawline {

void GameStateMgr::OnFirstFrame() {
    SetState(MenuState);
}

const char* GameStateMgr::CurrentStateName() const {
    if (CurrentState == &MenuState) return "MenuState";
    if (CurrentState == &GameState) return "GameState";
    if (CurrentState == &EndState) return "EndState";
    return "None";
}

} // namespace clawline
