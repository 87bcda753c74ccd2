#pragma once

#include "platform/core/Result.h"
#include "platform/input/KeyCode.h"
#include "platform/input/PointerEvent.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace clawline {

/// What a run starts from: the seed of the random generator and whatever the program says
/// shapes the run (screen size, build), so a replay can warn when it is not run the same way.
struct RecordingHeader {
    std::uint64_t Seed = 0;
    nlohmann::ordered_json Meta = nlohmann::ordered_json::object();
};

/// One frame of a run: the input that arrived before it, then its length.
struct RecordedFrame {
    float Delta = 0; ///< unscaled seconds, exactly as the frame loop was given it
    std::vector<PointerEvent> Pointer;
    std::vector<bool> Focus;           ///< focus changes, in order (rare; usually empty)
    std::vector<KeyCode> Keys;         ///< keys pressed, in order (rare; usually empty)
    std::optional<std::uint64_t> Hash; ///< state hash after the frame, at checkpoints
};

/// A recorded run. On disk it is JSON lines, written as the run goes so a crash keeps every
/// frame before it:
///   {"format":"clawline-input","version":1,"seed":1234,"meta":{...}}
///   {"d":0.016666668,"p":[["down",270,480],["move",275,470]]}   one line per frame
///   {"d":0.016666668,"k":["Escape"]}                            keys pressed before it
///   {"h":"89ab..."}                                             state hash after that frame
///   {"end":true,"frames":600,"h":"..."}                         only when the run ended cleanly
/// Floats are written in their shortest exact form and read back as floats, bit for bit.
struct InputRecording {
    static constexpr int VERSION = 1;
    static constexpr std::string_view FORMAT = "clawline-input";
    /// Longest file read: about a day of play at 60 fps; anything larger is not a recording.
    static constexpr std::size_t MAX_FILE_BYTES = 256 * 1024 * 1024;
    /// Deepest nesting of one line; a frame line nests three deep. Checked on the raw text, so
    /// a hostile line cannot make the parser recurse.
    static constexpr int MAX_NESTING = 32;

    RecordingHeader Header;
    std::vector<RecordedFrame> Frames;
    bool Complete = false;                  ///< the end line was there
    std::optional<std::uint64_t> FinalHash; ///< state hash when the recorded run ended

    static std::string HeaderLine(const RecordingHeader& header);
    /// The frame's input and delta; its checkpoint hash, if any, is a line of its own.
    static std::string FrameLine(const RecordedFrame& frame);
    static std::string CheckpointLine(std::uint64_t hash);
    static std::string EndLine(std::uint64_t frames, std::optional<std::uint64_t> hash);

    void Write(std::ostream& out) const;
    /// Reads a recording. Bad data is one error whose file is "<source>:<line>"; a last line cut
    /// off by a crash is dropped, and said so as a problem beside the recording.
    static Result<InputRecording> Parse(std::string_view text, std::string_view sourceName);
    /// Reads a recording file: a regular file of at most MAX_FILE_BYTES.
    static Result<InputRecording> Load(const std::filesystem::path& file);
    /// "<source>:<line>: why", the line the program prints for an error or problem of a
    /// recording (their path is always "").
    static std::string Describe(const DataError& error);
};

/// The protocol's and the recording's name for a pointer action: "down", "move", "up".
std::string_view PointerActionName(PointerAction action);
std::optional<PointerAction> ParsePointerAction(std::string_view name);

} // namespace clawline
