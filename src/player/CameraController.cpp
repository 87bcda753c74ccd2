/*
 * Moves the rig from two callbacks: frames add random jolts while a shake lasts, and physics steps
 * ease it towards the target.
 */
#include "player/CameraController.h"

#include "platform/core/Mathf.h"
#include "platform/core/Random.h"
#include "platform/time/Time.h"

namespace clawline {

void CameraController::Shake(float duration, float strength) {
    OrgPos = Node().LocalPosition();
    ShakeDuration = duration;
    ShakeAmount = strength;
    IsShake = true;
}

void CameraController::OnFrame() {
    if (!IsShake) return;
    SceneNode& rig = Node();
    if (ShakeDuration > 0.0f) {
        // The jolts pile up from frame to frame, so the rig wanders rather than buzzes.
        rig.SetLocalPosition(rig.LocalPosition() + Random::InsideUnitSphere() * ShakeAmount);
        ShakeDuration -= Time::DeltaTime() * DecreaseFactor;
    } else {
        // Restoring the recorded position removes the accumulated jolts. This happens on the frame
        // after the time runs out.
        rig.SetLocalPosition(OrgPos);
        IsShake = false;
        ShakeDuration = 0.0f;
    }
}

void CameraController::OnPhysicsStep() {
    SceneNode* target = Target.Get();
    if (!target) return;
    SceneNode& rig = Node();
    Vec3 targetPosition = target->Position();
    rig.LookAt(targetPosition);
    // At Speed 1 a 0.02 s step covers 2% of the remaining distance; the upper clamp prevents
    // overshooting.
    float blend = Mathf::Clamp(Time::DeltaTime() * Speed, 0.0f, 1.0f);
    rig.SetPosition(Vec3::Lerp(rig.Position(), targetPosition + Offset, blend));
}

} // namespace clawline
