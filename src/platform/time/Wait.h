#pragma once

#include "platform/time/RoutineScheduler.h"
#include "platform/time/TimedRoutine.h"

#include <utility>

namespace clawline {

/// The things a TimedRoutine can wait for. Every wait suspends at least until the next frame,
/// except EndOfFrame, which resumes at the end of the current one.
namespace Wait {

struct TimeAwaiter {
    RoutineWaitKind Kind;
    double Seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(TimedRoutine::Handle h) const {
        h.promise().Scheduler->SetWait(h.promise().Slot, Kind, Seconds);
    }
    void await_resume() const noexcept {}
};

/// Seconds of game time: frozen while the time scale is 0.
inline TimeAwaiter Seconds(float seconds) {
    return {RoutineWaitKind::GameSeconds, seconds};
}
/// Seconds of real time: runs on while the game is paused.
inline TimeAwaiter RealSeconds(float seconds) {
    return {RoutineWaitKind::RealSeconds, seconds};
}
inline TimeAwaiter NextFrame() {
    return {RoutineWaitKind::NextFrame, 0.0};
}
inline TimeAwaiter EndOfFrame() {
    return {RoutineWaitKind::EndOfFrame, 0.0};
}

template <typename Pred> struct UntilAwaiter {
    Pred Condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(TimedRoutine::Handle h) {
        // The awaiter lives in the suspended coroutine's frame, so the scheduler may point at it.
        h.promise().Scheduler->SetWaitUntil(h.promise().Slot, &UntilAwaiter::Check, this);
    }
    void await_resume() const noexcept {}
    static bool Check(void* self) { return static_cast<UntilAwaiter*>(self)->Condition(); }
};

/// Checked once per frame from the next frame on; resumes in the first frame it holds.
template <typename Pred> UntilAwaiter<std::decay_t<Pred>> Until(Pred&& condition) {
    return {std::forward<Pred>(condition)};
}

/// Until a started routine has finished or been stopped.
inline auto Finished(RoutineHandle handle) {
    return Until([handle] { return !handle.IsRunning(); });
}

} // namespace Wait
} // namespace clawline
