#pragma once

#include "platform/automation/InputRecording.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace clawline {

class Engine;
class StateHash;

/// Plays a recording back frame by frame: each frame gets the recorded input and the recorded
/// delta, whatever pace the display keeps, so the run comes out exactly as it was recorded.
/// Seed the random generator with Seed() before the first scene is built.
class InputReplayer final {
public:
    /// With a state hash, the recording's checkpoints are checked as they are passed and the
    /// first disagreement is logged as an error.
    InputReplayer(Engine& engine, InputRecording recording, const StateHash* hash = nullptr);
    /// Null with `error` set ("<file>:<line>: why") when the file cannot be read.
    static std::unique_ptr<InputReplayer> Load(Engine& engine, const std::filesystem::path& file,
                                               const StateHash* hash, std::string& error);

    const RecordingHeader& Header() const { return _recording.Header; }
    std::uint64_t Seed() const { return _recording.Header.Seed; }

    /// Plays the next recorded frame; false (and nothing runs) once the recording is used up.
    bool Frame();
    bool Finished() const { return _next >= _recording.Frames.size(); }
    std::size_t FramesPlayed() const { return _next; }
    std::size_t FrameCount() const { return _recording.Frames.size(); }

    /// The first checked frame (counted from 1) whose state differed from the recording's; the
    /// parting happened there or since the check before. 0 while every check agreed.
    std::uint64_t DivergedAtFrame() const { return _divergedAt; }
    bool Diverged() const { return _divergedAt != 0; }
    /// Every check there was agreed and the recorded run's final hash was reached.
    bool Verified() const { return _endChecked && !Diverged(); }

private:
    void Check(std::uint64_t expected, const char* where);

    Engine& _engine;
    InputRecording _recording;
    const StateHash* _hash;
    std::size_t _next = 0;
    std::uint64_t _divergedAt = 0;
    bool _endChecked = false;
};

} // namespace clawline
