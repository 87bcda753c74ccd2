#pragma once

#include "platform/physics/Collider.h"

namespace clawline {

/// A sphere of Radius centred on Center; the largest axis of the node's scale scales it.
class SphereCollider final : public Collider {
public:
    SphereCollider() = default;
    explicit SphereCollider(float radius, Vec3 center = {}) : _radius(radius), _center(center) {}

    float Radius() const { return _radius; }
    void SetRadius(float radius);
    Vec3 Center() const { return _center; }
    void SetCenter(Vec3 center);

protected:
    std::unique_ptr<btCollisionShape> MakeShape(Vec3 scale) const override;
    Vec3 LocalCenter() const override { return _center; }

private:
    float _radius = 0.5f;
    Vec3 _center{};
};

} // namespace clawline
