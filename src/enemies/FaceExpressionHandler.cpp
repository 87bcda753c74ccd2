/*
 * Turns a request for an expression into parameters on the Animator of the same node. SetAnimation
 * only sets triggers and a float; the face itself changes when the animator next reads them.
 * Opening and closing the eyes bypasses the animator and switches the eye nodes directly.
 */
#include "enemies/FaceExpressionHandler.h"

#include "platform/core/Log.h"

#include <string>

namespace clawline {

namespace {

// The range test relies on the expressions being numbered without gaps from Idle to HearthEye.
bool HasParameters(EFaceAnimName face) {
    int value = static_cast<int>(face);
    return value >= static_cast<int>(EFaceAnimName::Idle) &&
           value <= static_cast<int>(EFaceAnimName::HearthEye);
}

} // namespace

std::string_view FaceExpressionHandler::TriggerName(EFaceAnimName face) {
    return HasParameters(face) ? FaceAnimName(face) : std::string_view();
}

std::string FaceExpressionHandler::NumberName(EFaceAnimName face) {
    return HasParameters(face) ? std::string(FaceAnimName(face)) + "Number" : std::string();
}

void FaceExpressionHandler::OnCreate() {
    faceAnimator = GetComponent<Animator>();
    currentFaceAnim = EFaceAnimName::None;
    // An enemy's face keeps what it shows while its head is switched off and on again (a level
    // hidden and shown, the boss introduction).
    if (Animator* animator = faceAnimator.Get()) animator->KeepStateOnDisable = true;
}

// Repeats are recognised by name alone, so a new number for the current expression has no effect.
// When no animator is held, currentFaceAnim stays as it was, so the same request made again is not
// taken for a repeat.
void FaceExpressionHandler::SetAnimation(SFaceAnim faceAnim) {
    Animator* animator = faceAnimator.Get();
    if (!animator) {
        faceAnimator = GetComponent<Animator>();
        return;
    }
    if (faceAnim.animName == currentFaceAnim) return;
    animator->SetTrigger("ChangeState");
    if (HasParameters(faceAnim.animName)) {
        animator->SetFloat(NumberName(faceAnim.animName), faceAnim.animNumber);
        animator->SetTrigger(TriggerName(faceAnim.animName));
    } else {
        Log::Error("This animation does not exist yet!!! Animation Name: " +
                   std::string(FaceAnimName(faceAnim.animName)));
    }
    currentFaceAnim = faceAnim.animName;
}

void FaceExpressionHandler::CloseEyes() {
    if (SceneNode* eye = leftEye.Get()) eye->SetActive(false);
    if (SceneNode* eye = rightEye.Get()) eye->SetActive(false);
}

void FaceExpressionHandler::OpenEyes() {
    if (SceneNode* eye = leftEye.Get()) eye->SetActive(true);
    if (SceneNode* eye = rightEye.Get()) eye->SetActive(true);
}

} // namespace clawline
