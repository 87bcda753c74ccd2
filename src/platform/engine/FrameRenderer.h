#pragma once

namespace clawline {

class Camera;
class Scene;
class SceneNode;
class UITexture;

/// Draws the scene at the end of the frame (absent headless).
class FrameRenderer {
public:
    virtual ~FrameRenderer() = default;
    virtual void Render(Scene& scene) = 0;
    /// Draws root and what lies under it, and nothing else of the scene, as camera sees it, into
    /// target over a clear background: a picture of a model for the interface (skin icons).
    /// Lit by the scene's sun, with no sky and no fog. False, with target untouched, when this
    /// renderer cannot draw off screen.
    virtual bool RenderToTexture(const SceneNode& root, const Camera& camera, UITexture& target) {
        (void)root;
        (void)camera;
        (void)target;
        return false;
    }
};

} // namespace clawline
