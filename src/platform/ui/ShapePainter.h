#pragma once

#include "platform/core/ColorRGBA.h"
#include "platform/core/Vec2.h"
#include "platform/ui/RectF.h"
#include "platform/ui/UITexture.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

namespace clawline {

/// Paints pictures in code from shapes: signed distances in pixels (negative inside), whose
/// coverage of a pixel is how far its centre lies inside, clamped to one pixel, which gives a
/// cheap, even anti-aliasing. Deterministic and headless, so every picture of the interface
/// can be made without a file.
class ShapePainter final {
public:
    /// A signed distance and, where it is known, the box outside which it is surely positive:
    /// the painter visits only that box, so small shapes on a large picture cost little.
    class Shape final {
    public:
        /// Any distance function, unbounded.
        template <typename F>
        requires(!std::is_same_v<std::decay_t<F>, Shape> && std::is_invocable_r_v<float, F, Vec2>)
            Shape(F distance)
            : _distance(std::move(distance)) {}
        Shape(std::function<float(Vec2)> distance, RectF bounds)
            : _distance(std::move(distance)), _bounds(bounds) {}

        float operator()(Vec2 p) const { return _distance(p); }
        const std::optional<RectF>& Bounds() const { return _bounds; }

    private:
        std::function<float(Vec2)> _distance;
        std::optional<RectF> _bounds;
    };

    static Shape Circle(Vec2 centre, float radius);
    /// A circle squashed to the radii; the distance is exact on the axes and close elsewhere,
    /// enough for an edge one pixel wide.
    static Shape Ellipse(Vec2 centre, Vec2 radii);
    static Shape Ring(Vec2 centre, float radius, float halfWidth);
    static Shape RoundBox(Vec2 centre, Vec2 half, float radius);
    static Shape Capsule(Vec2 a, Vec2 b, float radius);
    /// A convex polygon, corners counter-clockwise, grown by `round` pixels for soft corners.
    static Shape Polygon(std::vector<Vec2> corners, float round = 0.0f);
    static Shape Union(std::initializer_list<Shape> shapes);
    static Shape Intersect(Shape a, Shape b);

    /// Transparent pixels.
    ShapePainter(int width, int height);

    /// Paints colour over what is there, where the shape covers.
    void Fill(const Shape& shape, ColorRGBA color);
    /// As Fill, with a colour that varies across the shape.
    void Shade(const Shape& shape, const std::function<ColorRGBA(Vec2)>& color);
    /// Punches the shape out of what is there.
    void Cut(const Shape& shape);

    std::shared_ptr<UITexture> Finish(std::string_view name) const;

private:
    /// Every pixel the shape may cover.
    template <typename Fn> void Each(const Shape& shape, Fn fn);
    static void Over(ColorRGBA& dst, ColorRGBA src);

    int _w;
    int _h;
    std::vector<ColorRGBA> _px;
};

} // namespace clawline
