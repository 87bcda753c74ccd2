#include "enemies/props/DeathPlane.h"

#include "enemies/EnemyController.h"
#include "platform/physics/Collider.h"

namespace clawline {

void DeathPlane::OnTriggerEnter(Collider& other) {
    SceneNode& node = other.Node();
    if (EnemyController* enemy = node.Root().GetComponent<EnemyController>();
        enemy && enemy->IsBoss) {
        // The boss stays in view: its death camera follows it down.
        if (!enemy->IsDead) enemy->Death();
        return;
    }
    node.SetActive(false);
}

void DeathPlane::OnFrame() {
    // The debug view is the plane's only child; it costs nothing while hidden.
    if (Node().ChildCount() > 0) Node().Child(0).SetActive(ShowDebugView);
}

} // namespace clawline
