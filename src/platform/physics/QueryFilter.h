#pragma once

// Internal to the physics library: it brings in Bullet.
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsProxy.h"
#include "platform/scene/SceneNode.h"

#include <LinearMath/btVector3.h>
#include <cstdint>

namespace clawline {

/// Which shapes a query or sweep sees.
struct QueryFilter final {
    std::uint32_t Mask = ~0u;
    bool Triggers = true;
    const Collider* Ignore = nullptr;
    const Rigidbody* IgnoreOwner = nullptr;
    const SceneNode* IgnoreSubtree = nullptr;
    bool OnlyTriggers = false;
    // Sweeps that slide (character bodies) skip surfaces they are leaving or gliding along.
    bool RequireFacing = false;
    btVector3 Direction{0, 0, 0};

    bool Accepts(const Collider& c) const {
        if (&c == Ignore) return false;
        if (c.IsTrigger() ? !Triggers : OnlyTriggers) return false;
        if (IgnoreOwner && c.AttachedRigidbody() == IgnoreOwner) return false;
        if (!((Mask >> (c.Node().Layer() & 31)) & 1u)) return false;
        return !IgnoreSubtree || !InSubtree(&c.Node(), IgnoreSubtree);
    }
    bool AcceptsObject(const PhysicsProxy& p) const {
        if (p.Shape) return Accepts(*p.Shape);
        if (OnlyTriggers || (IgnoreOwner && p.Owner == IgnoreOwner)) return false;
        return (p.LayerBits & Mask) != 0;
    }
    bool Faces(const btVector3& normal) const {
        return !RequireFacing || normal.dot(Direction) < -1e-4f;
    }

    /// The node is the root or lies below it.
    static bool InSubtree(const SceneNode* node, const SceneNode* root) {
        return node && (node == root || node->IsChildOf(*root));
    }
};

} // namespace clawline
