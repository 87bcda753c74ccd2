#pragma once

namespace clawline {

class Scene;

/// Draws the scene at the end of the frame (absent headless).
class FrameRenderer {
public:
    virtual ~FrameRenderer() = default;
    virtual void Render(Scene& scene) = 0;
};

} // namespace clawline
