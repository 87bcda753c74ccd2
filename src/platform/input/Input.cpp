/*
 * Turns queued pointer and key events into per-frame state, which game code polls through the
 * static Input calls that forward to the current engine's InputState. BeginFrame has to run before
 * a frame's reads, since it applies the queues and resets the press and release flags.
 * ParseKeyName matches against KeyName's output, so the two directions agree.
 */
#include "platform/input/Input.h"

#include "platform/engine/Engine.h"

#include <algorithm>

namespace clawline {

std::string_view KeyName(KeyCode key) {
    switch (key) {
    case KeyCode::Escape:
        return "Escape";
    case KeyCode::F1:
        return "F1";
    }
    return "Escape";
}

std::optional<KeyCode> ParseKeyName(std::string_view name) {
    for (KeyCode key : {KeyCode::Escape, KeyCode::F1})
        if (KeyName(key) == name) return key;
    return std::nullopt;
}

void InputState::BeginFrame() {
    _down = false;
    _up = false;
    // The swap hands over the queued keys and keeps both buffers in use; last frame's keys land in
    // _keyQueue and are dropped there.
    _keysDown.swap(_keyQueue);
    _keyQueue.clear();
    while (!_queue.empty()) {
        const PointerEvent e = _queue.front();
        if (e.Action == PointerAction::Move) {
            _position = e.Position;
            _queue.pop_front();
            continue;
        }
        bool press = e.Action == PointerAction::Down;
        if (press == _held) { // a press while held or a release while up changes nothing
            _position = e.Position;
            _queue.pop_front();
            continue;
        }
        // With Down, Move, Up queued, this frame takes the press and the move, then stops with Up
        // still at the front.
        if (_down || _up) break; // one transition per frame; the rest waits for the next
        _position = e.Position;
        _held = press;
        _down = press;
        _up = !press;
        _queue.pop_front();
    }
}

void InputState::Clear() {
    _queue.clear();
    _keyQueue.clear();
    _keysDown.clear();
    _down = _up = _held = false;
}

bool InputState::KeyDown(KeyCode key) const {
    return std::find(_keysDown.begin(), _keysDown.end(), key) != _keysDown.end();
}

bool Input::GetPointerDown() {
    return Engine::Current().GetInput().PointerDown();
}
bool Input::GetPointer() {
    return Engine::Current().GetInput().PointerHeld();
}
bool Input::GetPointerUp() {
    return Engine::Current().GetInput().PointerUp();
}
Vec2 Input::PointerPosition() {
    return Engine::Current().GetInput().PointerPosition();
}
bool Input::GetKeyDown(KeyCode key) {
    return Engine::Current().GetInput().KeyDown(key);
}

} // namespace clawline
