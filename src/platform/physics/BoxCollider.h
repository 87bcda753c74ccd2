#pragma once

#include "platform/physics/Collider.h"

namespace clawline {

/// A box of Size (full edge lengths, in the node's space) centred on Center.
class BoxCollider final : public Collider {
public:
    BoxCollider() = default;
    explicit BoxCollider(Vec3 size, Vec3 center = {}) : Collider(center), _size(size) {}

    Vec3 Size() const { return _size; }
    void SetSize(Vec3 size);

protected:
    std::unique_ptr<btCollisionShape> MakeShape(Vec3 scale) const override;

private:
    Vec3 _size{1, 1, 1};
};

} // namespace clawline
