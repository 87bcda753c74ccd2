#pragma once

#include "platform/ui/RectF.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UIMesh.h"

namespace clawline {

enum class ImageType {
    /// The picture stretched over the rectangle.
    Simple,
    /// 9-slice: the sprite's border keeps its size, the middle stretches (rounded panels).
    Sliced,
    /// Only part of the picture, by FillAmount (progress bars, countdown dials).
    Filled,
};

enum class ImageFillMethod { Horizontal, Vertical, Radial360 };

/// Where a fill starts. Horizontal fills use Left or Right (anything else reads as Left);
/// vertical fills Bottom or Top (anything else reads as Bottom); radial fills start at the
/// middle of that edge.
enum class ImageFillOrigin { Bottom, Right, Top, Left };

/// Mesh shapes for images, in local units. Pure functions, so the shapes are testable alone.
class ImageGeometry final {
public:
    ImageGeometry() = delete;

    static void Simple(UIMesh& out, RectF rect, RectF uv, ColorRGBA color);
    /// `border` in local units (already scaled down when the rectangle is too small for it),
    /// `uvBorder` in UV units.
    static void Sliced(UIMesh& out, RectF rect, RectF uv, SpriteBorder border,
                       SpriteBorder uvBorder, bool fillCenter, ColorRGBA color);
    /// A strip of the picture: `amount` (0..1) of the width or height from one end.
    static void FilledLinear(UIMesh& out, RectF rect, RectF uv, float amount,
                             ImageFillMethod method, ImageFillOrigin origin, ColorRGBA color);
    /// A sector around the centre, `amount` (0..1) of a full turn from the origin edge's middle,
    /// clockwise as seen on the screen or against it.
    static void FilledRadial360(UIMesh& out, RectF rect, RectF uv, float amount,
                                ImageFillOrigin origin, bool clockwise, ColorRGBA color);
    /// The largest rectangle of the picture's aspect inside rect, placed by the pivot.
    static RectF PreserveAspect(RectF rect, Vec2 pictureSize, Vec2 pivot);
};

} // namespace clawline
