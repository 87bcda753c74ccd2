#pragma once

#include <chrono>
#include <optional>

namespace clawline {

/// The calendar clock, in UTC. Game logic that keeps dates (retention, event times) reads it here
/// rather than the system clock, so a test can stand on any day it likes.
class UtcClock final {
public:
    using TimePoint = std::chrono::sys_time<std::chrono::milliseconds>;

    UtcClock() = delete;

    /// The present instant: the system clock, or the pinned instant while one is set.
    static TimePoint Now();
    /// Pins Now to `instant`; nothing lets the system clock through again. Main thread only.
    static void SetOverride(std::optional<TimePoint> instant);
};

} // namespace clawline
