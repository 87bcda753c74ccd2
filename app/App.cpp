#include "App.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/engine/Engine.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/TestScene.h"
#include "platform/render/FrameTimeStats.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Window.h"
#include "platform/storage/Storage.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <fmt/format.h>
#include <thread>

namespace clawline {

namespace {

std::atomic<bool> g_interrupted{false};

void OnInterrupt(int) {
    g_interrupted = true;
}

using SteadyClock = std::chrono::steady_clock;

double MillisecondsSince(SteadyClock::time_point start) {
    return std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count();
}

} // namespace

App::App(AppOptions options) : _options(std::move(options)) {}
App::~App() = default;

int App::Run() {
    Log::SetVerbose(_options.Verbose);
    if (!_options.DataDir.empty()) Storage::SetOverride(_options.DataDir);
    Random::SetSeed(_options.Seed.value_or(Random::DEFAULT_SEED));
    Camera::SetDefaultScreenSize(_options.Width, _options.Height);

    Engine engine;
    if (_options.Headless) {
        LoadFirstScene(engine);
        return RunHeadless(engine);
    }
    return RunWindowed(engine);
}

void App::LoadFirstScene(Engine& engine) {
    // The renderer's test scene stands in until the game's own start-up scene is registered.
    engine.Scenes().Register(TestScene::NAME, TestScene::Build);
    engine.Scenes().LoadScene(TestScene::NAME);
}

int App::RunHeadless(Engine& engine) {
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
    const float delta = _options.FixedDelta > 0 ? _options.FixedDelta : 1.0f / 60.0f;
    if (!_options.Screenshot.empty())
        Log::Warning("--screenshot needs a window; ignored with --headless");
    auto start = SteadyClock::now();
    int frames = 0;
    while (!g_interrupted && (_options.Frames == 0 || frames < _options.Frames)) {
        engine.Frame(delta);
        ++frames;
    }
    fmt::print("headless: {} frames of {:.4f} s ({:.1f} s of game time) in {:.1f} ms\n", frames,
               delta, Time::TimeSinceStart(), MillisecondsSince(start));
    return 0;
}

int App::RunWindowed(Engine& engine) {
    WindowSettings settings;
    settings.Width = _options.Width;
    settings.Height = _options.Height;
    settings.VSync = !_options.Uncapped;
    settings.Samples = _options.Samples;
    std::string error;
    std::unique_ptr<Window> window = Window::Open(settings, &error);
    if (!window) {
        Log::Errorf("cannot open the window: {}", error);
        return 1;
    }
    std::unique_ptr<GlRenderer> renderer = GlRenderer::Create(&error);
    if (!renderer) {
        Log::Errorf("cannot start the renderer: {}", error);
        return 1;
    }
    Log::Infof("window {}x{} pixels, {} samples, vsync {}; {}", window->DrawableWidth(),
               window->DrawableHeight(), window->Samples(), window->VSyncOn() ? "on" : "off",
               window->GlDescription());
    Camera::SetDefaultScreenSize(window->DrawableWidth(), window->DrawableHeight());
    renderer->SetViewportSize(window->DrawableWidth(), window->DrawableHeight());
    engine.SetRenderer(renderer.get());
    LoadFirstScene(engine);

    if (!_options.Screenshot.empty() && _options.Frames > 0 && _options.AtFrame > _options.Frames)
        Log::Warningf("--at-frame {} comes after the last frame ({}); no screenshot",
                      _options.AtFrame, _options.Frames);

    FrameTimeStats stats;
    int exitCode = 0;
    int frame = 0;
    auto lastStart = SteadyClock::now();
    for (;;) {
        auto frameStart = SteadyClock::now();
        if (!window->PumpEvents(engine)) break;
        float delta =
            _options.FixedDelta > 0
                ? _options.FixedDelta
                : (frame == 0 ? 1.0f / 60.0f
                              : static_cast<float>(
                                    std::chrono::duration<double>(frameStart - lastStart).count()));
        lastStart = frameStart;
        renderer->SetViewportSize(window->DrawableWidth(), window->DrawableHeight());
        engine.Frame(delta);
        ++frame;
        if (!_options.Screenshot.empty() && frame == _options.AtFrame) {
            if (renderer->Screenshot(_options.Screenshot, &error)) {
                Log::Infof("screenshot of frame {} written to {}", frame, _options.Screenshot);
            } else {
                Log::Errorf("screenshot failed: {}", error);
                exitCode = 1;
            }
        }
        window->Present();
        stats.Add(MillisecondsSince(frameStart));
        if (_options.Frames > 0 && frame >= _options.Frames) break;

        // Vsync usually paces us; where it cannot (a virtual display), sleep off the rest of
        // the frame so the game runs at its target rate rather than spinning.
        if (!_options.Uncapped) {
            int fps = Time::TargetFrameRate() > 0 ? Time::TargetFrameRate() : 60;
            auto due = frameStart + std::chrono::duration_cast<SteadyClock::duration>(
                                        std::chrono::duration<double>(1.0 / fps));
            std::this_thread::sleep_until(due);
        }
    }
    engine.SetRenderer(nullptr);
    if (stats.Count() > 0) {
        fmt::print("{}\n", stats.Summary());
        Log::Infof("last frame: {} draw calls", renderer->DrawCalls());
    }
    return exitCode;
}

} // namespace clawline
