#pragma once

#include "platform/core/ColorRGBA.h"
#include "platform/graphics/Mesh.h"

#include <string>

namespace clawline {

class Scene;
class SceneNode;

/// Scene-building shorthand: a node showing a built-in shape in one colour.
class Primitive final {
public:
    Primitive() = delete;

    /// A new node with a MeshRenderer of the shape and a lit material of its own in the colour.
    static SceneNode& Create(Scene& scene, PrimitiveType type, std::string name, ColorRGBA color,
                             SceneNode* parent = nullptr);
};

} // namespace clawline
