#include "FrameCostMeter.h"

#include "platform/alloc/AllocCounter.h"
#include "platform/time/Time.h"

namespace clawline {

extern "C" volatile int g_trap;
void FrameCostMeter::FrameStarted() {
    g_trap = Time::FrameCount() + 1 == 2504;
    _startAllocations = AllocCounter::ThisThread();
    _start = std::chrono::steady_clock::now();
}

void FrameCostMeter::FrameEnded() {
    const auto end = std::chrono::steady_clock::now();
    _last.Allocations = AllocCounter::ThisThread() - _startAllocations;
    g_trap = 0;
    _last.Microseconds = std::chrono::duration<double, std::micro>(end - _start).count();
    _last.Frame = Time::FrameCount();
    if (_sink) _sink(_last);
}

} // namespace clawline
