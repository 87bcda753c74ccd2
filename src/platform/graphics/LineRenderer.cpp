/*
 * Stores the points of a line and returns them by index, as kept or in world space.
 */
#include "platform/graphics/LineRenderer.h"

#include "platform/core/Assert.h"

#include <algorithm>

namespace clawline {

void LineRenderer::SetPositionCount(int count) {
    // A negative count empties the line; cast unclamped to size_t, it would become a huge size.
    _positions.resize(static_cast<std::size_t>(std::max(0, count)));
}

void LineRenderer::SetPosition(int index, Vec3 position) {
    CLAW_ASSERT(index >= 0 && index < PositionCount(), "line point index out of range");
    _positions[static_cast<std::size_t>(index)] = position;
}

Vec3 LineRenderer::GetPosition(int index) const {
    CLAW_ASSERT(index >= 0 && index < PositionCount(), "line point index out of range");
    return _positions[static_cast<std::size_t>(index)];
}

Vec3 LineRenderer::WorldPosition(int index) const {
    Vec3 p = GetPosition(index);
    // Local points are transformed on each call, so they follow the node.
    return UseWorldSpace ? p : Node().TransformPoint(p);
}

} // namespace clawline
