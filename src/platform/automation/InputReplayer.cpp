/*
 * Drives the engine from a recording, one recorded frame per call, and compares state hashes on
 * the way. Load turns a file into a replayer, Frame queues the input and runs the engine, and
 * Check keeps the first mismatch in _divergedAt, which turns later checks off.
 */
#include "platform/automation/InputReplayer.h"

#include "platform/automation/StateHash.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"

namespace clawline {

InputReplayer::InputReplayer(Engine& engine, InputRecording recording, const StateHash* hash)
    : _engine(engine), _recording(std::move(recording)), _hash(hash) {}

std::unique_ptr<InputReplayer> InputReplayer::Load(Engine& engine,
                                                   const std::filesystem::path& file,
                                                   const StateHash* hash, std::string& error) {
    Result<InputRecording> recording = InputRecording::Load(file);
    if (!recording) {
        error = InputRecording::Describe(recording.Errors().front());
        return nullptr;
    }
    // A recording that loaded can still carry problems, such as a cut-off last line; they are
    // logged and the replay goes on.
    for (const DataError& problem : recording.Errors())
        Log::Warning(InputRecording::Describe(problem));
    return std::make_unique<InputReplayer>(engine, std::move(recording).Value(), hash);
}

bool InputReplayer::Frame() {
    if (Finished()) return false;
    const RecordedFrame& frame = _recording.Frames[_next];
    // Input has to be queued before the engine runs, so that this frame sees it as the recorded
    // one did.
    for (bool focused : frame.Focus)
        _engine.NotifyFocus(focused);
    for (const PointerEvent& event : frame.Pointer)
        _engine.GetInput().Queue(event);
    for (KeyCode key : frame.Keys)
        _engine.GetInput().QueueKey(key);
    _engine.Frame(frame.Delta);
    // Counted up before the checks, so a mismatch after the first frame stores 1 and 0 stays free
    // to mean no divergence.
    ++_next;
    if (frame.Hash) Check(*frame.Hash, "checkpoint");
    if (Finished() && _recording.Complete) {
        if (_recording.FinalHash) Check(*_recording.FinalHash, "end");
        // Without a state hash Check returns silently, so this flag keeps Verified false when
        // nothing was compared.
        _endChecked = _hash && _recording.FinalHash;
        if (_endChecked && !Diverged())
            Log::Infof("replay of {} frames matches the recording", _next);
    }
    return true;
}

void InputReplayer::Check(std::uint64_t expected, const char* where) {
    if (!_hash || Diverged()) return;
    std::uint64_t actual = _hash->Compute();
    if (actual == expected) return;
    _divergedAt = _next;
    // Only the first parting is worth a line: after it every check disagrees.
    Log::Errorf("replay diverged by frame {} ({}): recorded state hash {}, replayed {}", _next,
                where, StateHash::ToHex(expected), StateHash::ToHex(actual));
}

} // namespace clawline
