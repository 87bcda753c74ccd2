/*
 * While a target and a camera exist, projects the target's position plus Offset to the screen and
 * places and scales the bar there. Setup supplies the target; health changes run apart from this,
 * as a short tween on the fill.
 */
#include "enemies/UIHealthbar.h"

#include "platform/graphics/Camera.h"
#include "player/CameraController.h"

#include <algorithm>

namespace clawline {

// At 22.5 the scale is 0.5; from 33.75 on, where 1 - 33.75 / 45 = 0.25, it stays at MIN_SCALE.
float UIHealthbar::ScaleFor(float distance) {
    float s = 1.0f - distance / SHRINK_DISTANCE;
    return s < MIN_SCALE ? MIN_SCALE : std::min(s, 1.0f);
}

void UIHealthbar::Setup(SceneNode& target, Vec3 offset) {
    Target = &target;
    Offset = offset;
    // A slide still running from earlier would overwrite the full fill set next.
    _fillTween.Kill();
    if (Image* fill = Fill.Get()) fill->SetFillAmount(1.0f);
}

void UIHealthbar::UpdateHealth(float percent) {
    if (Image* fill = Fill.Get()) {
        Ref<Image> ref(fill);
        _fillTween.Kill();
        _fillTween = Tween::Float(
            fill->Id(), [ref] { return ref ? ref->FillAmount() : 0.0f; },
            [ref](float value) {
                if (Image* image = ref.Get()) image->SetFillAmount(value);
            },
            percent, FILL_TIME);
    }
    if (percent <= 0.0f) Node().SetActive(false);
}

void UIHealthbar::OnLateFrame() {
    // After everything has moved this frame, so the bar never trails its enemy.
    SceneNode* target = Target.Get();
    if (target && !target->ActiveSelf()) {
        // Forgetting the target means the bar does not follow it again if that node is
        // reactivated.
        Target.Reset();
        Node().SetActive(false);
        return;
    }
    if (!target) return;
    Camera* camera = CameraController::Instance().Camera.Get();
    if (!camera) return;
    Vec3 screen = camera->WorldToScreenPoint(target->Position() + Offset);
    float s = ScaleFor(Vec3::Distance(camera->Node().Position(), target->Position()));
    Node().SetLocalScale({s, s, 1.0f});
    Node().SetPosition(screen);
}

} // namespace clawline
