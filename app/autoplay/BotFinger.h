#pragma once

#include "platform/core/Vec2.h"

#include <functional>
#include <nlohmann/json.hpp>

namespace clawline {

/// The bot's one finger on the screen: it goes down, slides and lifts, one event a frame, and
/// stays inside the screen as a real finger would. Its events go out as automation requests, so
/// a recorded bot run replays like any other.
class BotFinger final {
public:
    using Send = std::function<nlohmann::ordered_json(const nlohmann::ordered_json& request)>;

    explicit BotFinger(Send send) : _send(std::move(send)) {}

    /// The screen in pixels, origin bottom-left.
    void SetScreen(float width, float height);
    float Width() const { return _width; }
    float Height() const { return _height; }

    bool Down() const { return _down; }
    Vec2 At() const { return _at; }
    /// The finger did something this frame; the game takes one event a frame.
    bool UsedThisFrame() const { return _used; }
    void NextFrame() { _used = false; }

    void Press(Vec2 at);
    /// Slides by `delta`, stopped by the screen's edge; the distance actually moved.
    Vec2 Slide(Vec2 delta);
    void Lift();
    /// A tap on a node (by its ref): down on this frame, up on the next.
    bool Tap(const std::string& ref);

    /// How far the finger can still slide each way before it meets the edge.
    float RoomLeft() const { return _at.x - Margin(); }
    float RoomRight() const { return _width - Margin() - _at.x; }
    float RoomDown() const { return _at.y - Margin(); }
    float RoomUp() const { return _height - Margin() - _at.y; }

private:
    float Margin() const { return 2.0f; }
    void Pointer(const char* action, Vec2 at);

    Send _send;
    float _width = 540;
    float _height = 960;
    bool _down = false;
    bool _used = false;
    Vec2 _at{};
};

} // namespace clawline
