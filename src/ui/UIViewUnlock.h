#pragma once

#include "ui/UIView.h"

namespace clawline {

// Placeholder until its view is built: the offer of a new skin for a rewarded video.
class UIViewUnlock final : public UIView<UIViewUnlock> {
public:
    /// The offer is on screen.
    static bool IsActive() { return IsOpen(); }
};

} // namespace clawline
