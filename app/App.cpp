#include "App.h"

#include "AutomationWiring.h"
#include "LevelHotReload.h"
#include "ServiceWiring.h"
#include "ads/SDKSettings.h"
#include "autoplay/AutoplayBot.h"
#include "enemies/EnemyContactSheet.h"
#include "game/Assets.h"
#include "game/GameManager.h"
#include "game/LocalizationInitializer.h"
#include "game/levels/ValidateLevels.h"
#include "game/save/PersistentData.h"
#include "game/scenes/GameSceneBuilder.h"
#include "game/scenes/LoadingSceneBuilder.h"
#include "game/states/GameStateMgr.h"
#include "platform/automation/AutomationDriver.h"
#include "platform/automation/InputReplayer.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/engine/Engine.h"
#include "platform/graphics/Camera.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/ControllerRumble.h"
#include "platform/render/DebugPanelOverlay.h"
#include "platform/render/FrameTimeStats.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/SdlSystemShell.h"
#include "platform/render/Window.h"
#include "platform/services/DesktopDebugPanel.h"
#include "platform/services/DesktopSystemShell.h"
#include "platform/services/EventLog.h"
#include "platform/services/Services.h"
#include "platform/storage/Storage.h"
#include "platform/ui/UIScreen.h"
#include "player/skins/SkinContactSheet.h"
#include "scenes/SampleScreen.h"
#include "scenes/TestScene.h"
#include "services/Analytics.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fmt/format.h>
#include <iostream>
#include <thread>

namespace clawline {

namespace {

/// Recording header keys of how the simulated services answer (see StartDriver).
constexpr const char* META_UNATTENDED = "unattended";
constexpr const char* META_ADS = "ads";

/// The exit status when the run cannot start (a recording that cannot be written or read).
constexpr int START_FAILED = 2;
/// How long a headless automation run waits for a request before looking at Ctrl-C again.
constexpr int INTERRUPT_POLL_MS = 100;
/// How long the window waits for a request between passes: about a frame, so it stays
/// responsive while a script thinks.
constexpr int WINDOW_POLL_MS = 16;

std::atomic<bool> g_interrupted{false};

void OnInterrupt(int) {
    g_interrupted = true;
}

using SteadyClock = std::chrono::steady_clock;

double MillisecondsSince(SteadyClock::time_point start) {
    return std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count();
}

/// The one screen size every layer sees: new cameras, the canvases, and the automation replies.
void SetScreenSize(int width, int height) {
    Camera::SetDefaultScreenSize(width, height);
    UIScreen::SetSize(static_cast<float>(width), static_cast<float>(height));
}

} // namespace

App::App(AppOptions options) : _options(std::move(options)) {}
App::~App() = default;

int App::Run() {
    Log::SetVerbose(_options.Verbose);
    EventLog::SetEchoToStderr(_options.AnalyticsLog == "-");
    InstallDesktopServices();
    if (!_options.DataDir.empty()) Storage::SetOverride(_options.DataDir);
    if (!_options.AssetsDir.empty()) Assets::SetOverride(_options.AssetsDir);
    if (!_options.Language.empty()) LocalizationInitializer::LanguageOverride = _options.Language;
    if (_options.ValidateLevels) return ValidateLevels(std::cout) ? 0 : 1;
    if (std::optional<int> refused = PrepareAutoplayAndLevel()) return *refused;
    ConfigureDesktopRemoteVariables(_options.RemoteConfig, _options.RemoteConfigDelay);
    ConfigureDesktopAds(_options.Ads, _options.Headless);
    ConfigureDesktopStoreReview();
    ConfigureDesktopDebugPanel();
    Random::SetSeed(_options.Seed.value_or(Random::DEFAULT_SEED));
    SetScreenSize(_options.Width, _options.Height);

    // The player record is saved after every level; its disk sync must not cost a frame.
    PersistentData::WriteInBackground(true);
    int status = 0;
    {
        Engine engine;
        status = _options.Headless ? RunHeadless(engine) : RunWindowed(engine);
    }
    // Every save asked for lands (or is logged as failed) before the program ends.
    PersistentData::WriteInBackground(false);
    // The back ends finish (analytics events still waiting are written) while the rest of the
    // program stands, not during the static teardown after main.
    Services::Reset();
    return status;
}

void App::LoadFirstScene(Engine& engine) {
    if (_options.TestScene) {
        // The sample interface goes in with and without a window alike: a scene that differed
        // between the two could not replay a headless recording in the window.
        TestScene::SetOverlay([](Scene& scene) { SampleScreen::Build(scene); });
        engine.Scenes().Register(TestScene::NAME, TestScene::Build);
        engine.Scenes().LoadScene(TestScene::NAME);
        return;
    }
    if (_options.SkinSheet) {
        engine.Scenes().Register(std::string(SkinContactSheet::SCENE_NAME),
                                 SkinContactSheet::Build);
        engine.Scenes().LoadScene(SkinContactSheet::SCENE_NAME);
        return;
    }
    if (_options.EnemySheet || _options.FaceSheet) {
        engine.Scenes().Register(std::string(EnemyContactSheet::KINDS_SCENE),
                                 EnemyContactSheet::BuildKinds);
        engine.Scenes().Register(std::string(EnemyContactSheet::FACES_SCENE),
                                 EnemyContactSheet::BuildFaces);
        engine.Scenes().LoadScene(_options.FaceSheet ? EnemyContactSheet::FACES_SCENE
                                                     : EnemyContactSheet::KINDS_SCENE);
        return;
    }
    if (_options.Skin) {
        // After the game scene is built and before the claw's first frame puts the skin on.
        engine.Scenes().SceneLoaded.Add([skin = *_options.Skin](const std::string& name, int) {
            if (name == GameSceneBuilder::SCENE_NAME && PersistentData::IsLoaded())
                PersistentData::PlayerData().CurrentSkin = static_cast<SkinType>(skin);
        });
    }
    // The game: the loading scene is build index 0 and loads the game scene after it.
    _physics = std::make_unique<PhysicsWorld>(engine);
    // Before the first scene: the ad manager reads it once that scene has loaded.
    SDKSettings::Init();
    engine.Scenes().Register(LoadingSceneBuilder::SCENE_NAME, LoadingSceneBuilder::Build);
    engine.Scenes().Register(GameSceneBuilder::SCENE_NAME, [this](Scene& scene) {
        // Once, before the first game scene reads the record: later loads go on from wherever
        // play has taken it.
        if (_options.StartLevel && !_startLevelApplied) {
            _startLevelApplied = true;
            _options.StartLevel->MoveRecord(PersistentData::PlayerData(), _catalogueShape);
            GameManager::RetryUsed = false;
            if (_options.SaveStartLevel) PersistentData::Save();
        }
        GameSceneBuilder::Build(scene);
    });
    engine.Scenes().LoadScene(0);
}

std::optional<int> App::PrepareAutoplayAndLevel() {
    if (!_options.StartLevel && !_options.Autoplay.Enabled) return std::nullopt;
    if (_options.Autoplay.Enabled &&
        (_options.Automation.Automation || !_options.Automation.ReplayFile.empty())) {
        fmt::print(stderr, "--autoplay plays by itself; it cannot take --automation or --replay\n");
        return START_FAILED;
    }
    _catalogueShape = LevelChoice::CatalogueShape();
    if (_options.StartLevel) {
        std::string problem = _options.StartLevel->Check(_catalogueShape);
        if (!problem.empty()) {
            fmt::print(stderr, "--level {}: {}\n", _options.StartLevel->Text(), problem);
            return START_FAILED;
        }
        // A designer trying a level keeps the player's save as it was.
        PersistentData::KeepFileAsItIs(!_options.SaveStartLevel);
    }
    AutoplayOptions& autoplay = _options.Autoplay;
    autoplay.Seed = _options.Seed.value_or(Random::DEFAULT_SEED);
    if (autoplay.Enabled && autoplay.Levels == 0) {
        // Every level once from where the game starts: the chosen level, or the save file's
        // position (read without loading the record, which start-up does in its own time).
        LevelChoice from;
        if (_options.StartLevel) {
            from = *_options.StartLevel;
        } else if (Result<PlayerData> saved = PersistentData::ReadFile(PersistentData::FilePath());
                   saved) {
            const PlayerData& record = saved.Value();
            LevelChoice at{record.CurrentWorld + 1, record.CurrentStage + 1,
                           record.CurrentLevel + 1};
            if (at.Check(_catalogueShape).empty()) from = at;
        }
        autoplay.Levels = from.LevelsToTheEnd(_catalogueShape);
    }
    return std::nullopt;
}

float App::FixedFrameDelta() const {
    return _options.FixedDelta > 0 ? _options.FixedDelta : 1.0f / 60.0f;
}

std::unique_ptr<AutomationDriver> App::StartDriver(Engine& engine, ScreenSize screen,
                                                   float stepDelta) const {
    AutomationOptions options = _options.Automation;
    options.Seed = _options.Seed;
    options.FixedDelta = stepDelta;
    // How the simulated services answer shapes the run as much as the input does: an ad or the
    // consent dialog closes by itself when nobody is there (headless), and waits in a window. A
    // replay takes both from its recording, so a headless run replays in the window exactly.
    options.Meta = {{"width", screen.Width},
                    {"height", screen.Height},
                    {META_UNATTENDED, _options.Headless},
                    {META_ADS, _options.Ads}};
    options.AdoptedMeta = {META_UNATTENDED, META_ADS};
    auto driver = std::make_unique<AutomationDriver>(engine, std::move(options));
    std::string error;
    if (!driver->Start(error)) {
        Log::Error(error);
        return nullptr;
    }
    if (const InputReplayer* replayer = driver->Replayer()) {
        const nlohmann::ordered_json& recorded = replayer->Header().Meta;
        const auto unattended = recorded.find(META_UNATTENDED);
        const auto ads = recorded.find(META_ADS);
        const bool recordedUnattended = unattended != recorded.end() && unattended->is_boolean()
                                            ? unattended->get<bool>()
                                            : _options.Headless;
        const std::string recordedAds =
            ads != recorded.end() && ads->is_string() ? ads->get<std::string>() : _options.Ads;
        if (recordedUnattended != _options.Headless || recordedAds != _options.Ads) {
            Log::Infof("replaying with the recording's simulated services: {} ads \"{}\"",
                       recordedUnattended ? "unattended" : "attended", recordedAds);
            ConfigureDesktopAds(recordedAds, recordedUnattended);
        }
    }
    if (driver->AutomationMode() && _options.Frames > 0)
        Log::Warning("--frames is ignored with --automation: frames run when a step asks");
    return driver;
}

std::unique_ptr<AutoplayBot> App::StartBot(AutomationDriver& driver) const {
    if (!_options.Autoplay.Enabled) return nullptr;
    Log::Infof("[Autoplay] playing {} levels, {} frames a level at most", _options.Autoplay.Levels,
               _options.Autoplay.FrameBudget);
    return std::make_unique<AutoplayBot>(driver.Server(), _options.Autoplay);
}

bool App::MeasureFrames(Engine& engine, AutoplayBot* bot) {
    if (!_options.FrameCosts.empty()) {
        std::string error;
        if (!_frameCostLog.Open(_options.FrameCosts, error)) {
            Log::Errorf("--frame-costs: {}", error);
            return false;
        }
    }
    // Told after the figures are taken: what the bot and the file do costs the frame nothing.
    _logLinesBefore = Log::Written();
    _levelReportsBefore = Analytics::LevelReports();
    _frameCosts.SetSink([this, bot, &engine](const FrameCost& cost) {
        if (bot) bot->CountFrame(cost.Microseconds, cost.Allocations);
        const std::uint64_t logLines = Log::Written(), levelReports = Analytics::LevelReports();
        if (_frameCostLog.IsOpen() || _frameListener) {
            const auto* states = engine.GetScene().FindComponent<GameStateMgr>();
            FrameSample sample{cost,
                               !states                  ? "None"
                               : states->InTransition() ? "Transition"
                                                        : states->CurrentStateName(),
                               engine.GetInput().PointerDown(),
                               engine.GetInput().PointerUp(),
                               logLines - _logLinesBefore,
                               levelReports - _levelReportsBefore};
            _frameCostLog.Write(sample);
            if (_frameListener) _frameListener(sample);
        }
        _logLinesBefore = logLines;
        _levelReportsBefore = levelReports;
    });
    engine.SetFrameObserver(&_frameCosts);
    return true;
}

int App::RunHeadless(Engine& engine) {
    const float delta = FixedFrameDelta();
    if (!_options.Screenshot.empty())
        Log::Warning("--screenshot needs a window; ignored with --headless");
    const ScreenSize screen{_options.Width, _options.Height};
    std::unique_ptr<AutomationDriver> driver = StartDriver(engine, screen, delta);
    if (!driver) return START_FAILED;
    PlayAudioSilently("a headless run opens no audio device");
    ConnectAutomationContext(driver->Server().Context(), [screen] { return screen; });
    ConnectGameState(driver->Server().Context());
    ConnectGameCommands(driver->Server());
    ConnectGameHash(driver->Hash());
    std::unique_ptr<AutoplayBot> bot = StartBot(*driver);
    if (!MeasureFrames(engine, bot.get())) return START_FAILED;
    LoadFirstScene(engine);

    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
    auto start = SteadyClock::now();
    if (driver->AutomationMode()) {
        while (!g_interrupted && driver->ServeRequests(INTERRUPT_POLL_MS)) {
        }
    } else {
        int frames = 0;
        while (!g_interrupted && (_options.Frames == 0 || frames < _options.Frames) &&
               (!bot || bot->Frame()) && driver->Frame(delta))
            ++frames;
    }
    engine.SetFrameObserver(nullptr);
    // Before the state hash, which stays the last line on stdout.
    const int botStatus = bot ? bot->Finish(stdout) : 0;
    int status = driver->Finish();
    if (status == 0) status = botStatus;
    // stdout belongs to the protocol and the state hash; people read stderr.
    fmt::print(stderr, "headless: {} frames ({:.1f} s of game time) in {:.1f} ms\n",
               Time::FrameCount(), Time::TimeSinceStart(), MillisecondsSince(start));
    return status;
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
    auto followWindowSize = [&] {
        SetScreenSize(window->DrawableWidth(), window->DrawableHeight());
        renderer->SetViewportSize(window->DrawableWidth(), window->DrawableHeight());
    };
    followWindowSize();
    engine.SetRenderer(renderer.get());
    // With a window there is a display: its clipboard and browser are the system's.
    Services::Install<SystemShell>(std::make_unique<SdlSystemShell>());
    auto* debugPanel = dynamic_cast<DesktopDebugPanel*>(&Services::Get<DebugPanel>());
    std::unique_ptr<DebugPanelOverlay> overlay;
    if (debugPanel) {
        overlay = std::make_unique<DebugPanelOverlay>(*window, *debugPanel);
        window->SetEventFilter(
            [&overlay](const SDL_Event& event) { return overlay->TakeEvent(event); });
        renderer->SetOverlay([&overlay] { overlay->Draw(); });
    }

    const float stepDelta = FixedFrameDelta();
    std::unique_ptr<AutomationDriver> driver =
        StartDriver(engine, {window->DrawableWidth(), window->DrawableHeight()}, stepDelta);
    if (!driver) {
        engine.SetRenderer(nullptr);
        return START_FAILED;
    }
    // After the window, so it goes first: the window's end shuts SDL down.
    ControllerRumble rumble;
    ConnectHapticMotor([&rumble](float strength, int ms) { rumble.Buzz(strength, ms); });
    std::unique_ptr<AudioDevice> audio = OpenAudioDevice();
    AutomationContext& context = driver->Server().Context();
    ConnectAutomationContext(context, [&window] {
        return ScreenSize{window->DrawableWidth(), window->DrawableHeight()};
    });
    ConnectGameState(context);
    ConnectGameCommands(driver->Server());
    ConnectGameHash(driver->Hash());
    std::unique_ptr<AutoplayBot> bot = StartBot(*driver);
    // The level files are watched while the game runs in the window; a replay must see the
    // levels it was recorded with, and the sheets and test scene have none.
    std::unique_ptr<LevelHotReload> levelReload;
    if (!driver->Replaying() && PlaysTheGame())
        levelReload = std::make_unique<LevelHotReload>(Assets::LevelsFolder());
    if (levelReload) {
        context.AddStateField("levelFiles", [&levelReload]() -> nlohmann::ordered_json {
            return {{"reloads", levelReload->Reloads()}, {"problems", levelReload->Problems()}};
        });
        if (overlay)
            overlay->SetNotice([&levelReload] {
                const std::vector<std::string>& problems = levelReload->Problems();
                std::string text;
                for (const std::string& problem : problems)
                    text += problem + "\n";
                return problems.empty() ? std::string()
                                        : "The level files have problems; the level being "
                                          "played is kept.\n" +
                                              text;
            });
    }
    context.SetScreenshot([&](const std::string& file, std::string& screenshotError) {
        // The back buffer holds nothing dependable once presented. Between steps the scene
        // stands still, so drawing it again gives the frame last shown.
        renderer->Render(engine.GetScene());
        return renderer->Screenshot(file, &screenshotError);
    });
    if (!MeasureFrames(engine, bot.get())) {
        engine.SetRenderer(nullptr);
        return START_FAILED;
    }
    LoadFirstScene(engine);

    if (!_options.Screenshot.empty() && _options.Frames > 0 && _options.AtFrame > _options.Frames)
        Log::Warningf("--at-frame {} comes after the last frame ({}); no screenshot",
                      _options.AtFrame, _options.Frames);

    bool windowOpen = true;
    // While the bot plays, the mouse is left out: two fingers would fight over one pointer.
    const Window::PointerSink pointer = [&](const PointerEvent& e) {
        if (!bot) driver->QueuePointer(e);
    };
    const Window::FocusSink focus = [&](bool focused) { driver->NotifyFocus(focused); };
    const Window::KeySink key = [&](KeyCode pressed) {
        if (pressed != KeyCode::F1)
            driver->QueueKey(pressed);
        else if (debugPanel)
            debugPanel->Toggle();
    };
    auto pumpEvents = [&] {
        if (windowOpen && !window->PumpEvents(pointer, focus, key)) windowOpen = false;
        return windowOpen;
    };
    int exitCode = 0;
    int frame = 0;
    // One frame, drawn and shown; false, with nothing run, once a replay has ended.
    auto runFrame = [&](float delta) {
        followWindowSize();
        if (levelReload) levelReload->Poll(engine);
        if (!driver->Frame(delta)) return false;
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
        return true;
    };

    FrameTimeStats stats;
    FrameTimeStats drawCalls; // the same summary, of counts
    if (driver->AutomationMode()) {
        driver->SetFrameRunner([&] { return pumpEvents() && runFrame(stepDelta); });
        while (driver->ServeRequests(WINDOW_POLL_MS) && pumpEvents()) {
        }
        driver->SetFrameRunner(nullptr);
    } else {
        auto lastStart = SteadyClock::now();
        for (;;) {
            auto frameStart = SteadyClock::now();
            if (!pumpEvents()) break;
            float delta =
                _options.FixedDelta > 0
                    ? _options.FixedDelta
                    : (frame == 0
                           ? 1.0f / 60.0f
                           : static_cast<float>(
                                 std::chrono::duration<double>(frameStart - lastStart).count()));
            lastStart = frameStart;
            if (bot && !bot->Frame()) break;
            if (!runFrame(delta)) break;
            stats.Add(MillisecondsSince(frameStart));
            drawCalls.Add(renderer->DrawCalls());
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
    }
    engine.SetFrameObserver(nullptr);
    const int botStatus = bot ? bot->Finish(stdout) : 0;
    int status = driver->Finish();
    if (status == 0) status = botStatus;
    engine.SetRenderer(nullptr);
    renderer->SetOverlay(nullptr);
    window->SetEventFilter(nullptr);
    overlay.reset();
    Services::Install<SystemShell>(std::make_unique<DesktopSystemShell>());
    ConnectHapticMotor(nullptr);
    CloseAudioDevice(std::move(audio));
    if (stats.Count() > 0) {
        fmt::print(stderr, "{}\n", stats.Summary());
        Log::Infof("last frame: {} draw calls", renderer->DrawCalls());
        Log::Infof("draw calls per frame: median {} max {}", drawCalls.Median(),
                   drawCalls.Percentile(100.0));
    }
    return exitCode != 0 ? exitCode : status;
}

} // namespace clawline
