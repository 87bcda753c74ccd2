#pragma once

#include "enemies/EnemyController.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace clawline {

// Stand-in until the enemy controller lands: marks a friendly character.
class FriendController final : public Component {
public:
    explicit FriendController(Ref<EnemyController> enemyController)
        : _enemyController(enemyController) {}

private:
    Ref<EnemyController> _enemyController;
};

} // namespace clawline
