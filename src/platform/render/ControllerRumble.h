#pragma once

struct _SDL_GameController;

namespace clawline {

/// The rumble motors of a game controller, for the desktop's haptics: the first controller SDL
/// reports with rumble is used, and one plugged in later is found at the next buzz. Without a
/// controller (or without the subsystem) a buzz does nothing. Create it after the window and
/// destroy it before: the window's end shuts SDL down.
class ControllerRumble final {
public:
    ControllerRumble();
    ~ControllerRumble();
    ControllerRumble(const ControllerRumble&) = delete;
    ControllerRumble& operator=(const ControllerRumble&) = delete;

    /// Strength 0..1 (clamped) on both motors for a number of milliseconds.
    void Buzz(float strength, int milliseconds);

private:
    /// The open controller with rumble, opening the first one that has it when none is.
    _SDL_GameController* Controller();

    _SDL_GameController* _controller = nullptr;
    bool _ready = false;
};

} // namespace clawline
