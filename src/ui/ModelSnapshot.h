#pragma once

#include "platform/core/Vec3.h"

#include <memory>
#include <string>

namespace clawline {

class SceneNode;
class UITexture;

/// Pictures of models for the interface (skin icons in the offers and the shop), drawn off
/// screen by the window's renderer. Headless there is no renderer, and no picture: callers keep
/// a picture painted in code instead.
class ModelSnapshot final {
public:
    ModelSnapshot() = delete;

    /// A renderer that draws off screen is there.
    static bool Available();
    /// Draws root and what lies under it (and nothing else) into a new width x height texture
    /// over a clear background, seen along +z with `size` metres of height around `centre` in
    /// view. Null when no renderer can draw it. Show it with an Image (Sprite::FromTexture) or a
    /// RawImage.
    static std::shared_ptr<UITexture> Render(const SceneNode& root, Vec3 centre, float size,
                                             int width, int height, std::string name);
};

} // namespace clawline
