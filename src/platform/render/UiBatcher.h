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

/// Gathers the interface's triangles for a frame into one vertex and one index array and cuts
/// them into batches: one per run of texture and clip, so graphics sharing both cost a single
/// draw. A graphic may also join an earlier batch of its texture and clip when nothing drawn
/// since overlaps it (a button's panel joins the panel before it, past the label between
/// them), which leaves every pixel as it was: what the draw list puts on top of something
/// stays on top of it.
class UiBatcher final {
public:
    /// How many batches back a graphic looks for one to join.
    static constexpr std::size_t LOOK_BACK = 16;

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
    /// The batches' indices one after the other, in batch order.
    const std::vector<std::uint32_t>& Indices() const;
    const std::vector<UiBatch>& Batches() const;

    /// The whole pixels a clip rectangle covers (partly covered edge pixels included), cut to
    /// the screen; none stays none.
    static std::optional<ScissorBox> ToScissor(const std::optional<RectF>& clip, int screenWidth,
                                               int screenHeight);

private:
    struct Open {
        unsigned Texture = 0;
        std::optional<ScissorBox> Scissor;
        /// Everything in the batch lies inside: what is added later and does not meet it may
        /// be drawn before it.
        RectF Bounds;
        std::vector<std::uint32_t> Indices;
    };

    /// The batch new triangles within `bounds` go into; null when the clip shows nothing.
    Open* Join(unsigned texture, const std::optional<RectF>& clip, RectF bounds);
    void Settle() const;

    int _width = 1;
    int _height = 1;
    std::vector<UIVertex> _vertices;
    /// Kept between frames with their index room; the first `_used` are this frame's.
    std::vector<Open> _open;
    std::size_t _used = 0;
    mutable bool _settled = true;
    mutable std::vector<std::uint32_t> _indices;
    mutable std::vector<UiBatch> _batches;
};

} // namespace clawline
