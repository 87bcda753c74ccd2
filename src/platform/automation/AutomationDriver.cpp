/*
 * Routes pointer, key, focus and frame calls to one of three places: the replayer, which supplies
 * its own input, the recorder, or the engine itself. The protocol server's sinks lead into the
 * same methods, so scripted input is recorded just as live input is. Start picks the route and
 * seeds the generator, and must succeed before Frame is called; ServeRequests then passes lines
 * between the transport and the server. Finish closes the run once and yields its exit status.
 */
#include "platform/automation/AutomationDriver.h"

#include "platform/automation/AutomationTransport.h"
#include "platform/automation/InputRecorder.h"
#include "platform/automation/InputReplayer.h"
#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/engine/Engine.h"

#include <algorithm>
#include <iostream>
#include <unistd.h>

namespace clawline {

AutomationDriver::AutomationDriver(Engine& engine, AutomationOptions options)
    : AutomationDriver(engine, std::move(options), STDIN_FILENO, std::cout) {}

AutomationDriver::AutomationDriver(Engine& engine, AutomationOptions options, int inputFd,
                                   std::ostream& output)
    : _engine(engine), _options(std::move(options)), _inputFd(inputFd), _output(output),
      _hash(engine), _server(engine) {
    // _frameRunner is read at each call, so a runner set after construction still takes effect. A
    // false result, such as Frame at the end of a replay, ends the step early.
    _server.SetFrameRunner(
        [this] { return _frameRunner ? _frameRunner() : Frame(_options.FixedDelta); });
    _server.SetPointerSink([this](const PointerEvent& e) { return QueueAutomationPointer(e); });
    // Live focus changes are dropped silently during a replay, but a script is told why its
    // request had no effect.
    _server.SetFocusSink([this](bool focused) -> std::optional<std::string> {
        if (_replayer) return "focus changes come from the replay";
        NotifyFocus(focused);
        return std::nullopt;
    });
    _server.SetKeySink([this](KeyCode key) -> std::optional<std::string> {
        if (_replayer) return "keys come from the replay";
        QueueKey(key);
        return std::nullopt;
    });
    _server.Context().SetStateHash([this] { return _hash.Compute(); });
}

// Covers a run left early; the exit status is dropped here. After a failed Start nothing is
// finished.
AutomationDriver::~AutomationDriver() {
    if (_started && !_finished) Finish();
}

bool AutomationDriver::Start(std::string& error) {
    CLAW_ASSERT(!_started, "the automation driver starts once");
    // Options can also be filled in without the command line, so the exclusion is checked again
    // here.
    if (!_options.RecordFile.empty() && !_options.ReplayFile.empty()) {
        error = "--record and --replay cannot be used together";
        return false;
    }
    std::uint64_t seed = _options.Seed.value_or(Random::Seed());
    if (!_options.ReplayFile.empty()) {
        _replayer = InputReplayer::Load(_engine, _options.ReplayFile, &_hash, error);
        if (!_replayer) return false;
        if (_options.Seed && *_options.Seed != _replayer->Seed())
            Log::Warningf("replaying with the recording's seed {}, not {}", _replayer->Seed(),
                          *_options.Seed);
        seed = _replayer->Seed();
        CheckReplayMeta();
        Log::Infof("replaying {} frames from {}", _replayer->FrameCount(), _options.ReplayFile);
    }
    if (!_options.RecordFile.empty()) {
        _recorder = InputRecorder::Create(_engine, _options.RecordFile,
                                          RecordingHeader{seed, _options.Meta}, &_hash,
                                          _options.CheckpointInterval, error);
        if (!_recorder) return false;
        Log::Infof("recording input to {}", _options.RecordFile);
    }
    // Reseeding even when the seed is unchanged puts the generator back at its start, which is
    // where the recording says the run began.
    Random::SetSeed(seed);
    // Comes after each step that can fail, so a failed Start leaves the input unread.
    if (_options.Automation) _transport = std::make_unique<AutomationTransport>(_inputFd, _output);
    _started = true;
    return true;
}

void AutomationDriver::CheckReplayMeta() const {
    const nlohmann::ordered_json& recorded = _replayer->Header().Meta;
    for (auto& [key, value] : recorded.items()) {
        if (std::find(_options.AdoptedMeta.begin(), _options.AdoptedMeta.end(), key) !=
            _options.AdoptedMeta.end())
            continue;
        // Only a key present on both sides can differ: one that this run lacks is skipped, and one
        // that only this run has is never looked at.
        auto now = _options.Meta.find(key);
        if (now == _options.Meta.end() || *now == value) continue;
        Log::Warningf("the recording was made with {} = {}, this run has {}; the replay may differ",
                      key, value.dump(), now->dump());
    }
}

void AutomationDriver::QueuePointer(const PointerEvent& event) {
    if (_replayer) return;
    if (_recorder)
        _recorder->Queue(event);
    else
        _engine.GetInput().Queue(event);
}

std::optional<std::string> AutomationDriver::QueueAutomationPointer(const PointerEvent& event) {
    if (_replayer) return "pointer input comes from the replay";
    QueuePointer(event);
    return std::nullopt;
}

void AutomationDriver::QueueKey(KeyCode key) {
    if (_replayer) return;
    if (_recorder)
        _recorder->QueueKey(key);
    else
        _engine.GetInput().QueueKey(key);
}

void AutomationDriver::NotifyFocus(bool focused) {
    // A replay's focus changes are in the recording; the window's real ones would change the run.
    if (_replayer) return;
    if (_recorder)
        _recorder->NotifyFocus(focused);
    else
        _engine.NotifyFocus(focused);
}

bool AutomationDriver::Frame(float unscaledDelta) {
    CLAW_ASSERT(_started, "start the automation driver before running frames");
    if (_replayer) {
        if (_replayer->Frame()) return true;
        // Callers may keep asking for frames after the end; the flag keeps the message to one.
        if (!_replayEndLogged) {
            _replayEndLogged = true;
            Log::Infof("replay finished after {} frames", _replayer->FramesPlayed());
        }
        return false;
    }
    if (_recorder)
        _recorder->Frame(unscaledDelta);
    else
        _engine.Frame(unscaledDelta);
    return true;
}

void AutomationDriver::SetFrameRunner(std::function<bool()> runner) {
    _frameRunner = std::move(runner);
}

bool AutomationDriver::ServeRequests(int waitMilliseconds) {
    if (!_transport) return true;
    // Only the first request is waited for. The rest are taken while they are already queued, so
    // one call can answer several lines.
    std::optional<std::string> line = _transport->WaitPop(waitMilliseconds);
    while (line && !_server.QuitRequested()) {
        _transport->WriteLine(_server.Handle(*line));
        // Stops before another line is popped, since lines after a "quit" get no reply.
        if (_server.QuitRequested()) break;
        line = _transport->TryPop();
    }
    if (_server.QuitRequested()) return false;
    // Checked after the loop, so the requests just popped have had their replies before the run
    // ends.
    if (_transport->Closed()) {
        std::string why = _transport->ReadError();
        if (why.empty())
            Log::Info("automation input closed; quitting");
        else
            Log::Errorf("automation input failed ({}); quitting", why);
        return false;
    }
    return true;
}

bool AutomationDriver::QuitRequested() const {
    return _server.QuitRequested();
}

int AutomationDriver::Finish() {
    // A second call returns the stored status and writes nothing again.
    if (_finished) return _status;
    _finished = true;
    // The transport writes to the same stream, so it is gone before the hash line is printed.
    _transport.reset();
    if (_recorder) _recorder->Finish();
    _status = _replayer && _replayer->Diverged() ? 1 : 0;
    if (_options.PrintStateHash) {
        _output << "state-hash " << StateHash::ToHex(_hash.Compute()) << '\n';
        _output.flush();
    }
    return _status;
}

} // namespace clawline
