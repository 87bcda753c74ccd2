/*
 * Turns a scene into OpenGL draws, either for the window or for an off-screen picture. Render
 * clears the window, lets DrawWorld gather the live renderers, particles and shadows into per-pass
 * lists, and puts the interface on top. DrawWorld then sorts and submits those lists in a fixed
 * order: opaque, sky, shadows, transparent, glow, blended effects. Meshes and textures reach the
 * GPU through caches keyed by object id and refreshed when the version changes, and a periodic
 * sweep drops those whose source has died. An OpenGL context must be current from Init until the
 * destructor has finished.
 */
#include "platform/render/GlRenderer.h"

#include "platform/core/Log.h"
#include "platform/graphics/BlobShadow.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/ChainRenderer.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/ParticleBurst.h"
#include "platform/graphics/PngFile.h"
#include "platform/graphics/RenderSettings.h"
#include "platform/render/GlFunctions.h"
#include "platform/render/GlMeshBuffer.h"
#include "platform/render/GlProgram.h"
#include "platform/render/GlShaders.h"
#include "platform/render/StaticBatches.h"
#include "platform/render/UiRenderer.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITexture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

namespace clawline {

namespace {

/// Vertex of lines, particles and shadows.
struct FxVertex {
    // Already in world space: lines, billboards and shadows are expanded on the CPU, and the
    // effects program has no model matrix to apply.
    Vec3 Position;
    ColorRGBA Color;
    Vec2 Uv;
};
// Nine floats make 36 bytes; any padding would shift the attributes that Init describes as 3, 4
// and 2 floats.
static_assert(sizeof(FxVertex) == 9 * sizeof(float), "fx vertices are uploaded as they are");

// Only the red, green and blue count: DrawWorld replaces the alpha with the opacity of each
// shadow.
constexpr ColorRGBA SHADOW_COLOR{0.08f, 0.09f, 0.18f, 1.0f};
// World-space thickness of the glow shell around emissive surfaces.
constexpr float GLOW_INFLATE = 0.07f;
// Sent as uGlow during the glow pass; every other pass sends 0.
constexpr float GLOW_STRENGTH = 0.35f;
// How often (in frames) GPU copies of freed meshes and textures are let go.
constexpr int SWEEP_FRAMES = 300;
// Off-screen pictures are drawn this many times larger each way and averaged down.
constexpr int SUPERSAMPLE = 2;
// The largest off-screen picture, before supersampling: icons, not screens.
constexpr int MAX_OFFSCREEN = 1024;

using GpuMesh = GlMeshBuffer;

// Cache entry for one texture. An Id of 0 means no GL name has been generated yet, and the weak
// Source lets Sweep notice a freed texture without keeping it alive.
struct GpuTexture {
    GLuint Id = 0;
    std::uint64_t Version = 0;
    std::weak_ptr<Texture> Source;
};

// One mesh to draw with its state, gathered by DrawWorld and consumed by DrawPass. The pointers
// are borrowed, so an item is good only for the DrawWorld call that made it; the lists are cleared
// at the start of the next one.
struct DrawItem {
    const GpuMesh* Gpu = nullptr;
    /// Shading, texture and blending; its colours are copied into Color and Emission.
    const Material* Mat = nullptr;
    Matrix4x4 Model;
    ColorRGBA Color;
    /// The emission's colour, and in alpha the thickness of the glow shell.
    ColorRGBA Emission;
    // Distance along the camera's forward axis, not the straight-line distance to the camera.
    float Depth = 0;
};

/// What one instance of an instanced draw reads: the lit shader's per-instance attributes.
struct Instance {
    float Model[16];
    // A 3x3 matrix stored column after column without padding, matching the three 3-float
    // attributes set in PointInstances.
    float Normal[9];
    float Color[4];
    float Emission[4];
};
static_assert(sizeof(Instance) == 33 * sizeof(float), "instances are uploaded as they are");
// Instance data fills nine slots from here: 3 to 6 for the model's columns, 7 to 9 for the normal
// matrix, 10 for the colour and 11 for the emission. The mesh's own vertex attributes must stay
// clear of these.
constexpr GLuint FIRST_INSTANCE_ATTRIBUTE = 3;

// Init fills this by position, and all fields have the same type, so a changed order here compiles
// without complaint and sends values to the wrong uniforms. Change both places together.
struct LitLocations {
    GLint ViewProj, Inflate, UseTexture, Texture, TexScale, Lit, LightDir, LightColor, Ambient,
        CameraPos, FogColor, FogParams, Glow;
};

struct FxLocations {
    GLint ViewProj, Mode, FogFade, CameraPos, FogColor, FogParams;
};

struct SkyLocations {
    GLint Right, Up, Forward, Tan, Top, Bottom, FogColor, FogOn;
};

// The inverse transpose keeps normals perpendicular to their surface under uneven scale. With a
// scale of (2, 1, 1) it holds 0.5, 1, 1 on its diagonal, so normals lean the opposite way to the
// stretch. The output is column-major: out[3] is row 0 of column 1.
void NormalMatrix(const Matrix4x4& model, float out[9]) {
    Matrix4x4 n = model.Inverse().Transpose();
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            out[c * 3 + r] = n.At(r, c);
}

} // namespace

class GlRenderer::Impl final {
public:
    bool Init(std::string* error);
    ~Impl();

    void Render(Scene& scene);
    bool RenderToTexture(const SceneNode& root, const Camera& camera, UITexture& target);
    /// The screen's size goes to the cameras and the interface before anything is laid out.
    void ApplyScreenSize(Scene& scene) const;
    bool Screenshot(const std::filesystem::path& path, std::string* error) const;

    // Window size in pixels, used for the viewport, the cameras and the interface. SetViewportSize
    // keeps both at 1 or more.
    int Width = 540;
    int Height = 960;
    // Reset at the start of Render. Off-screen pictures add to it too, so their draws stay in the
    // count until the next Render.
    int DrawCalls = 0;

private:
    const GpuMesh& Acquire(const std::shared_ptr<const Mesh>& mesh);
    /// Every link of a chain as one batch in world space: one draw instead of one per link.
    const GpuMesh* BuildChain(const ChainRenderer& chain);
    GLuint Acquire(const std::shared_ptr<Texture>& texture);
    void Sweep();

    /// Every visible renderer of the scene, or with `only` just those at or under that node, and
    /// then without sky or fog (off-screen pictures).
    void DrawWorld(Scene& scene, const Camera& camera, const SceneNode* only = nullptr);
    void SetFrameUniforms(bool fog);
    void DrawSky(const Camera& camera);
    /// A pass's items in their order, each run of neighbours that share a mesh, a texture and a
    /// shading (and, for blended passes, a blend) as one instanced draw.
    void DrawPass(const std::vector<DrawItem>& items, bool glow, bool blended);
    DrawItem MakeItem(const GpuMesh& gpu, const Material& m, const Matrix4x4& model, float depth);
    void DrawFx(const std::vector<FxVertex>& vertices, int mode, bool fogFade);
    void AppendLine(const LineRenderer& line, Vec3 cameraPos, std::vector<FxVertex>& out) const;
    void AppendBillboard(Vec3 centre, float size, ColorRGBA color, Vec3 right, Vec3 up,
                         std::vector<FxVertex>& out) const;

    GlProgram _lit;
    GlProgram _fx;
    GlProgram _sky;
    std::unique_ptr<UiRenderer> _ui;
    // Looked up once in Init; a linked program's uniform locations do not change until it is
    // linked again.
    LitLocations _litAt{};
    FxLocations _fxAt{};
    SkyLocations _skyAt{};
    GLuint _fxVao = 0;
    GLuint _fxVbo = 0;
    // Has no attributes enabled. The sky draw reads no vertex data, but the core profile still
    // demands a bound vertex array.
    GLuint _emptyVao = 0;
    // Shared by all lit passes; each DrawPass call with items replaces its contents.
    GLuint _instanceVbo = 0;

    // An unordered_map leaves its elements in place when it grows, so the addresses held by draw
    // items survive later insertions in the same frame. Only the erasing in Sweep invalidates
    // them, and that runs before any item is gathered.
    std::unordered_map<std::uint64_t, GpuMesh> _meshes;
    std::unordered_map<std::uint64_t, GpuTexture> _textures;
    std::unordered_map<std::uint64_t, GpuMesh> _chains; ///< by the chain's object id
    // Scratch space for BuildChain, cleared for each chain but keeping its capacity.
    std::vector<MeshVertex> _chainVertices;
    std::vector<std::uint32_t> _chainIndices;
    int _frames = 0;

    // The view being drawn. DrawWorld sets this and the camera position first, because
    // SetFrameUniforms and the depth calculation read them.
    Matrix4x4 _viewProj;
    Vec3 _cameraPos;
    // Stands in for a missing material. DrawWorld also compares against its address to tell
    // whether a mesh renderer has a material of its own.
    Material _defaultMaterial{"Default"};
    std::shared_ptr<const Mesh> _box = Mesh::Builtin(PrimitiveType::Box);
    std::shared_ptr<const Mesh> _link = Mesh::Builtin(PrimitiveType::ChainLink);

    // Reused every frame so a steady scene does not allocate.
    std::vector<DrawItem> _opaque;
    std::vector<DrawItem> _transparent;
    // Second entries for emissive items, which are also in the opaque or transparent list: the
    // surface is drawn first, its glow shell later.
    std::vector<DrawItem> _glowing;
    std::vector<Instance> _instances;
    StaticBatches _static;
    /// Tumbling debris: lit, opaque, each piece in its own colour.
    Material _particleMaterial{"Particle"};
    std::vector<FxVertex> _fxOpaque;
    std::vector<FxVertex> _fxBlend;
    std::vector<FxVertex> _fxAdd;
    std::vector<FxVertex> _shadows;
};

// Builds the programs and the shared buffers and sets the GL state that stays fixed. It needs a
// current context with its functions loaded. On failure it returns false with some objects
// possibly created; the destructor copes with that partial state.
bool GlRenderer::Impl::Init(std::string* error) {
    GlFunctions& gl = Gl();
    std::string version = reinterpret_cast<const char*>(gl.GetString(GL_VERSION));
    // OpenGL ES names itself in its version string, while desktop GL does not; this picks the
    // shader prefix for every program.
    bool gles = version.find("OpenGL ES") != std::string::npos;
    std::string why;
    // The chain stops at the first failure, so the message belongs to the program that failed.
    if (!_lit.Build(shaders::LIT_VERTEX, shaders::LIT_FRAGMENT, gles, &why) ||
        !_fx.Build(shaders::FX_VERTEX, shaders::FX_FRAGMENT, gles, &why) ||
        !_sky.Build(shaders::SKY_VERTEX, shaders::SKY_FRAGMENT, gles, &why)) {
        if (error) *error = "shader build failed: " + why;
        return false;
    }
    _ui = UiRenderer::Create(gles, error);
    if (!_ui) return false;
    auto lit = [&](const char* n) { return _lit.Uniform(n); };
    // The order must match the fields of LitLocations exactly.
    _litAt = {lit("uViewProj"), lit("uInflate"),   lit("uUseTexture"), lit("uTexture"),
              lit("uTexScale"), lit("uLit"),       lit("uLightDir"),   lit("uLightColor"),
              lit("uAmbient"),  lit("uCameraPos"), lit("uFogColor"),   lit("uFogParams"),
              lit("uGlow")};
    auto fx = [&](const char* n) { return _fx.Uniform(n); };
    _fxAt = {fx("uViewProj"),  fx("uMode"),     fx("uFogFade"),
             fx("uCameraPos"), fx("uFogColor"), fx("uFogParams")};
    auto sky = [&](const char* n) { return _sky.Uniform(n); };
    _skyAt = {sky("uRight"), sky("uUp"),     sky("uForward"),  sky("uTan"),
              sky("uTop"),   sky("uBottom"), sky("uFogColor"), sky("uFogOn")};

    gl.GenVertexArrays(1, &_fxVao);
    gl.GenBuffers(1, &_fxVbo);
    // A vertex array records the attribute layout together with the buffer bound when it is set,
    // so the buffer has to be bound before SetFloatAttributes. DrawFx can then simply bind the
    // vertex array.
    gl.BindVertexArray(_fxVao);
    gl.BindBuffer(GL_ARRAY_BUFFER, _fxVbo);
    static_assert(sizeof(FxVertex) == 9 * sizeof(float), "position, colour, uv");
    SetFloatAttributes(gl, {3, 4, 2});
    gl.GenVertexArrays(1, &_emptyVao);
    gl.BindVertexArray(0);
    gl.GenBuffers(1, &_instanceVbo);
    // Meshes without colours in their vertices read this: they take the instance's colour.
    gl.VertexAttrib4f(VERTEX_COLOR_ATTRIBUTE, 1.0f, 1.0f, 1.0f, 1.0f);

    // Our meshes wind clockwise seen from the front (left-handed world, unmirrored projection).
    gl.FrontFace(GL_CW);
    gl.CullFace(GL_BACK);
    // LEQUAL rather than LESS lets a fragment exactly on the far plane pass against a depth buffer
    // cleared to 1.0, and lets coplanar redraws of a surface through.
    gl.DepthFunc(GL_LEQUAL);
    return true;
}

// Needs the context still current. Names that are still 0 after a failed Init are harmless, as GL
// ignores 0 in its delete calls. The programs and the interface renderer are members, so they are
// destroyed after this body.
GlRenderer::Impl::~Impl() {
    GlFunctions& gl = Gl();
    for (auto& [id, m] : _meshes)
        m.Release();
    for (auto& [id, m] : _chains)
        m.Release();
    for (auto& [id, t] : _textures)
        gl.DeleteTextures(1, &t.Id);
    gl.DeleteVertexArrays(1, &_fxVao);
    gl.DeleteBuffers(1, &_fxVbo);
    gl.DeleteVertexArrays(1, &_emptyVao);
    gl.DeleteBuffers(1, &_instanceVbo);
}

// Uploads the mesh on first use or when its version has moved on, and otherwise returns the cached
// copy. The lookup creates an empty entry for a new id, which the Vao test recognises.
const GpuMesh& GlRenderer::Impl::Acquire(const std::shared_ptr<const Mesh>& mesh) {
    GpuMesh& gpu = _meshes[mesh->Id()];
    if (gpu.Vao && gpu.Version == mesh->Version()) return gpu;
    gpu.Upload(mesh->Vertices(), mesh->Indices(), GL_STATIC_DRAW);
    gpu.Version = mesh->Version();
    gpu.Source = mesh;
    return gpu;
}

// Same scheme as for meshes. An upload leaves the texture bound on the active unit, while a cache
// hit binds nothing, so callers must bind the returned name themselves.
GLuint GlRenderer::Impl::Acquire(const std::shared_ptr<Texture>& texture) {
    GlFunctions& gl = Gl();
    GpuTexture& gpu = _textures[texture->Id()];
    if (gpu.Id && gpu.Version == texture->Version()) return gpu.Id;
    // A changed texture keeps its GL name and only has its storage specified anew.
    if (!gpu.Id) gl.GenTextures(1, &gpu.Id);
    gl.BindTexture(GL_TEXTURE_2D, gpu.Id);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->Width(), texture->Height(), 0, GL_RGBA,
                  GL_UNSIGNED_BYTE, texture->Pixels().data());
    // Filter and wrap are read only while uploading, so changing them on a cached texture has no
    // effect until its version changes as well.
    bool point = texture->Filter == TextureFilter::Point;
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                     point ? GL_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
    GLint wrap = texture->Wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // Must follow TexImage2D, since the smaller levels are computed from level 0. The mipmapped
    // filter would treat the texture as incomplete without them; point filtering reads level 0
    // alone.
    if (!point) gl.GenerateMipmap(GL_TEXTURE_2D);
    gpu.Version = texture->Version();
    gpu.Source = texture;
    return gpu.Id;
}

// Frees GPU copies whose source object is gone. Erasing hands back the next iterator, so the loops
// step forward only when they keep an entry. It must not run while draw items are pending, as they
// point into these maps.
void GlRenderer::Impl::Sweep() {
    GlFunctions& gl = Gl();
    _static.Sweep();
    for (auto it = _meshes.begin(); it != _meshes.end();) {
        if (it->second.Source.expired()) {
            it->second.Release();
            it = _meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = _chains.begin(); it != _chains.end();) {
        // Undoes the key packing of BuildChain: index in the high half, generation in the low.
        // Index 5 with generation 2 is stored as 0x0000000500000002.
        ObjectId id{static_cast<std::uint32_t>(it->first >> 32),
                    static_cast<std::uint32_t>(it->first)};
        if (!Object::Resolve(id)) {
            it->second.Release();
            it = _chains.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (it->second.Source.expired()) {
            gl.DeleteTextures(1, &it->second.Id);
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

// Copies the link mesh once per link, already placed in the world, which is why DrawWorld draws
// the result with an identity matrix. It uploads on every call without a version check. Returns
// null for a chain without links.
const GpuMesh* GlRenderer::Impl::BuildChain(const ChainRenderer& chain) {
    const std::vector<ChainLink>& links = chain.Links();
    if (links.empty()) return nullptr;
    const Mesh& link = *_link;
    const float size = chain.EffectiveLinkSize();
    _chainVertices.clear();
    _chainIndices.clear();
    _chainVertices.reserve(links.size() * link.Vertices().size());
    _chainIndices.reserve(links.size() * link.Indices().size());
    for (const ChainLink& l : links) {
        // Shifts the link's indices to its own copy of the vertices. With a 100-vertex link mesh,
        // the third link starts at 200, so its index 7 becomes 207.
        auto base = static_cast<std::uint32_t>(_chainVertices.size());
        // The size is the same along every axis, so rotating the normal is enough and it keeps its
        // length.
        for (const MeshVertex& v : link.Vertices())
            _chainVertices.push_back(
                {l.Position + l.Rotation * (v.Position * size), l.Rotation * v.Normal, v.Uv});
        for (std::uint32_t i : link.Indices())
            _chainIndices.push_back(base + i);
    }

    ObjectId id = chain.Id();
    GpuMesh& gpu = _chains[(static_cast<std::uint64_t>(id.Index) << 32) | id.Generation];
    // Each chain has its own buffers, so several chains can wait in the draw lists without
    // overwriting one another.
    gpu.Upload(_chainVertices, _chainIndices, GL_STREAM_DRAW);
    return &gpu;
}

// Sends what stays constant for one view to the lit and effects programs. Uniforms go to the
// program in use, so each Use must come before its block. The effects program is left in use, and
// callers must select the lit one again before DrawPass.
void GlRenderer::Impl::SetFrameUniforms(bool fog) {
    GlFunctions& gl = Gl();
    const DirectionalLight& sun = RenderSettings::Sun();
    ColorRGBA ambient = RenderSettings::AmbientLight();
    ColorRGBA fogColor = RenderSettings::FogColor();
    // Off-screen pictures pass false, which overrules the global fog setting.
    float fogOn = fog && RenderSettings::Fog() ? 1.0f : 0.0f;
    float fogStart = RenderSettings::FogStartDistance();
    float fogEnd = RenderSettings::FogEndDistance();
    Vec3 lightDir = sun.Direction.Normalized();

    _lit.Use();
    gl.UniformMatrix4fv(_litAt.ViewProj, 1, GL_FALSE, _viewProj.Data());
    gl.Uniform3f(_litAt.LightDir, lightDir.x, lightDir.y, lightDir.z);
    // Intensity is folded into the colour here, so components may exceed 1.
    gl.Uniform3f(_litAt.LightColor, sun.Color.r * sun.Intensity, sun.Color.g * sun.Intensity,
                 sun.Color.b * sun.Intensity);
    gl.Uniform3f(_litAt.Ambient, ambient.r, ambient.g, ambient.b);
    gl.Uniform3f(_litAt.CameraPos, _cameraPos.x, _cameraPos.y, _cameraPos.z);
    gl.Uniform3f(_litAt.FogColor, fogColor.r, fogColor.g, fogColor.b);
    gl.Uniform3f(_litAt.FogParams, fogStart, fogEnd, fogOn);
    // The sampler reads texture unit 0, the unit DrawPass activates before binding.
    gl.Uniform1i(_litAt.Texture, 0);

    _fx.Use();
    gl.UniformMatrix4fv(_fxAt.ViewProj, 1, GL_FALSE, _viewProj.Data());
    gl.Uniform3f(_fxAt.CameraPos, _cameraPos.x, _cameraPos.y, _cameraPos.z);
    gl.Uniform3f(_fxAt.FogColor, fogColor.r, fogColor.g, fogColor.b);
    gl.Uniform3f(_fxAt.FogParams, fogStart, fogEnd, fogOn);
}

// Draws nothing without a skybox material. It runs after the opaque pass and leaves depth testing
// on but depth writes, blending and culling off; DrawWorld sets what the later passes need.
void GlRenderer::Impl::DrawSky(const Camera& camera) {
    const std::shared_ptr<Material>& sky = RenderSettings::Skybox();
    if (!sky) return;
    GlFunctions& gl = Gl();
    const SceneNode& node = camera.Node();
    Vec3 r = node.Right();
    Vec3 u = node.Up();
    Vec3 f = node.Forward();
    float tanHalf = std::tan(camera.FieldOfView * 0.5f * Mathf::DEG2RAD);
    ColorRGBA top = sky->GetColor("_TopColor");
    ColorRGBA bottom = sky->GetColor("_BottomColor");
    ColorRGBA fog = RenderSettings::FogColor();
    _sky.Use();
    gl.Uniform3f(_skyAt.Right, r.x, r.y, r.z);
    gl.Uniform3f(_skyAt.Up, u.x, u.y, u.z);
    gl.Uniform3f(_skyAt.Forward, f.x, f.y, f.z);
    // Half extents of the view at distance 1, the field of view being vertical. At 60 degrees the
    // height is tan 30, about 0.577; on a 540 by 960 screen the aspect is 0.5625, giving a width
    // of about 0.325.
    gl.Uniform2f(_skyAt.Tan, tanHalf * camera.Aspect(), tanHalf);
    gl.Uniform3f(_skyAt.Top, top.r, top.g, top.b);
    gl.Uniform3f(_skyAt.Bottom, bottom.r, bottom.g, bottom.b);
    gl.Uniform3f(_skyAt.FogColor, fog.r, fog.g, fog.b);
    gl.Uniform1f(_skyAt.FogOn, RenderSettings::Fog() ? 1.0f : 0.0f);
    gl.Enable(GL_DEPTH_TEST);
    gl.DepthMask(GL_FALSE);
    gl.Disable(GL_BLEND);
    gl.Disable(GL_CULL_FACE);
    gl.BindVertexArray(_emptyVao);
    gl.DrawArrays(GL_TRIANGLES, 0, 3);
    ++DrawCalls;
}

// Copies the material's colours into the item, so callers can override them for one draw without
// touching a shared material, as debris and static batches do.
DrawItem GlRenderer::Impl::MakeItem(const GpuMesh& gpu, const Material& m, const Matrix4x4& model,
                                    float depth) {
    ColorRGBA emission = m.Emits() ? m.GetColor("_EmissionColor") : ColorRGBA::Black();
    // Alpha is free to carry the shell's thickness. It is set even for materials that do not emit,
    // which never enter the glow list.
    emission.a = m.HasProperty("_GlowSize") ? m.GetFloat("_GlowSize") : GLOW_INFLATE;
    return {&gpu, &m, model, m.Color(), emission, depth};
}

namespace {

/// Neighbours drawn as one: the same geometry with the same per-draw state.
bool SameDraw(const DrawItem& a, const DrawItem& b, bool glow, bool blended) {
    // Separate meshes live in separate vertex arrays, so they cannot share an instanced draw.
    if (a.Gpu != b.Gpu) return false;
    if (blended && a.Mat->Mode != b.Mat->Mode) return false;
    // The glow shell is untextured and unlit: the mesh is all that counts.
    if (glow) return true;
    // The scale matters only when there is a texture to scale, so untextured items with different
    // scales still join up. Colours are not compared, as they travel with each instance.
    return a.Mat->Lighting == b.Mat->Lighting && a.Mat->MainTexture() == b.Mat->MainTexture() &&
           (!a.Mat->MainTexture() || a.Mat->TextureScale == b.Mat->TextureScale);
}

void FillInstance(const DrawItem& item, Instance& out) {
    std::copy(item.Model.Data(), item.Model.Data() + 16, out.Model);
    NormalMatrix(item.Model, out.Normal);
    const ColorRGBA c = item.Color;
    const ColorRGBA e = item.Emission;
    out.Color[0] = c.r;
    out.Color[1] = c.g;
    out.Color[2] = c.b;
    out.Color[3] = c.a;
    out.Emission[0] = e.r;
    out.Emission[1] = e.g;
    out.Emission[2] = e.b;
    out.Emission[3] = e.a;
}

/// Points the bound vertex array's instance attributes at instance `first` of the bound buffer.
void PointInstances(GlFunctions& gl, std::size_t first) {
    const auto stride = static_cast<GLsizei>(sizeof(Instance));
    // Moving the pointers selects the first instance, because neither GL 3.3 nor ES 3.0 has a draw
    // call with a base instance. An instance is 132 bytes, so instance 2 starts at byte 264 and
    // its colour, 25 floats further, at 364.
    std::size_t offset = first * sizeof(Instance);
    auto attribute = [&](GLuint index, GLint size) {
        gl.EnableVertexAttribArray(index);
        gl.VertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride,
                               reinterpret_cast<const void*>(offset));
        // A divisor of 1 advances the attribute once per instance instead of once per vertex.
        gl.VertexAttribDivisor(index, 1);
        offset += static_cast<std::size_t>(size) * sizeof(float);
    };
    // The calls below must follow the field order of Instance, as both slot and offset advance
    // with each one. A matrix takes one slot per column.
    GLuint index = FIRST_INSTANCE_ATTRIBUTE;
    for (int column = 0; column < 4; ++column)
        attribute(index++, 4);
    for (int column = 0; column < 3; ++column)
        attribute(index++, 3);
    attribute(index++, 4);
    attribute(index++, 4);
}

} // namespace

// Uploads all items at once, then issues one instanced draw per run of matching neighbours. The
// lit program must be in use and depth, culling and blending already enabled or disabled by the
// caller. The order of the items is kept, so it is the caller's sort that decides how well they
// group.
void GlRenderer::Impl::DrawPass(const std::vector<DrawItem>& items, bool glow, bool blended) {
    if (items.empty()) return;
    GlFunctions& gl = Gl();
    // Instance i belongs to item i, so a run's first item index is also its first instance index.
    _instances.resize(items.size());
    for (std::size_t i = 0; i < items.size(); ++i)
        FillInstance(items[i], _instances[i]);
    gl.BindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instances.size() * sizeof(Instance)),
                  _instances.data(), GL_STREAM_DRAW);
    gl.Uniform1f(_litAt.Inflate, glow ? 1.0f : 0.0f);
    gl.Uniform1f(_litAt.Glow, glow ? GLOW_STRENGTH : 0.0f);
    for (std::size_t first = 0; first < items.size();) {
        std::size_t end = first + 1;
        // Compares with the first item of the run, whose state is the one set below. Items with
        // meshes A, A, B, A give three draws, not two: only neighbours merge.
        while (end < items.size() && SameDraw(items[first], items[end], glow, blended))
            ++end;
        const DrawItem& item = items[first];
        const Material& m = *item.Mat;
        // Blend mode is set per run only here; the glow pass passes false and relies on the
        // function its caller has set.
        if (blended)
            gl.BlendFunc(GL_SRC_ALPHA,
                         m.Mode == RenderMode::Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        gl.Uniform1i(_litAt.Lit, m.Lighting == Shading::Lit ? 1 : 0);
        const std::shared_ptr<Texture>& texture = m.MainTexture();
        gl.Uniform1i(_litAt.UseTexture, !glow && texture ? 1 : 0);
        if (!glow && texture) {
            gl.ActiveTexture(GL_TEXTURE0);
            gl.BindTexture(GL_TEXTURE_2D, Acquire(texture));
            gl.Uniform2f(_litAt.TexScale, m.TextureScale.x, m.TextureScale.y);
        }
        gl.BindVertexArray(item.Gpu->Vao);
        // VertexAttribPointer records whichever array buffer is bound when it is called, so the
        // instance buffer has to be bound before PointInstances.
        gl.BindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
        PointInstances(gl, first);
        gl.DrawElementsInstanced(GL_TRIANGLES, item.Gpu->IndexCount, GL_UNSIGNED_INT, nullptr,
                                 static_cast<GLsizei>(end - first));
        ++DrawCalls;
        first = end;
    }
}

// Draws a plain triangle list with the effects program, replacing the shared buffer each time. The
// mode and fade are per call, while blending, culling and depth writes come from the caller. The
// caller must select the lit program again before another DrawPass.
void GlRenderer::Impl::DrawFx(const std::vector<FxVertex>& vertices, int mode, bool fogFade) {
    if (vertices.empty()) return;
    GlFunctions& gl = Gl();
    _fx.Use();
    gl.Uniform1i(_fxAt.Mode, mode);
    gl.Uniform1i(_fxAt.FogFade, fogFade ? 1 : 0);
    gl.BindVertexArray(_fxVao);
    gl.BindBuffer(GL_ARRAY_BUFFER, _fxVbo);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(FxVertex)),
                  vertices.data(), GL_STREAM_DRAW);
    gl.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    ++DrawCalls;
}

// Turns the line into a ribbon facing the camera: each point is widened to both sides and joined
// to the previous pair by two triangles. Five points give four segments and 24 vertices; fewer
// than two points give nothing.
void GlRenderer::Impl::AppendLine(const LineRenderer& line, Vec3 cameraPos,
                                  std::vector<FxVertex>& out) const {
    int count = line.PositionCount();
    if (count < 2) return;
    const std::shared_ptr<Material> shared = line.SharedMaterial();
    const Material& m = shared ? *shared : _defaultMaterial;
    ColorRGBA base = m.Color();
    ColorRGBA emission = m.Emits() ? m.GetColor("_EmissionColor") : ColorRGBA::Black();
    auto pointAt = [&](int i) { return line.WorldPosition(i); };
    Vec3 prevLeft;
    Vec3 prevRight;
    ColorRGBA prevColor;
    for (int i = 0; i < count; ++i) {
        // Fraction by point index, not by length: of five points, the second is at 0.25 however
        // far apart they lie. The count check above keeps the divisor at 1 or more.
        float t = static_cast<float>(i) / static_cast<float>(count - 1);
        Vec3 p = pointAt(i);
        // Uses the neighbours on both sides, so the ribbon bends smoothly through a corner; the
        // clamping makes the end points use their single segment.
        Vec3 tangent = pointAt(std::min(count - 1, i + 1)) - pointAt(std::max(0, i - 1));
        Vec3 side = Vec3::Cross(tangent, cameraPos - p).Normalized();
        // The cross product vanishes when the line points straight at the camera or neighbouring
        // points coincide. Any fixed direction then keeps the ribbon's width from collapsing.
        if (side.SqrLength() == 0) side = Vec3::Right();
        float width = Mathf::Lerp(line.StartWidth, line.EndWidth, t);
        ColorRGBA tint = ColorRGBA::Lerp(line.StartColor, line.EndColor, t);
        // Emission is added after tinting, so the line's start and end colours do not dim it, and
        // it leaves alpha alone.
        ColorRGBA c{base.r * tint.r + emission.r, base.g * tint.g + emission.g,
                    base.b * tint.b + emission.b, base.a * tint.a};
        Vec3 left = p - side * (width * 0.5f);
        Vec3 right = p + side * (width * 0.5f);
        if (i > 0) {
            out.push_back({prevLeft, prevColor, {0, 0.5f}});
            out.push_back({left, c, {0, 0.5f}});
            out.push_back({right, c, {1, 0.5f}});
            out.push_back({prevLeft, prevColor, {0, 0.5f}});
            out.push_back({right, c, {1, 0.5f}});
            out.push_back({prevRight, prevColor, {1, 0.5f}});
        }
        // The next segment starts from exactly this edge, so there is no gap between segments.
        prevLeft = left;
        prevRight = right;
        prevColor = c;
    }
}

// Appends a square as two triangles sharing the diagonal from a to c. The size is the full edge
// length, and right and up are expected to be the camera's unit axes so that the square faces it.
void GlRenderer::Impl::AppendBillboard(Vec3 centre, float size, ColorRGBA color, Vec3 right,
                                       Vec3 up, std::vector<FxVertex>& out) const {
    Vec3 r = right * (size * 0.5f);
    Vec3 u = up * (size * 0.5f);
    FxVertex a{centre - r - u, color, {0, 0}};
    FxVertex b{centre - r + u, color, {0, 1}};
    FxVertex c{centre + r + u, color, {1, 1}};
    FxVertex d{centre + r - u, color, {1, 0}};
    out.insert(out.end(), {a, b, c, a, c, d});
}

void GlRenderer::Impl::ApplyScreenSize(Scene& scene) const {
    // Cameras of other scenes keep their size.
    for (Camera* c : Camera::Live())
        if (&c->GetScene() == &scene) c->SetScreenSize(Width, Height);
    UIScreen::SetSize(static_cast<float>(Width), static_cast<float>(Height));
}

void GlRenderer::Impl::Render(Scene& scene) {
    GlFunctions& gl = Gl();
    DrawCalls = 0;
    // Runs on frames 300, 600 and so on, before anything is gathered, so no draw item can point at
    // an erased entry.
    if (++_frames % SWEEP_FRAMES == 0) Sweep();

    ApplyScreenSize(scene);
    Camera* camera = Camera::Main();
    // A main camera from another scene counts as none: the window is cleared and only the
    // interface is drawn.
    if (camera && &camera->GetScene() != &scene) camera = nullptr;

    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.Viewport(0, 0, Width, Height);
    ColorRGBA clear = camera ? camera->BackgroundColor : ColorRGBA::Black();
    if (RenderSettings::Skybox() && RenderSettings::Fog()) clear = RenderSettings::FogColor();
    // Clearing depth obeys the depth mask, so with writes left off the old depth values would
    // survive into this frame.
    gl.DepthMask(GL_TRUE);
    gl.ClearColor(clear.r, clear.g, clear.b, 1.0f);
    gl.ClearDepth(1.0);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (camera) DrawWorld(scene, *camera);

    // The interface goes over the finished picture, camera or not.
    _ui->Render(scene, Width, Height);
    DrawCalls += _ui->DrawCalls();
}

// Gathers first, then draws: the lists must be complete before sorting, and sorting decides how
// many instances share a draw. With a node in only, static batches, sky and fog are left out. The
// target framebuffer, viewport and clear are the caller's job.
void GlRenderer::Impl::DrawWorld(Scene& scene, const Camera& camera, const SceneNode* only) {
    GlFunctions& gl = Gl();
    _viewProj = camera.ProjectionMatrix() * camera.WorldToCameraMatrix();
    _cameraPos = camera.Node().Position();
    const Vec3 camForward = camera.Node().Forward();
    const Vec3 camRight = camera.Node().Right();
    const Vec3 camUp = camera.Node().Up();
    const std::uint32_t mask = camera.CullingMask;
    auto visible = [&](const SceneNode& node) {
        if (only && &node != only && !node.IsChildOf(*only)) return false;
        // Bit n of the mask stands for layer n: a mask of 8 shows layer 3 alone.
        return ((mask >> node.Layer()) & 1u) != 0;
    };
    auto depthOf = [&](Vec3 p) { return Vec3::Dot(p - _cameraPos, camForward); };

    _opaque.clear();
    _transparent.clear();
    _glowing.clear();
    _fxOpaque.clear();
    _fxBlend.clear();
    _fxAdd.clear();
    _shadows.clear();

    if (!only) _static.BeginFrame();
    // Emissive items go into two lists, so the glow pass can draw their shell over the finished
    // surface.
    auto sortItem = [&](DrawItem item) {
        if (item.Mat->Mode == RenderMode::Opaque)
            _opaque.push_back(item);
        else
            _transparent.push_back(item);
        if (item.Mat->Emits()) _glowing.push_back(item);
    };

    for (Renderer* r : Renderer::Live()) {
        if (&r->GetScene() != &scene || !r->IsActiveAndEnabled() || !visible(r->Node())) continue;
        const SceneNode& node = r->Node();
        switch (r->Kind()) {
        case RendererKind::Mesh: {
            auto* mr = static_cast<MeshRenderer*>(r);
            if (!mr->GetMesh()) break;
            // Only the first material is used; an empty list or a null first entry falls back to
            // the default.
            const Material* m = mr->SharedMaterials().empty() || !mr->SharedMaterials().front()
                                    ? &_defaultMaterial
                                    : mr->SharedMaterials().front().get();
            Vec3 p = node.Position();
            Matrix4x4 model = Matrix4x4::TRS(p, node.Rotation(), node.LossyScale());
            // The main picture draws still scenery from its batches; off-screen pictures draw
            // a few pieces and keep to ordinary drawing.
            if (!only && m != &_defaultMaterial &&
                _static.Take(*mr, mr->SharedMaterials().front(), model))
                break;
            sortItem(MakeItem(Acquire(mr->GetMesh()), *m, model, depthOf(p)));
            break;
        }
        case RendererKind::Chain: {
            auto* chain = static_cast<ChainRenderer*>(r);
            if (chain->Style != ChainStyle::Links) break;
            const GpuMesh* batch = BuildChain(*chain);
            if (!batch) break;
            std::shared_ptr<Material> shared = chain->LinkMaterial();
            const Material* m = shared ? shared.get() : &_defaultMaterial;
            const auto& links = chain->Links();
            // The whole chain sorts as one item, by its middle link: link 2 of 5.
            sortItem(MakeItem(*batch, *m, Matrix4x4::Identity(),
                              depthOf(links[links.size() / 2].Position)));
            break;
        }
        case RendererKind::Line: {
            auto* line = static_cast<LineRenderer*>(r);
            // A chain drawing its own links uses the line only for its curve and its look.
            if (auto* chain = node.GetComponent<ChainRenderer>();
                chain && chain->IsActiveAndEnabled() && chain->Style == ChainStyle::Links)
                break;
            // Without a material a line counts as opaque; AppendLine falls back to the default
            // material's colours in the same case.
            std::shared_ptr<Material> shared = line->SharedMaterial();
            RenderMode mode = shared ? shared->Mode : RenderMode::Opaque;
            AppendLine(*line, _cameraPos,
                       mode == RenderMode::Opaque        ? _fxOpaque
                       : mode == RenderMode::Transparent ? _fxBlend
                                                         : _fxAdd);
            break;
        }
        }
    }

    if (!only)
        for (const StaticBatches::Ready& batch : _static.EndFrame()) {
            // The colours are in the vertices; the instance passes them through.
            DrawItem item = MakeItem(*batch.Gpu, *batch.Mat, Matrix4x4::Identity(), 0.0f);
            item.Color = ColorRGBA::White();
            item.Emission = ColorRGBA::Black();
            sortItem(item);
        }

    // Tumbling debris: one cube per particle, each in its own colour, drawn with the boxes.
    const GpuMesh& box = Acquire(_box);
    for (ParticleBurst* burst : ParticleBurst::Live()) {
        if (&burst->GetScene() != &scene || !burst->IsActiveAndEnabled() || !visible(burst->Node()))
            continue;
        for (const Particle& p : burst->Particles()) {
            if (burst->Shape == ParticleShape::Billboard) {
                AppendBillboard(p.Position, p.Size, p.Color, camRight, camUp,
                                burst->Blend == RenderMode::Additive ? _fxAdd : _fxBlend);
                continue;
            }
            DrawItem item =
                MakeItem(box, _particleMaterial,
                         Matrix4x4::TRS(p.Position, p.Rotation, {p.Size, p.Size, p.Size}),
                         depthOf(p.Position));
            // Replaces the shared debris material's colour for this piece alone. All pieces keep
            // the same mesh and material, so neighbours can merge into one instanced draw.
            item.Color = p.Color;
            _opaque.push_back(item);
        }
    }

    for (BlobShadow* shadow : BlobShadow::Live()) {
        if (&shadow->GetScene() != &scene || !shadow->IsActiveAndEnabled() ||
            !visible(shadow->Node()))
            continue;
        BlobShadow::Footprint f = shadow->Current();
        if (f.Opacity <= 0.0f || f.Radius <= 0.0f) continue;
        // Raised slightly so it does not lie in exactly the same plane as the ground; the polygon
        // offset below helps further at grazing angles and long distances.
        Vec3 c = f.Centre + Vec3{0, 0.02f, 0};
        ColorRGBA color = SHADOW_COLOR.WithAlpha(f.Opacity);
        FxVertex a{c + Vec3{-f.Radius, 0, -f.Radius}, color, {0, 0}};
        FxVertex b{c + Vec3{-f.Radius, 0, f.Radius}, color, {0, 1}};
        FxVertex d{c + Vec3{f.Radius, 0, f.Radius}, color, {1, 1}};
        FxVertex e{c + Vec3{f.Radius, 0, -f.Radius}, color, {1, 0}};
        _shadows.insert(_shadows.end(), {a, b, d, a, d, e});
    }

    SetFrameUniforms(only == nullptr);

    // Opaque: meshes, chain links, tumbling debris, solid lines. Grouped by what a draw shares,
    // so each mesh is one instanced draw; inside a group near to far, so hidden pixels fail the
    // depth test before they are shaded.
    std::sort(_opaque.begin(), _opaque.end(), [](const DrawItem& a, const DrawItem& b) {
        // Ordering by vertex array puts the same mesh side by side. Shading and texture come
        // before depth because a change in either also ends a run in DrawPass.
        if (a.Gpu != b.Gpu) return a.Gpu->Vao < b.Gpu->Vao;
        if (a.Mat->Lighting != b.Mat->Lighting) return a.Mat->Lighting < b.Mat->Lighting;
        // Comparing unrelated pointers with the plain operator gives no guaranteed order;
        // std::less does, and std::sort needs one.
        if (a.Mat->MainTexture() != b.Mat->MainTexture())
            return std::less<const Texture*>()(a.Mat->MainTexture().get(),
                                               b.Mat->MainTexture().get());
        return a.Depth < b.Depth;
    });
    gl.Enable(GL_DEPTH_TEST);
    gl.DepthMask(GL_TRUE);
    gl.Disable(GL_BLEND);
    gl.Enable(GL_CULL_FACE);
    // SetFrameUniforms left the effects program in use, and DrawPass sets uniforms without
    // selecting a program.
    _lit.Use();
    DrawPass(_opaque, false, false);
    // Ribbons and flat quads are not closed bodies with a hidden back, so they are drawn without
    // culling.
    gl.Disable(GL_CULL_FACE);
    DrawFx(_fxOpaque, 0, false);
    if (!only) DrawSky(camera);

    // Shadows sit on whatever is below them; they must not hide each other's edges.
    gl.Enable(GL_BLEND);
    gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.DepthMask(GL_FALSE);
    gl.Enable(GL_POLYGON_OFFSET_FILL);
    // Negative values pull the shadows towards the viewer in depth, so they win over the surface
    // they lie on without visibly moving.
    gl.PolygonOffset(-2.0f, -2.0f);
    DrawFx(_shadows, 2, true);
    gl.Disable(GL_POLYGON_OFFSET_FILL);

    // Transparent surfaces far to near (neighbours of one mesh and blend drawn together keep
    // that order), then the glow and particles on top. The glow adds light without writing
    // depth, so its order does not matter and it is grouped by mesh.
    std::stable_sort(_transparent.begin(), _transparent.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.Depth > b.Depth; });
    gl.Enable(GL_CULL_FACE);
    _lit.Use();
    DrawPass(_transparent, false, true);
    gl.BlendFunc(GL_SRC_ALPHA, GL_ONE);
    std::sort(_glowing.begin(), _glowing.end(), [](const DrawItem& a, const DrawItem& b) {
        return a.Gpu != b.Gpu ? a.Gpu->Vao < b.Gpu->Vao : a.Depth < b.Depth;
    });
    DrawPass(_glowing, true, false);
    gl.Disable(GL_CULL_FACE);
    gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    DrawFx(_fxBlend, 1, false);
    gl.BlendFunc(GL_SRC_ALPHA, GL_ONE);
    DrawFx(_fxAdd, 1, true);

    // Depth writes must be on again for the next clear and opaque pass.
    gl.DepthMask(GL_TRUE);
    gl.Disable(GL_BLEND);
    gl.BindVertexArray(0);
}

// Draws the part of the scene under root at twice the size, reads it back and averages it into
// target. The camera's aspect is used as it is, so the caller must have matched it to the target.
// It returns false, leaving target untouched, if the picture is too large or the framebuffer is
// incomplete.
bool GlRenderer::Impl::RenderToTexture(const SceneNode& root, const Camera& camera,
                                       UITexture& target) {
    GlFunctions& gl = Gl();
    const int width = target.Width();
    const int height = target.Height();
    // Checked before any GL object is made, so nothing has to be undone. The largest picture, 1024
    // each way, is drawn at 2048.
    if (width > MAX_OFFSCREEN || height > MAX_OFFSCREEN) return false;
    const int w = width * SUPERSAMPLE;
    const int h = height * SUPERSAMPLE;
    GLuint framebuffer = 0;
    GLuint buffers[2] = {0, 0};
    gl.GenFramebuffers(1, &framebuffer);
    gl.GenRenderbuffers(2, buffers);
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl.BindRenderbuffer(GL_RENDERBUFFER, buffers[0]);
    // Renderbuffers are enough because the result is fetched with ReadPixels and never sampled as
    // a texture.
    gl.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers[0]);
    gl.BindRenderbuffer(GL_RENDERBUFFER, buffers[1]);
    gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, buffers[1]);
    const bool complete = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    std::vector<std::uint8_t> big;
    if (complete) {
        gl.Viewport(0, 0, w, h);
        gl.DepthMask(GL_TRUE);
        // Zero alpha marks pixels that nothing covers, which the averaging below relies on.
        gl.ClearColor(0, 0, 0, 0);
        gl.ClearDepth(1.0);
        gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        DrawWorld(root.GetScene(), camera, &root);
        big.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
        // Rows are packed without padding, as the index arithmetic below expects.
        gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
        gl.ReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, big.data());
    }
    // Done on both outcomes, so later drawing goes to the window at its own size and the temporary
    // objects are released even on failure.
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.Viewport(0, 0, Width, Height);
    gl.DeleteRenderbuffers(2, buffers);
    gl.DeleteFramebuffers(1, &framebuffer);
    if (!complete) {
        Log::Error("[GlRenderer] The off-screen picture's framebuffer is incomplete");
        return false;
    }
    // Each pixel averages its block, colours weighted by their cover, so the clear background's
    // black does not darken the edges.
    std::vector<std::uint8_t> small(static_cast<std::size_t>(width) *
                                    static_cast<std::size_t>(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float rgb[3] = {0, 0, 0};
            float alpha = 0;
            for (int dy = 0; dy < SUPERSAMPLE; ++dy)
                for (int dx = 0; dx < SUPERSAMPLE; ++dx) {
                    // Byte offset of one sample in the large picture. For pixel (3, 1) and sample
                    // (1, 0) it is row 2, column 7, times 4 bytes.
                    const std::size_t i = (static_cast<std::size_t>(y * SUPERSAMPLE + dy) *
                                               static_cast<std::size_t>(w) +
                                           static_cast<std::size_t>(x * SUPERSAMPLE + dx)) *
                                          4;
                    const float a = big[i + 3] / 255.0f;
                    for (int c = 0; c < 3; ++c)
                        rgb[c] += big[i + static_cast<std::size_t>(c)] * a;
                    alpha += a;
                }
            const std::size_t o = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                   static_cast<std::size_t>(x)) *
                                  4;
            // Dividing by the summed alpha undoes the weighting. One opaque red sample among three
            // clear ones gives 255 / 1, so the edge stays full red. A block with no cover becomes
            // black instead of dividing by zero.
            for (int c = 0; c < 3; ++c)
                small[o + static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(
                    alpha > 0 ? std::min(255.0f, std::nearbyint(rgb[c] / alpha)) : 0.0f);
            // Alpha is a plain average over the block: one opaque sample of four gives 63.75,
            // rounded to 64.
            small[o + 3] = static_cast<std::uint8_t>(
                std::nearbyint(255.0f * alpha / (SUPERSAMPLE * SUPERSAMPLE)));
        }
    target.SetPixels(std::move(small));
    return true;
}

// Reads the window's back buffer, so it must run after Render and before the buffers are swapped,
// when the contents become undefined.
bool GlRenderer::Impl::Screenshot(const std::filesystem::path& path, std::string* error) const {
    GlFunctions& gl = Gl();
    Texture image(Width, Height, "Screenshot");
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.ReadBuffer(GL_BACK);
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.ReadPixels(0, 0, Width, Height, GL_RGBA, GL_UNSIGNED_BYTE, image.MutablePixels().data());
    // The window's alpha channel is whatever blending left there; a screenshot is opaque.
    std::vector<std::uint8_t>& pixels = image.MutablePixels();
    // Starts at the first alpha byte and steps one RGBA pixel at a time.
    for (std::size_t i = 3; i < pixels.size(); i += 4)
        pixels[i] = 255;
    return PngFile::Write(path, image, error);
}

// Returns null if initialisation fails; the half-built Impl is then destroyed here, so the context
// must still be current.
std::unique_ptr<GlRenderer> GlRenderer::Create(std::string* error) {
    auto impl = std::make_unique<Impl>();
    if (!impl->Init(error)) return nullptr;
    return std::unique_ptr<GlRenderer>(new GlRenderer(std::move(impl)));
}

GlRenderer::GlRenderer(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
// Defined here because unique_ptr can destroy Impl only where the type is complete.
GlRenderer::~GlRenderer() = default;

void GlRenderer::SetViewportSize(int width, int height) {
    // Keeps the size at 1 or more, so the aspect ratio does not divide by zero.
    _impl->Width = std::max(1, width);
    _impl->Height = std::max(1, height);
    // At once, not only at the next draw: the event system hit-tests the layout before then.
    UIScreen::SetSize(static_cast<float>(_impl->Width), static_cast<float>(_impl->Height));
}

// The overlay runs last, over both the scene and the interface, with the window's framebuffer
// bound by the scene render.
void GlRenderer::Render(Scene& scene) {
    _impl->Render(scene);
    if (_overlay) _overlay();
}

// Replaces any earlier overlay; an empty function turns it off.
void GlRenderer::SetOverlay(std::function<void()> overlay) {
    _overlay = std::move(overlay);
}

bool GlRenderer::RenderToTexture(const SceneNode& root, const Camera& camera, UITexture& target) {
    return _impl->RenderToTexture(root, camera, target);
}

bool GlRenderer::Screenshot(const std::filesystem::path& path, std::string* error) const {
    return _impl->Screenshot(path, error);
}

int GlRenderer::DrawCalls() const {
    return _impl->DrawCalls;
}

} // namespace clawline
