#pragma once

#include "platform/ui/Graphic.h"

namespace clawline {

/// A texture drawn straight into the rectangle, through a UV window (thumbnails, render
/// targets, a scrolling pattern).
class RawImage final : public Graphic {
public:
    std::shared_ptr<const UITexture> Texture;
    /// The part of the texture shown, in 0..1; values outside repeat or clamp as the renderer's
    /// sampler says.
    RectF UVRect{0.0f, 0.0f, 1.0f, 1.0f};

    GraphicKind Kind() const override { return GraphicKind::RawImage; }
    void BuildMesh(UIMesh& out) const override;
    std::shared_ptr<const UITexture> MainTexture() const override { return Texture; }
};

} // namespace clawline
