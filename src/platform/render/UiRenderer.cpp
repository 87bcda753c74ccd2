/*
 * Draws a scene's interface in one pass per frame: Render has Collect turn the draw list into
 * batches, then Draw uploads and issues them. In between, GroupBatches merges neighbouring batches
 * with the same clip into draws that use several texture units. Acquire supplies the GL texture
 * for each picture while batches are collected, keeping uploads in a map that Sweep prunes from
 * time to time. Colours are blended as premultiplied, so pictures are converted before upload.
 * Init must succeed before anything is drawn, which is why Create is the way to get an instance.
 */
#include "platform/render/UiRenderer.h"

#include "platform/render/GlFunctions.h"
#include "platform/render/GlShaders.h"
#include "platform/render/TextRenderer.h"
#include "platform/ui/Graphic.h"

namespace clawline {

namespace {

static_assert(sizeof(UIVertex) == 8 * sizeof(float), "interface vertices are uploaded as they are");

// How often (in frames) GPU copies of freed pictures are let go.
constexpr int SWEEP_FRAMES = 300;
// The vertex attribute that names a vertex's texture unit.
constexpr unsigned UNIT_ATTRIBUTE = 3;

// Multiplies each colour channel by its alpha; adding 127 before the division rounds to the
// nearest value. A channel of 101 at alpha 128 gives (12928 + 127) / 255 = 51, where plain
// division would give 50.
void Premultiply(const std::vector<std::uint8_t>& straight, std::vector<std::uint8_t>& out) {
    out.resize(straight.size());
    for (std::size_t i = 0; i + 3 < straight.size(); i += 4) {
        const unsigned a = straight[i + 3];
        for (std::size_t c = 0; c < 3; ++c)
            out[i + c] = static_cast<std::uint8_t>((straight[i + c] * a + 127) / 255);
        out[i + 3] = static_cast<std::uint8_t>(a);
    }
}

} // namespace

UiRenderer::UiRenderer() = default;

std::unique_ptr<UiRenderer> UiRenderer::Create(bool gles, std::string* error) {
    std::unique_ptr<UiRenderer> renderer(new UiRenderer());
    // A failed renderer is destroyed here with its GL names still 0, which the destructor skips.
    if (!renderer->Init(gles, error)) return nullptr;
    return renderer;
}

bool UiRenderer::Init(bool gles, std::string* error) {
    std::string why;
    if (!_program.Build(shaders::UI_VERTEX, shaders::UI_FRAGMENT, gles, &why)) {
        if (error) *error = "interface shader build failed: " + why;
        return false;
    }
    _screenAt = _program.Uniform("uScreen");
    // Looks up each array element by its own name, uTextures[0] to uTextures[7].
    for (int unit = 0; unit < UNITS; ++unit)
        _textureAt[static_cast<std::size_t>(unit)] =
            _program.Uniform(("uTextures[" + std::to_string(unit) + "]").c_str());

    GlFunctions& gl = Gl();
    gl.GenVertexArrays(1, &_vao);
    gl.GenBuffers(1, &_vbo);
    gl.GenBuffers(1, &_ibo);
    gl.BindVertexArray(_vao);
    gl.BindBuffer(GL_ARRAY_BUFFER, _vbo);
    // The vertex array object remembers the index buffer binding, so Draw gets it back by binding
    // _vao alone.
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
    static_assert(sizeof(UIVertex) == 8 * sizeof(float), "position, uv, colour");
    SetFloatAttributes(gl, {2, 2, 4});
    gl.GenBuffers(1, &_unitVbo);
    // An attribute keeps the buffer that was bound when its pointer was set. The unit buffer is
    // therefore bound only after the position, uv and colour attributes have been tied to _vbo.
    gl.BindBuffer(GL_ARRAY_BUFFER, _unitVbo);
    gl.EnableVertexAttribArray(UNIT_ATTRIBUTE);
    gl.VertexAttribPointer(UNIT_ATTRIBUTE, 1, GL_FLOAT, GL_FALSE, sizeof(float), nullptr);
    gl.BindVertexArray(0);

    const std::uint8_t white[4] = {255, 255, 255, 255};
    gl.GenTextures(1, &_white);
    gl.BindTexture(GL_TEXTURE_2D, _white);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmaps; this texture has none and would count as
    // incomplete without a plain filter.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    _text = std::make_unique<TextRenderer>(FontLocator::Standard());
    return true;
}

UiRenderer::~UiRenderer() {
    _text.reset();
    GlFunctions& gl = Gl();
    for (auto& [source, texture] : _textures)
        gl.DeleteTextures(1, &texture.Id);
    if (_white) gl.DeleteTextures(1, &_white);
    if (_vao) gl.DeleteVertexArrays(1, &_vao);
    if (_vbo) gl.DeleteBuffers(1, &_vbo);
    if (_unitVbo) gl.DeleteBuffers(1, &_unitVbo);
    if (_ibo) gl.DeleteBuffers(1, &_ibo);
}

bool UiRenderer::DrawsText() const {
    return _text && _text->Available();
}

unsigned UiRenderer::Acquire(const std::shared_ptr<const UITexture>& texture) {
    if (!texture) return _white;
    // A picture seen for the first time gets a fresh entry with Id 0, which fails the check below
    // and leads to an upload.
    GpuTexture& gpu = _textures[texture.get()];
    // An expired source means a new picture now lives at the old one's address.
    if (gpu.Id && gpu.Version == texture->Version() && !gpu.Source.expired()) return gpu.Id;
    GlFunctions& gl = Gl();
    // A changed picture keeps its GL name and only has its contents replaced.
    if (!gpu.Id) gl.GenTextures(1, &gpu.Id);
    Premultiply(texture->Pixels(), _upload);
    gl.BindTexture(GL_TEXTURE_2D, gpu.Id);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->Width(), texture->Height(), 0, GL_RGBA,
                  GL_UNSIGNED_BYTE, _upload.data());
    // Icons are painted large and shown small: mipmaps keep them smooth when shrunk.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const GLint wrap = texture->Repeats() ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    gl.GenerateMipmap(GL_TEXTURE_2D);
    // Recorded together with the source so that the next call can tell whether this upload still
    // holds. The source is a weak pointer, so the cache does not keep a picture alive.
    gpu.Version = texture->Version();
    gpu.Source = texture;
    return gpu.Id;
}

void UiRenderer::Sweep() {
    GlFunctions& gl = Gl();
    for (auto it = _textures.begin(); it != _textures.end();) {
        // The map's key is a bare address and says nothing about lifetime; only the weak pointer
        // shows that the picture has been freed.
        if (it->second.Source.expired()) {
            gl.DeleteTextures(1, &it->second.Id);
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

void UiRenderer::Collect(Scene& scene, int width, int height) {
    _batcher.Begin(width, height);
    for (const UIDrawItem& item : UIDrawList::Current(scene)) {
        Graphic* graphic = item.Target.Get();
        // The draw list may name a graphic that no longer exists; such an item is skipped.
        if (!graphic) continue;
        if (graphic->Kind() == GraphicKind::Text) {
            _runs.clear();
            // One label can mix text and icons, so it is taken run by run, in order. The cast
            // relies on Kind returning Text only for Text objects.
            static_cast<Text&>(*graphic).BuildDrawRuns(_runs);
            for (const TextDrawRun& run : _runs) {
                if (!run.IsSprite) {
                    _text->Append(run, item.Clip, _batcher);
                } else if (run.Icon.Texture) {
                    // Icons without a texture are left out before this point, because Acquire
                    // would return the white texture and a plain block would be drawn.
                    _batcher.AddQuad(run.Corners, run.Icon.UV(), run.Color,
                                     Acquire(run.Icon.Texture), item.Clip);
                }
            }
            continue;
        }
        // The mesh is shared by all graphics; without clearing, the previous one's triangles would
        // be added again.
        _mesh.Clear();
        graphic->BuildMesh(_mesh);
        _batcher.Add(_mesh, Acquire(graphic->MainTexture()), item.Clip);
    }
}

void UiRenderer::GroupBatches() {
    // Batches in a row that share a clip draw as one: each of up to UNITS pictures on its own
    // texture unit, every vertex told its unit. Triangles keep their order within the draw, so
    // what was on top stays on top.
    const std::vector<UiBatch>& batches = _batcher.Batches();
    const std::vector<std::uint32_t>& indices = _batcher.Indices();
    // One entry per vertex, matching the vertex array index for index, because both buffers are
    // read with the same indices.
    _units.assign(_batcher.Vertices().size(), 0.0f);
    _draws.clear();
    for (const UiBatch& batch : batches) {
        UiDraw* draw = _draws.empty() ? nullptr : &_draws.back();
        int unit = -1;
        // Only the latest draw can be extended; going further back could put a batch beneath
        // something it should cover.
        if (draw && draw->Scissor == batch.Scissor) {
            for (int u = 0; u < draw->Units; ++u)
                if (draw->Textures[static_cast<std::size_t>(u)] == batch.Texture) unit = u;
            if (unit < 0 && draw->Units < UNITS) {
                unit = draw->Units++;
                draw->Textures[static_cast<std::size_t>(unit)] = batch.Texture;
            }
        }
        // Reached on the first batch, on a change of clip, or when the units are full. With nine
        // textures under one clip, the first eight take units 0 to 7 and the ninth opens a new
        // draw as its unit 0.
        if (unit < 0) {
            _draws.push_back({batch.Scissor, {}, 1, batch.FirstIndex, 0});
            // Fetched again because push_back may have moved the draws.
            draw = &_draws.back();
            draw->Textures[0] = batch.Texture;
            unit = 0;
        }
        // Extending the count is enough, since this batch's indices directly follow those already
        // in the draw.
        draw->IndexCount += batch.IndexCount;
        // Each vertex belongs to the one batch its graphic was added to, so no unit written here
        // is later overwritten by another draw.
        for (std::uint32_t i = batch.FirstIndex; i < batch.FirstIndex + batch.IndexCount; ++i)
            _units[indices[i]] = static_cast<float>(unit);
    }
}

void UiRenderer::Draw(int width, int height) {
    const std::vector<UIVertex>& vertices = _batcher.Vertices();
    const std::vector<std::uint32_t>& indices = _batcher.Indices();
    if (_batcher.Batches().empty()) return;
    // Fills _units and _draws, so it has to run before the uploads and the loop below.
    GroupBatches();

    GlFunctions& gl = Gl();
    // The order of the triangles alone decides what is on top.
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_CULL_FACE);
    gl.Enable(GL_BLEND);
    // The source factor is one because alpha is already multiplied into the colours; using source
    // alpha here would darken translucent edges.
    gl.BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    _program.Use();
    gl.Uniform2f(_screenAt, static_cast<float>(width), static_cast<float>(height));
    for (int unit = 0; unit < UNITS; ++unit)
        gl.Uniform1i(_textureAt[static_cast<std::size_t>(unit)], unit);
    gl.BindVertexArray(_vao);
    gl.BindBuffer(GL_ARRAY_BUFFER, _vbo);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(UIVertex)),
                  vertices.data(), GL_STREAM_DRAW);
    gl.BindBuffer(GL_ARRAY_BUFFER, _unitVbo);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_units.size() * sizeof(float)),
                  _units.data(), GL_STREAM_DRAW);
    // Goes to the index buffer held by _vao, so the vertex array must be bound by now.
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER,
                  static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                  GL_STREAM_DRAW);

    // Tracks the scissor test so it is switched only on a change. Starting from false assumes the
    // test is off on entry.
    bool scissoring = false;
    for (const UiDraw& draw : _draws) {
        if (draw.Scissor) {
            if (!scissoring) gl.Enable(GL_SCISSOR_TEST);
            scissoring = true;
            gl.Scissor(draw.Scissor->X, draw.Scissor->Y, draw.Scissor->Width, draw.Scissor->Height);
        } else if (scissoring) {
            gl.Disable(GL_SCISSOR_TEST);
            scissoring = false;
        }
        // Units beyond draw.Units keep their earlier textures, which no vertex of this draw refers
        // to.
        for (int unit = 0; unit < draw.Units; ++unit) {
            gl.ActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
            gl.BindTexture(GL_TEXTURE_2D, draw.Textures[static_cast<std::size_t>(unit)]);
        }
        // The offset is in bytes, 4 for each 32-bit index: a first index of 6 starts at byte 24.
        gl.DrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(draw.IndexCount), GL_UNSIGNED_INT,
            reinterpret_cast<const void*>(static_cast<std::size_t>(draw.FirstIndex) * 4));
        ++_drawCalls;
    }
    // Later BindTexture calls, such as those in Acquire, act on whichever unit is active, so unit
    // 0 is made active again.
    gl.ActiveTexture(GL_TEXTURE0);
    if (scissoring) gl.Disable(GL_SCISSOR_TEST);
    gl.Disable(GL_BLEND);
    gl.BindVertexArray(0);
}

void UiRenderer::Render(Scene& scene, int width, int height) {
    _drawCalls = 0;
    // Sweeping comes before Collect, so no batch of this frame can name a texture deleted here.
    if (++_frames % SWEEP_FRAMES == 0) Sweep();
    Collect(scene, width, height);
    Draw(width, height);
    // Must follow Draw, since the batches may still use textures of strings dropped from the cache
    // while collecting.
    _text->EndFrame();
}

} // namespace clawline
