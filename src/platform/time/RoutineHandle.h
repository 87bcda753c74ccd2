#pragma once

#include <cstdint>

namespace clawline {

/// Refers to a started TimedRoutine; reads as not running once it has finished or been stopped.
struct RoutineHandle {
    std::uint32_t Slot = 0;
    std::uint32_t Generation = 0;

    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    bool operator==(const RoutineHandle&) const = default;
};

} // namespace clawline
