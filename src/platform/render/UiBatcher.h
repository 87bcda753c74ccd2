#pragma once

#include "platform/ui/RectF.h"
#include "platform/ui/UIMesh.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace clawline {

/// A scissor rectangle in whole drawable pixels, origin bottom-left like GL's.
struct ScissorBox {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;

    bool Empty() const { return Width <= 0 || Height <= 0; }
    bool operator==(const ScissorBox&) const = default;
};

/// A run of triangles drawn with one texture and one clip: one draw call.
struct UiBatch {
    /// The GL texture name (the renderer's white texture for untextured graphics).
    unsigned Texture = 0;
    /// None draws unclipped.
    std::optional<ScissorBox> Scissor;
    std::uint32_t FirstIndex = 0;
    std::uint32_t IndexCount = 0;
};

/// Gathers the interface's triangles for a frame into one vertex and one index array, in draw
/// order, and cuts them into batches: a new batch starts only where the texture or the clip
/// changes, so consecutive graphics sharing both cost a single draw. Order is never changed,
/// so what the draw list puts on top stays on top.
class UiBatcher final {
public:
    /// Starts a frame on a screen of this many pixels (clips are cut to it).
    void Begin(int screenWidth, int screenHeight);
    /// A graphic's mesh, already in screen pixels. Nothing is added when the clip leaves no
    /// pixel or every vertex is fully transparent.
    void Add(const UIMesh& mesh, unsigned texture, const std::optional<RectF>& clip);
    /// A textured quad; corners bottom-left, top-left, top-right, bottom-right on the screen,
    /// uv the matching rectangle of the texture.
    void AddQuad(const std::array<Vec2, 4>& corners, RectF uv, ColorRGBA color, unsigned texture,
                 const std::optional<RectF>& clip);

    const std::vector<UIVertex>& Vertices() const { return _vertices; }
    const std::vector<std::uint32_t>& Indices() const { return _indices; }
    const std::vector<UiBatch>& Batches() const { return _batches; }

    /// The whole pixels a clip rectangle covers (partly covered edge pixels included), cut to
    /// the screen; none stays none.
    static std::optional<ScissorBox> ToScissor(const std::optional<RectF>& clip, int screenWidth,
                                               int screenHeight);

private:
    /// The batch new triangles go into; false when the clip shows nothing.
    bool Open(unsigned texture, const std::optional<RectF>& clip);

    int _width = 1;
    int _height = 1;
    std::vector<UIVertex> _vertices;
    std::vector<std::uint32_t> _indices;
    std::vector<UiBatch> _batches;
};

} // namespace clawline
