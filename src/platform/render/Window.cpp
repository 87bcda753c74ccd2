/*
 * Opens an SDL window with an OpenGL 3.3 core context and translates SDL's events into pointer,
 * focus and key callbacks. Open tries the requested multisampling first and plain rendering
 * second, then loads the GL functions and measures the window. After that the owner calls
 * PumpEvents to drain the queue and Present to show a frame. PumpEvents keeps a held flag and the
 * last pointer position across calls, so a press is paired with one release even when focus is
 * lost in between. The define has to precede the SDL include, as it stops SDL from renaming main.
 */
#define SDL_MAIN_HANDLED
#include "platform/render/Window.h"

#include "platform/core/Log.h"
#include "platform/render/GlFunctions.h"

#include <SDL2/SDL.h>

namespace clawline {

namespace {

// These attributes are global to SDL and are read when the window and context are created, so they
// are reset and set again before each try. A sample count of 1 means no multisampling and is
// requested as 0.
void SetContextAttributes(int samples) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 1 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 1 ? samples : 0);
}

std::string GlString(GLenum name) {
    const GLubyte* s = Gl().GetString(name);
    return s ? reinterpret_cast<const char*>(s) : "?";
}

} // namespace

std::unique_ptr<Window> Window::Open(const WindowSettings& settings, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return nullptr;
    };
    // Because SDL does not wrap main here, it has to be told that start-up is done before any
    // subsystem is initialised.
    SDL_SetMainReady();
    // The game reads the mouse as a finger; let real touches arrive as the same mouse events.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    // Lets the click that brings the window to the front count as a press too, instead of being
    // swallowed.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return fail(std::string("no display: ") + SDL_GetError());

    std::unique_ptr<Window> window(new Window());
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    // Multisampled first; some displays (and some software GL set-ups) refuse it.
    for (int samples : {settings.Samples, 0}) {
        if (samples < 0) continue;
        SetContextAttributes(samples);
        window->_window =
            SDL_CreateWindow(settings.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             settings.Width, settings.Height, flags);
        if (!window->_window) continue;
        window->_context = SDL_GL_CreateContext(window->_window);
        if (window->_context) {
            window->_samples = samples;
            break;
        }
        // The pixel format is fixed when the window is created, so the next try needs a new
        // window. Clearing the pointer keeps the destructor from destroying this one again.
        SDL_DestroyWindow(window->_window);
        window->_window = nullptr;
        if (samples == 0) break;
    }
    if (!window->_window || !window->_context)
        return fail(std::string("cannot create an OpenGL 3.3 core window: ") + SDL_GetError());

    std::string missing;
    // Loading needs a current context, which SDL_GL_CreateContext has just provided. On failure
    // the local unique_ptr tears down both context and window.
    if (!Gl().Load(&missing)) return fail("the GL context lacks " + missing);
    // Records what was granted, not what was asked: it stays false when the driver refuses the
    // swap interval.
    window->_vsync = settings.VSync && SDL_GL_SetSwapInterval(1) == 0;
    if (!settings.VSync) SDL_GL_SetSwapInterval(0);
    window->_glDescription =
        GlString(GL_VENDOR) + ", " + GlString(GL_RENDERER) + ", " + GlString(GL_VERSION);
    window->UpdateSizes();
    return window;
}

Window::~Window() {
    // The context belongs to the window, so it goes first. GL objects have to be deleted before
    // this point.
    if (_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    if (_window) SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // Shuts down every SDL subsystem still running, so other users of SDL must be finished before
    // the window is destroyed.
    SDL_Quit();
}

void Window::UpdateSizes() {
    int w = 0;
    int h = 0;
    // Mouse events arrive in window points while drawing uses pixels, and the mapping needs both
    // sizes. At a display scale of 2, a 540 by 960 window has a 1080 by 1920 drawable.
    SDL_GetWindowSize(_window, &w, &h);
    SDL_GL_GetDrawableSize(_window, &_drawableWidth, &_drawableHeight);
    _mapping = PointerMapping(w, h, _drawableWidth, _drawableHeight);
}

// The pointer and focus sinks are called without a test and must not be empty, while an empty key
// sink just drops keys.
bool Window::PumpEvents(const PointerSink& pointer, const FocusSink& focus, const KeySink& key) {
    bool open = true;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // A press the filter takes never reaches the game; a release still does, so a finger
        // that went down on the game is lifted there.
        const bool released = event.type == SDL_MOUSEBUTTONUP && _pointerHeld;
        // The filter is called for each event, but its answer is ignored for quit and window
        // events, so closing, resizing and focus changes still work when it claims them.
        if (_filter && _filter(event) && !released && event.type != SDL_QUIT &&
            event.type != SDL_WINDOWEVENT)
            continue;
        switch (event.type) {
        case SDL_QUIT:
            // The loop carries on after a close request, so events queued behind it are still
            // delivered before false is returned.
            open = false;
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button != SDL_BUTTON_LEFT) break;
            _pointerHeld = true;
            _lastPointer = _mapping.ToScreen(static_cast<float>(event.button.x),
                                             static_cast<float>(event.button.y));
            // Keep the drag when the finger leaves the window.
            SDL_CaptureMouse(SDL_TRUE);
            pointer(PointerEvent{PointerAction::Down, _lastPointer});
            break;
        case SDL_MOUSEMOTION:
            if (!_pointerHeld) break;
            _lastPointer = _mapping.ToScreen(static_cast<float>(event.motion.x),
                                             static_cast<float>(event.motion.y));
            pointer(PointerEvent{PointerAction::Move, _lastPointer});
            break;
        case SDL_MOUSEBUTTONUP:
            // A release without a held press is dropped, for instance when the filter took the
            // press or a focus loss has already lifted the finger.
            if (event.button.button != SDL_BUTTON_LEFT || !_pointerHeld) break;
            _pointerHeld = false;
            SDL_CaptureMouse(SDL_FALSE);
            _lastPointer = _mapping.ToScreen(static_cast<float>(event.button.x),
                                             static_cast<float>(event.button.y));
            pointer(PointerEvent{PointerAction::Up, _lastPointer});
            break;
        case SDL_KEYDOWN:
            // Auto-repeat is ignored, so holding a key down reports it once.
            if (event.key.repeat || !key) break;
            if (event.key.keysym.sym == SDLK_ESCAPE) key(KeyCode::Escape);
            if (event.key.keysym.sym == SDLK_F1) key(KeyCode::F1);
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESIZED:
                UpdateSizes();
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                // A finger cannot stay down on a window that is gone: lift it.
                if (_pointerHeld) {
                    // Cleared before the callback, so the real button release arriving later does
                    // not send a second Up.
                    _pointerHeld = false;
                    pointer(PointerEvent{PointerAction::Up, _lastPointer});
                }
                focus(false);
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                focus(true);
                break;
            case SDL_WINDOWEVENT_CLOSE:
                open = false;
                break;
            default:
                break;
            }
            break;
        default:
            break;
        }
    }
    return open;
}

void Window::Present() {
    SDL_GL_SwapWindow(_window);
}

} // namespace clawline
