/*
 * Eases the cap toward the depth the current state calls for. Play only passes on a state name;
 * OnFrame does the moving, so a reversal midway continues from the present depth.
 */
#include "enemies/props/ButtonAnimator.h"

#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/time/Time.h"

#include <cmath>

namespace clawline {

void ButtonAnimator::OnCreate() {
    if (SceneNode* cap = Cap.Get()) _restY = cap->LocalPosition().y;
    _currentState = std::string(OPEN);
}

void ButtonAnimator::Play(std::string_view stateName) {
    if (stateName != PUSH && stateName != OPEN) {
        Log::Warningf("[ButtonAnimator] No state named {}", stateName);
        return;
    }
    Animator::Play(stateName);
}

void ButtonAnimator::OnFrame() {
    float target = CurrentState() == PUSH ? Travel : 0.0f;
    // Covers about 95% of the way in BLEND_TIME, whatever the frame rate.
    float blend = 1.0f - std::exp(-3.0f * Time::DeltaTime() / BLEND_TIME);
    // With 0.02 s frames blend is 1 - e^-1, about 0.63, so a push of 0.1 sinks 0.063 in the first.
    _depth += (target - _depth) * Mathf::Clamp01(blend);
    if (SceneNode* cap = Cap.Get()) {
        Vec3 at = cap->LocalPosition();
        cap->SetLocalPosition({at.x, _restY - _depth, at.z});
    }
}

} // namespace clawline
