#pragma once

#include "platform/physics/Collider.h"

namespace clawline {

/// A sphere of Radius centred on Center; the largest axis of the node's scale scales it.
class SphereCollider final : public Collider {
public:
    SphereCollider() = default;
    explicit SphereCollider(float radius, Vec3 center = {}) : Collider(center), _radius(radius) {}

    float Radius() const { return _radius; }
    void SetRadius(float radius);

protected:
    std::unique_ptr<btCollisionShape> MakeShape(Vec3 scale) const override;

private:
    float _radius = 0.5f;
};

} // namespace clawline
