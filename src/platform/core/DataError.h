#pragma once

#include <string>
#include <utility>

namespace clawline {

/// One thing wrong with outside data: which file (or source, such as "automation"), where in it
/// (a JSON pointer, "" for the whole of it) and what.
struct DataError {
    std::string File;
    std::string Path;
    std::string Message;

    DataError() = default;
    DataError(std::string file, std::string path, std::string message)
        : File(std::move(file)), Path(std::move(path)), Message(std::move(message)) {}

    /// "<file>: <path>: <message>", the line the log and the validators print.
    std::string ToString() const {
        return File + ": " + (Path.empty() ? std::string("/") : Path) + ": " + Message;
    }

    bool operator==(const DataError&) const = default;
};

} // namespace clawline
