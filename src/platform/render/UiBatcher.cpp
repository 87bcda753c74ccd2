/*
 * Collects a frame's triangles in one vertex array while each batch keeps its own index list, then
 * joins those lists into one index array when somebody reads them. Begin must come first, as it
 * sets the screen size that clips are cut to and empties the last frame. Add and AddQuad both ask
 * Join for a batch before they write a vertex, so clipped graphics leave nothing behind. Settle
 * does the joining, once for each stretch of reads between additions.
 */
#include "platform/render/UiBatcher.h"

#include <algorithm>
#include <cmath>

namespace clawline {

namespace {

// Starts from points[0], so count must be at least 1.
RectF BoundsOf(const Vec2* points, std::size_t count) {
    Vec2 lo = points[0];
    Vec2 hi = points[0];
    for (std::size_t i = 1; i < count; ++i) {
        lo = {std::min(lo.x, points[i].x), std::min(lo.y, points[i].y)};
        hi = {std::max(hi.x, points[i].x), std::max(hi.y, points[i].y)};
    }
    return RectF::FromMinMax(lo, hi);
}

RectF Union(RectF a, RectF b) {
    return RectF::FromMinMax({std::min(a.XMin(), b.XMin()), std::min(a.YMin(), b.YMin())},
                             {std::max(a.XMax(), b.XMax()), std::max(a.YMax(), b.YMax())});
}

/// Within a pixel of each other counts as meeting: edge pixels are shared by both.
bool Meet(RectF a, RectF b) {
    // Strict comparisons: a box ending at x = 10 meets one starting at 10.5, but not one starting
    // at 11.
    return a.XMin() < b.XMax() + 1 && b.XMin() < a.XMax() + 1 && a.YMin() < b.YMax() + 1 &&
           b.YMin() < a.YMax() + 1;
}

} // namespace

void UiBatcher::Begin(int screenWidth, int screenHeight) {
    _width = std::max(1, screenWidth);
    _height = std::max(1, screenHeight);
    _vertices.clear();
    // Only the index lists are emptied; the entries stay in _open so their memory serves the new
    // frame.
    for (std::size_t i = 0; i < _used; ++i)
        _open[i].Indices.clear();
    _used = 0;
    // Without this a frame that adds nothing would still hand out the previous frame's batches.
    _settled = false;
}

std::optional<ScissorBox> UiBatcher::ToScissor(const std::optional<RectF>& clip, int screenWidth,
                                               int screenHeight) {
    if (!clip) return std::nullopt;
    auto floorTo = [](float v) { return static_cast<int>(std::floor(v)); };
    auto ceilTo = [](float v) { return static_cast<int>(std::ceil(v)); };
    // Rounds outwards: a clip from x = 10.4 to 20.2 becomes X = 10, Width = 11. One wholly right
    // of the screen has both edges clamped to screenWidth, so its width is 0 and Join drops it.
    int x0 = std::clamp(floorTo(clip->XMin()), 0, screenWidth);
    int y0 = std::clamp(floorTo(clip->YMin()), 0, screenHeight);
    int x1 = std::clamp(ceilTo(clip->XMax()), 0, screenWidth);
    int y1 = std::clamp(ceilTo(clip->YMax()), 0, screenHeight);
    return ScissorBox{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

UiBatcher::Open* UiBatcher::Join(unsigned texture, const std::optional<RectF>& clip, RectF bounds) {
    std::optional<ScissorBox> scissor = ToScissor(clip, _width, _height);
    if (scissor && scissor->Empty()) return nullptr;
    // The caller is about to add indices, so the flattened arrays go stale here. The returned
    // pointer holds only until the next Join, which may grow _open and move its entries.
    _settled = false;
    // The latest batch of the same texture and clip, unless something drawn after it meets
    // the new triangles: they must then come after that.
    const std::size_t stop = _used > LOOK_BACK ? _used - LOOK_BACK : 0;
    // Newest first: with 20 batches in use, stop is 4 and entries 19 down to 4 are tried.
    for (std::size_t i = _used; i-- > stop;) {
        Open& batch = _open[i];
        if (batch.Texture == texture && batch.Scissor == scissor) {
            // The union can take in empty space between graphics. Meet may then report an overlap
            // that is not there, which costs an extra batch but never the drawing order.
            batch.Bounds = Union(batch.Bounds, bounds);
            return &batch;
        }
        if (Meet(batch.Bounds, bounds)) break;
    }
    if (_open.size() <= _used) _open.emplace_back();
    Open& batch = _open[_used++];
    batch.Texture = texture;
    batch.Scissor = scissor;
    batch.Bounds = bounds;
    batch.Indices.clear();
    return &batch;
}

void UiBatcher::Add(const UIMesh& mesh, unsigned texture, const std::optional<RectF>& clip) {
    if (mesh.Empty()) return;
    bool visible = std::any_of(mesh.Vertices.begin(), mesh.Vertices.end(),
                               [](const UIVertex& v) { return v.Color.a > 0.0f; });
    if (!visible) return;
    Vec2 lo = mesh.Vertices.front().Position;
    Vec2 hi = lo;
    for (const UIVertex& v : mesh.Vertices) {
        lo = {std::min(lo.x, v.Position.x), std::min(lo.y, v.Position.y)};
        hi = {std::max(hi.x, v.Position.x), std::max(hi.y, v.Position.y)};
    }
    Open* batch = Join(texture, clip, RectF::FromMinMax(lo, hi));
    if (!batch) return;
    // Taken before the insert, since mesh indices count from the mesh's own first vertex: with 40
    // vertices stored, index 2 becomes 42.
    auto base = static_cast<std::uint32_t>(_vertices.size());
    _vertices.insert(_vertices.end(), mesh.Vertices.begin(), mesh.Vertices.end());
    for (std::uint32_t i : mesh.Indices)
        batch->Indices.push_back(base + i);
}

void UiBatcher::AddQuad(const std::array<Vec2, 4>& corners, RectF uv, ColorRGBA color,
                        unsigned texture, const std::optional<RectF>& clip) {
    if (color.a <= 0.0f) return;
    Open* batch = Join(texture, clip, BoundsOf(corners.data(), corners.size()));
    if (!batch) return;
    auto base = static_cast<std::uint32_t>(_vertices.size());
    _vertices.push_back({corners[0], uv.Min(), color});
    _vertices.push_back({corners[1], {uv.x, uv.YMax()}, color});
    _vertices.push_back({corners[2], uv.Max(), color});
    _vertices.push_back({corners[3], {uv.XMax(), uv.y}, color});
    // Two triangles sharing the diagonal from corner 0 to corner 2.
    for (std::uint32_t i : {0u, 3u, 2u, 0u, 2u, 1u})
        batch->Indices.push_back(base + i);
}

void UiBatcher::Settle() const {
    if (_settled) return;
    _indices.clear();
    _batches.clear();
    for (std::size_t i = 0; i < _used; ++i) {
        const Open& open = _open[i];
        // Batches of 6 and 12 indices get first indices 0 and 6, so neighbouring batches are also
        // neighbours in the index array.
        auto first = static_cast<std::uint32_t>(_indices.size());
        _indices.insert(_indices.end(), open.Indices.begin(), open.Indices.end());
        _batches.push_back(
            {open.Texture, open.Scissor, first, static_cast<std::uint32_t>(open.Indices.size())});
    }
    _settled = true;
}

const std::vector<std::uint32_t>& UiBatcher::Indices() const {
    Settle();
    return _indices;
}

const std::vector<UiBatch>& UiBatcher::Batches() const {
    Settle();
    return _batches;
}

} // namespace clawline
