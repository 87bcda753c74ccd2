/*
 * Estimates text width by multiplying the number of UTF-8 code points by a fixed share of the font
 * size.
 */
#include "platform/ui/FixedAdvanceFontMetrics.h"

namespace clawline {

int FixedAdvanceFontMetrics::CodePoints(std::string_view utf8) {
    int n = 0;
    for (char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

// "café" is five bytes but four code points: at size 20 it measures 44, or 48 in bold.
float FixedAdvanceFontMetrics::MeasureWidth(std::string_view utf8, float fontSize,
                                            bool bold) const {
    return static_cast<float>(CodePoints(utf8)) * fontSize * (bold ? BOLD_ADVANCE : ADVANCE);
}

} // namespace clawline
