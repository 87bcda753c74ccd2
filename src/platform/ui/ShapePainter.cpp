/*
 * Rasterises shapes into a colour buffer and copies it into a texture. A shape is a signed
 * distance in pixels, negative inside, with an optional bounding rectangle. Each visits the pixel
 * centres near those bounds, Coverage turns the distance into a soft edge, and Fill, Shade and Cut
 * change the buffer, so the order of their calls decides the picture. Finish leaves the buffer as
 * it is, so painting can continue after it.
 */
#include "platform/ui/ShapePainter.h"

#include "platform/core/Mathf.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace clawline {

namespace {

// The edge fades over one pixel: distance -0.5 gives 1, 0 gives 0.5, and 0.5 gives 0.
float Coverage(float distance) {
    return Mathf::Clamp01(0.5f - distance);
}

RectF Around(Vec2 centre, Vec2 half) {
    return RectF::FromMinMax(centre - half, centre + half);
}

RectF Enclosing(RectF a, RectF b) {
    return RectF::FromMinMax({Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)},
                             {Mathf::Max(a.XMax(), b.XMax()), Mathf::Max(a.YMax(), b.YMax())});
}

} // namespace

ShapePainter::Shape ShapePainter::Circle(Vec2 c, float r) {
    return {[=](Vec2 p) { return (p - c).Length() - r; }, Around(c, {r, r})};
}

ShapePainter::Shape ShapePainter::Ellipse(Vec2 c, Vec2 radii) {
    return {[=](Vec2 p) {
                Vec2 d{(p.x - c.x) / radii.x, (p.y - c.y) / radii.y};
                // An approximate distance, exact on the outline, scaled back to pixels by the
                // smaller radius. With radii (20, 10), a point one pixel outside on the x axis
                // gives 0.05 * 10 = 0.5. Both radii must be non-zero.
                return (d.Length() - 1.0f) * Mathf::Min(radii.x, radii.y);
            },
            Around(c, radii)};
}

ShapePainter::Shape ShapePainter::Ring(Vec2 c, float r, float halfWidth) {
    // The band reaches halfWidth to each side of r: radius 10 and halfWidth 2 cover 8 to 12.
    return {[=](Vec2 p) { return Mathf::Abs((p - c).Length() - r) - halfWidth; },
            Around(c, {r + halfWidth, r + halfWidth})};
}

ShapePainter::Shape ShapePainter::RoundBox(Vec2 c, Vec2 half, float radius) {
    return {[=](Vec2 p) {
                // Folds the point into one quadrant and measures from a box shrunk by the radius,
                // so half stays the outer size. With half (10, 5) and radius 2, the offset (10, 0)
                // gives q = (2, -3) and distance 2 + 0 - 2 = 0, on the edge. The radius should not
                // exceed the smaller half.
                Vec2 q{Mathf::Abs(p.x - c.x) - half.x + radius,
                       Mathf::Abs(p.y - c.y) - half.y + radius};
                Vec2 outside{Mathf::Max(q.x, 0.0f), Mathf::Max(q.y, 0.0f)};
                return outside.Length() + Mathf::Min(Mathf::Max(q.x, q.y), 0.0f) - radius;
            },
            Around(c, half)};
}

ShapePainter::Shape ShapePainter::Capsule(Vec2 a, Vec2 b, float r) {
    return {[=](Vec2 p) {
                Vec2 ab = b - a;
                // Clamping t picks the nearest point of the segment, which makes the ends round.
                // The two ends must differ, because the division is by the squared length.
                float t = Mathf::Clamp01(Vec2::Dot(p - a, ab) / Vec2::Dot(ab, ab));
                return (p - (a + ab * t)).Length() - r;
            },
            Enclosing(Around(a, {r, r}), Around(b, {r, r}))};
}

ShapePainter::Shape ShapePainter::Polygon(std::vector<Vec2> corners, float round) {
    std::optional<RectF> bounds;
    // The bounds are taken here, before the corners are moved into the lambda.
    for (Vec2 corner : corners) {
        RectF around = Around(corner, {round, round});
        bounds = bounds ? Enclosing(*bounds, around) : around;
    }
    auto distance = [corners = std::move(corners), round](Vec2 p) {
        float d = -1e30f;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            Vec2 a = corners[i];
            Vec2 b = corners[(i + 1) % corners.size()];
            Vec2 edge = (b - a).Normalized();
            // Points to the right of the edge's direction: edge (1, 0) gives (0, -1). The corners
            // must therefore run counter-clockwise with y up and form a convex outline, as the
            // largest edge distance decides.
            Vec2 outward{edge.y, -edge.x};
            d = Mathf::Max(d, Vec2::Dot(p - a, outward));
        }
        // Moves every edge outward by round.
        return d - round;
    };
    if (!bounds) return Shape(std::move(distance));
    return {std::move(distance), *bounds};
}

ShapePainter::Shape ShapePainter::Union(std::initializer_list<Shape> shapes) {
    std::vector<Shape> all(shapes);
    std::optional<RectF> bounds;
    // One shape without bounds leaves the whole union without them. An empty union has none
    // either, and its distance of 1e30 covers nothing.
    bool bounded = true;
    for (const Shape& s : all) {
        if (!s.Bounds())
            bounded = false;
        else
            bounds = bounds ? Enclosing(*bounds, *s.Bounds()) : *s.Bounds();
    }
    auto distance = [all](Vec2 p) {
        float d = 1e30f;
        for (const Shape& s : all)
            d = Mathf::Min(d, s(p));
        return d;
    };
    if (!bounded || !bounds) return Shape(std::move(distance));
    return {std::move(distance), *bounds};
}

ShapePainter::Shape ShapePainter::Intersect(Shape a, Shape b) {
    std::optional<RectF> bounds = a.Bounds();
    // One operand's bounds are enough, because the overlap cannot reach beyond either shape.
    if (b.Bounds()) bounds = bounds ? RectF::Intersection(*bounds, *b.Bounds()) : *b.Bounds();
    auto distance = [a, b](Vec2 p) { return Mathf::Max(a(p), b(p)); };
    if (!bounds) return Shape(std::move(distance));
    return {std::move(distance), *bounds};
}

ShapePainter::ShapePainter(int width, int height)
    : _w(width), _h(height), _px(static_cast<std::size_t>(width * height), ColorRGBA::Clear()) {}

void ShapePainter::Fill(const Shape& shape, ColorRGBA color) {
    Each(shape, [&](Vec2 p, ColorRGBA& dst) {
        float cov = Coverage(shape(p));
        if (cov > 0) Over(dst, color.WithAlpha(color.a * cov));
    });
}

void ShapePainter::Shade(const Shape& shape, const std::function<ColorRGBA(Vec2)>& color) {
    Each(shape, [&](Vec2 p, ColorRGBA& dst) {
        float cov = Coverage(shape(p));
        // Skipped before the call, so the colour function runs only for pixels the shape touches.
        if (cov <= 0) return;
        ColorRGBA c = color(p);
        Over(dst, c.WithAlpha(c.a * cov));
    });
}

void ShapePainter::Cut(const Shape& shape) {
    // Scales down alpha alone: a pixel half covered by the shape keeps half its opacity and all
    // its colour.
    Each(shape, [&](Vec2 p, ColorRGBA& dst) { dst.a *= 1.0f - Coverage(shape(p)); });
}

std::shared_ptr<UITexture> ShapePainter::Finish(std::string_view name) const {
    auto texture = std::make_shared<UITexture>(std::string(name), _w, _h);
    for (int y = 0; y < _h; ++y)
        for (int x = 0; x < _w; ++x) {
            ColorRGBA c = _px[static_cast<std::size_t>(y * _w + x)];
            // Fully transparent pixels keep their colour white so that filtering at the
            // edges does not darken a tinted picture.
            if (c.a <= 0) c = ColorRGBA::White().WithAlpha(0);
            texture->SetPixel(x, y, c);
        }
    return texture;
}

template <typename Fn> void ShapePainter::Each(const Shape& shape, Fn fn) {
    int x0 = 0, y0 = 0, x1 = _w, y1 = _h;
    if (const std::optional<RectF>& bounds = shape.Bounds()) {
        // A pixel whose centre lies half a pixel outside still takes some coverage.
        x0 = std::max(0, static_cast<int>(std::floor(bounds->XMin() - 1)));
        y0 = std::max(0, static_cast<int>(std::floor(bounds->YMin() - 1)));
        x1 = std::min(_w, static_cast<int>(std::ceil(bounds->XMax() + 1)));
        y1 = std::min(_h, static_cast<int>(std::ceil(bounds->YMax() + 1)));
    }
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            fn(Vec2{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f},
               _px[static_cast<std::size_t>(y * _w + x)]);
}

// Source-over blending with colours not premultiplied by alpha. Half-opaque paint over an opaque
// pixel gives the average at alpha 1; over a clear pixel it keeps its own colour at alpha 0.5.
void ShapePainter::Over(ColorRGBA& dst, ColorRGBA src) {
    float a = src.a + dst.a * (1.0f - src.a);
    // Avoids dividing by zero when both pixels are fully transparent.
    if (a <= 0) {
        dst = ColorRGBA::Clear();
        return;
    }
    auto mix = [&](float s, float d) { return (s * src.a + d * dst.a * (1.0f - src.a)) / a; };
    dst = {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), a};
}

} // namespace clawline
