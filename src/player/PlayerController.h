#pragma once

#include "platform/scene/Component.h"
#include "player/PlayerState.h"

namespace clawline {

// Stand-in until the claw controller lands: the fields the game manager reads and sets.
class PlayerController final : public Component {
public:
    clawline::PlayerState PlayerState = clawline::PlayerState::Inactive;
    int Health = 3;
    /// The exit sequence after an exit-door hit has begun.
    bool StartedExit = false;
    /// Flying to the next level; blocks a new touch from starting play.
    bool InTransition = false;

    void TakeDamage(int /*amount*/) {}
    void SetExit() {}
};

} // namespace clawline
