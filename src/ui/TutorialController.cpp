#include "ui/TutorialController.h"

#include "platform/scene/SceneNode.h"
#include "platform/time/Wait.h"

namespace clawline {

namespace {

/// How far the first hint's hand drags to either side of its place, in interface units.
constexpr float DRAG_REACH = 160.0f;
constexpr float DRAG_SECONDS = 0.7f;
/// The second hint's hand lifts off the glass and comes back down.
constexpr float LIFT = 70.0f;
constexpr float LIFT_SECONDS = 0.45f;

} // namespace

void TutorialController::ShowTutorial() {
    _routine = StartRoutine(Animate());
}

bool TutorialController::IsShowing() const {
    for (const Ref<SceneNode>& hint : Tutorial)
        if (SceneNode* node = hint.Get(); node && node->ActiveSelf()) return true;
    return false;
}

TimedRoutine TutorialController::Animate() {
    Show(0, true);
    co_await Wait::Seconds(STEP_SECONDS);
    Show(0, false);
    Show(1, true);
    co_await Wait::Seconds(STEP_SECONDS);
    Show(1, false);
}

void TutorialController::Show(std::size_t step, bool show) {
    SceneNode* hint = Tutorial[step].Get();
    if (hint) hint->SetActive(show);
    SceneNode* hand = Hands[step].Get();
    if (!hand) return;
    _handTween.Kill();
    if (!show) return;
    // Every run starts the gesture from the same place, wherever the last one was cut off.
    const float z = hand->LocalPosition().z;
    if (step == 0) {
        hand->SetLocalPosition({-DRAG_REACH, 0, z});
        _handTween = Tween::LocalMoveX(*hand, DRAG_REACH, DRAG_SECONDS)
                         .SetEase(Ease::InOutSine)
                         .SetLoops(-1, LoopType::Yoyo);
    } else {
        hand->SetLocalPosition({0, 0, z});
        _handTween = Tween::LocalMoveY(*hand, LIFT, LIFT_SECONDS)
                         .SetEase(Ease::OutQuad)
                         .SetLoops(-1, LoopType::Yoyo);
    }
}

} // namespace clawline
