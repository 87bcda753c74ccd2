/*
 * Copies mesh vertices and 32-bit indices into GL buffers. Both uploads work out the byte size and
 * stride and go through Fill, which creates the objects once and replaces their contents after
 * that. Gl() must be loaded and its context current, also for Release, which has to be called
 * explicitly because the struct has no destructor.
 */
#include "platform/render/GlMeshBuffer.h"

namespace clawline {

// Eight floats are the 3 + 3 + 2 components Fill describes; padding or another field would shift
// what the shader reads.
static_assert(sizeof(MeshVertex) == 8 * sizeof(float), "mesh vertices are uploaded as they are");

void GlMeshBuffer::Upload(const std::vector<MeshVertex>& vertices,
                          const std::vector<std::uint32_t>& indices, GLenum usage) {
    Fill(vertices.data(), vertices.size() * sizeof(MeshVertex), sizeof(MeshVertex), false, indices,
         usage);
}

void GlMeshBuffer::UploadColoured(const void* vertices, std::size_t count,
                                  const std::vector<std::uint32_t>& indices, GLenum usage) {
    // 32 bytes of mesh vertex plus 16 of colour make 48 a vertex, with the colour at offset 32.
    constexpr std::size_t STRIDE = sizeof(MeshVertex) + 4 * sizeof(float);
    Fill(vertices, count * STRIDE, STRIDE, true, indices, usage);
}

// The attribute layout is set only when the buffers are made, so a buffer first filled with plain
// vertices cannot take coloured ones, or the reverse, until Release.
void GlMeshBuffer::Fill(const void* vertices, std::size_t bytes, std::size_t stride, bool coloured,
                        const std::vector<std::uint32_t>& indices, GLenum usage) {
    GlFunctions& gl = Gl();
    if (!Vao) {
        gl.GenVertexArrays(1, &Vao);
        gl.GenBuffers(1, &Vbo);
        gl.GenBuffers(1, &Ibo);
        gl.BindVertexArray(Vao);
        gl.BindBuffer(GL_ARRAY_BUFFER, Vbo);
        gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, Ibo);
        // Position, normal, uv; then the colour of a coloured vertex.
        SetFloatAttributes(gl, {3, 3, 2}, static_cast<GLsizei>(stride));
        if (coloured) {
            gl.EnableVertexAttribArray(VERTEX_COLOR_ATTRIBUTE);
            gl.VertexAttribPointer(VERTEX_COLOR_ATTRIBUTE, 4, GL_FLOAT, GL_FALSE,
                                   static_cast<GLsizei>(stride),
                                   reinterpret_cast<const void*>(sizeof(MeshVertex)));
        }
    } else {
        // The vertex array remembers its index buffer but not the GL_ARRAY_BUFFER binding, so only
        // the latter is bound again.
        gl.BindVertexArray(Vao);
        gl.BindBuffer(GL_ARRAY_BUFFER, Vbo);
    }
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), vertices, usage);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER,
                  static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                  usage);
    // Unbinding keeps a later index buffer binding from being recorded in this vertex array.
    gl.BindVertexArray(0);
    IndexCount = static_cast<GLsizei>(indices.size());
}

// Resetting the names to 0 makes a second call harmless and lets the next upload create new
// buffers.
void GlMeshBuffer::Release() {
    if (Vao) {
        GlFunctions& gl = Gl();
        gl.DeleteVertexArrays(1, &Vao);
        gl.DeleteBuffers(1, &Vbo);
        gl.DeleteBuffers(1, &Ibo);
    }
    *this = {};
}

} // namespace clawline
