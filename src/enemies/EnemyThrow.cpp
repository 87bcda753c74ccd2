/*
 * Disarms a thrown enemy a set delay after it first touches the ground while armed.
 */
#include "enemies/EnemyThrow.h"

#include "enemies/EnemyController.h"
#include "game/levels/LevelBuilder.h"
#include "platform/physics/Collider.h"
#include "platform/time/Wait.h"

namespace clawline {

void EnemyThrow::OnTriggerEnter(Collider& other) {
    // A running countdown blocks a second one, so bouncing does not extend the time.
    if (!Activated || other.Node().Layer() != LevelBuilder::GROUND_LAYER || DisableRoutine ||
        !Node().ActiveInHierarchy())
        return;
    DisableRoutine = StartRoutine(DisableActivated());
}

TimedRoutine EnemyThrow::DisableActivated() {
    co_await Wait::Seconds(DISARM_DELAY);
    if (EnemyController* enemy = GetComponent<EnemyController>())
        enemy->ChangeFace(EFaceAnimName::Pain, 0);
    Activated = false;
    // Clearing the handle lets the next armed landing start a countdown again.
    DisableRoutine = {};
}

} // namespace clawline
