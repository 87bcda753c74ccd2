/*
 * Picks the geometry for the image type and builds it in local units, then lets the base class add
 * outlines and move it to the screen. A sliced image without a border or picture width falls
 * through to the simple path, where PreserveAspect applies.
 */
#include "platform/ui/Image.h"

#include "platform/ui/RectTransform.h"

namespace clawline {

void Image::SetNativeSize() {
    Vec2 size = _sprite.Size();
    // An empty sprite size leaves the rectangle as it was.
    if (size.x > 0 && size.y > 0) Rect().SetSize(size);
}

void Image::BuildLocalMesh(UIMesh& out) const {
    const RectTransform& rectTransform = Rect();
    RectF rect = rectTransform.Rect();
    RectF uv = _sprite.UV();
    ColorRGBA color = DrawColor();
    Vec2 pictureSize = _sprite.Size();

    if (Type == ImageType::Sliced && !_sprite.Border.IsZero() && pictureSize.x > 0) {
        float perUnit = PixelsPerUnitMultiplier > 0 ? PixelsPerUnitMultiplier : 1.0f;
        SpriteBorder b = _sprite.Border;
        // Border pixels become canvas units: 40 pixels at a multiplier of 2 give 20 units.
        SpriteBorder local{b.Left / perUnit, b.Bottom / perUnit, b.Right / perUnit,
                           b.Top / perUnit};
        // A rectangle smaller than its corners shrinks them rather than overlapping them.
        float sx = local.Left + local.Right > rect.width && local.Left + local.Right > 0
                       ? rect.width / (local.Left + local.Right)
                       : 1.0f;
        float sy = local.Bottom + local.Top > rect.height && local.Bottom + local.Top > 0
                       ? rect.height / (local.Bottom + local.Top)
                       : 1.0f;
        // Each axis shrinks on its own: left and right borders of 30 in a width of 40 are scaled
        // by 40/60 to 20 each.
        local = {local.Left * sx, local.Bottom * sy, local.Right * sx, local.Top * sy};
        float tw = static_cast<float>(_sprite.Texture->Width());
        float th = static_cast<float>(_sprite.Texture->Height());
        // Taken from the unscaled pixel border, so shrunken corners still show their whole part of
        // the texture.
        SpriteBorder uvBorder{b.Left / tw, b.Bottom / th, b.Right / tw, b.Top / th};
        ImageGeometry::Sliced(out, rect, uv, local, uvBorder, FillCenter, color);
        return;
    }

    if (PreserveAspect && pictureSize.x > 0)
        rect = ImageGeometry::PreserveAspect(rect, pictureSize, rectTransform.Pivot());
    if (Type != ImageType::Filled) {
        ImageGeometry::Simple(out, rect, uv, color);
        return;
    }
    if (FillMethod == ImageFillMethod::Radial360)
        ImageGeometry::FilledRadial360(out, rect, uv, _fillAmount, FillOrigin, FillClockwise,
                                       color);
    else
        ImageGeometry::FilledLinear(out, rect, uv, _fillAmount, FillMethod, FillOrigin, color);
}

void Image::BuildMesh(UIMesh& out) const {
    UIMesh& local = LocalScratch();
    // The scratch mesh is shared by all graphics and may still hold the previous shape.
    local.Clear();
    BuildLocalMesh(local);
    EmitLocalMesh(local, out);
}

} // namespace clawline
