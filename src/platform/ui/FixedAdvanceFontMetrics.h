#pragma once

#include "platform/ui/FontMetrics.h"

namespace clawline {

/// Every character (code point) advances the same share of the font size.
class FixedAdvanceFontMetrics final : public FontMetrics {
public:
    static constexpr float ADVANCE = 0.55f;
    static constexpr float BOLD_ADVANCE = 0.6f;
    static constexpr float LINE_HEIGHT = 1.2f;
    static constexpr float ASCENT = 0.95f;

    float MeasureWidth(std::string_view utf8, float fontSize, bool bold) const override;
    float LineHeight(float fontSize) const override { return fontSize * LINE_HEIGHT; }
    float Ascent(float fontSize) const override { return fontSize * ASCENT; }

    /// Code points in UTF-8 text (continuation bytes are not counted).
    static int CodePoints(std::string_view utf8);
};

} // namespace clawline
