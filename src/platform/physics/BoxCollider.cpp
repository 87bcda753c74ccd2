#include "platform/physics/BoxCollider.h"

#include "platform/physics/BulletConvert.h"

#include <algorithm>
#include <btBulletCollisionCommon.h>

namespace clawline {

namespace {
// Bullet rounds box corners by the margin; thin boxes get a thinner one so they keep their size.
constexpr float BOX_MARGIN = 0.04f;
constexpr float MIN_HALF_EXTENT = 1e-4f;
} // namespace

void BoxCollider::SetSize(Vec3 size) {
    _size = size;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(Vec3 scale) const {
    Vec3 half = Vec3::Scale(_size, scale) * 0.5f;
    half = Vec3{std::max(std::abs(half.x), MIN_HALF_EXTENT),
                std::max(std::abs(half.y), MIN_HALF_EXTENT),
                std::max(std::abs(half.z), MIN_HALF_EXTENT)};
    auto box = std::make_unique<btBoxShape>(ToBt(half));
    box->setMargin(std::min(BOX_MARGIN, 0.2f * std::min({half.x, half.y, half.z})));
    return box;
}

} // namespace clawline
