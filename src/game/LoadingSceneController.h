#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/SceneManager.h"

#include <memory>

namespace clawline {

/// Loads the game scene in the background, holds it back for a short warm-up and, on later
/// launches with app-open ads switched on, until an app-open ad has arrived or time runs out.
class LoadingSceneController final : public Component {
public:
    /// Seconds since app start after which the loading scene stops waiting for an app-open ad.
    static constexpr float AD_LOAD_WAIT_TIME = 6.0f;

    /// Invoked once when the game scene is allowed to activate.
    Event<> OnLoadComplete;
    /// An app-open ad has arrived in time.
    bool AdLoaded = false;

    /// The running load, for the loading scene's progress bar.
    const AsyncOperation* Operation() const { return _asyncOperation.get(); }

protected:
    void OnFirstFrame() override;

private:
    TimedRoutine StartLoadingScene();
    bool ShouldWaitForAd() const;

    std::shared_ptr<AsyncOperation> _asyncOperation;
    RoutineHandle _loadingRoutine;
    /// Seconds since app start before the game scene may activate.
    float _warmupTime = 1.5f;
};

} // namespace clawline
