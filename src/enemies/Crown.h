#pragma once

#include "enemies/Throwable.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneNode.h"
#include "platform/time/RoutineHandle.h"
#include "platform/time/TimedRoutine.h"

namespace clawline {

class BoxCollider;
class EnemyController;
class SphereCollider;

/// A crown worn by an enemy until the claw takes it: its wearer cries, then turns angry. It
/// is not part of its wearer's hierarchy (the claw would take the wearer instead): it follows
/// Parent, a seat on the wearer's head, until it is taken, and never after. Worn, only its sphere
/// is there to be grabbed; taken, its box is what it lands on. A dead wearer's crown stays on
/// with neither shape, out of the claw's reach.
class Crown final : public Throwable {
public:
    /// How long the wearer cries before its temper comes back, seconds.
    static constexpr float CRY_TIME = 2.5f;

    /// Where the crown sits on its wearer.
    Ref<SceneNode> Parent;
    bool Taken = false;

protected:
    void OnCreate() override;
    void OnLateFrame() override;

private:
    TimedRoutine EnemyCry();
    EnemyController* WearerOnRoot() const;

    Ref<SphereCollider> _sphere;
    Ref<BoxCollider> _box;
    /// The wearer, found when the crown is taken.
    Ref<EnemyController> _enemyController;
    RoutineHandle _enemyCryRoutine;
};

} // namespace clawline
