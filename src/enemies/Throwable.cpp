/*
 * Runs the subclass's own reaction before the landing check, so OnCollision still sees an armed
 * object as Activated during the very collision that disarms it.
 */
#include "enemies/Throwable.h"

#include "game/levels/LevelBuilder.h"
#include "platform/physics/Collision.h"
#include "platform/scene/SceneNode.h"

namespace clawline {

void Throwable::OnCollisionEnter(const Collision& collision) {
    OnCollision(collision);
    DisarmOnLanding(collision);
}

void Throwable::DisarmOnLanding(const Collision& collision) {
    if (Activated && collision.OtherNode &&
        collision.OtherNode->Layer() == LevelBuilder::GROUND_LAYER)
        Activated = false;
}

} // namespace clawline
