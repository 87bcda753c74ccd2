#pragma once

#include "platform/core/ColorRGBA.h"
#include "platform/ui/RectF.h"

#include <cstdint>
#include <vector>

namespace clawline {

struct UIVertex {
    Vec2 Position; ///< screen pixels, origin bottom-left (local units while a mesh is built)
    Vec2 UV;
    ColorRGBA Color; ///< multiplies the texture; alpha already includes the canvas groups
};

/// Triangles of one graphic, ready to draw with its texture. Triangles wind counter-clockwise
/// with y up, but mirrored (negative) scales flip them, so draw with culling off.
struct UIMesh {
    std::vector<UIVertex> Vertices;
    std::vector<std::uint32_t> Indices;

    void Clear() {
        Vertices.clear();
        Indices.clear();
    }
    bool Empty() const { return Indices.empty(); }

    std::uint32_t AddVertex(Vec2 position, Vec2 uv, ColorRGBA color) {
        Vertices.push_back({position, uv, color});
        return static_cast<std::uint32_t>(Vertices.size() - 1);
    }
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        Indices.push_back(a);
        Indices.push_back(b);
        Indices.push_back(c);
    }
    /// Vertices bottom-left, top-left, top-right, bottom-right; two triangles.
    void AddQuad(RectF position, RectF uv, ColorRGBA color) {
        std::uint32_t bl = AddVertex(position.Min(), uv.Min(), color);
        std::uint32_t tl = AddVertex({position.x, position.YMax()}, {uv.x, uv.YMax()}, color);
        std::uint32_t tr = AddVertex(position.Max(), uv.Max(), color);
        std::uint32_t br = AddVertex({position.XMax(), position.y}, {uv.XMax(), uv.y}, color);
        AddTriangle(bl, br, tr);
        AddTriangle(bl, tr, tl);
    }

    /// Total area of the triangles (overlaps counted twice).
    float Area() const {
        float sum = 0;
        for (std::size_t i = 0; i + 2 < Indices.size(); i += 3) {
            Vec2 a = Vertices[Indices[i]].Position;
            Vec2 b = Vertices[Indices[i + 1]].Position;
            Vec2 c = Vertices[Indices[i + 2]].Position;
            sum += Mathf::Abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
        }
        return sum;
    }
    /// Bounding rectangle of the vertices; zero when empty.
    RectF Bounds() const {
        if (Vertices.empty()) return {};
        Vec2 lo = Vertices[0].Position;
        Vec2 hi = lo;
        for (const UIVertex& v : Vertices) {
            lo = {Mathf::Min(lo.x, v.Position.x), Mathf::Min(lo.y, v.Position.y)};
            hi = {Mathf::Max(hi.x, v.Position.x), Mathf::Max(hi.y, v.Position.y)};
        }
        return RectF::FromMinMax(lo, hi);
    }
};

} // namespace clawline
