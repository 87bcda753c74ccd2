/*
 * Passes clipboard and browser requests to SDL, logging refusals instead of throwing.
 */
#include "platform/render/SdlSystemShell.h"

#include "platform/core/Log.h"

#include <SDL.h>
#include <fmt/format.h>
#include <string>

namespace clawline {

void SdlSystemShell::SetClipboardText(std::string_view text) {
    // SDL wants a terminated string, which a string_view doesn't promise, hence the copy.
    if (SDL_SetClipboardText(std::string(text).c_str()) != 0)
        Log::Warningf("[Shell] the clipboard refused the text: {}", SDL_GetError());
}

std::string SdlSystemShell::ClipboardText() const {
    char* text = SDL_GetClipboardText();
    std::string copy = text ? text : "";
    // SDL allocated this text and the caller must free it, after copying.
    SDL_free(text);
    return copy;
}

bool SdlSystemShell::OpenUrl(std::string_view url) {
    if (SDL_OpenURL(std::string(url).c_str()) != 0) {
        Log::Warningf("[Shell] cannot open {}: {}", url, SDL_GetError());
        return false;
    }
    Log::Infof("[Shell] opened {}", url);
    return true;
}

} // namespace clawline
