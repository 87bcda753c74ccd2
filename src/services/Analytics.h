#pragma once

namespace clawline {

// Stand-in until the analytics facade lands: level reports go nowhere.
class Analytics final {
public:
    enum class LevelState { Start = 0, Complete = 1, Restart = 2, Fail = 3, Skip = 4 };

    static void LogLevel(LevelState /*state*/, int /*level*/, int /*attempt*/) {}
};

} // namespace clawline
