/*
 * Reads the allocation counter and the clock at both ends of a frame and passes the differences
 * on.
 */
#include "FrameCostMeter.h"

#include "platform/alloc/AllocCounter.h"
#include "platform/time/Time.h"

namespace clawline {

void FrameCostMeter::FrameStarted() {
    _startAllocations = AllocCounter::ThisThread();
    _start = std::chrono::steady_clock::now();
}

void FrameCostMeter::FrameEnded() {
    const auto end = std::chrono::steady_clock::now();
    _last.Allocations = AllocCounter::ThisThread() - _startAllocations;
    _last.Microseconds = std::chrono::duration<double, std::micro>(end - _start).count();
    _last.Frame = Time::FrameCount();
    // The sink runs after both readings, so its own work stays out of this frame's figures.
    if (_sink) _sink(_last);
}

} // namespace clawline
