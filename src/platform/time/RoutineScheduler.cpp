/*
 * Starts, resumes, stops and chains coroutines kept in a reusable slot table. Once the clocks are
 * set for a frame, Tick and later TickEndOfFrame walk _order, so due routines resume in start
 * order. Awaiters record in the slot what a routine waits for, Resume runs it to its next wait,
 * and Finish destroys the frame and wakes an awaiting parent. Slots are addressed by index and
 * generation because the table can grow and slots are reused while old handles are still held.
 */
#include "platform/time/RoutineScheduler.h"

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Component.h"

namespace clawline {

namespace {
// Float clocks summed frame by frame drift below this; a 0.1 s wait at 60 fps ends on frame 6.
constexpr double TIME_EPSILON = 1e-6;
} // namespace

// Returning normally takes the coroutine to its final suspend point, so Resume sees it as done and
// an awaiting parent continues as after a normal end.
void TimedRoutine::promise_type::unhandled_exception() {
    Log::Exception("Unhandled exception in a timed routine; the routine has been stopped");
}

// Passes ownership of the child's frame to the scheduler. Returning true keeps the parent
// suspended; false lets it continue at once.
bool TimedRoutine::await_suspend(Handle parent) {
    Handle child = Release();
    return parent.promise().Scheduler->StartChild(parent.promise().Slot, child);
}

bool RoutineHandle::IsRunning() const {
    const RoutineScheduler* scheduler = RoutineScheduler::Current();
    return scheduler && scheduler->IsRunning(*this);
}

RoutineScheduler* RoutineScheduler::Current() {
    return Engine::HasCurrent() ? &Engine::Current().Routines() : nullptr;
}

RoutineScheduler::RoutineScheduler() {
    _slots.resize(1);
    _slots.reserve(256);
    _order.reserve(256);
}

RoutineScheduler::~RoutineScheduler() {
    StopEverything();
}

void RoutineScheduler::SetClock(std::uint64_t frame, double gameTime, double realTime) {
    _frame = frame;
    _gameTime = gameTime;
    _realTime = realTime;
}

std::uint32_t RoutineScheduler::Allocate(ObjectId owner, TimedRoutine::Handle coroutine) {
    std::uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(_slots.size());
        _slots.emplace_back();
    }
    Slot& s = _slots[index];
    s.Coroutine = coroutine;
    s.Owner = owner;
    s.Active = true;
    s.Executing = false;
    s.StopRequested = false;
    s.Kind = RoutineWaitKind::None;
    s.SetFrame = _frame;
    s.Check = nullptr;
    s.CheckState = nullptr;
    s.Parent = 0;
    s.Child = 0;
    coroutine.promise().Scheduler = this;
    coroutine.promise().Slot = index;
    _order.push_back(OrderEntry{index, s.Generation});
    return index;
}

RoutineHandle RoutineScheduler::Start(Component& owner, TimedRoutine routine) {
    TimedRoutine::Handle h = routine.Release();
    if (!h) return {};
    std::uint32_t slot = Allocate(owner.Id(), h);
    // Taken before Resume: a routine that ends in its first stretch raises the generation, and the
    // returned handle then reads as not running.
    RoutineHandle handle{slot, _slots[slot].Generation};
    Resume(slot);
    return handle;
}

bool RoutineScheduler::StartChild(std::uint32_t parentSlot, TimedRoutine::Handle child) {
    std::uint32_t c = Allocate(_slots[parentSlot].Owner, child);
    _slots[c].Parent = parentSlot;
    // The links must be set before the child runs, since a child that ends at once clears them
    // through Finish.
    _slots[parentSlot].Child = c;
    _slots[parentSlot].Kind = RoutineWaitKind::Child;
    Resume(c);
    // A child that ended at once has cleared the link: the parent goes straight on.
    return _slots[parentSlot].Child != 0;
}

void RoutineScheduler::Resume(std::uint32_t slot) {
    TimedRoutine::Handle h = _slots[slot].Coroutine;
    _slots[slot].Kind = RoutineWaitKind::None;
    // Marks the frame as on the call stack, so that a stop meanwhile sets StopRequested instead of
    // destroying running code.
    _slots[slot].Executing = true;
    h.resume();
    // The routine may have started others and grown the slot table: index again.
    Slot& s = _slots[slot];
    s.Executing = false;
    if (h.done() || s.StopRequested) Finish(slot, h.done());
}

// Ends a routine and the child it awaits. The slot is released and its generation raised before
// destroy(), because destructors of the routine's locals may call back into the scheduler and must
// find it ended. They may also grow the table, so s is not used afterwards and the parent is
// looked up by index.
void RoutineScheduler::Finish(std::uint32_t slot, bool resumeParent) {
    Slot& s = _slots[slot];
    if (!s.Active) return;
    if (s.Child) {
        Slot& child = _slots[s.Child];
        // Unlinked first, so the child's own end does not wake the parent being finished.
        child.Parent = 0;
        // A child that is running right now (it stopped us) ends when it next waits.
        if (child.Executing)
            child.StopRequested = true;
        else
            Finish(s.Child, false);
        s.Child = 0;
    }
    TimedRoutine::Handle h = s.Coroutine;
    std::uint32_t parent = s.Parent;
    s.Active = false;
    s.Coroutine = {};
    s.Parent = 0;
    ++s.Generation;
    _free.push_back(slot);
    _orderDirty = true;
    h.destroy();

    if (parent) {
        Slot& p = _slots[parent];
        if (!p.Active || p.Child != slot) return;
        p.Child = 0;
        if (p.Executing) {
            p.Kind = RoutineWaitKind::None; // still inside StartChild: it carries on by itself
        } else if (resumeParent && !p.StopRequested) {
            Resume(parent);
        } else {
            // The child was stopped from outside: let the parent go on next frame rather than
            // wait forever.
            p.Kind = RoutineWaitKind::NextFrame;
            p.SetFrame = _frame;
        }
    }
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!IsRunning(handle)) return;
    Slot& s = _slots[handle.Slot];
    if (s.Executing) {
        s.StopRequested = true;
        return;
    }
    Finish(handle.Slot, false);
}

void RoutineScheduler::StopAll(ObjectId owner) {
    // A parent comes before its child in _order, so stopping it also finishes a waiting child,
    // whose later entry then no longer matches.
    for (std::size_t k = 0; k < _order.size(); ++k) {
        OrderEntry e = _order[k];
        const Slot& s = _slots[e.Slot];
        if (s.Active && s.Generation == e.Generation && s.Owner == owner)
            Stop(RoutineHandle{e.Slot, e.Generation});
    }
}

void RoutineScheduler::StopEverything() {
    for (std::size_t k = 0; k < _order.size(); ++k) {
        OrderEntry e = _order[k];
        Slot& s = _slots[e.Slot];
        if (!s.Active || s.Generation != e.Generation) continue;
        s.Child = 0; // every routine goes, so no parent needs waking
        s.Parent = 0;
        if (s.Executing)
            s.StopRequested = true;
        else
            Finish(e.Slot, false);
    }
}

// Slot 0 is never handed out, so a default handle is not running. If slot 3 ends at generation 1
// and is reused at 2, the old handle fails the comparison.
bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    if (handle.Slot == 0 || handle.Slot >= _slots.size()) return false;
    const Slot& s = _slots[handle.Slot];
    return s.Active && s.Generation == handle.Generation;
}

std::size_t RoutineScheduler::RunningCount() const {
    std::size_t n = 0;
    for (std::size_t i = 1; i < _slots.size(); ++i)
        n += _slots[i].Active ? 1 : 0;
    return n;
}

void RoutineScheduler::SetWait(std::uint32_t slot, RoutineWaitKind kind, double seconds) {
    Slot& s = _slots[slot];
    s.Kind = kind;
    s.SetFrame = _frame;
    if (kind == RoutineWaitKind::GameSeconds)
        s.Until = _gameTime + seconds;
    else if (kind == RoutineWaitKind::RealSeconds)
        s.Until = _realTime + seconds;
}

void RoutineScheduler::SetWaitUntil(std::uint32_t slot, bool (*check)(void*), void* state) {
    Slot& s = _slots[slot];
    s.Kind = RoutineWaitKind::Condition;
    s.SetFrame = _frame;
    // Only the pointer is kept, so state must stay valid until the wait ends or the routine is
    // stopped.
    s.Check = check;
    s.CheckState = state;
}

bool RoutineScheduler::Ready(const Slot& s) const {
    // A wait set this frame is not due this frame, so even a wait of 0 seconds lasts until the
    // next one.
    if (s.SetFrame >= _frame) return false;
    switch (s.Kind) {
    case RoutineWaitKind::GameSeconds:
        return _gameTime + TIME_EPSILON >= s.Until;
    case RoutineWaitKind::RealSeconds:
        return _realTime + TIME_EPSILON >= s.Until;
    case RoutineWaitKind::NextFrame:
        return true;
    case RoutineWaitKind::Condition:
        return s.Check(s.CheckState);
    default:
        return false;
    }
}

void RoutineScheduler::Tick() {
    // Entries added while we walk are routines started this frame; they are not due yet.
    const std::size_t count = _order.size();
    for (std::size_t k = 0; k < count; ++k) {
        // A copy, because Resume can append to _order and move its storage.
        OrderEntry e = _order[k];
        const Slot& s = _slots[e.Slot];
        if (!s.Active || s.Generation != e.Generation || s.Executing) continue;
        if (Ready(s)) Resume(e.Slot);
    }
    // Erasing waits until the walk is over, as it would shift the indexes.
    if (_orderDirty) {
        std::erase_if(_order, [this](const OrderEntry& e) {
            const Slot& s = _slots[e.Slot];
            return !s.Active || s.Generation != e.Generation;
        });
        _orderDirty = false;
    }
}

void RoutineScheduler::TickEndOfFrame() {
    const std::size_t count = _order.size();
    for (std::size_t k = 0; k < count; ++k) {
        OrderEntry e = _order[k];
        const Slot& s = _slots[e.Slot];
        if (!s.Active || s.Generation != e.Generation || s.Executing) continue;
        // There is no frame check, so a routine that began this wait during Tick resumes in the
        // same frame; one that waits again here has been passed and resumes next frame.
        if (s.Kind == RoutineWaitKind::EndOfFrame) Resume(e.Slot);
    }
}

} // namespace clawline
