#pragma once

#include "platform/physics/Collider.h"

namespace clawline {

/// An upright capsule (along the node's y axis) of Radius and total Height, caps included,
/// centred on Center. The node's y scale stretches the height, the larger of x and z the radius.
class CapsuleCollider final : public Collider {
public:
    CapsuleCollider() = default;
    CapsuleCollider(float radius, float height, Vec3 center = {})
        : Collider(center), _radius(radius), _height(height) {}

    float Radius() const { return _radius; }
    void SetRadius(float radius);
    float Height() const { return _height; }
    void SetHeight(float height);

    /// The Bullet capsule for a radius and total height (shared with the character body).
    static std::unique_ptr<btCollisionShape> MakeCapsule(float radius, float height);

protected:
    std::unique_ptr<btCollisionShape> MakeShape(Vec3 scale) const override;

private:
    float _radius = 0.5f;
    float _height = 2.0f;
};

} // namespace clawline
