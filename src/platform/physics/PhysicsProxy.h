#pragma once

#include <cstdint>

namespace clawline {

class Collider;
class Rigidbody;
class SceneNode;

/// How an object in the simulation moves, which decides the pairs worth testing.
enum class MotionKind : std::uint8_t {
    Static,    ///< a shape without a body that has not moved since it joined
    Moved,     ///< a shape without a body that code has moved: treated as kinematic
    Kinematic, ///< moved by code (kinematic bodies, their triggers, character bodies)
    Dynamic,   ///< moved by the simulation
};

/// What the world knows of one Bullet object: a body with its solid shapes, or one shape that
/// stands alone (static shapes, triggers, character bodies). Bullet objects point at it.
struct PhysicsProxy {
    Rigidbody* Body = nullptr;  ///< set for a body's compound
    Collider* Shape = nullptr;  ///< set for a shape on its own
    Rigidbody* Owner = nullptr; ///< the body the object belongs to (itself for a compound)
    const SceneNode* Node = nullptr;
    /// Character bodies, and bodies kept apart from their tree, never touch the shapes of their
    /// own node tree.
    const SceneNode* IgnoreSubtree = nullptr;
    MotionKind Kind = MotionKind::Static;
    bool Trigger = false;
    /// Someone can hear of its contacts: a trigger, or a component on the shape's node or its
    /// body's node that hears contacts. Two objects that neither move in answer to the other
    /// nor report are never paired.
    bool Reports = false;
    std::uint32_t LayerBits = 0;    ///< layers of the shapes inside
    std::uint32_t CollidesWith = 0; ///< layers those shapes may touch
};

} // namespace clawline
