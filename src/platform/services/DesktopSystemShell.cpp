/*
 * Keeps the last copied text in a member and logs only its length; OpenUrl logs the address and
 * reports false to its caller.
 */
#include "platform/services/DesktopSystemShell.h"

#include "platform/core/Log.h"

namespace clawline {

void DesktopSystemShell::SetClipboardText(std::string_view text) {
    _clipboard = text;
    Log::Debugf("[Shell] {} characters copied to the clipboard", text.size());
}

bool DesktopSystemShell::OpenUrl(std::string_view url) {
    Log::Info(fmt::format("[Shell] not opening {}: this build hands no address to a browser", url));
    return false;
}

} // namespace clawline
