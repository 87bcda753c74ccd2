#pragma once

#include "autoplay/AimSolver.h"
#include "autoplay/AutoplayOptions.h"
#include "autoplay/AutoplayReport.h"
#include "autoplay/BotFinger.h"
#include "autoplay/BotPolicy.h"
#include "autoplay/BotTactics.h"
#include "autoplay/BotViews.h"

#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>

namespace clawline {

class AutomationServer;

/// A player made of code: it plays the game through the automation protocol alone, reading the
/// "state" reply as a player reads the screen (where the targets show, what the crosshair is
/// on, what views are open) and answering with one finger: it drags until the crosshair agrees,
/// lifts to fire or throw, taps the buttons of the views. Nothing in the game knows it is there;
/// a run it plays records and replays like any other.
///
/// The program calls Frame before every frame of the game. It keeps a report of each level and
/// ends the run after the levels it was asked for, or when a level takes longer than its frame
/// budget (which it then gives up, and skips if it can, to go on with the rest).
class AutoplayBot final {
public:
    AutoplayBot(AutomationServer& server, AutoplayOptions options);

    /// Reads the game after the last frame and does this frame's part; false once the run is
    /// over (the levels played, or stuck).
    bool Frame();
    /// Writes the report file (when asked) and the summary line; the exit status: 0 when every
    /// level finished was won and the run got as far as asked.
    int Finish(std::FILE* summary);
    /// What the game's last frame cost, for the report's level being played.
    void CountFrame(double microseconds, std::uint64_t allocations) {
        _report.CountFrame(microseconds, allocations);
    }

    const AutoplayReport& Report() const { return _report; }

private:
    enum class Phase { Idle, Aiming, Released };

    nlohmann::ordered_json Ask(const nlohmann::ordered_json& request);
    void Play(const BotSight& sight);
    /// The finger goes down for the next shot where the drag it needs fits on the screen.
    void StartShot(const BotSight& sight);
    void Aim(const BotSight& sight, bool waking);
    /// After a shot: what it did, so a target that cannot be had from here is left alone.
    void Judge(const BotSight& sight);
    void Skip(const BotSight& sight);
    void Stop(const std::string& why);
    bool Budgeted(const BotSight& sight);

    AutomationServer& _server;
    AutoplayOptions _options;
    BotFinger _finger;
    BotPolicy _policy;
    BotViews _views;
    BotTactics _tactics;
    AutoplayReport _report;

    Phase _phase = Phase::Idle;
    std::optional<BotShot> _shot;
    BotShot _fired;
    Vec3 _firedFrom;
    int _aimFrames = 0;
    int _agreeFrames = 0;
    int _inTheWayFrames = 0;
    int _blockedFrames = 0;
    int _edgeFrames = 0;
    int _pressFrame = 0;
    int _cooldown = 0;
    int _idleFrames = 0;
    /// The level given up and being skipped.
    std::optional<int> _skipping;
    int _skipStarted = 0;
    int _lastSkipTap = -1000;
    int _noLevelFrames = 0;
    std::optional<int> _lastTotal;
    bool _done = false;
    bool _incomplete = false;
    std::string _stopReason;
};

} // namespace clawline
