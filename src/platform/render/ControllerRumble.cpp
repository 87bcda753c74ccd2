/*
 * Turns a strength and a duration into speeds for the two motors of one game controller. A buzz
 * first asks Controller() for a usable handle; that call drops a controller that was unplugged and
 * scans for another, and the buzz is skipped when it finds none. The handle stays open between
 * buzzes and is closed before the subsystem is let go.
 */
#include "platform/render/ControllerRumble.h"

#include "platform/core/Log.h"
#include "platform/core/Mathf.h"

#include <SDL2/SDL.h>

namespace clawline {

ControllerRumble::ControllerRumble() {
    _ready = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!_ready) Log::Debug(fmt::format("no game controllers: {}", SDL_GetError()));
}

ControllerRumble::~ControllerRumble() {
    if (_controller) SDL_GameControllerClose(_controller);
    if (_ready) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void ControllerRumble::Buzz(float strength, int milliseconds) {
    SDL_GameController* controller = Controller();
    if (!controller || milliseconds <= 0) return;
    const float s = Mathf::Clamp01(strength);
    // The heavy motor carries the weight; the light one gives strong presets their snap.
    const auto low = static_cast<Uint16>(s * 0xFFFF);
    // Squaring holds the light motor back at low strength: 0.5 gives 32767 on the heavy motor and
    // 16383 here, while 1 gives 65535 on both.
    const auto high = static_cast<Uint16>(s * s * 0xFFFF);
    SDL_GameControllerRumble(controller, low, high, static_cast<Uint32>(milliseconds));
}

SDL_GameController* ControllerRumble::Controller() {
    if (!_ready) return nullptr;
    // An unplugged controller leaves the handle non-null, so it has to be asked whether it is
    // still attached.
    if (_controller && !SDL_GameControllerGetAttached(_controller)) {
        SDL_GameControllerClose(_controller);
        _controller = nullptr;
    }
    if (_controller) return _controller;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* controller = SDL_GameControllerOpen(i);
        if (!controller) continue;
        if (SDL_GameControllerHasRumble(controller)) {
            Log::Debug(fmt::format("rumble on {}", SDL_GameControllerName(controller)
                                                       ? SDL_GameControllerName(controller)
                                                       : "a game controller"));
            _controller = controller;
            return _controller;
        }
        SDL_GameControllerClose(controller);
    }
    return nullptr;
}

} // namespace clawline
