#pragma once

#include "platform/scene/Ref.h"
#include "ui/UILevelTracker.h"
#include "ui/UIView.h"

namespace clawline {

// Stand-in until the in-game view lands: the level tracker the game manager refreshes.
class UIViewGame final : public UIView<UIViewGame> {
public:
    Ref<clawline::UILevelTracker> UILevelTracker;

    void ShowLevelClearText() {}
    void FlashHitEffect() {}
    void ShowTutorial() {}
};

} // namespace clawline
