/*
 * Builds a run's own axes from its box corners, finds the pen's start on the baseline, and lays
 * the raster image out along those axes, so rotation and mirroring carry over to the quad.
 */
#include "platform/render/TextPlacement.h"

#include "platform/ui/Text.h"

#include <cmath>

namespace clawline {

namespace {

constexpr float AXIS_TOLERANCE = 1e-4f;

// Expects unit vectors. Mirrored and upside-down runs pass too; a quarter turn does not.
bool AxisAligned(Vec2 ux, Vec2 uy) {
    return Mathf::Abs(ux.y) < AXIS_TOLERANCE && Mathf::Abs(uy.x) < AXIS_TOLERANCE;
}

} // namespace

std::array<Vec2, 4> TextPlacement::Place(const TextDrawRun& run, float rasterPixels, RectF image) {
    const Vec2 bl = run.Corners[0];
    const Vec2 across = run.Corners[3] - bl;
    const Vec2 up = run.Corners[1] - bl;
    const float acrossLength = across.Length();
    const float upLength = up.Length();
    if (upLength <= Mathf::EPSILON && acrossLength <= Mathf::EPSILON) return {bl, bl, bl, bl};
    // An empty run has no width, so its direction comes from its height (and the reverse).
    Vec2 uy = upLength > Mathf::EPSILON ? up / upLength : Vec2{-across.y, across.x} / acrossLength;
    Vec2 ux = acrossLength > Mathf::EPSILON ? across / acrossLength : Vec2{uy.y, -uy.x};

    // Text of 1024 pixels rasterised at 512 gives k = 2.
    const float k = rasterPixels > 0 ? run.FontPixels / rasterPixels : 1.0f;
    Vec2 origin = bl + uy * run.BaselinePixels;
    // Only the origin is rounded, so the image moves as a whole and keeps its size.
    if (AxisAligned(ux, uy)) origin = {std::round(origin.x), std::round(origin.y)};
    auto at = [&](float x, float y) { return origin + ux * (x * k) + uy * (y * k); };
    return {at(image.XMin(), image.YMin()), at(image.XMin(), image.YMax()),
            at(image.XMax(), image.YMax()), at(image.XMax(), image.YMin())};
}

} // namespace clawline
