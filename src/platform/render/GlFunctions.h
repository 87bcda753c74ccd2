/*
 * Keeps the GL calls in one macro list that is expanded twice, here to declare a pointer for each
 * call and in Load to look each one up, so the declarations and the loading cannot drift apart.
 * Adding a call takes one more X line with the member's name and GL's full name. Gl() hands out a
 * single table shared by its callers, and Load has to succeed on it, with the context current,
 * before a member is called; until then the members are null. SetFloatAttributes takes the table
 * as an argument and relies on the caller having bound the vertex array and buffer.
 */
#pragma once

#include <initializer_list>

// Prototypes are declared only so decltype can name each function's type; every call goes
// through the pointers SDL hands us, so nothing links against libGL's exports directly.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <SDL2/SDL_opengl.h>
#include <string>

namespace clawline {

// Every GL entry point the renderer uses: (our name, GL's name).
#define CLAWLINE_GL_FUNCTIONS(X)                                                                   \
    X(ActiveTexture, glActiveTexture)                                                              \
    X(AttachShader, glAttachShader)                                                                \
    X(BindBuffer, glBindBuffer)                                                                    \
    X(BindFramebuffer, glBindFramebuffer)                                                          \
    X(BindRenderbuffer, glBindRenderbuffer)                                                        \
    X(BindTexture, glBindTexture)                                                                  \
    X(BindVertexArray, glBindVertexArray)                                                          \
    X(BlendFunc, glBlendFunc)                                                                      \
    X(BufferData, glBufferData)                                                                    \
    X(BufferSubData, glBufferSubData)                                                              \
    X(CheckFramebufferStatus, glCheckFramebufferStatus)                                            \
    X(Clear, glClear)                                                                              \
    X(ClearColor, glClearColor)                                                                    \
    X(ClearDepth, glClearDepth)                                                                    \
    X(CompileShader, glCompileShader)                                                              \
    X(CreateProgram, glCreateProgram)                                                              \
    X(CreateShader, glCreateShader)                                                                \
    X(CullFace, glCullFace)                                                                        \
    X(DeleteBuffers, glDeleteBuffers)                                                              \
    X(DeleteFramebuffers, glDeleteFramebuffers)                                                    \
    X(DeleteProgram, glDeleteProgram)                                                              \
    X(DeleteRenderbuffers, glDeleteRenderbuffers)                                                  \
    X(DeleteShader, glDeleteShader)                                                                \
    X(DeleteTextures, glDeleteTextures)                                                            \
    X(DeleteVertexArrays, glDeleteVertexArrays)                                                    \
    X(DepthFunc, glDepthFunc)                                                                      \
    X(DepthMask, glDepthMask)                                                                      \
    X(Disable, glDisable)                                                                          \
    X(DrawArrays, glDrawArrays)                                                                    \
    X(DrawElements, glDrawElements)                                                                \
    X(DrawElementsInstanced, glDrawElementsInstanced)                                              \
    X(Enable, glEnable)                                                                            \
    X(EnableVertexAttribArray, glEnableVertexAttribArray)                                          \
    X(Finish, glFinish)                                                                            \
    X(FramebufferRenderbuffer, glFramebufferRenderbuffer)                                          \
    X(FrontFace, glFrontFace)                                                                      \
    X(GenBuffers, glGenBuffers)                                                                    \
    X(GenFramebuffers, glGenFramebuffers)                                                          \
    X(GenRenderbuffers, glGenRenderbuffers)                                                        \
    X(GenTextures, glGenTextures)                                                                  \
    X(GenVertexArrays, glGenVertexArrays)                                                          \
    X(GenerateMipmap, glGenerateMipmap)                                                            \
    X(GetError, glGetError)                                                                        \
    X(GetIntegerv, glGetIntegerv)                                                                  \
    X(GetProgramInfoLog, glGetProgramInfoLog)                                                      \
    X(GetProgramiv, glGetProgramiv)                                                                \
    X(GetShaderInfoLog, glGetShaderInfoLog)                                                        \
    X(GetShaderiv, glGetShaderiv)                                                                  \
    X(GetString, glGetString)                                                                      \
    X(GetUniformLocation, glGetUniformLocation)                                                    \
    X(LinkProgram, glLinkProgram)                                                                  \
    X(PixelStorei, glPixelStorei)                                                                  \
    X(PolygonOffset, glPolygonOffset)                                                              \
    X(ReadBuffer, glReadBuffer)                                                                    \
    X(ReadPixels, glReadPixels)                                                                    \
    X(RenderbufferStorage, glRenderbufferStorage)                                                  \
    X(Scissor, glScissor)                                                                          \
    X(ShaderSource, glShaderSource)                                                                \
    X(TexImage2D, glTexImage2D)                                                                    \
    X(TexParameteri, glTexParameteri)                                                              \
    X(Uniform1f, glUniform1f)                                                                      \
    X(Uniform1i, glUniform1i)                                                                      \
    X(Uniform2f, glUniform2f)                                                                      \
    X(Uniform3f, glUniform3f)                                                                      \
    X(Uniform4f, glUniform4f)                                                                      \
    X(UniformMatrix3fv, glUniformMatrix3fv)                                                        \
    X(UniformMatrix4fv, glUniformMatrix4fv)                                                        \
    X(UseProgram, glUseProgram)                                                                    \
    X(VertexAttrib4f, glVertexAttrib4f)                                                            \
    X(VertexAttribDivisor, glVertexAttribDivisor)                                                  \
    X(VertexAttribPointer, glVertexAttribPointer)                                                  \
    X(Viewport, glViewport)

/// The GL entry points, fetched from the current context by SDL.
struct GlFunctions {
// Turns an entry such as X(Viewport, glViewport) into a member named Viewport whose type is that
// of a pointer to glViewport. Taking the type from the prototype keeps parameters and calling
// convention exact, so a call with unsuitable arguments fails to compile. decltype does not
// evaluate its operand, so naming the function here creates no reference for the linker. The
// prototypes must be visible at this point, which is why GL_GLEXT_PROTOTYPES is defined before
// SDL's header is included; including that header earlier without the macro can leave the newer
// functions undeclared.
#define CLAWLINE_GL_DECLARE(name, gl) decltype(&::gl) name = nullptr;
    // The members come out in list order, which is also the order Load fills them. If glClear were
    // the first one absent, ActiveTexture to CheckFramebufferStatus would be set, Clear would be
    // null and ClearColor onwards would still hold their earlier values, so a table whose Load
    // failed must not be used for drawing. The pointers are borrowed from the GL implementation
    // and need no release. On some platforms they are tied to the context they were fetched from,
    // so a replaced context calls for another Load.
    CLAWLINE_GL_FUNCTIONS(CLAWLINE_GL_DECLARE)
#undef CLAWLINE_GL_DECLARE

    /// Needs a current context; false (with the first missing name) if any is absent.
    bool Load(std::string* missing);
};

/// The loaded functions of the window's context.
GlFunctions& Gl();

/// Describes the bound vertex buffer as float attributes 0, 1, 2, ... of the given component
/// counts (e.g. {3, 3, 2} for position, normal, uv) on the bound vertex array: tightly packed,
/// or `stride` bytes a vertex when more follows them.
void SetFloatAttributes(GlFunctions& gl, std::initializer_list<GLint> sizes, GLsizei stride = 0);

} // namespace clawline
