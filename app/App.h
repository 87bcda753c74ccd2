#pragma once

#include "AppOptions.h"
#include "FrameCostLog.h"
#include "FrameCostMeter.h"
#include "platform/automation/AutomationContext.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace clawline {

class AutomationDriver;
class AutoplayBot;
class Engine;
class PhysicsWorld;

/// The program: sets up storage, the seed and the engine, chooses the desktop window or the
/// headless loop, loads the first scene and runs frames until told to stop. This is the one
/// place that decides which back ends (window and renderer now; the outside services later)
/// the run gets. Input and frames pass through the automation driver in both loops, so any run
/// can be driven, recorded or replayed.
class App final {
public:
    explicit App(AppOptions options);
    ~App();

    /// The process exit code.
    int Run();
    /// Told of every engine frame of the run once it is measured (benchmarks, tools); set it
    /// before Run.
    void SetFrameListener(std::function<void(const FrameSample&)> listener) {
        _frameListener = std::move(listener);
    }

private:
    void LoadFirstScene(Engine& engine);
    /// Checks --level against the catalogue and settles what --autoplay plays; an exit status
    /// when the command line cannot be run.
    std::optional<int> PrepareAutoplayAndLevel();
    /// The bot, when --autoplay asks for one.
    std::unique_ptr<AutoplayBot> StartBot(AutomationDriver& driver) const;
    /// Opens the recording or the replay and seeds the run; null (the error logged) when a file
    /// cannot be used.
    std::unique_ptr<AutomationDriver> StartDriver(Engine& engine, ScreenSize screen,
                                                  float stepDelta) const;
    /// Every frame of the engine is measured from here on, for the bot's report and
    /// --frame-costs; false (the error logged) when the frame-cost file cannot be written.
    bool MeasureFrames(Engine& engine, AutoplayBot* bot);
    int RunHeadless(Engine& engine);
    int RunWindowed(Engine& engine);
    /// The frame length of a headless frame or an automation step: --fixed-delta, else 1/60.
    float FixedFrameDelta() const;
    /// The game itself runs, not the test scene or one of the sheets.
    bool PlaysTheGame() const {
        return !_options.TestScene && !_options.SkinSheet && !_options.EnemySheet &&
               !_options.FaceSheet;
    }

    AppOptions _options;
    /// The game's physics; made with the first scene, gone with the engine.
    std::unique_ptr<PhysicsWorld> _physics;
    /// Levels per stage per world, for --level and the bot's count; read only when asked for.
    LevelChoice::Shape _catalogueShape;
    bool _startLevelApplied = false;
    FrameCostMeter _frameCosts;
    FrameCostLog _frameCostLog;
    std::function<void(const FrameSample&)> _frameListener;
    /// The counts at the end of the last frame, to tell what the next one added.
    std::uint64_t _logLinesBefore = 0;
    std::uint64_t _levelReportsBefore = 0;
};

} // namespace clawline
