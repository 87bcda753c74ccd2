/*
 * Gathers the bodies once at creation and puts them in the animated state; later toggles change
 * that same list together, skipping any body that no longer exists.
 */
#include "enemies/RagdollController.h"

#include "platform/scene/SceneNode.h"

namespace clawline {

void RagdollController::OnCreate() {
    RigidBodies.clear();
    for (Rigidbody* body : Node().GetComponentsInChildren<Rigidbody>(true))
        RigidBodies.emplace_back(body);
    ToggleRagdoll(false);
}

void RagdollController::ToggleRagdoll(bool ragdoll) {
    for (const Ref<Rigidbody>& ref : RigidBodies) {
        Rigidbody* body = ref.Get();
        if (!body) continue;
        body->SetKinematic(!ragdoll);
        body->SetUseGravity(ragdoll);
    }
}

} // namespace clawline
