#pragma once

#include "platform/services/SystemShell.h"

namespace clawline {

/// The system's own clipboard and browser, through SDL: for runs with a window, where SDL is
/// up and a display owns the clipboard. Addresses go to SDL_OpenURL, which starts the desktop's
/// opener directly, without a shell in between.
class SdlSystemShell final : public SystemShell {
public:
    void SetClipboardText(std::string_view text) override;
    std::string ClipboardText() const override;
    bool OpenUrl(std::string_view url) override;
};

} // namespace clawline
