#pragma once

#include <string>

namespace clawline {

/// One linked vertex + fragment shader pair. Sources are written once for both OpenGL 3.3 core
/// and OpenGL ES 3.0: the version line and precision qualifiers are prefixed here.
class GlProgram final {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    /// False with the compiler's or linker's complaint in error.
    bool Build(const char* vertexBody, const char* fragmentBody, bool gles, std::string* error);
    void Use() const;
    /// -1 when the uniform is absent or optimised away (setting it is then a no-op).
    int Uniform(const char* name) const;
    unsigned Id() const { return _id; }

private:
    unsigned _id = 0;
};

} // namespace clawline
