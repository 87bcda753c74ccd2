/*
 * Returns the pinned instant unchanged while one is set, and otherwise the system time rounded
 * down to whole milliseconds.
 */
#include "platform/time/UtcClock.h"

namespace clawline {

namespace {

std::optional<UtcClock::TimePoint> g_override;

} // namespace

UtcClock::TimePoint UtcClock::Now() {
    if (g_override) return *g_override;
    return std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now());
}

void UtcClock::SetOverride(std::optional<TimePoint> instant) {
    g_override = instant;
}

} // namespace clawline
