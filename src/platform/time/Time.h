#pragma once

#include <cstdint>

namespace clawline {

/// The engine's clocks for one run. Headless, both clocks are virtual: real time advances by
/// the unscaled frame delta, so a headless run is exact and as fast as the machine allows.
struct Clock {
    static constexpr float FIXED_DELTA = 0.02f;  ///< one physics step of game time
    static constexpr float MAX_DELTA = 1.0f / 3; ///< a long stall counts as a third of a second

    float TimeScale = 1.0f;
    int TargetFrameRate = 60;
    std::uint64_t FrameCount = 0;
    float DeltaTime = 0;         ///< scaled and capped
    float UnscaledDeltaTime = 0; ///< the frame's real length, capped
    double GameTime = 0;         ///< scaled time since start
    double RealTime = 0;         ///< real time since start
    double FixedTime = 0;        ///< game time the physics has been stepped to
    bool InPhysicsStep = false;

    /// Advances by one frame of `unscaledDelta` real seconds; returns the physics steps due.
    int Advance(float unscaledDelta);
};

/// Static view of the current engine's clock, as game code reads it.
class Time final {
public:
    /// Game seconds of this frame (the fixed step inside physics steps).
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float FixedDeltaTime() { return Clock::FIXED_DELTA; }
    static double TimeSinceStart();
    static double RealTimeSinceStart();
    static float TimeScale();
    /// 0 pauses game time; real-time waits and tweens go on.
    static void SetTimeScale(float scale);
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
    static std::uint64_t FrameCount();
};

} // namespace clawline
