/*
 * Holds the shared, read-only mesh to draw and reports the renderer's kind as Mesh. The mesh may
 * be null, as it is after default construction.
 */
#pragma once

#include "platform/graphics/Mesh.h"
#include "platform/graphics/Renderer.h"

#include <memory>

namespace clawline {

/// Draws a mesh at its node's transform with its first material.
class MeshRenderer final : public Renderer {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(std::shared_ptr<const Mesh> mesh,
                          std::shared_ptr<Material> material = nullptr);

    RendererKind Kind() const override { return RendererKind::Mesh; }

    const std::shared_ptr<const Mesh>& GetMesh() const { return _mesh; }
    void SetMesh(std::shared_ptr<const Mesh> mesh) { _mesh = std::move(mesh); }
    // Points at the shared built-in mesh, so renderers of one primitive type hold the same object.
    void SetMesh(PrimitiveType type) { _mesh = Mesh::Builtin(type); }

private:
    std::shared_ptr<const Mesh> _mesh;
};

} // namespace clawline
