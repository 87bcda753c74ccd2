#pragma once

#include "platform/automation/AutomationOptions.h"
#include "platform/automation/AutomationServer.h"
#include "platform/automation/StateHash.h"
#include "platform/input/KeyCode.h"
#include "platform/input/PointerEvent.h"

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

namespace clawline {

class AutomationTransport;
class Engine;
class InputRecorder;
class InputReplayer;

/// Where the program hands input and frames to the engine when it may be automated, recorded
/// or replayed. Live input and frames go through it; it records them, replaces them with a
/// recording's, or lets the automation protocol run them.
///
/// In automation mode frames run only when a "step" asks for them, headless and windowed alike,
/// so a script sees the same frames however fast it or the display is. Headless, the program
/// blocks waiting for the next request (ServeRequests(-1)); windowed, it polls each pass of its
/// loop (ServeRequests(0..16)) so the window stays responsive between requests.
class AutomationDriver final {
public:
    /// The protocol runs on stdin and stdout.
    AutomationDriver(Engine& engine, AutomationOptions options);
    /// The protocol runs on these instead (tests, tools); `output` also gets the state hash line.
    AutomationDriver(Engine& engine, AutomationOptions options, int inputFd, std::ostream& output);
    ~AutomationDriver();
    AutomationDriver(const AutomationDriver&) = delete;
    AutomationDriver& operator=(const AutomationDriver&) = delete;

    /// Opens the replay or the recording, seeds the random generator and starts reading
    /// requests. Call it before the first scene is built: the seed must come first. False with
    /// `error` set when a file cannot be used.
    bool Start(std::string& error);

    AutomationServer& Server() { return _server; }
    /// Register the hashable state of other layers here (physics bodies, the player record).
    StateHash& Hash() { return _hash; }
    const AutomationOptions& Options() const { return _options; }
    bool AutomationMode() const { return _options.Automation; }
    bool Recording() const { return _recorder != nullptr; }
    bool Replaying() const { return _replayer != nullptr; }
    /// Null unless replaying.
    const InputReplayer* Replayer() const { return _replayer.get(); }

    /// Live pointer input: recorded when recording, dropped while replaying (the recording is
    /// the input then).
    void QueuePointer(const PointerEvent& event);
    void NotifyFocus(bool focused);
    /// A key pressed, for the next frame: recorded when recording, dropped while replaying.
    void QueueKey(KeyCode key);
    /// One frame of `unscaledDelta` seconds, or the recording's next frame (with its own delta)
    /// when replaying. False, with nothing run, once the replay is used up.
    bool Frame(float unscaledDelta);

    /// What each frame of a "step" request runs; by default Frame(Options().FixedDelta). A
    /// windowed program passes its whole pass (poll the window, Frame, present).
    void SetFrameRunner(std::function<bool()> runner);

    /// Answers the requests that have arrived, first waiting up to `waitMilliseconds` for one
    /// (forever when negative). False once the program should end: a "quit" was answered or
    /// the requests' input closed. Always true outside automation mode.
    bool ServeRequests(int waitMilliseconds);
    bool QuitRequested() const;

    /// Ends the run: the recording gets its end line, and "state-hash <hex>" is printed when
    /// asked. Returns the exit status: 1 when a replay parted from its recording, else 0.
    int Finish();

private:
    std::optional<std::string> QueueAutomationPointer(const PointerEvent& event);
    void CheckReplayMeta() const;

    Engine& _engine;
    AutomationOptions _options;
    int _inputFd;
    std::ostream& _output;
    StateHash _hash;
    AutomationServer _server;
    std::function<bool()> _frameRunner;
    std::unique_ptr<InputRecorder> _recorder;
    std::unique_ptr<InputReplayer> _replayer;
    std::unique_ptr<AutomationTransport> _transport;
    bool _started = false;
    bool _finished = false;
    bool _replayEndLogged = false;
    int _status = 0;
};

} // namespace clawline
