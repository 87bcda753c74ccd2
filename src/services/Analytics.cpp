#include "services/Analytics.h"

namespace clawline {

void Analytics::LogLevel(LevelState state, int level, int attempt) {
    Reports().Record("LogLevel", ToString(state), level, attempt);
}

CallRecorder& Analytics::Reports() {
    static CallRecorder reports;
    return reports;
}

std::string_view ToString(Analytics::LevelState state) {
    switch (state) {
    case Analytics::LevelState::Start:
        return "Start";
    case Analytics::LevelState::Complete:
        return "Complete";
    case Analytics::LevelState::Restart:
        return "Restart";
    case Analytics::LevelState::Fail:
        return "Fail";
    case Analytics::LevelState::Skip:
        return "Skip";
    }
    return "Unknown";
}

} // namespace clawline
