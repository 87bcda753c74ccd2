#pragma once

#include "platform/engine/FrameObserver.h"
#include "platform/engine/FrameRenderer.h"
#include "platform/engine/PhysicsStepper.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/RoutineScheduler.h"
#include "platform/time/Time.h"
#include "platform/time/TweenManager.h"

#include <cstdint>
#include <memory>

namespace clawline {

/// The engine of one run: the scene, its clocks, input, routines, tweens and scene loading, and
/// the frame loop that drives them. Exactly one engine is current at a time (tests make a fresh
/// one each); the static facades (Time, Input, Tween) read the current one.
class Engine final {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    Scene& GetScene() { return *_scene; }
    SceneManager& Scenes() { return *_scenes; }
    Clock& GetClock() { return _clock; }
    InputState& GetInput() { return _input; }
    RoutineScheduler& Routines() { return *_routines; }
    TweenManager& Tweens() { return *_tweens; }

    /// Not owned; null to run without physics.
    void SetPhysics(PhysicsStepper* physics) { _physics = physics; }
    PhysicsStepper* Physics() const { return _physics; }
    /// Not owned; null headless.
    void SetRenderer(FrameRenderer* renderer) { _renderer = renderer; }
    FrameRenderer* Renderer() const { return _renderer; }
    /// Not owned; null when nothing measures the frames.
    void SetFrameObserver(FrameObserver* observer) { _observer = observer; }

    /// One frame of the loop, `unscaledDelta` real seconds after the last.
    void Frame(float unscaledDelta);
    /// The headless driver: `count` frames of a fixed delta (defaults to the target rate).
    void RunFrames(int count, float delta = 0.0f);
    /// Runs frames until the condition holds or `maxFrames` have passed; true when it held.
    template <typename Pred> bool RunUntil(Pred condition, int maxFrames, float delta = 0.0f) {
        for (int i = 0; i < maxFrames; ++i) {
            if (condition()) return true;
            RunFrames(1, delta);
        }
        return condition();
    }
    void NotifyFocus(bool focused) { _scene->NotifyFocus(focused); }

private:
    // Declared before the scene so they outlive it: destroying nodes stops routines.
    std::unique_ptr<RoutineScheduler> _routines;
    std::unique_ptr<TweenManager> _tweens;
    std::unique_ptr<Scene> _scene;
    std::unique_ptr<SceneManager> _scenes;
    Clock _clock;
    InputState _input;
    PhysicsStepper* _physics = nullptr;
    FrameRenderer* _renderer = nullptr;
    FrameObserver* _observer = nullptr;
    Engine* _previous = nullptr;
};

} // namespace clawline
