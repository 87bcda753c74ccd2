#pragma once

#include "platform/services/CallRecorder.h"
#include "platform/services/SystemShell.h"

namespace clawline {

/// Records every call; the clipboard is a string, and no address is ever opened.
class NullSystemShell final : public SystemShell {
public:
    using Interface = SystemShell;

    CallRecorder Calls;

    void SetClipboardText(std::string_view text) override {
        Calls.Record("SetClipboardText", text);
        _clipboard = text;
    }
    std::string ClipboardText() const override { return _clipboard; }
    bool OpenUrl(std::string_view url) override {
        Calls.Record("OpenUrl", url);
        return false;
    }

private:
    std::string _clipboard;
};

} // namespace clawline
