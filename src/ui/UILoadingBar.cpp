#include "ui/UILoadingBar.h"

#include "game/LoadingSceneController.h"
#include "platform/time/Time.h"
#include "platform/ui/Slider.h"

#include <algorithm>

namespace clawline {

void UILoadingBar::OnFrame() {
    Slider* bar = Bar.Get();
    LoadingSceneController* controller = Controller.Get();
    if (!bar || !controller) return;
    const AsyncOperation* op = controller->Operation();
    float progress = op ? std::min(op->Progress() / 0.9f, 1.0f) : 0.0f;
    // Ease towards the load so the bar glides rather than jumps in three steps.
    float shown = bar->Value() + (progress - bar->Value()) * std::min(1.0f, Time::DeltaTime() * 6);
    bar->SetValue(shown);
}

} // namespace clawline
