/*
 * Puts a version header chosen for the context in front of two shader bodies, compiles and links
 * them, and keeps the program's id. A step that fails deletes the GL objects made so far and
 * passes the driver's log on. The destructor calls GL too, so the context has to outlive the
 * program.
 */
#include "platform/render/GlProgram.h"

#include "platform/render/GlFunctions.h"

namespace clawline {

namespace {

GLuint Compile(GLenum type, const std::string& source, std::string* error) {
    GlFunctions& gl = Gl();
    GLuint shader = gl.CreateShader(type);
    const char* text = source.c_str();
    gl.ShaderSource(shader, 1, &text, nullptr);
    gl.CompileShader(shader);
    GLint ok = 0;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // Zeroed, so a driver that writes nothing leaves an empty text; a longer log is cut to
        // fit.
        char log[2048] = {};
        gl.GetShaderInfoLog(shader, sizeof log, nullptr, log);
        if (error)
            *error =
                std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
        gl.DeleteShader(shader);
        // GL never gives a shader the name 0, so it can stand for failure.
        return 0;
    }
    return shader;
}

} // namespace

GlProgram::~GlProgram() {
    if (_id) Gl().DeleteProgram(_id);
}

bool GlProgram::Build(const char* vertexBody, const char* fragmentBody, bool gles,
                      std::string* error) {
    // The version line has to come first in a shader, so the bodies must not carry one.
    const std::string header = gles ? "#version 300 es\nprecision highp float;\nprecision "
                                      "highp int;\n"
                                    : "#version 330 core\n";
    GlFunctions& gl = Gl();
    GLuint vs = Compile(GL_VERTEX_SHADER, header + vertexBody, error);
    if (!vs) return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, header + fragmentBody, error);
    if (!fs) {
        gl.DeleteShader(vs);
        return false;
    }
    _id = gl.CreateProgram();
    gl.AttachShader(_id, vs);
    gl.AttachShader(_id, fs);
    gl.LinkProgram(_id);
    // An attached shader is only marked here; GL frees it along with the program.
    gl.DeleteShader(vs);
    gl.DeleteShader(fs);
    GLint ok = 0;
    gl.GetProgramiv(_id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        gl.GetProgramInfoLog(_id, sizeof log, nullptr, log);
        if (error) *error = std::string("link: ") + log;
        gl.DeleteProgram(_id);
        // Cleared so that the destructor does not delete the program again.
        _id = 0;
        return false;
    }
    return true;
}

void GlProgram::Use() const {
    Gl().UseProgram(_id);
}

int GlProgram::Uniform(const char* name) const {
    return Gl().GetUniformLocation(_id, name);
}

} // namespace clawline
