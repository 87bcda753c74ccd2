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

void FrameCostLog::Write(const FrameCost& cost, std::string_view state) {
    if (!_file) return;
    fmt::print(_file, "{{\"frame\":{},\"us\":{:.1f},\"allocs\":{},\"state\":\"{}\"}}\n", cost.Frame,
               cost.Microseconds, cost.Allocations, state);
}

} // namespace clawline
