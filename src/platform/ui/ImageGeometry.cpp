/*
 * Turns a rectangle, a UV window and a colour into quads or triangles appended to the caller's
 * mesh, which is never cleared here. The partial shapes take their texture coordinates from their
 * place in the full rectangle, so a fill uncovers the picture instead of squeezing it. No state is
 * kept between calls. PreserveAspect adds no geometry: it returns a fitted rectangle to draw into.
 */
#include "platform/ui/ImageGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace clawline {

namespace {

// Carries a position over to the UV window by proportion. With rect x 100 and width 200, and uv x
// 0.5 and width 0.25, p.x = 150 lies at 0.25 and gives u = 0.5625.
Vec2 UVAt(RectF rect, RectF uv, Vec2 p) {
    return uv.PointAt(rect.NormalizedOf(p));
}

} // namespace

void ImageGeometry::Simple(UIMesh& out, RectF rect, RectF uv, ColorRGBA color) {
    out.AddQuad(rect, uv, color);
}

void ImageGeometry::Sliced(UIMesh& out, RectF rect, RectF uv, SpriteBorder border,
                           SpriteBorder uvBorder, bool fillCenter, ColorRGBA color) {
    // Four grid lines per axis bound three columns and three rows. A width of 100 with borders of
    // 10 gives 0, 10, 90, 100 from rect.x.
    const float xs[4] = {rect.x, rect.x + border.Left, rect.XMax() - border.Right, rect.XMax()};
    const float ys[4] = {rect.y, rect.y + border.Bottom, rect.YMax() - border.Top, rect.YMax()};
    const float us[4] = {uv.x, uv.x + uvBorder.Left, uv.XMax() - uvBorder.Right, uv.XMax()};
    const float vs[4] = {uv.y, uv.y + uvBorder.Bottom, uv.YMax() - uvBorder.Top, uv.YMax()};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            if (row == 1 && col == 1 && !fillCenter) continue;
            RectF cell = RectF::FromMinMax({xs[col], ys[row]}, {xs[col + 1], ys[row + 1]});
            // A zero border leaves an empty column or row, and borders wider than the rectangle
            // make the middle negative; neither is drawn.
            if (cell.width <= 0 || cell.height <= 0) continue;
            out.AddQuad(cell, RectF::FromMinMax({us[col], vs[row]}, {us[col + 1], vs[row + 1]}),
                        color);
        }
}

void ImageGeometry::FilledLinear(UIMesh& out, RectF rect, RectF uv, float amount,
                                 ImageFillMethod method, ImageFillOrigin origin, ColorRGBA color) {
    amount = Mathf::Clamp01(amount);
    if (amount <= 0) return;
    RectF part = rect;
    // Methods other than Vertical are cut by width. A width of 200 at amount 0.25 from the Right
    // leaves a strip 50 wide, starting 150 in.
    if (method == ImageFillMethod::Vertical) {
        part.height = rect.height * amount;
        if (origin == ImageFillOrigin::Top) part.y = rect.YMax() - part.height;
    } else {
        part.width = rect.width * amount;
        if (origin == ImageFillOrigin::Right) part.x = rect.XMax() - part.width;
    }
    out.AddQuad(part, RectF::FromMinMax(UVAt(rect, uv, part.Min()), UVAt(rect, uv, part.Max())),
                color);
}

void ImageGeometry::FilledRadial360(UIMesh& out, RectF rect, RectF uv, float amount,
                                    ImageFillOrigin origin, bool clockwise, ColorRGBA color) {
    amount = Mathf::Clamp01(amount);
    if (amount <= 0 || rect.width <= 0 || rect.height <= 0) return;
    if (amount >= 1) {
        out.AddQuad(rect, uv, color);
        return;
    }
    const Vec2 c = rect.Center();
    const float hw = rect.width * 0.5f;
    const float hh = rect.height * 0.5f;
    float start = 0; // degrees, counter-clockwise from +x
    switch (origin) {
    case ImageFillOrigin::Bottom:
        start = -90;
        break;
    case ImageFillOrigin::Right:
        start = 0;
        break;
    case ImageFillOrigin::Top:
        start = 90;
        break;
    case ImageFillOrigin::Left:
        start = 180;
        break;
    }
    const float dir = clockwise ? -1.0f : 1.0f;
    const float sweep = amount * 360.0f;

    // Where a ray from the centre at this angle leaves the rectangle.
    auto edgePoint = [&](float degrees) {
        float r = degrees * Mathf::DEG2RAD;
        float cx = std::cos(r);
        float cy = std::sin(r);
        // Distance along the ray to the vertical sides, then to the horizontal ones; the nearer is
        // the exit. With hw 50 and hh 20 at 45 degrees these are about 70.7 and 28.3, so the ray
        // leaves through the top. The huge value lets the other axis win when the ray runs
        // parallel to a side.
        float tx = Mathf::Abs(cx) > 1e-6f ? hw / Mathf::Abs(cx) : 1e30f;
        float ty = Mathf::Abs(cy) > 1e-6f ? hh / Mathf::Abs(cy) : 1e30f;
        float t = Mathf::Min(tx, ty);
        return Vec2{c.x + cx * t, c.y + cy * t};
    };

    // The outline of the sector: its start, the corners it sweeps past, its end.
    struct Point {
        float Along;
        Vec2 P;
    };
    // At most the start, four corners and the end: on the stack, as this runs every frame.
    std::array<Point, 6> points{};
    std::size_t count = 0;
    points[count++] = {0.0f, edgePoint(start)};
    const Vec2 corners[4] = {
        {rect.x, rect.y}, {rect.XMax(), rect.y}, rect.Max(), {rect.x, rect.YMax()}};
    for (Vec2 corner : corners) {
        float angle = std::atan2(corner.y - c.y, corner.x - c.x) * Mathf::RAD2DEG;
        // Degrees turned from the start in the fill's direction. On a square filling clockwise
        // from the Top, the top-right corner gives 45 and the top-left wraps from -45 to 315, so a
        // sweep of 90 takes in only the first.
        float along = Mathf::Repeat(dir * (angle - start), 360.0f);
        // Strict on both ends, as the start and end points already stand there.
        if (along > 0 && along < sweep) points[count++] = {along, corner};
    }
    points[count++] = {sweep, edgePoint(start + dir * sweep)};
    // The corners were added in a fixed order; the fan needs them in the order the fill passes
    // them.
    std::sort(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(count),
              [](const Point& a, const Point& b) { return a.Along < b.Along; });

    std::uint32_t centre = out.AddVertex(c, UVAt(rect, uv, c), color);
    std::uint32_t previous = out.AddVertex(points[0].P, UVAt(rect, uv, points[0].P), color);
    for (std::size_t i = 1; i < count; ++i) {
        std::uint32_t next = out.AddVertex(points[i].P, UVAt(rect, uv, points[i].P), color);
        // Keep every triangle counter-clockwise whichever way the fill turns.
        if (clockwise)
            out.AddTriangle(centre, next, previous);
        else
            out.AddTriangle(centre, previous, next);
        previous = next;
    }
}

RectF ImageGeometry::PreserveAspect(RectF rect, Vec2 pictureSize, Vec2 pivot) {
    if (pictureSize.x <= 0 || pictureSize.y <= 0 || rect.width <= 0 || rect.height <= 0)
        return rect;
    float pictureAspect = pictureSize.x / pictureSize.y;
    float rectAspect = rect.width / rect.height;
    RectF out = rect;
    // The rectangle is wider than the picture, so height limits it. A square picture in 200 x 100
    // becomes 100 wide, and pivot.x 0.5 moves it 50 to the right.
    if (rectAspect > pictureAspect) {
        out.width = rect.height * pictureAspect;
        out.x += (rect.width - out.width) * pivot.x;
    } else {
        out.height = rect.width / pictureAspect;
        out.y += (rect.height - out.height) * pivot.y;
    }
    return out;
}

} // namespace clawline
