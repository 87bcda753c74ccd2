#pragma once

#include "platform/physics/Collider.h"

namespace clawline {

/// An upright capsule that code walks about with Move: it stops at solid shapes and slides along
/// them (walls stop it, the ground holds it up). It is a solid shape to everything else, never
/// part of a body, and never touches the shapes of its own node tree (an enemy's ragdoll parts).
/// The capsule ignores the node's rotation.
class CharacterBody final : public Collider {
public:
    /// Gap kept between the capsule and what it stops at, so the next move starts clear.
    static constexpr float SKIN_WIDTH = 0.01f;
    /// Surfaces whose normal has at least this upward part count as ground (about 60 degrees).
    static constexpr float GROUND_NORMAL_Y = 0.5f;

    CharacterBody() = default;
    CharacterBody(float radius, float height, Vec3 center = {})
        : Collider(center), _radius(radius), _height(height) {}

    float Radius() const { return _radius; }
    void SetRadius(float radius);
    /// Total height, caps included.
    float Height() const { return _height; }
    void SetHeight(float height);

    /// Moves the node by up to `displacement`, with at most two sweeps: the first along the
    /// whole move, the second along what is left of it slid onto the surface that stopped it.
    void Move(Vec3 displacement);
    /// The last Move ended on (or pushed into) ground.
    bool IsGrounded() const { return _grounded; }

    /// Off, Move ignores every shape and nothing touches this one.
    bool CollisionEnabled() const { return _collisionEnabled; }
    void SetCollisionEnabled(bool enabled);

protected:
    std::unique_ptr<btCollisionShape> MakeShape(Vec3 scale) const override;
    void ShapePose(Vec3& position, Quat& rotation) const override;
    bool IsCharacter() const override { return true; }
    bool Simulated() const override { return _collisionEnabled; }

private:
    float _radius = 0.5f;
    float _height = 2.0f;
    bool _collisionEnabled = true;
    bool _grounded = false;
};

} // namespace clawline
