#pragma once

#include "FrameCostMeter.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace clawline {

/// One measured frame and what the game did in it, so a reader of the figures can tell a frame
/// that builds texts by design (a log line, a level report) from one that should cost nothing.
struct FrameSample {
    FrameCost Cost;
    /// The game's state machine state ("MenuState", "GameState", ...; "None" without one).
    std::string_view State;
    /// The frame took a press or a release of the pointer.
    bool Pressed = false;
    bool Released = false;
    /// Log entries and level reports (analytics) the frame wrote.
    std::uint64_t LogLines = 0;
    std::uint64_t LevelReports = 0;
};

/// --frame-costs FILE: one JSON line per frame with what it cost and what the game was doing,
/// {"frame":12,"us":31.4,"allocs":0,"state":"GameState","pointer":"down","logged":0,
/// "reported":0} ("pointer" is "down", "up" or ""). Written between frames, never inside one,
/// so the file costs the figures nothing.
class FrameCostLog final {
public:
    FrameCostLog() = default;
    ~FrameCostLog();
    FrameCostLog(const FrameCostLog&) = delete;
    FrameCostLog& operator=(const FrameCostLog&) = delete;

    /// False with `error` set when the file cannot be created.
    bool Open(const std::string& path, std::string& error);
    bool IsOpen() const { return _file != nullptr; }
    void Write(const FrameSample& sample);

private:
    std::FILE* _file = nullptr;
};

} // namespace clawline
