#include "autoplay/AutoplayBot.h"

#include "platform/automation/AutomationServer.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/storage/AtomicFile.h"

#include <cmath>
#include <fmt/format.h>

namespace clawline {

namespace {

using Json = nlohmann::ordered_json;

/// Frames of dragging before a shot that will not line up is given up for another.
constexpr int AIM_FRAMES = 150;
/// Share of the aiming error each frame's drag makes up: the aim settles instead of swinging
/// past, and the sensitivity changes under the drag (it drops over a target).
constexpr float GAIN = 0.6f;
/// The most a finger slides in one frame, in pixels.
constexpr float MAX_SLIDE = 70.0f;
/// Sensitivity to plan a press with, degrees per screen: between the claw's two speeds, since
/// a drag passes over targets and open ground alike.
constexpr float PLANNING_SPEED = 80.0f;
/// Where presses land, as shares of the screen: clear of the top bar, the banner and the
/// buttons the menu shows between levels.
constexpr float PRESS_LEFT = 0.1f, PRESS_RIGHT = 0.9f;
constexpr float PRESS_LOW = 0.3f, PRESS_HIGH = 0.78f;
/// Frames after a tap before the finger is used again (the release lands a frame later).
constexpr int AFTER_TAP = 2;
/// Frames the crosshair must stay on a target, off its centre, before the shot is taken anyway.
constexpr int AGREE_FRAMES = 4;
/// Frames the menu is given to take a press before the finger tries another spot.
constexpr int MENU_PRESS_FRAMES = 20;
/// Frames the crosshair may rest on something else to grab, the aim settled, before the bot
/// takes that instead: a bomb or a crate in the line of fire is worth having, and taking it
/// clears the way.
constexpr int IN_THE_WAY_FRAMES = 10;
/// Frames the crosshair may rest on something else that cannot be taken (an enemy that must be
/// hit first, a wall), the aim settled, before the shot is given up as blocked from here.
constexpr int BLOCKED_FRAMES = 20;
/// Degrees from the aim within which what the crosshair shows is what stands in the way.
constexpr float SETTLED = 2.0f;
/// Frames the finger may sit at the screen's edge, short of its aim, before it lets go.
constexpr int EDGE_FRAMES = 3;
/// Frames with nothing to shoot at before what was learned is forgotten and tried again.
constexpr int IDLE_FRAMES = 120;
/// Frames outside any level (loading, a view that will not close) before the run is stuck.
constexpr int NO_LEVEL_FRAMES = 3600;
/// A skip is a video: tap, then give the ad time before tapping again; give up after a while.
constexpr int SKIP_TAP_GAP = 300;
constexpr int SKIP_FRAMES = 2400;
/// A pull that moved the firing point less than this did not take.
constexpr float PULLED = 0.5f;

} // namespace

AutoplayBot::AutoplayBot(AutomationServer& server, AutoplayOptions options)
    : _server(server), _options(std::move(options)),
      _finger([this](const Json& request) { return Ask(request); }), _policy(_options.Seed),
      _views([this](const Json& request) { return Ask(request); }, _finger, _policy) {}

Json AutoplayBot::Ask(const Json& request) {
    return _server.Answer(request);
}

bool AutoplayBot::Frame() {
    if (_done) return false;
    Json screen = Ask({{"cmd", "screen"}});
    if (screen.value("ok", false))
        _finger.SetScreen(screen.value("width", 540.0f), screen.value("height", 960.0f));
    BotSight sight = BotSight::Read(Ask({{"cmd", "state"}}));
    _finger.NextFrame();
    _report.Track(sight);
    _tactics.Observe(sight);

    if (sight.Level && _lastTotal != sight.Level->Total) {
        _lastTotal = sight.Level->Total;
        _tactics.Reset();
    }
    if (_options.Levels > 0 && _report.Closed() >= _options.Levels) {
        Stop("");
        return false;
    }
    if (!Budgeted(sight)) return false;

    if (_cooldown > 0) {
        --_cooldown;
        return true;
    }
    if (_views.Handle(sight)) {
        if (_finger.UsedThisFrame() && !_finger.Down()) _cooldown = AFTER_TAP;
        _phase = Phase::Idle;
        _shot.reset();
        return true;
    }
    if (_skipping) {
        Skip(sight);
        return true;
    }
    if (sight.Scene == "Game" && (sight.AppState == "MenuState" || sight.AppState == "GameState"))
        Play(sight);
    return true;
}

bool AutoplayBot::Budgeted(const BotSight& sight) {
    LevelResult* level = _report.Current();
    _noLevelFrames = level ? 0 : _noLevelFrames + 1;
    if (_noLevelFrames > NO_LEVEL_FRAMES) {
        Stop(fmt::format("no level came up in {} frames", NO_LEVEL_FRAMES));
        return false;
    }
    if (!level || level->Closed() || level->Frames <= _options.FrameBudget) return true;
    std::string why = fmt::format("not finished within {} frames", _options.FrameBudget);
    Log::Warningf("[Autoplay] level {} given up: {}", level->Name(), why);
    _report.Fail(why);
    if (_options.Levels > 0 && _report.Closed() >= _options.Levels) {
        Stop("");
        return false;
    }
    _skipping = level->Total;
    _skipStarted = sight.Frame;
    return true;
}

void AutoplayBot::Skip(const BotSight& sight) {
    if (sight.Level && sight.Level->Total != *_skipping) {
        _skipping.reset();
        return;
    }
    if (_finger.Down()) {
        _finger.Lift();
        return;
    }
    if (sight.Frame - _skipStarted > SKIP_FRAMES) {
        Stop("the level given up could not be skipped");
        return;
    }
    if (sight.Frame - _lastSkipTap >= SKIP_TAP_GAP && _views.PressSkip()) {
        _lastSkipTap = sight.Frame;
        _cooldown = AFTER_TAP;
    }
}

void AutoplayBot::Play(const BotSight& sight) {
    if (!sight.Claw || !sight.Level) return;
    const SeenClaw& claw = *sight.Claw;
    const SeenLevel& level = *sight.Level;
    // The boss showing itself, its death, a paused game: nothing a finger does counts.
    if (level.ShowingBoss || level.InDeathCam || level.AdShowing || sight.TimeScale == 0.0f) return;

    if (sight.AppState == "MenuState") {
        // The press that starts the stage is the first shot's: the finger stays down and aims.
        if (!_finger.Down()) {
            StartShot(sight);
        } else if (sight.Frame - _pressFrame > MENU_PRESS_FRAMES) {
            _finger.Lift(); // it landed on a button; another spot next frame
        }
        return;
    }

    const std::string& state = sight.PlayerState;
    bool waking = state == "Inactive" && !claw.InTransition && !level.EnemiesActivated &&
                  sight.LevelState == "Started";
    if (state != "Aiming" && !waking) return;
    if (_finger.Down()) {
        Aim(sight, waking);
        return;
    }
    if (_phase == Phase::Released) Judge(sight);
    StartShot(sight);
}

void AutoplayBot::Judge(const BotSight& sight) {
    _phase = Phase::Idle;
    const SeenClaw& claw = *sight.Claw;
    bool worked = true;
    if (_fired.What == BotShot::Kind::Grab) worked = claw.Holding.has_value();
    if (_fired.What == BotShot::Kind::Pull)
        worked = Vec3::Distance(claw.Position, _firedFrom) > PULLED;
    if (!worked) {
        Log::Debug(fmt::format("[Autoplay] frame {}: {} missed", sight.Frame, _fired.Label));
        BotSight before = sight;
        before.Claw->Position = _firedFrom;
        _tactics.GaveUp(before, _fired);
    }
}

void AutoplayBot::StartShot(const BotSight& sight) {
    const SeenClaw& claw = *sight.Claw;
    _shot = _tactics.Choose(sight);
    std::optional<AimGoal> goal = _shot ? _tactics.Goal(sight, *_shot) : std::nullopt;
    bool waking = sight.AppState == "MenuState" || !sight.Level->EnemiesActivated;
    if (!goal) {
        _shot.reset();
        // Nothing to fire at from here. A level still asleep is woken anyway (its enemies come
        // on and may come into reach); otherwise wait, and after a while try again what was
        // given up.
        if (!waking) {
            if (++_idleFrames > IDLE_FRAMES) {
                _idleFrames = 0;
                _tactics.Reset();
            }
            return;
        }
    }
    _idleFrames = 0;
    float w = _finger.Width(), h = _finger.Height();
    Vec2 drag{};
    if (goal) {
        Heading now{claw.Yaw, claw.Pitch};
        drag = {AimSolver::Wrap(goal->Want.Yaw - now.Yaw) * w / PLANNING_SPEED,
                -(goal->Want.Pitch - now.Pitch) * h / PLANNING_SPEED};
    }
    // Down where the whole drag fits: left of centre for a turn to the right, and so on.
    Vec2 at{Mathf::Clamp(w * 0.5f - drag.x * 0.5f, w * PRESS_LEFT, w * PRESS_RIGHT),
            Mathf::Clamp(h * 0.55f - drag.y * 0.5f, h * PRESS_LOW, h * PRESS_HIGH)};
    _finger.Press(at);
    _pressFrame = sight.Frame;
    _phase = Phase::Aiming;
    _aimFrames = 0;
    _agreeFrames = 0;
    _inTheWayFrames = 0;
    _blockedFrames = 0;
    _edgeFrames = 0;
    if (_shot) Log::Debug(fmt::format("[Autoplay] frame {}: {}", sight.Frame, _shot->Label));
}

void AutoplayBot::Aim(const BotSight& sight, bool waking) {
    const SeenClaw& claw = *sight.Claw;
    std::optional<AimGoal> goal = _shot ? _tactics.Goal(sight, *_shot) : std::nullopt;
    if (!goal) {
        // The target went (killed, taken, out of the level): another, with the finger still
        // down. With nothing at all, a held object stays held and an empty claw is fired off.
        _shot = _tactics.Choose(sight);
        goal = _shot ? _tactics.Goal(sight, *_shot) : std::nullopt;
        _aimFrames = 0;
        _agreeFrames = 0;
    }
    if (!goal) {
        if (waking) {
            _finger.Slide({0.0f, 3.0f}); // a drag wakes the level even with nothing to aim at
        } else if (!claw.Holding) {
            _finger.Lift();
            _fired = BotShot{};
            _firedFrom = claw.Position;
            _phase = Phase::Released;
        }
        return;
    }

    Heading now{claw.Yaw, claw.Pitch};
    float error = AimSolver::Error(now, goal->Want);
    bool agrees =
        goal->Crosshair.empty() || (sight.RaycastState == goal->Crosshair &&
                                    (claw.AimAtRoot == goal->On || claw.AimAt == goal->On));
    _agreeFrames = agrees && !goal->Crosshair.empty() ? _agreeFrames + 1 : 0;
    std::optional<BotShot> inTheWay;
    bool settled = error <= std::max(goal->Tolerance, SETTLED);
    bool onOther = !agrees && !goal->Crosshair.empty() && settled && !claw.AimAt.empty();
    if (onOther && sight.RaycastState == "Grab") inTheWay = _tactics.InTheWay(sight);
    _inTheWayFrames = inTheWay ? _inTheWayFrames + 1 : 0;
    _blockedFrames = onOther && !inTheWay ? _blockedFrames + 1 : 0;
    if (inTheWay && _inTheWayFrames >= IN_THE_WAY_FRAMES && !waking) {
        _finger.Lift();
        _fired = *inTheWay;
        _firedFrom = claw.Position;
        _phase = Phase::Released;
        Log::Debug(fmt::format("[Autoplay] frame {}: fired ({} instead of {})", sight.Frame,
                               inTheWay->Label, _shot->Label));
        return;
    }
    bool ready = goal->Crosshair.empty() ? error <= goal->Tolerance && !goal->Wait
                                         : _agreeFrames >= 1 && (error <= goal->Tolerance ||
                                                                 _agreeFrames >= AGREE_FRAMES);
    if (ready && !waking) {
        if (_shot->What == BotShot::Kind::Throw && claw.Holding) _tactics.Threw(sight, *_shot);
        _finger.Lift();
        _fired = *_shot;
        _firedFrom = claw.Position;
        _phase = Phase::Released;
        Log::Debug(fmt::format("[Autoplay] frame {}: fired ({}), {:.2f} degrees off", sight.Frame,
                               _shot->Label, error));
        return;
    }
    if (++_aimFrames > AIM_FRAMES || _blockedFrames > BLOCKED_FRAMES) {
        Log::Debug(fmt::format("[Autoplay] frame {}: could not aim ({}){}", sight.Frame,
                               _shot->Label, _blockedFrames > BLOCKED_FRAMES ? ", blocked" : ""));
        _tactics.GaveUp(sight, *_shot);
        _shot.reset();
        _aimFrames = 0;
        _blockedFrames = 0;
        return;
    }

    float speed = std::max(claw.AimSpeed, 1.0f);
    float w = _finger.Width(), h = _finger.Height();
    Vec2 want{GAIN * AimSolver::Wrap(goal->Want.Yaw - now.Yaw) * w / speed,
              -GAIN * (goal->Want.Pitch - now.Pitch) * h / speed};
    float length = std::sqrt(want.x * want.x + want.y * want.y);
    if (length > MAX_SLIDE) want = {want.x * MAX_SLIDE / length, want.y * MAX_SLIDE / length};
    // A level still asleep wakes only at a drag the game can see.
    if (waking && length < 2.0f) want = {want.x, want.y + 2.0f};
    Vec2 moved = _finger.Slide(want);
    bool short_ = std::fabs(moved.x) + 0.01f < std::fabs(want.x) ||
                  std::fabs(moved.y) + 0.01f < std::fabs(want.y);
    _edgeFrames = short_ && error > goal->Tolerance ? _edgeFrames + 1 : 0;
    if (_edgeFrames > EDGE_FRAMES && !claw.Holding && !waking) {
        // Out of screen before the aim got there: let go (a wasted shot) and press again
        // where the rest of the turn fits.
        _finger.Lift();
        _fired = BotShot{};
        _firedFrom = claw.Position;
        _phase = Phase::Released;
    }
}

void AutoplayBot::Stop(const std::string& why) {
    if (_done) return;
    _done = true;
    if (!why.empty()) {
        _incomplete = true;
        _stopReason = why;
        Log::Warningf("[Autoplay] the run stopped: {}", why);
        _report.Fail(why);
    }
    if (_finger.Down()) _finger.Lift();
}

int AutoplayBot::Finish(std::FILE* summary) {
    if (!_done) Stop("");
    int status = 0;
    if (!_options.ReportFile.empty()) {
        Json report = _report.ToJson();
        report["seed"] = _options.Seed;
        if (!_stopReason.empty()) report["stopped"] = _stopReason;
        std::string error;
        if (!AtomicFile::Write(_options.ReportFile, report.dump(2) + "\n", &error)) {
            Log::Errorf("[Autoplay] cannot write the report {}: {}", _options.ReportFile, error);
            status = 1;
        }
    }
    if (summary) std::fprintf(summary, "%s\n", _report.Summary().c_str());
    if (_report.Failed() > 0 || _incomplete) status = 1;
    if (_options.Levels > 0 && _report.Closed() < _options.Levels) status = 1;
    return status;
}

} // namespace clawline
