#pragma once

#include "ui/UIView.h"

namespace clawline {

// Placeholder until its view is built: the top bar: level number, coins, settings / pause button,
// skip-level button.
class UIViewTop final : public UIView<UIViewTop> {
public:
    /// Turns the settings button into the pause button when play begins.
    void ChangeToPause() { ShowingPause = true; }
    bool ShowingPause = false;
};

} // namespace clawline
