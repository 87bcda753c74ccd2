#pragma once

#include "platform/services/SystemShell.h"

namespace clawline {

/// The clipboard of a headless run: kept in memory, since there may be no display to own the
/// system's. Addresses are logged and not opened; nothing on the desktop build takes them yet.
class DesktopSystemShell final : public SystemShell {
public:
    void SetClipboardText(std::string_view text) override;
    std::string ClipboardText() const override { return _clipboard; }
    bool OpenUrl(std::string_view url) override;

private:
    std::string _clipboard;
};

} // namespace clawline
