/*
 * Makes a scene node and hangs a MeshRenderer with its own new material on it.
 */
#include "platform/graphics/Primitive.h"

#include "platform/graphics/MeshRenderer.h"
#include "platform/scene/Scene.h"

namespace clawline {

SceneNode& Primitive::Create(Scene& scene, PrimitiveType type, std::string name, ColorRGBA color,
                             SceneNode* parent) {
    SceneNode& node = scene.CreateNode(name, parent);
    // Moved only now, since CreateNode above needed the name too.
    node.AddComponent<MeshRenderer>(Mesh::Builtin(type), Material::Create(color, std::move(name)));
    return node;
}

} // namespace clawline
