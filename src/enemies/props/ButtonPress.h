#pragma once

#include "platform/animation/Animator.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/Ref.h"
#include "platform/time/TimedRoutine.h"

namespace clawline {

/// A floor button: whatever enters its volume presses it (only the player, with PlayerPress),
/// and a press raises OnPressed, whose listeners the level binds to operations on its nodes.
class ButtonPress final : public Component {
public:
    /// From the press to OnPressed, while the button goes down; then until a reusable button
    /// springs back.
    static constexpr float PUSH_TIME = 0.1f;
    static constexpr float REARM_TIME = 0.5f;

    /// Plays the states "Push" and "Open".
    Ref<clawline::Animator> Animator;
    /// Only a shape tagged "Player" presses the button.
    bool PlayerPress = false;
    /// The button springs back after each press; otherwise the first press spends it.
    bool Reusable = false;
    Event<> OnPressed;
    /// A press is under way, or the button is spent.
    bool Pressed = false;

    /// Presses the button unless a press is under way or it is spent.
    void HandlePressed();
    void OnTriggerEnter(Collider& other) override;

private:
    TimedRoutine AnimatePress();
    void Play(std::string_view state);
};

} // namespace clawline
