/*
 * Advances the clocks by one frame and counts the physics steps due; the Time functions read or
 * change the current engine's Clock, so they need a current engine.
 */
#include "platform/time/Time.h"

#include "platform/engine/Engine.h"

#include <algorithm>
#include <cmath>

namespace clawline {

int Clock::Advance(float unscaledDelta) {
    float capped = std::clamp(unscaledDelta, 0.0f, MAX_DELTA);
    ++FrameCount;
    UnscaledDeltaTime = capped;
    DeltaTime = capped * TimeScale;
    // RealTime takes the uncapped length: a 1 s stall adds 1 s here but only a third of a second,
    // times TimeScale, to GameTime.
    RealTime += std::max(unscaledDelta, 0.0f);
    GameTime += DeltaTime;
    int steps = 0;
    // Small tolerance so a 0.02 s frame gives exactly one step despite float sums.
    while (FixedTime + FIXED_DELTA <= GameTime + 1e-7) {
        // Time short of a full step carries over: 0.05 s of game time gives two steps and leaves
        // 0.01 s.
        FixedTime += FIXED_DELTA;
        ++steps;
    }
    return steps;
}

float Time::DeltaTime() {
    const Clock& c = Engine::Current().GetClock();
    return c.InPhysicsStep ? Clock::FIXED_DELTA : c.DeltaTime;
}
float Time::UnscaledDeltaTime() {
    return Engine::Current().GetClock().UnscaledDeltaTime;
}
double Time::TimeSinceStart() {
    return Engine::Current().GetClock().GameTime;
}
double Time::RealTimeSinceStart() {
    return Engine::Current().GetClock().RealTime;
}
float Time::TimeScale() {
    return Engine::Current().GetClock().TimeScale;
}
void Time::SetTimeScale(float scale) {
    // Infinity and NaN fall back to 1, and a negative scale becomes 0, which keeps game time from
    // running backwards.
    Engine::Current().GetClock().TimeScale = std::isfinite(scale) ? std::max(scale, 0.0f) : 1.0f;
}
int Time::TargetFrameRate() {
    return Engine::Current().GetClock().TargetFrameRate;
}
void Time::SetTargetFrameRate(int fps) {
    Engine::Current().GetClock().TargetFrameRate = fps;
}
std::uint64_t Time::FrameCount() {
    return Engine::Current().GetClock().FrameCount;
}

} // namespace clawline
