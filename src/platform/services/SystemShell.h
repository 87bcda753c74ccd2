#pragma once

#include <string>
#include <string_view>

namespace clawline {

/// What the game asks of the operating system: the clipboard and opening a web address.
class SystemShell {
public:
    static constexpr std::string_view SERVICE_NAME = "system shell";

    virtual ~SystemShell() = default;
    virtual void SetClipboardText(std::string_view text) = 0;
    virtual std::string ClipboardText() const = 0;
    /// Hands the address to the browser or the matching app; false when nothing took it.
    virtual bool OpenUrl(std::string_view url) = 0;
};

} // namespace clawline
