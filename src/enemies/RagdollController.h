#pragma once

#include "platform/physics/Rigidbody.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <vector>

namespace clawline {

/// Switches an enemy's body parts between animated (kinematic, no gravity: the rig poses them)
/// and physical (limp, falling under gravity, held together by their joints).
class RagdollController final : public Component {
public:
    /// Every physics body in the enemy's node tree, its own node included, collected when the
    /// component is created.
    std::vector<Ref<Rigidbody>> RigidBodies;

    void ToggleRagdoll(bool ragdoll);

protected:
    void OnCreate() override;
};

} // namespace clawline
