#pragma once

#include "platform/ui/FontMetrics.h"
#include "platform/ui/RectF.h"
#include "platform/ui/RichText.h"

#include <optional>
#include <string>
#include <vector>

namespace clawline {

enum class TextAlignment {
    TopLeft,
    Top,
    TopRight,
    Left,
    Center,
    Right,
    BottomLeft,
    Bottom,
    BottomRight,
};

struct TextLayoutSettings {
    float FontSize = 48.0f;
    TextAlignment Alignment = TextAlignment::Center;
    /// Break lines at spaces (and inside words longer than a line) to fit the width.
    bool Wrap = true;
    bool Bold = false;
    /// Multiplies the font's line height.
    float LineSpacing = 1.0f;
    /// The box the text is aligned in; text may overflow it.
    float Width = 0.0f;
    float Height = 0.0f;
};

/// One run placed on a line: its box is a line high and as wide as its advance.
struct LaidOutRun {
    std::string Text;
    std::optional<ColorRGBA> Color;
    bool IsSprite = false;
    int SpriteIndex = -1;
    /// In box units, measured from the box's bottom-left corner.
    RectF Box;
    /// From the bottom of Box up to the text's baseline.
    float Baseline = 0.0f;
    int Line = 0;
};

/// Lines and runs of a label, placed in its box. Deterministic for given metrics.
struct TextLayout {
    /// An inline picture is a square one font size wide.
    static constexpr float SPRITE_ADVANCE = 1.0f;

    std::vector<LaidOutRun> Runs;
    int LineCount = 0;
    /// Width of the widest line and height of all lines.
    Vec2 ContentSize;

    static TextLayout Build(const std::vector<TextRun>& runs, const TextLayoutSettings& settings,
                            const FontMetrics& metrics);
};

} // namespace clawline
