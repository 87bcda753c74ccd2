/*
 * Starts loading the next scene at once but withholds its activation. A single routine first lets
 * the warm-up pass, then waits for the load to be nearly complete, and finally for ShouldWaitForAd
 * to turn false.
 */
#include "game/LoadingSceneController.h"

#include "economy/ConfigManager.h"
#include "game/save/PersistentData.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/time/Wait.h"
#include "player/skins/SkinIcon.h"

namespace clawline {

void LoadingSceneController::OnFirstFrame() {
    // While the loading screen shows anyway: the game scene's views and shop take the icons.
    SkinIcon::RenderFromModels(GetScene());
    if (!_loadingRoutine.IsRunning()) _loadingRoutine = StartRoutine(StartLoadingScene());
}

bool LoadingSceneController::ShouldWaitForAd() const {
    // One failed condition ends the wait, so a missing ad costs at most the time limit. A first
    // launch, with LaunchCount 1, does not wait at all.
    return !AdLoaded && Time::TimeSinceStart() < AD_LOAD_WAIT_TIME &&
           ConfigManager::Configs.appOpenAds == 1 && PersistentData::IsLoaded() &&
           PersistentData::PlayerData().LaunchCount > 1;
}

TimedRoutine LoadingSceneController::StartLoadingScene() {
    SceneManager& scenes = Engine::Current().Scenes();
    _asyncOperation = scenes.LoadSceneAsync(scenes.ActiveSceneIndex() + 1);
    _asyncOperation->SetAllowSceneActivation(false);

    co_await Wait::Until([this] { return Time::TimeSinceStart() >= _warmupTime; });

    bool heldBack = true;
    for (;;) {
        if (_asyncOperation->IsDone()) co_return;
        // Progress of 0.9 counts as ready while activation is withheld. Clearing heldBack makes
        // the release and its event happen just once.
        if (heldBack && _asyncOperation->Progress() >= 0.9f) {
            heldBack = false;
            while (ShouldWaitForAd()) {
                Log::Info("[APP OPEN ADS] waiting...");
                co_await Wait::NextFrame();
            }
            _asyncOperation->SetAllowSceneActivation(true);
            OnLoadComplete.Invoke();
        }
        co_await Wait::NextFrame();
    }
}

} // namespace clawline
