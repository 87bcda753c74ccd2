#pragma once

#include "platform/ui/Graphic.h"
#include "platform/ui/ImageGeometry.h"
#include "platform/ui/Sprite.h"

namespace clawline {

/// A picture (or a plain tinted rectangle when it has no sprite) filling its rectangle.
class Image final : public Graphic {
public:
    ImageType Type = ImageType::Simple;
    ImageFillMethod FillMethod = ImageFillMethod::Radial360;
    ImageFillOrigin FillOrigin = ImageFillOrigin::Bottom;
    /// Radial fills: turn clockwise as seen on the screen.
    bool FillClockwise = true;
    /// Simple and filled images: keep the sprite's aspect, fitted inside the rectangle.
    bool PreserveAspect = false;
    /// Sliced images: draw the middle cell (off for frames).
    bool FillCenter = true;
    /// Sliced images: border pixels per canvas unit; 2 draws the corners half as large.
    float PixelsPerUnitMultiplier = 1.0f;

    GraphicKind Kind() const override { return GraphicKind::Image; }

    const Sprite& GetSprite() const { return _sprite; }
    void SetSprite(Sprite sprite) { _sprite = std::move(sprite); }

    /// 0..1, how much of a Filled image shows; values outside are clamped.
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount) { _fillAmount = Mathf::Clamp01(amount); }

    /// Sizes the rectangle to the sprite's pixels.
    void SetNativeSize();

    /// The triangles in local rectangle units, without outline (the shape alone).
    void BuildLocalMesh(UIMesh& out) const;
    void BuildMesh(UIMesh& out) const override;
    std::shared_ptr<const UITexture> MainTexture() const override { return _sprite.Texture; }

private:
    Sprite _sprite;
    float _fillAmount = 1.0f;
};

} // namespace clawline
