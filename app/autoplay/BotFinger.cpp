/*
 * Sends the finger's moves through _send as requests and keeps the last position in _at, so a drag
 * runs Press, Slide, Lift, with each slide relative to the one before.
 */
#include "autoplay/BotFinger.h"

#include "platform/core/Mathf.h"

namespace clawline {

void BotFinger::SetScreen(float width, float height) {
    _width = width;
    _height = height;
}

void BotFinger::Pointer(const char* action, Vec2 at) {
    _send({{"cmd", "pointer"}, {"action", action}, {"x", at.x}, {"y", at.y}});
    _used = true;
}

void BotFinger::Press(Vec2 at) {
    _at = {Mathf::Clamp(at.x, Margin(), _width - Margin()),
           Mathf::Clamp(at.y, Margin(), _height - Margin())};
    _down = true;
    Pointer("down", _at);
}

Vec2 BotFinger::Slide(Vec2 delta) {
    Vec2 to{Mathf::Clamp(_at.x + delta.x, Margin(), _width - Margin()),
            Mathf::Clamp(_at.y + delta.y, Margin(), _height - Margin())};
    // Measured after the clamp: on a 540 wide screen, a slide of 20 from x 530 stops at 538 and
    // reports 8.
    Vec2 moved{to.x - _at.x, to.y - _at.y};
    _at = to;
    Pointer("move", _at);
    return moved;
}

void BotFinger::Lift() {
    _down = false;
    Pointer("up", _at);
}

bool BotFinger::Tap(const std::string& ref) {
    nlohmann::ordered_json reply = _send({{"cmd", "click"}, {"ref", ref}});
    // A refused tap leaves position and flags alone, so the frame still counts as unused.
    if (!reply.value("ok", false)) return false;
    _at = {reply.value("x", _at.x), reply.value("y", _at.y)};
    _down = false;
    _used = true;
    return true;
}

} // namespace clawline
