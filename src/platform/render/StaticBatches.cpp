/*
 * Watches each offered renderer from frame to frame and merges those that stay unchanged into
 * shared world-space buffers. A frame runs BeginFrame, then Take for each opaque renderer, then
 * EndFrame, which compares the frame number Take stamped on each record to find members that were
 * not offered. Take and Leave only edit member lists and mark batches dirty; the merging itself
 * waits for EndFrame, so several changes in one frame cost one rebuild per batch.
 */
#include "platform/render/StaticBatches.h"

#include "platform/graphics/MeshRenderer.h"
#include "platform/scene/SceneNode.h"

#include <algorithm>

namespace clawline {

namespace {

// The index goes in the high half and the generation in the low one: index 5, generation 2 gives
// 0x0000000500000002. A reused index with a new generation therefore gets a fresh record.
std::uint64_t KeyOf(ObjectId id) {
    return (static_cast<std::uint64_t>(id.Index) << 32) | id.Generation;
}

ObjectId IdOf(std::uint64_t key) {
    return {static_cast<std::uint32_t>(key >> 32), static_cast<std::uint32_t>(key)};
}

} // namespace

static_assert(sizeof(StaticBatches::Vertex) == sizeof(MeshVertex) + 4 * sizeof(float),
              "batch vertices are uploaded as they are");

StaticBatches::~StaticBatches() {
    for (Batch& batch : _batches)
        batch.Gpu.Release();
}

StaticBatches::Look StaticBatches::LookOf(const Material& material) {
    const Texture* texture = material.MainTexture().get();
    // Without a texture the scale has no effect on the picture, so it is fixed at 1 and untextured
    // materials with different scales share a batch.
    return {material.Lighting, texture, texture ? material.TextureScale : Vec2{1, 1}};
}

void StaticBatches::BeginFrame() {
    ++_frame;
}

void StaticBatches::Leave(Tracked& tracked, std::uint64_t key) {
    const int index = tracked.InBatch;
    tracked.InBatch = -1;
    tracked.Still = 0;
    if (index < 0 || static_cast<std::size_t>(index) >= _batches.size()) return;
    Batch& batch = _batches[static_cast<std::size_t>(index)];
    std::erase_if(batch.Members, [key](const Member& m) { return m.Key == key; });
    batch.Dirty = true;
}

// The first offer only records the state to compare with, so a renderer that never changes joins
// on its 31st offer, after STILL_FRAMES matching ones.
bool StaticBatches::Take(const MeshRenderer& renderer, const std::shared_ptr<Material>& material,
                         const Matrix4x4& model) {
    const std::shared_ptr<const Mesh>& mesh = renderer.GetMesh();
    if (!mesh || !material) return false;
    const std::uint64_t key = KeyOf(renderer.Id());
    Tracked& t = _tracked[key];
    const std::uint64_t version = renderer.Node().TransformVersion();
    const ColorRGBA color = material->Color();
    // Only what is drawn in the opaque pass, where draw order does not change the picture, and
    // without a glow, whose shell is drawn per mesh.
    const bool batchable = material->Mode == RenderMode::Opaque && !material->Emits();
    const bool seen = t.SeenFrame >= 0;
    bool same = seen && version == t.Version && mesh->Id() == t.MeshId &&
                mesh->Version() == t.MeshVersion && material.get() == t.Mat && color == t.Color;
    // A material can keep its address and colour and still change its mode, emission, shading or
    // texture, so a member is also checked against its batch's key.
    if (same && t.InBatch >= 0)
        same = batchable && _batches[static_cast<std::size_t>(t.InBatch)].Key == LookOf(*material);
    t.SeenFrame = _frame;
    if (!same) {
        // Only a change after the first offer counts as movement. The flag is not cleared
        // afterwards, which keeps the renderer out of batches for as long as its record lives.
        if (seen && version != t.Version) t.Moved = true;
        if (t.InBatch >= 0) Leave(t, key);
        t.Version = version;
        t.MeshId = mesh->Id();
        t.MeshVersion = mesh->Version();
        t.Mat = material.get();
        t.Color = color;
        t.Still = 0;
        return false;
    }
    if (t.InBatch >= 0) return true;
    if (t.Moved || !batchable) return false;
    if (++t.Still < STILL_FRAMES) return false;
    const Look look = LookOf(*material);
    std::size_t index = 0;
    // An emptied slot keeps its old key, so a match also needs a live material.
    while (index < _batches.size() && !(_batches[index].Key == look && _batches[index].Mat))
        ++index;
    if (index == _batches.size()) {
        // An empty slot first, so slots stay few and never move.
        index = 0;
        while (index < _batches.size() && _batches[index].Mat)
            ++index;
        if (index == _batches.size()) _batches.emplace_back();
        _batches[index].Key = look;
        _batches[index].Mat = material;
    }
    Batch& batch = _batches[index];
    batch.Members.push_back({key, mesh, model, color});
    batch.Dirty = true;
    t.InBatch = static_cast<int>(index);
    return true;
}

void StaticBatches::Build(Batch& batch) {
    _vertices.clear();
    _indices.clear();
    for (const Member& m : batch.Members) {
        const Mesh& mesh = *m.Source;
        // The inverse transpose keeps normals perpendicular under uneven scaling: stretching x by
        // 2 turns the direction (1, 1, 0) into (0.5, 1, 0) before it is normalised.
        const Matrix4x4 normalMatrix = m.Model.Inverse().Transpose();
        // Each mesh's indices count from its own first vertex; after a mesh of 24 vertices, the
        // next one's index 3 becomes 27.
        const auto base = static_cast<std::uint32_t>(_vertices.size());
        for (const MeshVertex& v : mesh.Vertices()) {
            Vec3 n = normalMatrix.MultiplyVector(v.Normal).Normalized();
            _vertices.push_back({{m.Model.MultiplyPoint3x4(v.Position), n, v.Uv}, m.Color});
        }
        for (std::uint32_t i : mesh.Indices())
            _indices.push_back(base + i);
    }
    batch.Gpu.UploadColoured(_vertices.data(), _vertices.size(), _indices, GL_STATIC_DRAW);
    batch.Dirty = false;
}

// The list points into _batches, which a later Take may grow, so it has to be used before the next
// frame's offers.
const std::vector<StaticBatches::Ready>& StaticBatches::EndFrame() {
    _ready.clear();
    for (Batch& batch : _batches) {
        if (!batch.Mat) continue;
        // A member not offered this frame is not drawn now (disabled, destroyed, hidden).
        const auto before = batch.Members.size();
        std::erase_if(batch.Members, [this](const Member& m) {
            auto found = _tracked.find(m.Key);
            if (found == _tracked.end()) return true;
            if (found->second.SeenFrame == _frame) return false;
            found->second.InBatch = -1;
            found->second.Still = 0;
            return true;
        });
        if (batch.Members.size() != before) batch.Dirty = true;
        if (batch.Members.empty()) {
            batch.Gpu.Release();
            batch.Mat.reset();
            continue;
        }
        if (batch.Dirty) Build(batch);
        _ready.push_back({&batch.Gpu, batch.Mat.get()});
    }
    return _ready;
}

// Batch members are kept even when their object is gone, since EndFrame still looks them up by
// key; once it drops them, the next sweep can remove the record.
void StaticBatches::Sweep() {
    std::erase_if(_tracked, [](const auto& entry) {
        return entry.second.InBatch < 0 && !Object::Resolve(IdOf(entry.first));
    });
}

} // namespace clawline
