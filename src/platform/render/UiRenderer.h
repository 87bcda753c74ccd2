#pragma once

#include "platform/render/GlProgram.h"
#include "platform/render/UiBatcher.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIDrawList.h"
#include "platform/ui/UITexture.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace clawline {

class Scene;
class TextRenderer;

/// Draws the interface over the finished 3D picture: every canvas of the scene in the draw
/// list's order, batched into one vertex buffer, textures premultiplied, clipped by scissor,
/// labels through the font renderer. Needs the GL context to be current for its whole life.
class UiRenderer final {
public:
    /// Null with the reason in error when its shader does not build on this GL.
    static std::unique_ptr<UiRenderer> Create(bool gles, std::string* error);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    /// Draws onto the bound framebuffer of this many pixels; leaves depth testing off and
    /// blending and scissoring switched off again.
    void Render(Scene& scene, int width, int height);

    /// Draw calls of the last Render.
    int DrawCalls() const { return _drawCalls; }
    /// Labels are drawn (the fonts were found).
    bool DrawsText() const;

private:
    UiRenderer();
    bool Init(bool gles, std::string* error);
    /// The GL texture of a picture, uploaded again when it has changed; white for none.
    unsigned Acquire(const std::shared_ptr<const UITexture>& texture);
    void Collect(Scene& scene, int width, int height);
    /// Cuts the batches into draws, and tells each vertex its texture unit.
    void GroupBatches();
    void Draw(int width, int height);
    void Sweep();

    struct GpuTexture {
        unsigned Id = 0;
        std::uint64_t Version = 0;
        std::weak_ptr<const UITexture> Source;
    };

    GlProgram _program;
    int _screenAt = -1;
    /// Texture units one draw binds pictures to.
    static constexpr int UNITS = 8;
    std::array<int, UNITS> _textureAt{};
    unsigned _vao = 0;
    unsigned _vbo = 0;
    /// Each vertex's texture unit, filled as the batches are grouped into draws.
    unsigned _unitVbo = 0;
    unsigned _ibo = 0;
    unsigned _white = 0;
    std::unordered_map<const UITexture*, GpuTexture> _textures;
    std::unique_ptr<TextRenderer> _text;
    int _drawCalls = 0;
    int _frames = 0;

    // Kept between frames so a steady interface does not allocate.
    UiBatcher _batcher;
    std::vector<TextDrawRun> _runs;
    UIMesh _mesh;
    std::vector<std::uint8_t> _upload;
    std::vector<float> _units;
    /// Batches in a row with one clip, drawn at once.
    struct UiDraw {
        std::optional<ScissorBox> Scissor;
        std::array<unsigned, UNITS> Textures{};
        int Units = 0;
        std::uint32_t FirstIndex = 0;
        std::uint32_t IndexCount = 0;
    };
    std::vector<UiDraw> _draws;
};

} // namespace clawline
