/*
 * Fills the shared table of GL pointers from the current context and describes float vertex
 * layouts through it. Load has to succeed before the table from Gl() is used.
 */
#include "platform/render/GlFunctions.h"

#include <SDL2/SDL_video.h>

namespace clawline {

// Stops at the first name SDL cannot resolve; pointers before it are set and later ones are left
// as they were. A null `missing` just drops the name.
bool GlFunctions::Load(std::string* missing) {
#define CLAWLINE_GL_LOAD(name, gl)                                                                 \
    name = reinterpret_cast<decltype(name)>(SDL_GL_GetProcAddress(#gl));                           \
    if (!name) {                                                                                   \
        if (missing) *missing = #gl;                                                               \
        return false;                                                                              \
    }
    CLAWLINE_GL_FUNCTIONS(CLAWLINE_GL_LOAD)
#undef CLAWLINE_GL_LOAD
    return true;
}

GlFunctions& Gl() {
    static GlFunctions functions;
    return functions;
}

// With {3, 3, 2} and no stride, the stride becomes 8 floats, 32 bytes, and the offsets are 0, 12
// and 24. The offset is passed as a pointer because GL reads it relative to the bound buffer.
void SetFloatAttributes(GlFunctions& gl, std::initializer_list<GLint> sizes, GLsizei stride) {
    if (stride == 0)
        for (GLint size : sizes)
            stride += size * static_cast<GLsizei>(sizeof(float));
    GLuint index = 0;
    std::size_t offset = 0;
    for (GLint size : sizes) {
        gl.EnableVertexAttribArray(index);
        gl.VertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride,
                               reinterpret_cast<const void*>(offset));
        offset += static_cast<std::size_t>(size) * sizeof(float);
        ++index;
    }
}

} // namespace clawline
