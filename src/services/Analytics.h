#pragma once

#include "platform/services/CallRecorder.h"

#include <string_view>

namespace clawline {

// Stand-in until the analytics facade lands: level reports are recorded, and go nowhere else.
class Analytics final {
public:
    enum class LevelState { Start = 0, Complete = 1, Restart = 2, Fail = 3, Skip = 4 };

    static void LogLevel(LevelState state, int level, int attempt);
    /// Every report so far, "LogLevel(Start, 5, 0)" (the newest CallRecorder::CAPACITY).
    static CallRecorder& Reports();
};

std::string_view ToString(Analytics::LevelState state);

} // namespace clawline
