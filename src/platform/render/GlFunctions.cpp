#include "platform/render/GlFunctions.h"

#include <SDL2/SDL_video.h>

namespace clawline {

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

} // namespace clawline
