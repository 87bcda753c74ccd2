#include "enemies/FriendController.h"

#include "enemies/EnemyController.h"
#include "game/GameManager.h"
#include "platform/time/Wait.h"

namespace clawline {

namespace {

/// Real seconds between losing the friend and losing the level, so the player sees it happen.
constexpr float GAME_OVER_DELAY = 0.25f;

} // namespace

void FriendController::OnFirstFrame() {
    EnemyController* enemy = _enemyController.Get();
    if (!enemy) return;
    // A dying friend is deactivated first, so both events fire and two losses are asked for;
    // the game manager ignores the second.
    Ref<FriendController> self(this);
    auto lost = [self] {
        if (FriendController* friendly = self.Get()) friendly->FriendlyDeath();
    };
    enemy->OnDeath.Add(lost);
    enemy->OnDeActivate.Add(lost);
}

void FriendController::FriendlyDeath() {
    StartRoutine(DelayGameOver());
}

TimedRoutine FriendController::DelayGameOver() {
    co_await Wait::RealSeconds(GAME_OVER_DELAY);
    GameManager::Instance().PlayerLose();
}

} // namespace clawline
