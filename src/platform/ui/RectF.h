#pragma once

#include "platform/core/Mathf.h"
#include "platform/core/Vec2.h"

namespace clawline {

/// An axis-aligned rectangle: x, y of the bottom-left corner, then width and height. Used for
/// local rectangles (canvas units), screen rectangles (pixels) and texture rectangles.
struct RectF {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    static constexpr RectF FromMinMax(Vec2 min, Vec2 max) {
        return {min.x, min.y, max.x - min.x, max.y - min.y};
    }

    constexpr float XMin() const { return x; }
    constexpr float YMin() const { return y; }
    constexpr float XMax() const { return x + width; }
    constexpr float YMax() const { return y + height; }
    constexpr Vec2 Min() const { return {x, y}; }
    constexpr Vec2 Max() const { return {x + width, y + height}; }
    constexpr Vec2 Size() const { return {width, height}; }
    constexpr Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr float Area() const { return width * height; }

    /// Edges count as inside, so a point on the border between two rectangles hits both.
    constexpr bool Contains(Vec2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    /// The overlap of two rectangles; zero width or height when they do not overlap.
    static constexpr RectF Intersection(RectF a, RectF b) {
        float x0 = Mathf::Max(a.x, b.x);
        float y0 = Mathf::Max(a.y, b.y);
        float x1 = Mathf::Min(a.XMax(), b.XMax());
        float y1 = Mathf::Min(a.YMax(), b.YMax());
        return {x0, y0, Mathf::Max(0.0f, x1 - x0), Mathf::Max(0.0f, y1 - y0)};
    }
    /// Maps a point given in 0..1 of this rectangle.
    constexpr Vec2 PointAt(Vec2 normalized) const {
        return {x + width * normalized.x, y + height * normalized.y};
    }
    /// Where a point lies in this rectangle, 0..1 inside (not clamped); 0 on a zero-sized axis.
    constexpr Vec2 NormalizedOf(Vec2 p) const {
        return {width != 0.0f ? (p.x - x) / width : 0.0f,
                height != 0.0f ? (p.y - y) / height : 0.0f};
    }
};

constexpr bool operator==(RectF a, RectF b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
constexpr bool operator!=(RectF a, RectF b) {
    return !(a == b);
}

} // namespace clawline
