/*
 * Turns an accepted touch into a timed press: HandlePressed latches Pressed and starts
 * AnimatePress, which raises OnPressed after PUSH_TIME and, on a reusable button, clears the latch
 * REARM_TIME later.
 */
#include "enemies/props/ButtonPress.h"

#include "economy/EffectMgr.h"
#include "platform/physics/Collider.h"
#include "platform/time/Wait.h"

namespace clawline {

void ButtonPress::OnTriggerEnter(Collider& other) {
    if (!PlayerPress || other.Node().CompareTag("Player")) HandlePressed();
}

void ButtonPress::HandlePressed() {
    if (Pressed) return;
    Pressed = true;
    EffectMgr::HapticVibrate(VibrateType::Selection);
    StartRoutine(AnimatePress());
}

TimedRoutine ButtonPress::AnimatePress() {
    Play("Push");
    co_await Wait::Seconds(PUSH_TIME);
    OnPressed.Invoke();
    co_await Wait::Seconds(REARM_TIME);
    // Pressed stays true here, so HandlePressed returns early from now on.
    if (!Reusable) co_return;
    Pressed = false;
    Play("Open");
}

void ButtonPress::Play(std::string_view state) {
    if (clawline::Animator* animator = Animator.Get()) animator->Play(state);
}

} // namespace clawline
