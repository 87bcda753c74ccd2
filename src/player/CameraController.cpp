#include "player/CameraController.h"

#include "platform/core/Mathf.h"
#include "platform/core/Random.h"
#include "platform/time/Time.h"

namespace clawline {

void CameraController::Shake(float duration, float strength) {
    _orgPos = Node().LocalPosition();
    _shakeDuration = duration;
    _shakeAmount = strength;
    _isShake = true;
}

void CameraController::OnFrame() {
    if (!_isShake) return;
    SceneNode& rig = Node();
    if (_shakeDuration > 0.0f) {
        // The jolts pile up from frame to frame, so the rig wanders rather than buzzes.
        rig.SetLocalPosition(rig.LocalPosition() + Random::InsideUnitSphere() * _shakeAmount);
        _shakeDuration -= Time::DeltaTime() * _decreaseFactor;
    } else {
        rig.SetLocalPosition(_orgPos);
        _isShake = false;
        _shakeDuration = 0.0f;
    }
}

void CameraController::OnPhysicsStep() {
    SceneNode* target = Target.Get();
    if (!target) return;
    SceneNode& rig = Node();
    Vec3 targetPosition = target->Position();
    rig.LookAt(targetPosition);
    float blend = Mathf::Clamp(Time::DeltaTime() * Speed, 0.0f, 1.0f);
    rig.SetPosition(Vec3::Lerp(rig.Position(), targetPosition + Offset, blend));
}

} // namespace clawline
