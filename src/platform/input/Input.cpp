#include "platform/input/Input.h"

#include "platform/engine/Engine.h"

namespace clawline {

void InputState::BeginFrame() {
    _down = false;
    _up = false;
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
    _down = _up = _held = false;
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

} // namespace clawline
