#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/time/TimedRoutine.h"

namespace clawline {

class EnemyController;

/// On a friendly character: losing it (dead, or grabbed and so gone limp) loses the level.
class FriendController final : public Component {
public:
    FriendController() = default;
    explicit FriendController(Ref<EnemyController> enemyController)
        : _enemyController(enemyController) {}

protected:
    void OnFirstFrame() override;

private:
    void FriendlyDeath();
    TimedRoutine DelayGameOver();

    /// The character's own controller.
    Ref<EnemyController> _enemyController;
};

} // namespace clawline
