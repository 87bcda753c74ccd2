/*
 * Keeps a list of named scene builders and replaces the running scene with one of them, either at
 * once or through a queue advanced by Update. Both routes end in Activate, which clears the old
 * scene, runs the builder and announces the result. A build index is a position in the list, so
 * entries must keep their order.
 */
#include "platform/scene/SceneManager.h"

#include "platform/core/Log.h"
#include "platform/scene/Scene.h"

namespace clawline {

int SceneManager::Register(std::string name, SceneBuilder builder) {
    _entries.push_back(Entry{std::move(name), std::move(builder)});
    return static_cast<int>(_entries.size()) - 1;
}

int SceneManager::BuildIndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < _entries.size(); ++i)
        if (_entries[i].Name == name) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    int index = BuildIndexOf(name);
    if (index < 0) {
        Log::Errorf("Scene '{}' couldn't be loaded because it has not been registered", name);
        auto failed = std::make_shared<AsyncOperation>();
        // A failed load is returned already done and is not queued, so a caller waiting on IsDone
        // doesn't wait forever.
        failed->_done = true;
        failed->_succeeded = false;
        return failed;
    }
    return LoadSceneAsync(index);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    if (buildIndex < 0 || buildIndex >= SceneCount()) {
        Log::Errorf("Scene with build index {} couldn't be loaded: {} scenes are registered",
                    buildIndex, SceneCount());
        op->_done = true;
        op->_succeeded = false;
        return op;
    }
    op->_buildIndex = buildIndex;
    _pending.push_back(op);
    return op;
}

bool SceneManager::LoadScene(std::string_view name) {
    int index = BuildIndexOf(name);
    if (index < 0) {
        Log::Errorf("Scene '{}' couldn't be loaded because it has not been registered", name);
        return false;
    }
    return LoadScene(index);
}

bool SceneManager::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= SceneCount()) {
        Log::Errorf("Scene with build index {} couldn't be loaded: {} scenes are registered",
                    buildIndex, SceneCount());
        return false;
    }
    Activate(buildIndex);
    return true;
}

void SceneManager::Update() {
    // Loads run one after another, like the engine's own queue.
    if (_pending.empty()) return;
    std::shared_ptr<AsyncOperation> op = _pending.front();
    // With LOAD_FRAMES at 3, three updates bring progress to about 0.3, 0.6 and then 0.9, and the
    // fourth activates if allowed. A load held back also holds up those queued behind it.
    if (op->_framesLoading < LOAD_FRAMES) {
        ++op->_framesLoading;
        // Exactly 0.9 once loaded: callers compare against it.
        op->_progress = op->_framesLoading == LOAD_FRAMES
                            ? 0.9f
                            : 0.9f * static_cast<float>(op->_framesLoading) / LOAD_FRAMES;
        return;
    }
    if (!op->_allowActivation) return; // loaded and held at 0.9
    // Leaves the queue before activation, so Loading() no longer counts it while the builder and
    // hooks run; the local pointer keeps the operation alive.
    _pending.pop_front();
    Activate(op->_buildIndex);
    op->_progress = 1.0f;
    op->_done = true;
}

void SceneManager::Activate(int buildIndex) {
    _scene.DestroyAllButSurvivors();
    const Entry& entry = _entries[static_cast<std::size_t>(buildIndex)];
    // Name and index change before the build, so creation hooks already see the new scene as the
    // active one.
    _activeName = entry.Name;
    _activeIndex = buildIndex;
    _scene.BeginBuild();
    entry.Builder(_scene);
    _scene.EndBuild();
    SceneLoaded.Invoke(_activeName, _activeIndex);
}

} // namespace clawline
