#pragma once

#include "platform/graphics/Material.h"
#include "platform/graphics/Matrix4x4.h"
#include "platform/graphics/Mesh.h"
#include "platform/render/GlMeshBuffer.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace clawline {

class MeshRenderer;

/// Geometry that stands still, merged into one mesh in world space per way of drawing it
/// (shading and texture), each vertex carrying its material's colour, so a level's scenery and
/// whatever else stands still cost a draw or two instead of one per piece or per mesh.
///
/// Nothing is taken on trust: a renderer joins a batch only once its node's transform, mesh
/// and material have stayed the same for STILL_FRAMES frames in a row, and never after it has
/// been seen to move. The moment a member moves, changes its mesh, its material or the
/// material's colour, starts to glow, or is not drawn (disabled, destroyed, hidden), it leaves
/// and its batch is built again without it; one that moved is drawn on its own from then on. So
/// anything that might move (a body, an animation, a tween) falls back to ordinary drawing. Needs
/// the GL context to be current for its whole life.
class StaticBatches final {
public:
    static constexpr int STILL_FRAMES = 30;

    struct Ready {
        const GlMeshBuffer* Gpu = nullptr;
        /// Gives the batch its shading and texture; the colours are in the vertices.
        const Material* Mat = nullptr;
    };

    /// A batch's vertex: a mesh vertex in world space with its material's colour.
    struct Vertex {
        MeshVertex Mesh;
        ColorRGBA Color;
    };

    StaticBatches() = default;
    ~StaticBatches();
    StaticBatches(const StaticBatches&) = delete;
    StaticBatches& operator=(const StaticBatches&) = delete;

    /// Before the frame's renderers are offered.
    void BeginFrame();
    /// Offers one opaque mesh renderer about to be drawn with this world matrix; true when a
    /// batch draws it this frame, so the caller draws nothing for it.
    bool Take(const MeshRenderer& renderer, const std::shared_ptr<Material>& material,
              const Matrix4x4& model);
    /// After the last offer: lets go of members that were not offered, builds again what
    /// changed, and lists the batches to draw.
    const std::vector<Ready>& EndFrame();
    /// Forgets renderers that no longer exist (every few hundred frames is enough).
    void Sweep();

    std::size_t BatchCount() const { return _batches.size(); }

private:
    struct Tracked {
        std::uint64_t Version = 0;
        std::uint64_t MeshId = 0;
        std::uint64_t MeshVersion = 0;
        const Material* Mat = nullptr;
        ColorRGBA Color;
        int Still = 0;
        int SeenFrame = -1;
        bool Moved = false;
        /// The batch it belongs to; -1 when drawn on its own.
        int InBatch = -1;
    };
    struct Member {
        std::uint64_t Key = 0;
        std::shared_ptr<const Mesh> Source;
        Matrix4x4 Model;
        ColorRGBA Color;
    };
    /// What a batch's members share, and so what one draw of it sets.
    struct Look {
        Shading Lighting = Shading::Lit;
        const Texture* MainTexture = nullptr;
        Vec2 TextureScale{1, 1};
        bool operator==(const Look&) const = default;
    };
    struct Batch {
        Look Key;
        /// A member's material, kept alive, for the batch's shading and texture.
        std::shared_ptr<Material> Mat;
        std::vector<Member> Members;
        GlMeshBuffer Gpu;
        bool Dirty = true;
    };

    static Look LookOf(const Material& material);
    void Leave(Tracked& tracked, std::uint64_t key);
    void Build(Batch& batch);

    int _frame = 0;
    std::unordered_map<std::uint64_t, Tracked> _tracked;
    /// Few: one per shading and texture of still geometry. Slots are reused, never moved.
    std::vector<Batch> _batches;
    std::vector<Ready> _ready;
    std::vector<Vertex> _vertices;
    std::vector<std::uint32_t> _indices;
};

} // namespace clawline
