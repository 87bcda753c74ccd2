#include "player/ClawAnimator.h"

#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/time/Time.h"

#include <cmath>
#include <cstdint>

namespace clawline {

namespace {

/// How far a one-shot's wobble closes the prongs at full strength, in degrees.
constexpr float WOBBLE_DEGREES = 20.0f;
/// How much a one-shot's pop grows the head at full strength: the 1 -> 1.25 -> 1 of a pop.
constexpr float WOBBLE_POP = 0.25f;

} // namespace

const ClawPose* ClawAnimator::Find(std::string_view name) const {
    for (const ClawPose& pose : States)
        if (pose.Name == name) return &pose;
    return nullptr;
}

void ClawAnimator::Play(std::string_view stateName) {
    const ClawPose* pose = Find(stateName);
    if (!pose) {
        Log::Warningf("[ClawAnimator] No state named {}", stateName);
        return;
    }
    if (pose->Name == _currentState) return;
    Enter(*pose);
}

void ClawAnimator::Enter(const ClawPose& pose) {
    _currentState = pose.Name;
    _time = 0.0f;
    if (pose.Duration <= 0.0f) _resting = pose.Name;
}

void ClawAnimator::OnCreate() {
    if (const ClawPose* pose = Find(DefaultState)) {
        Enter(*pose);
        _angle = pose->ProngAngle;
    }
    if (SceneNode* body = Body.Get()) _bodyScale = body->LocalScale();
    ApplyPose();
}

void ClawAnimator::RunTransitions() {
    const ClawPose* current = Find(_currentState);
    // One-shots play out; the transitions take over again once the claw is back at rest.
    if (current && current->Duration > 0.0f) return;
    for (const ClawTransition& t : Transitions) {
        if (!t.From.empty() && t.From != _currentState) continue;
        if (t.To == _currentState) continue;
        float value = GetFloat(t.Parameter);
        bool fire = false;
        switch (t.When) {
        case ClawTransition::Condition::IfTrue:
        case ClawTransition::Condition::Trigger:
            fire = value != 0.0f;
            break;
        case ClawTransition::Condition::IfFalse:
            fire = value == 0.0f;
            break;
        case ClawTransition::Condition::Greater:
            fire = value > t.Threshold;
            break;
        case ClawTransition::Condition::Less:
            fire = value < t.Threshold;
            break;
        }
        if (!fire) continue;
        if (t.When == ClawTransition::Condition::Trigger) ResetTrigger(t.Parameter);
        Play(t.To);
        return;
    }
}

void ClawAnimator::OnFrame() {
    float dt = Time::DeltaTime();
    _time += dt;
    if (const ClawPose* current = Find(_currentState);
        current && current->Duration > 0.0f && _time >= current->Duration)
        if (const ClawPose* resting = Find(_resting)) Enter(*resting);
    RunTransitions();

    const ClawPose* current = Find(_currentState);
    if (!current) return;
    bool oneShot = current->Duration > 0.0f;
    const ClawPose* resting = oneShot ? Find(_resting) : current;
    float target = resting ? resting->ProngAngle : current->ProngAngle;
    // Most of the way there in BlendTime, whatever the frame rate.
    float blend = current->BlendTime > 0.0f ? Mathf::Clamp01(dt * 3.0f / current->BlendTime) : 1.0f;
    _angle += (target - _angle) * blend;
    _wobbleAngle = 0.0f;
    float pop = 0.0f;
    if (oneShot && current->Wobble > 0.0f) {
        float t = Mathf::Clamp01(_time / current->Duration);
        // Snaps shut, springs past, settles: one and a half swings that die away.
        float ring = std::sin(3.0f * Mathf::PI * t) * (1.0f - t);
        _wobbleAngle = -WOBBLE_DEGREES * current->Wobble * ring;
        pop = WOBBLE_POP * current->Wobble * ring;
    }
    ApplyPose();
    if (SceneNode* body = Body.Get()) body->SetLocalScale(_bodyScale * (1.0f + pop));
}

void ClawAnimator::ApplyPose() {
    float lean = _angle + _wobbleAngle;
    for (const Ref<SceneNode>& prong : Prongs)
        if (SceneNode* hinge = prong.Get()) hinge->SetLocalEulerAngles({-lean, 0.0f, 0.0f});
}

} // namespace clawline
