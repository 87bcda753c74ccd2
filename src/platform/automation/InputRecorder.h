#pragma once

#include "platform/automation/InputRecording.h"
#include "platform/input/PointerEvent.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

namespace clawline {

class Engine;
class StateHash;

/// Records a run as it happens. It stands where the program hands input and frames to the
/// engine: everything queued through Queue/NotifyFocus and every Frame is written down, then
/// forwarded to the engine, so what is recorded is exactly what the engine saw.
class InputRecorder final {
public:
    /// Writes the header to `out` at once and a line per frame after; `out` outlives the
    /// recorder. With a state hash, one is written every `checkpointInterval` frames (0: none)
    /// and at Finish, so a replay can tell where it parted from the run.
    InputRecorder(Engine& engine, std::ostream& out, const RecordingHeader& header,
                  const StateHash* hash = nullptr, int checkpointInterval = 0);
    /// Records into a file (created or truncated); null with `error` set when it cannot be.
    static std::unique_ptr<InputRecorder> Create(Engine& engine, const std::filesystem::path& file,
                                                 const RecordingHeader& header,
                                                 const StateHash* hash, int checkpointInterval,
                                                 std::string& error);
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    /// Records the event for the next frame and queues it on the engine's input.
    void Queue(const PointerEvent& event);
    /// Records the focus change and tells the engine at once (its hooks run inside this call).
    void NotifyFocus(bool focused);
    /// Records the key for the next frame and queues it.
    void QueueKey(KeyCode key);
    /// Writes the frame's line, then runs the frame (so a crash inside it still has its input).
    void Frame(float unscaledDelta);
    /// Writes the end line with the final state hash; later frames are no longer recorded.
    void Finish();

    std::uint64_t FramesRecorded() const { return _frames; }
    bool Finished() const { return _finished; }
    /// Writing failed at some point (the run goes on; the error was logged once).
    bool WriteFailed() const { return _writeFailed; }

private:
    void WriteLine(const std::string& line);

    Engine& _engine;
    std::unique_ptr<std::ostream> _ownedOut;
    std::ostream* _out;
    std::string _name = "recording";
    const StateHash* _hash;
    int _checkpointInterval;
    RecordedFrame _pending;
    std::uint64_t _frames = 0;
    bool _finished = false;
    bool _writeFailed = false;
};

} // namespace clawline
