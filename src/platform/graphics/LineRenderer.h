#pragma once

#include "platform/core/ColorRGBA.h"
#include "platform/core/Vec3.h"
#include "platform/graphics/Renderer.h"

#include <vector>

namespace clawline {

/// A ribbon through a list of points that always faces the camera, its width blending from
/// StartWidth at the first point to EndWidth at the last.
class LineRenderer final : public Renderer {
public:
    RendererKind Kind() const override { return RendererKind::Line; }

    /// Metres across at the first and the last point.
    float StartWidth = 0.1f;
    float EndWidth = 0.1f;
    /// Tints on top of the material's colour, blended along the line.
    ColorRGBA StartColor = ColorRGBA::White();
    ColorRGBA EndColor = ColorRGBA::White();
    /// Points are world positions; when false they are local to the node.
    bool UseWorldSpace = true;

    int PositionCount() const { return static_cast<int>(_positions.size()); }
    /// Grows with points at the origin or drops points from the end.
    void SetPositionCount(int count);
    void SetPosition(int index, Vec3 position);
    Vec3 GetPosition(int index) const;
    /// Copies into the kept list, reusing its room: a line moved every frame costs no
    /// allocation.
    void SetPositions(const std::vector<Vec3>& positions) {
        _positions.assign(positions.begin(), positions.end());
    }
    void SetPositions(std::vector<Vec3>&& positions) { _positions = std::move(positions); }
    const std::vector<Vec3>& Positions() const { return _positions; }
    /// A point in world space, whichever space the line is kept in.
    Vec3 WorldPosition(int index) const;

private:
    std::vector<Vec3> _positions;
};

} // namespace clawline
