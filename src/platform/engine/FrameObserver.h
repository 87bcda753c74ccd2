#pragma once

namespace clawline {

/// Told when each engine frame starts and ends, around everything the frame runs (scene loads,
/// physics, components, routines, tweens, drawing, deferred destruction), so what measures a
/// frame sees the game's work and nothing of the loop around it (replay checks, a bot).
class FrameObserver {
public:
    virtual ~FrameObserver() = default;
    virtual void FrameStarted() = 0;
    virtual void FrameEnded() = 0;
};

} // namespace clawline
