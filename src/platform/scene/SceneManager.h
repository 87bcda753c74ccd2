#pragma once

#include "platform/scene/Event.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace clawline {

class Scene;

/// Fills an empty scene with its nodes: the values a scene editor would set.
using SceneBuilder = std::function<void(Scene&)>;

/// A background scene load. Progress climbs to 0.9 while the scene loads, stays there while
/// activation is held back, and reaches 1 (done) once the scene has replaced the old one.
class AsyncOperation final {
public:
    float Progress() const { return _progress; }
    bool IsDone() const { return _done; }
    /// False when the scene asked for does not exist (the operation is done at once).
    bool Succeeded() const { return _succeeded; }
    bool AllowSceneActivation() const { return _allowActivation; }
    void SetAllowSceneActivation(bool allow) { _allowActivation = allow; }
    int BuildIndex() const { return _buildIndex; }

private:
    friend class SceneManager;
    int _buildIndex = -1;
    int _framesLoading = 0;
    float _progress = 0;
    bool _done = false;
    bool _succeeded = true;
    bool _allowActivation = true;
};

/// Scenes registered by name in build order, loaded in the background a frame at a time.
class SceneManager final {
public:
    /// Frames a background load takes before it is ready to activate.
    static constexpr int LOAD_FRAMES = 3;

    explicit SceneManager(Scene& scene) : _scene(scene) {}

    /// Registers a scene; its build index is the order of registration (the first is 0).
    int Register(std::string name, SceneBuilder builder);
    int SceneCount() const { return static_cast<int>(_entries.size()); }
    int BuildIndexOf(std::string_view name) const;

    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    /// Replaces the scene at once (start-up and tests).
    bool LoadScene(std::string_view name);
    bool LoadScene(int buildIndex);

    const std::string& ActiveSceneName() const { return _activeName; }
    int ActiveSceneIndex() const { return _activeIndex; }
    bool Loading() const { return !_pending.empty(); }

    /// Raised after a scene has been built and its components created: (name, build index).
    Event<const std::string&, int> SceneLoaded;

    /// Advances background loads; the engine calls it at the start of every frame.
    void Update();

private:
    struct Entry {
        std::string Name;
        SceneBuilder Builder;
    };

    void Activate(int buildIndex);

    Scene& _scene;
    std::vector<Entry> _entries;
    std::deque<std::shared_ptr<AsyncOperation>> _pending;
    std::string _activeName;
    int _activeIndex = -1;
};

} // namespace clawline
