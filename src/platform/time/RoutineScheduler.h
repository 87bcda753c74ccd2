#pragma once

#include "platform/scene/Object.h"
#include "platform/time/TimedRoutine.h"

#include <cstdint>
#include <vector>

namespace clawline {

class Component;

enum class RoutineWaitKind : std::uint8_t {
    None, ///< running, or just started
    GameSeconds,
    RealSeconds,
    NextFrame,
    EndOfFrame,
    Condition,
    Child, ///< a child routine it awaits; resumed when the child ends
};

/// Runs every TimedRoutine of the engine. Slots are reused, so a warm scheduler resumes and
/// finishes routines without touching the heap (coroutine frames are allocated at start).
class RoutineScheduler final {
public:
    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Component& owner, TimedRoutine routine);
    void Stop(RoutineHandle handle);
    void StopAll(ObjectId owner);
    void StopEverything();
    bool IsRunning(RoutineHandle handle) const;
    std::size_t RunningCount() const;

    /// The clocks that new waits are measured from; the engine sets them as each frame begins.
    void SetClock(std::uint64_t frame, double gameTime, double realTime);
    /// Resumes routines whose time, frame or condition has come (step 4 of the frame).
    void Tick();
    /// Resumes routines waiting for the end of the frame (step 5).
    void TickEndOfFrame();

    // Called by the awaiters.
    void SetWait(std::uint32_t slot, RoutineWaitKind kind, double seconds);
    void SetWaitUntil(std::uint32_t slot, bool (*check)(void*), void* state);
    /// Starts a child for the parent in `parentSlot`; false when the child ended at once.
    bool StartChild(std::uint32_t parentSlot, TimedRoutine::Handle child);

    /// The scheduler the current engine uses (for RoutineHandle::IsRunning).
    static RoutineScheduler* Current();

private:
    struct Slot {
        TimedRoutine::Handle Coroutine;
        ObjectId Owner;
        std::uint32_t Generation = 1;
        bool Active = false;
        bool Executing = false;
        bool StopRequested = false;
        RoutineWaitKind Kind = RoutineWaitKind::None;
        double Until = 0;
        std::uint64_t SetFrame = 0;
        bool (*Check)(void*) = nullptr;
        void* CheckState = nullptr;
        std::uint32_t Parent = 0; ///< slot awaiting this one as its child, 0 for none
        std::uint32_t Child = 0;  ///< child slot this one awaits, 0 for none
    };

    std::uint32_t Allocate(ObjectId owner, TimedRoutine::Handle coroutine);
    void Resume(std::uint32_t slot);
    void Finish(std::uint32_t slot, bool resumeParent);
    bool Ready(const Slot& slot) const;

    std::vector<Slot> _slots; ///< index 0 unused
    std::vector<std::uint32_t> _free;
    struct OrderEntry {
        std::uint32_t Slot;
        std::uint32_t Generation;
    };
    std::vector<OrderEntry> _order; ///< started routines in start order; stale entries skipped
    bool _orderDirty = false;
    std::uint64_t _frame = 0;
    double _gameTime = 0;
    double _realTime = 0;
};

} // namespace clawline
