#pragma once

#include "platform/scene/Ref.h"
#include "ui/TutorialController.h"
#include "ui/UILevelTracker.h"
#include "ui/UIView.h"

namespace clawline {

// Stand-in until the in-game view lands: the level tracker the game manager refreshes.
class UIViewGame final : public UIView<UIViewGame> {
public:
    Ref<clawline::UILevelTracker> UILevelTracker;
    /// The first-level hint.
    Ref<TutorialController> Tutorial;

    void ShowLevelClearText() {}
    void FlashHitEffect() {}
};

} // namespace clawline
