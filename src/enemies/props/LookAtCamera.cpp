/*
 * Polls the root's EnemyAI every frame and toggles the first child, not its own node, which stays
 * active to poll again.
 */
#include "enemies/props/LookAtCamera.h"

#include "enemies/EnemyAI.h"
#include "player/CameraController.h"

namespace clawline {

void LookAtCamera::OnFrame() {
    if (Node().ChildCount() == 0) return;
    EnemyAI* ai = Node().Root().GetComponent<EnemyAI>();
    bool show = ai && ai->Enabled();
    Node().Child(0).SetActive(show);
    if (!show) return;
    if (CameraController* camera = CameraController::Find())
        Node().LookAt(camera->Node().Position());
}

} // namespace clawline
