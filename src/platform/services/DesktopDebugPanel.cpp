/*
 * Keeps named groups of debug options and runs one by name while the panel is open and, if an
 * entry code hash is set, unlocked. Closing leaves the unlock standing, so a panel object needs
 * the right code once, not at each opening.
 */
#include "platform/services/DesktopDebugPanel.h"

#include "platform/core/Log.h"
#include "platform/core/Sha256.h"

namespace clawline {

void DesktopDebugPanel::AddOptions(std::string_view container, std::vector<DebugOption> options) {
    for (Container& kept : _containers)
        if (kept.Name == container) {
            // A container added again under the same name has its whole list replaced and keeps
            // its place in the order.
            kept.Options = std::move(options);
            return;
        }
    _containers.push_back(Container{std::string(container), std::move(options)});
}

void DesktopDebugPanel::Open() {
    if (_open) return;
    _open = true;
    Log::Info(AwaitingCode() ? "[Debug] the debug panel asks for its entry code"
                             : "[Debug] the debug panel is open");
}

void DesktopDebugPanel::Close() {
    if (!_open) return;
    _open = false;
    Log::Info("[Debug] the debug panel is closed");
}

void DesktopDebugPanel::Toggle() {
    if (_open)
        Close();
    else
        Open();
}

const LogConsole& DesktopDebugPanel::Console() const {
    return Log::Console();
}

bool DesktopDebugPanel::AwaitingCode() const {
    return _open && !_unlocked && !EntryCodeSha256.empty();
}

bool DesktopDebugPanel::EnterCode(std::string_view code) {
    // With no hash set, or once unlocked, whatever is entered counts as right.
    if (EntryCodeSha256.empty() || _unlocked) return true;
    if (Sha256::HexOf(code) != EntryCodeSha256) {
        // The code itself goes to no log line.
        Log::Warning("[Debug] wrong entry code for the debug panel");
        return false;
    }
    _unlocked = true;
    Log::Info("[Debug] the debug panel is unlocked");
    return true;
}

bool DesktopDebugPanel::Press(std::string_view name) {
    if (!_open || AwaitingCode()) return false;
    // The first match in order of adding wins; an option without an action is passed over, and the
    // search goes on.
    for (const Container& container : _containers)
        for (const DebugOption& option : container.Options)
            if (option.Name == name && option.Action) {
                option.Action();
                return true;
            }
    return false;
}

} // namespace clawline
