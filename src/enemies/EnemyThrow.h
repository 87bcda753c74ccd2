#pragma once

#include "enemies/Throwable.h"
#include "platform/time/RoutineHandle.h"
#include "platform/time/TimedRoutine.h"

namespace clawline {

class Collider;

/// On the root of every enemy: the claw arms it when it throws the enemy, so the body hurts the
/// enemies it hits. Landing on the ground does not disarm it at once: it goes on hurting what it
/// tumbles into for a second.
class EnemyThrow final : public Throwable {
public:
    /// Seconds a landed enemy stays armed.
    static constexpr float DISARM_DELAY = 1.0f;

    /// The disarm under way, or none.
    RoutineHandle DisableRoutine;

    void OnTriggerEnter(Collider& other) override;

private:
    TimedRoutine DisableActivated();
};

} // namespace clawline
