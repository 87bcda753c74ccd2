#pragma once

#include <string>

namespace clawline {

/// One thing wrong with a level file: which file, where in it (a JSON pointer, "" for the
/// whole file) and what.
struct LevelProblem {
    std::string File;
    std::string Path;
    std::string Message;

    /// "<file>: <path>: <message>", the line the log and the validator print.
    std::string ToString() const {
        return File + ": " + (Path.empty() ? std::string("/") : Path) + ": " + Message;
    }
};

} // namespace clawline
