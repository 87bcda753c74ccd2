#pragma once

#include "platform/scene/Event.h"
#include "platform/scene/Singleton.h"

#include <string>

namespace clawline {

/// Reloads the game scene on request (new stage, retry, skip, restart) and guards against
/// overlapping loads. It survives scene loads; a second one removes itself.
class SceneLoader final : public Singleton<SceneLoader> {
public:
    /// Reloads the active scene; ignored while a load runs.
    void ReloadScene();
    /// Loads a scene by name; ignored while a load runs.
    void LoadScene(const std::string& sceneName);
    bool DidStartSceneLoad() const { return _didStartSceneLoad; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    TimedRoutine LoadAsync(std::string sceneName);
    void OnSceneLoaded();

    bool _didStartSceneLoad = false;
    EventHandlerId _sceneLoadedHandler;
};

} // namespace clawline
