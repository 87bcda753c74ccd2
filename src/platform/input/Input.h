#pragma once

#include "platform/core/Vec2.h"
#include "platform/input/KeyCode.h"
#include "platform/input/PointerEvent.h"

#include <deque>
#include <vector>

namespace clawline {

/// The primary pointer and the keys as the game sees them in one frame. Whatever feeds it (the
/// window, a recording, the automation driver, a test) queues events; each frame takes the
/// queued moves and at most one press or release, so a press and release queued together
/// still give one frame held and one frame released, and every key pressed since the last
/// frame.
class InputState final {
public:
    void Queue(const PointerEvent& event) { _queue.push_back(event); }
    void QueueKey(KeyCode key) { _keyQueue.push_back(key); }
    /// Applies the queued events for a new frame (step 1 of the frame loop).
    void BeginFrame();
    void Clear();

    bool PointerDown() const { return _down; }
    bool PointerHeld() const { return _held; }
    bool PointerUp() const { return _up; }
    Vec2 PointerPosition() const { return _position; }
    /// Pressed since the last frame.
    bool KeyDown(KeyCode key) const;
    bool QueueEmpty() const { return _queue.empty() && _keyQueue.empty(); }

private:
    std::deque<PointerEvent> _queue;
    std::vector<KeyCode> _keyQueue;
    std::vector<KeyCode> _keysDown;
    bool _down = false;
    bool _held = false;
    bool _up = false;
    Vec2 _position;
};

/// Static view of the current engine's pointer, as game code reads it.
class Input final {
public:
    /// Pressed this frame.
    static bool GetPointerDown();
    /// Held down this frame (including the frame it was pressed).
    static bool GetPointer();
    /// Released this frame.
    static bool GetPointerUp();
    /// Screen pixels, origin bottom-left.
    static Vec2 PointerPosition();
    /// Pressed this frame.
    static bool GetKeyDown(KeyCode key);
};

} // namespace clawline
