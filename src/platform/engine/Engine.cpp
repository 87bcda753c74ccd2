#include "platform/engine/Engine.h"

#include "platform/core/Assert.h"

namespace clawline {

namespace {
Engine* g_current = nullptr;
} // namespace

Engine::Engine()
    : _routines(std::make_unique<RoutineScheduler>()), _tweens(std::make_unique<TweenManager>()) {
    _previous = g_current;
    g_current = this;
    _scene = std::make_unique<Scene>();
    _scenes = std::make_unique<SceneManager>(*_scene);
}

Engine::~Engine() {
    // Tear the scene down while this engine is still current and the scene still reachable
    // through it: hooks read Time, stop routines, unsubscribe from the scene manager and may
    // ask the engine for the scene (resetting the pointer first would hand them null).
    _scene->DestroyAll();
    _scene.reset();
    _scenes.reset();
    _tweens.reset();
    _routines.reset();
    g_current = _previous;
}

Engine& Engine::Current() {
    CLAW_ASSERT(g_current, "no engine is running");
    return *g_current;
}

bool Engine::HasCurrent() {
    return g_current != nullptr;
}

void Engine::Frame(float unscaledDelta) {
    if (_observer) _observer->FrameStarted();
    // 1. Clocks and input for the new frame; scene loads that are due replace the scene now,
    //    before any component runs.
    int steps = _clock.Advance(unscaledDelta);
    _input.BeginFrame();
    _routines->SetClock(_clock.FrameCount, _clock.GameTime, _clock.RealTime);
    _scenes->Update();

    // 2. Fixed physics steps for the elapsed game time.
    for (int i = 0; i < steps; ++i) {
        _clock.InPhysicsStep = true;
        _scene->RunPhysicsStep();
        if (_physics) _physics->Step(Clock::FIXED_DELTA);
        _clock.InPhysicsStep = false;
    }

    // 3. First frames, then every frame.
    _scene->RunFirstFrames();
    _scene->RunFrame();

    // 4. Routines and tweens.
    _routines->Tick();
    _tweens->Tick(_clock.DeltaTime, _clock.UnscaledDeltaTime);

    // 5. Late frame, drawing, end-of-frame routines, then deferred destruction.
    _scene->RunLateFrame();
    if (_renderer) _renderer->Render(*_scene);
    _routines->TickEndOfFrame();
    _scene->FlushDestroyed();
    if (_observer) _observer->FrameEnded();
}

void Engine::RunFrames(int count, float delta) {
    if (delta <= 0.0f)
        delta = 1.0f / static_cast<float>(_clock.TargetFrameRate > 0 ? _clock.TargetFrameRate : 60);
    for (int i = 0; i < count; ++i)
        Frame(delta);
}

} // namespace clawline
