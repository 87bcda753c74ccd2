#pragma once

#include "platform/ui/RectF.h"

#include <array>

namespace clawline {

struct TextDrawRun;

/// Where a string rasterised by the font renderer lands on the screen. The label's layout
/// gives the run's box (possibly rotated or mirrored by the nodes above) and its baseline; the
/// raster is drawn from the box's left edge on that baseline, one raster pixel per
/// FontPixels / rasterPixels screen pixels, so a string rendered at the size it is shown maps
/// texel for pixel. Unrotated strings start on a whole pixel, which keeps the letters sharp.
class TextPlacement final {
public:
    TextPlacement() = delete;

    /// Screen corners (bottom-left, top-left, top-right, bottom-right) of an image spanning
    /// `image` in raster pixels: x from the pen's start, y up from the baseline.
    static std::array<Vec2, 4> Place(const TextDrawRun& run, float rasterPixels, RectF image);
};

} // namespace clawline
