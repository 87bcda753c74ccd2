/*
 * Lets one scene load run at a time: ReloadScene and LoadScene set _didStartSceneLoad, drop
 * requests while it is set, and the SceneLoaded event clears it.
 */
#include "game/SceneLoader.h"

#include "platform/time/Tween.h"
#include "platform/time/Wait.h"

namespace clawline {

void SceneLoader::OnCreate() {
    _didStartSceneLoad = false;
    for (SceneLoader* other : GetScene().FindComponents<SceneLoader>(true)) {
        // The loader already present wins, and only a sole loader goes on to survive scene loads.
        if (other != this) {
            GetScene().Destroy(*this);
            return;
        }
    }
    Node().MarkSurviveLoad();
}

void SceneLoader::OnEnable() {
    // Capturing this relies on OnDisable removing the handler.
    _sceneLoadedHandler = Engine::Current().Scenes().SceneLoaded.Add(
        [this](const std::string&, int) { OnSceneLoaded(); });
}

void SceneLoader::OnDisable() {
    Engine::Current().Scenes().SceneLoaded.Remove(_sceneLoadedHandler);
    _sceneLoadedHandler = {};
}

void SceneLoader::ReloadScene() {
    if (_didStartSceneLoad) return;
    // Stopped before the load, so no tween keeps driving nodes that are about to go.
    Tween::KillAll();
    std::string name = Engine::Current().Scenes().ActiveSceneName();
    _didStartSceneLoad = true;
    StartRoutine(LoadAsync(std::move(name)));
}

void SceneLoader::LoadScene(const std::string& sceneName) {
    if (_didStartSceneLoad) return;
    Time::SetTimeScale(1);
    _didStartSceneLoad = true;
    Tween::KillAll();
    StartRoutine(LoadAsync(sceneName));
}

// Takes the name by value, because the routine outlives the caller's string.
TimedRoutine SceneLoader::LoadAsync(std::string sceneName) {
    auto operation = Engine::Current().Scenes().LoadSceneAsync(sceneName);
    while (!operation->IsDone())
        co_await Wait::NextFrame();
}

void SceneLoader::OnSceneLoaded() {
    // A reload asked for from the paused settings view resumes normal time.
    Time::SetTimeScale(1);
    _didStartSceneLoad = false;
}

} // namespace clawline
