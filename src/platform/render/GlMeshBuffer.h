#pragma once

#include "platform/graphics/Mesh.h"
#include "platform/render/GlFunctions.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace clawline {

/// The attribute a coloured vertex's colour goes in; plain meshes read it as white.
constexpr GLuint VERTEX_COLOR_ATTRIBUTE = 12;

/// A mesh's copy on the GPU: its vertex array, vertex and index buffers, and what it was made
/// from, so the renderer can tell when to fill it again and when to let it go.
struct GlMeshBuffer {
    GLuint Vao = 0;
    GLuint Vbo = 0;
    GLuint Ibo = 0;
    GLsizei IndexCount = 0;
    std::uint64_t Version = 0;
    std::weak_ptr<const Mesh> Source;

    /// Makes the buffers on first use, then (re)fills them; leaves no vertex array bound.
    void Upload(const std::vector<MeshVertex>& vertices, const std::vector<std::uint32_t>& indices,
                GLenum usage);
    /// The same for vertices that also carry a colour (attribute 12); the other attributes
    /// are those of a mesh vertex.
    void UploadColoured(const void* vertices, std::size_t count,
                        const std::vector<std::uint32_t>& indices, GLenum usage);
    /// Deletes the buffers (when made) and forgets everything.
    void Release();

private:
    /// Makes the buffers and their attributes on first use, then fills them.
    void Fill(const void* vertices, std::size_t bytes, std::size_t stride, bool coloured,
              const std::vector<std::uint32_t>& indices, GLenum usage);
};

} // namespace clawline
