#pragma once

#include "FrameCostMeter.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace clawline {

/// --frame-costs FILE: one JSON line per frame with what it cost and what the game was doing,
/// {"frame":12,"us":31.4,"allocs":0,"state":"GameState"}. Written between frames, never inside
/// one, so the file costs the figures nothing.
class FrameCostLog final {
public:
    FrameCostLog() = default;
    ~FrameCostLog();
    FrameCostLog(const FrameCostLog&) = delete;
    FrameCostLog& operator=(const FrameCostLog&) = delete;

    /// False with `error` set when the file cannot be created.
    bool Open(const std::string& path, std::string& error);
    bool IsOpen() const { return _file != nullptr; }
    /// `state` is the game's state machine state ("MenuState", "GameState", ...).
    void Write(const FrameCost& cost, std::string_view state);

private:
    std::FILE* _file = nullptr;
};

} // namespace clawline
