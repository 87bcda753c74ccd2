#pragma once

#include <array>
#include <functional>
#include <string>

union SDL_Event;

namespace clawline {

class DesktopDebugPanel;
class Window;

/// Draws the desktop's debug panel over the frame with Dear ImGui: its entry code when one is
/// asked for, the registered options as buttons under their categories, and the log console
/// with each entry's type and repeat count, a text filter and a switch per type. It takes the
/// window's events only while the panel is open, and then only those over it or typed into it.
class DebugPanelOverlay final {
public:
    /// Needs the window's GL context current; the window outlives the overlay.
    DebugPanelOverlay(Window& window, DesktopDebugPanel& panel);
    ~DebugPanelOverlay();
    DebugPanelOverlay(const DebugPanelOverlay&) = delete;
    DebugPanelOverlay& operator=(const DebugPanelOverlay&) = delete;

    /// True when the panel took the event, so the game must not see it.
    bool TakeEvent(const SDL_Event& event);
    /// Over whatever has been drawn: the panel while it is open, and the notice while it has
    /// something to say.
    void Draw();
    /// A message kept over the game, open panel or not (the level files' problems, say): the
    /// text is asked for each frame, and nothing shows while it is empty.
    void SetNotice(std::function<std::string()> notice) { _notice = std::move(notice); }

private:
    void DrawEntryCode();
    void DrawOptions();
    void DrawConsole();
    void DrawNotice(const std::string& text);

    DesktopDebugPanel& _panel;
    std::array<char, 128> _code{};
    std::array<char, 128> _filter{};
    /// Log, Warning, Error, Exception, Assert: which the console lists.
    std::array<bool, 5> _shown{true, true, true, true, true};
    bool _wrongCode = false;
    std::function<std::string()> _notice;
};

} // namespace clawline
