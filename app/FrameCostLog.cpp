/*
 * Writes each frame sample as one line of JSON to a file this object owns from Open until the next
 * Open or its destruction.
 */
#include "FrameCostLog.h"

#include <cerrno>
#include <cstring>
#include <fmt/format.h>

namespace clawline {

FrameCostLog::~FrameCostLog() {
    if (_file) std::fclose(_file);
}

bool FrameCostLog::Open(const std::string& path, std::string& error) {
    if (_file) std::fclose(_file);
    _file = std::fopen(path.c_str(), "w");
    if (!_file) error = fmt::format("cannot write {}: {}", path, std::strerror(errno));
    return _file != nullptr;
}

void FrameCostLog::Write(const FrameSample& sample) {
    if (!_file) return;
    // A frame that took both a press and a release is written as "down".
    const char* pointer = sample.Pressed ? "down" : sample.Released ? "up" : "";
    // State goes in unescaped, so it must hold no quotes or backslashes.
    fmt::print(_file,
               "{{\"frame\":{},\"us\":{:.1f},\"allocs\":{},\"state\":\"{}\",\"pointer\":\"{}\","
               "\"logged\":{},\"reported\":{}}}\n",
               sample.Cost.Frame, sample.Cost.Microseconds, sample.Cost.Allocations, sample.State,
               pointer, sample.LogLines, sample.LevelReports);
}

} // namespace clawline
