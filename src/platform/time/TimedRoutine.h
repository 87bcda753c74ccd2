#pragma once

#include "platform/core/BlockPool.h"
#include "platform/time/RoutineHandle.h"

#include <coroutine>
#include <cstdint>
#include <utility>

namespace clawline {

class RoutineScheduler;

/// A routine that runs over several frames, written as a C++20 coroutine:
///
///     TimedRoutine Door::Open() {
///         co_await Wait::Seconds(0.5f);
///         ...
///     }
///
/// Calling the function makes a suspended routine; Component::StartRoutine runs it (to its first
/// wait at once). Awaiting a TimedRoutine inside another runs it as a child and resumes the
/// parent in the same frame the child ends.
class [[nodiscard]] TimedRoutine final {
public:
    struct promise_type {
        RoutineScheduler* Scheduler = nullptr;
        std::uint32_t Slot = 0;

        TimedRoutine get_return_object() {
            return TimedRoutine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        // Routines start during play; their frames come from a pool, not the heap each time.
        static void* operator new(std::size_t size) { return BlockPool::Allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            BlockPool::Free(frame, size);
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    TimedRoutine() = default;
    explicit TimedRoutine(Handle h) : _handle(h) {}
    TimedRoutine(TimedRoutine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    TimedRoutine& operator=(TimedRoutine&& other) noexcept {
        if (this != &other) {
            Reset();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    TimedRoutine(const TimedRoutine&) = delete;
    TimedRoutine& operator=(const TimedRoutine&) = delete;
    ~TimedRoutine() { Reset(); }

    bool Valid() const { return static_cast<bool>(_handle); }
    /// Hands the coroutine over to the scheduler.
    Handle Release() { return std::exchange(_handle, {}); }

    // Awaiting a routine runs it as a child of the awaiting one.
    bool await_ready() const noexcept { return !_handle; }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}

private:
    void Reset() {
        if (_handle) _handle.destroy();
        _handle = {};
    }
    Handle _handle;
};

} // namespace clawline
