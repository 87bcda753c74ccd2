/*
 * Writes a run as text lines while passing the same input and frames on to the engine. Queue,
 * QueueKey and NotifyFocus collect into one pending frame, which Frame writes together with its
 * delta before the engine runs it. Once Finish has written the end line, or a write has failed,
 * the calls still reach the engine and nothing more is written.
 */
#include "platform/automation/InputRecorder.h"

#include "platform/automation/StateHash.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"

#include <fstream>

namespace clawline {

InputRecorder::InputRecorder(Engine& engine, std::ostream& out, const RecordingHeader& header,
                             const StateHash* hash, int checkpointInterval)
    : _engine(engine), _out(&out), _hash(hash),
      _checkpointInterval(checkpointInterval > 0 ? checkpointInterval : 0) {
    WriteLine(InputRecording::HeaderLine(header));
}

std::unique_ptr<InputRecorder> InputRecorder::Create(Engine& engine,
                                                     const std::filesystem::path& file,
                                                     const RecordingHeader& header,
                                                     const StateHash* hash, int checkpointInterval,
                                                     std::string& error) {
    auto out = std::make_unique<std::ofstream>(file, std::ios::binary | std::ios::trunc);
    if (!*out) {
        error = fmt::format("{}: cannot be written", file.string());
        return nullptr;
    }
    // The recorder first borrows the stream, then owns it; moving the unique_ptr leaves the stream
    // where it is, so the borrowed pointer stays valid.
    auto recorder = std::make_unique<InputRecorder>(engine, *out, header, hash, checkpointInterval);
    recorder->_ownedOut = std::move(out);
    recorder->_name = file.string();
    return recorder;
}

InputRecorder::~InputRecorder() {
    Finish();
}

void InputRecorder::Queue(const PointerEvent& event) {
    if (!_finished) _pending.Pointer.push_back(event);
    _engine.GetInput().Queue(event);
}

void InputRecorder::QueueKey(KeyCode key) {
    if (!_finished) _pending.Keys.push_back(key);
    _engine.GetInput().QueueKey(key);
}

void InputRecorder::NotifyFocus(bool focused) {
    if (!_finished) _pending.Focus.push_back(focused);
    _engine.NotifyFocus(focused);
}

void InputRecorder::Frame(float unscaledDelta) {
    if (_finished) {
        _engine.Frame(unscaledDelta);
        return;
    }
    _pending.Delta = unscaledDelta;
    WriteLine(InputRecording::FrameLine(_pending));
    // Cleared before the engine runs, so input queued from inside this frame goes into the next
    // frame's line.
    _pending = RecordedFrame{};
    _engine.Frame(unscaledDelta);
    ++_frames;
    // Computed after the frame, so the hash describes the state it left. With an interval of 300,
    // checkpoints follow frames 300 and 600.
    if (_hash && _checkpointInterval > 0 && _frames % _checkpointInterval == 0)
        WriteLine(InputRecording::CheckpointLine(_hash->Compute()));
}

void InputRecorder::Finish() {
    // The destructor calls this too, so a second call must write nothing.
    if (_finished) return;
    _finished = true;
    std::optional<std::uint64_t> hash;
    // Reads live state, so the hash object must still exist when an unfinished recorder is
    // destroyed.
    if (_hash) hash = _hash->Compute();
    WriteLine(InputRecording::EndLine(_frames, hash));
    _out = nullptr;
    _ownedOut.reset();
}

void InputRecorder::WriteLine(const std::string& line) {
    if (_writeFailed || !_out) return;
    // Flushed line by line: a run that crashes is the one most worth replaying.
    *_out << line << '\n';
    _out->flush();
    if (!*_out) {
        _writeFailed = true;
        Log::Errorf("{}: writing the input recording failed; the run goes on unrecorded", _name);
    }
}

} // namespace clawline
