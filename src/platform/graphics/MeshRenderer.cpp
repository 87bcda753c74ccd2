/*
 * Builds a mesh renderer, passing a material to the inherited setter only when given one.
 */
#include "platform/graphics/MeshRenderer.h"

namespace clawline {

MeshRenderer::MeshRenderer(std::shared_ptr<const Mesh> mesh, std::shared_ptr<Material> material)
    : _mesh(std::move(mesh)) {
    if (material) SetSharedMaterial(std::move(material));
}

} // namespace clawline
