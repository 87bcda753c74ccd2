/*
 * Opens both weights at one reference size and answers layout questions by scaling what is
 * measured there. Objects come only from Open, which hands one out once both fonts are ready.
 */
#include "platform/render/TtfFontMetrics.h"

#include <SDL2/SDL_ttf.h>

namespace clawline {

std::shared_ptr<TtfFontMetrics> TtfFontMetrics::Open(const std::filesystem::path& regular,
                                                     const std::filesystem::path& bold,
                                                     std::string* error) {
    // Owned from the start, so on any failed return the destructor closes whatever was already
    // opened.
    std::shared_ptr<TtfFontMetrics> metrics(new TtfFontMetrics());
    if (TTF_Init() != 0) {
        if (error) *error = std::string("cannot start the font library: ") + TTF_GetError();
        return nullptr;
    }
    metrics->_initialised = true;
    for (auto [path, font] : {std::pair{&regular, &metrics->_regular}, {&bold, &metrics->_bold}}) {
        *font = TTF_OpenFont(path->c_str(), REFERENCE_PIXELS);
        if (!*font) {
            if (error) *error = "cannot open " + path->string() + ": " + TTF_GetError();
            return nullptr;
        }
        // Must match the renderer's hinting, or measured and drawn widths drift apart.
        TTF_SetFontHinting(*font, TTF_HINTING_LIGHT);
    }
    const float size = static_cast<float>(REFERENCE_PIXELS);
    // Bold text shares the regular font's line height and ascent.
    metrics->_lineHeight = static_cast<float>(TTF_FontLineSkip(metrics->_regular)) / size;
    metrics->_ascent = static_cast<float>(TTF_FontAscent(metrics->_regular)) / size;
    return metrics;
}

TtfFontMetrics::~TtfFontMetrics() {
    if (_regular) TTF_CloseFont(_regular);
    if (_bold) TTF_CloseFont(_bold);
    if (_initialised) TTF_Quit();
}

float TtfFontMetrics::MeasureWidth(std::string_view utf8, float fontSize, bool bold) const {
    if (utf8.empty()) return 0.0f;
    int w = 0;
    int h = 0;
    // A string that can't be measured counts as zero wide.
    if (TTF_SizeUTF8(bold ? _bold : _regular, std::string(utf8).c_str(), &w, &h) != 0) return 0.0f;
    // A width of 250 at the reference size of 100 becomes 50 at font size 20.
    return static_cast<float>(w) * fontSize / static_cast<float>(REFERENCE_PIXELS);
}

} // namespace clawline
