#pragma once

#include "platform/engine/FrameRenderer.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace clawline {

/// Draws the scene with OpenGL 3.3 core (shaders that also build as GLES 3): the sky gradient,
/// lit meshes under one warm sun and a cool ambient, emission with a soft glow, linear fog,
/// blob shadows, lines and the chain, and particles, opaque first and transparent last; then
/// the interface's canvases over the picture (UiRenderer). Needs the window's context to be
/// current for its whole life.
class GlRenderer final : public FrameRenderer {
public:
    /// Null with the reason in error when the shaders do not build on this GL.
    static std::unique_ptr<GlRenderer> Create(std::string* error);
    ~GlRenderer() override;

    /// The drawable's size in pixels; cameras and the interface's screen are told it before
    /// every frame.
    void SetViewportSize(int width, int height);
    void Render(Scene& scene) override;
    /// Drawn over every frame after the interface (the debug panel); empty for none.
    void SetOverlay(std::function<void()> overlay);
    /// Drawn at twice the size and averaged down, so edges come out smooth.
    bool RenderToTexture(const SceneNode& root, const Camera& camera, UITexture& target) override;
    /// Writes what the last Render drew (before it is presented) as a PNG.
    bool Screenshot(const std::filesystem::path& path, std::string* error) const;

    /// Draw calls of the last frame, for the benchmark's curiosity.
    int DrawCalls() const;

    class Impl;

private:
    explicit GlRenderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
    std::function<void()> _overlay;
};

} // namespace clawline
