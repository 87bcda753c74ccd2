#pragma once

#include "platform/core/Vec2.h"
#include "platform/input/KeyCode.h"
#include "platform/input/PointerEvent.h"
#include "platform/render/PointerMapping.h"

#include <functional>
#include <memory>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace clawline {

struct WindowSettings {
    std::string Title = "Clawline";
    /// Window size in points; portrait 9:16 like the phone it stands in for.
    int Width = 540;
    int Height = 960;
    /// Wait for the display's refresh when presenting (the frame limiter covers the rest).
    bool VSync = true;
    /// Multisampling; dropped when the display cannot do it.
    int Samples = 4;
};

/// The desktop window with its OpenGL 3.3 core context. The left mouse button is the finger:
/// press, drag and release become pointer events in screen pixels with the origin at the
/// bottom-left.
class Window final {
public:
    using PointerSink = std::function<void(const PointerEvent&)>;
    using FocusSink = std::function<void(bool focused)>;
    using KeySink = std::function<void(KeyCode key)>;
    /// Sees every event first; true when it took the event, which then goes no further (the
    /// debug panel under the pointer or typing).
    using EventFilter = std::function<bool(const SDL_Event& event)>;

    /// Null with the reason in error when there is no display or no suitable GL.
    static std::unique_ptr<Window> Open(const WindowSettings& settings, std::string* error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Handles what the window system sent since the last call, handing pointer events and
    /// focus changes to the sinks rather than to the engine, so the program decides whether they
    /// reach it (a recording notes them, a replay drops them). False once the window has been
    /// asked to close.
    bool PumpEvents(const PointerSink& pointer, const FocusSink& focus, const KeySink& key = {});
    void SetEventFilter(EventFilter filter) { _filter = std::move(filter); }
    /// The SDL window and its GL context, for the debug panel's back ends.
    SDL_Window* Handle() const { return _window; }
    void* GlContext() const { return _context; }
    /// Shows the frame just drawn.
    void Present();

    /// Size of the picture in pixels (larger than the window's points on high-DPI displays).
    int DrawableWidth() const { return _drawableWidth; }
    int DrawableHeight() const { return _drawableHeight; }
    bool VSyncOn() const { return _vsync; }
    int Samples() const { return _samples; }
    /// "vendor, renderer, version" of the context.
    const std::string& GlDescription() const { return _glDescription; }

private:
    Window() = default;
    void UpdateSizes();

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    PointerMapping _mapping;
    int _drawableWidth = 0;
    int _drawableHeight = 0;
    bool _vsync = false;
    int _samples = 0;
    bool _pointerHeld = false;
    Vec2 _lastPointer;
    std::string _glDescription;
    EventFilter _filter;
};

} // namespace clawline
