/*
 * Runs a face as a small state machine without blending. Setup code registers features through
 * AddFeature, each with a mask of the expressions it belongs to; Enter switches their nodes on or
 * off by that mask, and Move poses the visible ones from a running clock. Each frame OnFrame
 * advances the clock, lets RunTransitions consume triggers and then calls Move, so a new
 * expression is posed in the frame it starts.
 */
#include "enemies/FaceAnimator.h"

#include "enemies/FaceExpressionHandler.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace clawline {

namespace {

// None doubles as the count, so RunTransitions polls just the values below it; an expression
// placed after None would not be polled.
constexpr int EXPRESSION_COUNT = static_cast<int>(EFaceAnimName::None);
/// Seconds between blinks, and how long the eyes stay shut.
constexpr float BLINK_EVERY = 3.3f;
constexpr float BLINK_LENGTH = 0.12f;
constexpr float DRIP_LENGTH = 0.9f;
constexpr float FLOAT_LENGTH = 1.6f;

} // namespace

// The node must already be in its resting pose, since Move starts from the position and scale
// copied here. Visibility is left to Enter.
void FaceAnimator::AddFeature(SceneNode& node, std::uint32_t expressions, FaceMotion motion) {
    FaceFeature feature;
    feature.Node = &node;
    feature.Expressions = expressions;
    feature.Motion = motion;
    feature.BasePosition = node.LocalPosition();
    feature.BaseScale = node.LocalScale();
    Features.push_back(feature);
}

void FaceAnimator::OnCreate() {
    // Any steady difference between faces will do; the id is as good as a random draw and
    // leaves the seeded sequence alone.
    _phase = static_cast<float>(Id().Index % 97u) * 0.37f;
    Enter(DefaultExpression, 0.0f);
}

void FaceAnimator::OnEnable() {
    if (_entered && !KeepStateOnDisable) {
        // Clearing the trigger stops an old request from pushing the default expression back to
        // neutral on the next frame.
        ResetTrigger("ChangeState");
        Enter(DefaultExpression, 0.0f);
    }
}

void FaceAnimator::Play(std::string_view stateName) {
    if (stateName == NEUTRAL) {
        Enter(EFaceAnimName::None, 0.0f);
        return;
    }
    std::optional<EFaceAnimName> face = ParseFaceAnimName(stateName);
    if (!face || *face == EFaceAnimName::None) {
        Log::Warningf("[FaceAnimator] No state named {}", stateName);
        return;
    }
    Enter(*face, GetFloat(FaceExpressionHandler::NumberName(*face)));
}

void FaceAnimator::Enter(EFaceAnimName expression, float variant) {
    _entered = true;
    _expression = expression;
    _variant = variant;
    _currentState = expression == EFaceAnimName::None ? std::string(NEUTRAL)
                                                      : std::string(FaceAnimName(expression));
    std::uint32_t bit = Bit(expression);
    // Switching comes before Move because Move skips inactive nodes; a feature just shown would
    // otherwise keep the pose it was hidden in.
    for (const FaceFeature& feature : Features)
        if (SceneNode* node = feature.Node.Get()) node->SetActive((feature.Expressions & bit) != 0);
    Move(_time);
}

// Both steps can happen in one call: with ChangeState and Angry set together, the face goes
// neutral and on to Angry before Move runs. Expression triggers are read only while neutral, one
// per call, lowest enum value first.
void FaceAnimator::RunTransitions() {
    // Every expression leaves through "ChangeState" for the neutral face; from there the
    // expression triggers lead on.
    if (GetTrigger("ChangeState")) {
        ResetTrigger("ChangeState");
        if (_expression != EFaceAnimName::None) Enter(EFaceAnimName::None, 0.0f);
    }
    if (_expression != EFaceAnimName::None) return;
    for (int i = 0; i < EXPRESSION_COUNT; ++i) {
        auto face = static_cast<EFaceAnimName>(i);
        std::string_view trigger = FaceExpressionHandler::TriggerName(face);
        if (!GetTrigger(trigger)) continue;
        ResetTrigger(trigger);
        Enter(face, GetFloat(FaceExpressionHandler::NumberName(face)));
        return;
    }
}

void FaceAnimator::OnFrame() {
    _time += Time::DeltaTime();
    RunTransitions();
    Move(_time);
}

// Each pose is rebuilt from the base pose, so motion does not add up over frames.
void FaceAnimator::Move(float time) {
    float t = time + _phase;
    float variant = Mathf::Clamp01(_variant);
    for (const FaceFeature& feature : Features) {
        SceneNode* node = feature.Node.Get();
        if (!node || !node->ActiveSelf() || feature.Motion == FaceMotion::None) continue;
        Vec3 position = feature.BasePosition;
        Vec3 scale = feature.BaseScale;
        switch (feature.Motion) {
        case FaceMotion::None:
            break;
        case FaceMotion::Blink:
            if (Mathf::Repeat(t, BLINK_EVERY) < BLINK_LENGTH) scale.y *= 0.1f;
            break;
        case FaceMotion::Pulse: {
            // Clamping at zero gives a beat and a rest: up to 1.15 and back, then still, about
            // every 0.7 s.
            float beat = 1.0f + 0.15f * std::max(0.0f, std::sin(t * 9.0f));
            scale = scale * beat;
            break;
        }
        case FaceMotion::Drip: {
            float k = Mathf::Repeat(t, DRIP_LENGTH) / DRIP_LENGTH;
            position.y -= 0.16f * k;
            scale = scale * (1.0f - 0.6f * k);
            break;
        }
        case FaceMotion::Float: {
            float k = Mathf::Repeat(t, FLOAT_LENGTH) / FLOAT_LENGTH;
            position.y += 0.3f * k;
            position.x += 0.06f * k;
            scale = scale * (0.6f + 0.6f * k);
            break;
        }
        case FaceMotion::Tremble:
            position.x += 0.008f * std::sin(t * 70.0f);
            break;
        case FaceMotion::Variant:
            scale.x *= 1.0f + 0.3f * variant;
            scale.y *= 1.0f + 0.2f * variant;
            break;
        }
        node->SetLocalPosition(position);
        node->SetLocalScale(scale);
    }
}

} // namespace clawline
