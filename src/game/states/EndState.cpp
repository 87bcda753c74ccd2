/*
 * Stops the claw and closes the in-game view before one of the two result views opens. Update is
 * empty because nothing here needs polling.
 */
#include "game/states/EndState.h"

#include "game/GameManager.h"
#include "platform/time/Wait.h"
#include "player/PlayerController.h"
#include "ui/UIViewEnd.h"
#include "ui/UIViewGame.h"
#include "ui/UIViewRetry.h"

namespace clawline {

TimedRoutine EndState::EnterState() {
    GameManager& manager = GameManager::Instance();
    if (PlayerController* player = manager.Player.Get()) {
        // The claw stops reading input and moving.
        player->PlayerState = PlayerState::Inactive;
        player->SetEnabled(false);
    }
    UIViewGame::Close();
    // A loss with the retry still unused gets the offer; a win, or a loss after the retry, goes to
    // the end view.
    if (!GameManager::RetryUsed && manager.CurrentState == LevelState::Lose)
        UIViewRetry::Open();
    else
        UIViewEnd::Open();
    co_await Wait::NextFrame();
}

TimedRoutine EndState::ExitState() {
    co_await Wait::NextFrame();
}

void EndState::Update() {}

} // namespace clawline
