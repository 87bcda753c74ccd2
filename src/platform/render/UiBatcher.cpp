/*
 * Packs meshes and quads into one shared vertex array and one index array, and records which index
 * range goes with which texture and scissor box. Begin must run first in a frame, since it empties
 * the three lists and sets the size that clips are cut to. Add and AddQuad drop what cannot be
 * seen, let Open pick or start the batch, then append their vertices and raise that batch's index
 * count.
 */
#include "platform/render/UiBatcher.h"

#include <algorithm>
#include <cmath>

namespace clawline {

void UiBatcher::Begin(int screenWidth, int screenHeight) {
    _width = std::max(1, screenWidth);
    _height = std::max(1, screenHeight);
    _vertices.clear();
    _indices.clear();
    _batches.clear();
}

std::optional<ScissorBox> UiBatcher::ToScissor(const std::optional<RectF>& clip, int screenWidth,
                                               int screenHeight) {
    if (!clip) return std::nullopt;
    auto floorTo = [](float v) { return static_cast<int>(std::floor(v)); };
    auto ceilTo = [](float v) { return static_cast<int>(std::ceil(v)); };
    // Rounding outward and then clamping turns a clip from x 10.4 to 20.2 into x0 10, x1 21 and
    // width 11. A clip wholly off the screen collapses to width or height 0, which Open rejects.
    int x0 = std::clamp(floorTo(clip->XMin()), 0, screenWidth);
    int y0 = std::clamp(floorTo(clip->YMin()), 0, screenHeight);
    int x1 = std::clamp(ceilTo(clip->XMax()), 0, screenWidth);
    int y1 = std::clamp(ceilTo(clip->YMax()), 0, screenHeight);
    return ScissorBox{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

bool UiBatcher::Open(unsigned texture, const std::optional<RectF>& clip) {
    std::optional<ScissorBox> scissor = ToScissor(clip, _width, _height);
    if (scissor && scissor->Empty()) return false;
    // A new batch starts at the current index count, so Open has to run before the caller appends
    // its indices.
    auto first = static_cast<std::uint32_t>(_indices.size());
    if (_batches.empty() || _batches.back().Texture != texture ||
        _batches.back().Scissor != scissor)
        _batches.push_back({texture, scissor, first, 0});
    return true;
}

void UiBatcher::Add(const UIMesh& mesh, unsigned texture, const std::optional<RectF>& clip) {
    if (mesh.Empty()) return;
    bool visible = std::any_of(mesh.Vertices.begin(), mesh.Vertices.end(),
                               [](const UIVertex& v) { return v.Color.a > 0.0f; });
    if (!visible || !Open(texture, clip)) return;
    auto base = static_cast<std::uint32_t>(_vertices.size());
    _vertices.insert(_vertices.end(), mesh.Vertices.begin(), mesh.Vertices.end());
    // Mesh indices count from 0 within their own mesh. With 12 vertices stored before the insert,
    // base is 12 and index 2 becomes 14.
    for (std::uint32_t i : mesh.Indices)
        _indices.push_back(base + i);
    _batches.back().IndexCount += static_cast<std::uint32_t>(mesh.Indices.size());
}

void UiBatcher::AddQuad(const std::array<Vec2, 4>& corners, RectF uv, ColorRGBA color,
                        unsigned texture, const std::optional<RectF>& clip) {
    if (color.a <= 0.0f || !Open(texture, clip)) return;
    auto base = static_cast<std::uint32_t>(_vertices.size());
    _vertices.push_back({corners[0], uv.Min(), color});
    _vertices.push_back({corners[1], {uv.x, uv.YMax()}, color});
    _vertices.push_back({corners[2], uv.Max(), color});
    _vertices.push_back({corners[3], {uv.XMax(), uv.y}, color});
    // Both triangles share the bottom-left to top-right diagonal and wind counter-clockwise.
    for (std::uint32_t i : {0u, 3u, 2u, 0u, 2u, 1u})
        _indices.push_back(base + i);
    _batches.back().IndexCount += 6;
}

} // namespace clawline
