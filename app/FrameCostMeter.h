#pragma once

#include "platform/engine/FrameObserver.h"

#include <chrono>
#include <cstdint>
#include <functional>

namespace clawline {

/// What one engine frame cost: its wall time and the heap allocations the frame thread made.
struct FrameCost {
    /// The engine's frame count once the frame has run (the first frame is 1).
    std::uint64_t Frame = 0;
    double Microseconds = 0.0;
    std::uint64_t Allocations = 0;
};

/// Measures every engine frame it observes, from its first step to its last: the program feeds
/// the figures to the bot's report and to --frame-costs. Allocations are counted on the frame
/// thread alone, so a save written behind the frame does not show as the frame's.
class FrameCostMeter final : public FrameObserver {
public:
    void FrameStarted() override;
    void FrameEnded() override;

    /// The last frame that ended.
    const FrameCost& Last() const { return _last; }
    /// Called with each frame's figures once they are taken; null for none.
    void SetSink(std::function<void(const FrameCost&)> sink) { _sink = std::move(sink); }

private:
    std::function<void(const FrameCost&)> _sink;
    std::chrono::steady_clock::time_point _start;
    std::uint64_t _startAllocations = 0;
    FrameCost _last;
};

} // namespace clawline
