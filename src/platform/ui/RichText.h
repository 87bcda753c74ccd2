#pragma once

#include "platform/core/ColorRGBA.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace clawline {

/// A piece of a label with one look: text in one colour, or one inline picture.
struct TextRun {
    std::string Text;
    /// None: the label's own colour.
    std::optional<ColorRGBA> Color;
    bool IsSprite = false;
    /// Which inline picture (0 is the coin); -1 for text.
    int SpriteIndex = -1;

    bool operator==(const TextRun& o) const {
        return Text == o.Text && Color == o.Color && IsSprite == o.IsSprite &&
               SpriteIndex == o.SpriteIndex;
    }
};

/// The label markup the game writes: "<sprite=N>" draws inline picture N, "<color=#RRGGBB>"
/// (or #RRGGBBAA, or a plain colour name) ... "</color>" colours a run, nesting allowed.
/// "<b>", "<i>", "<u>", "<s>", "<size=N>" and their closing tags are accepted and have no
/// effect on the runs. Anything else in angle brackets, and any tag that does not parse, is
/// shown as it was written.
class RichText final {
public:
    RichText() = delete;

    /// Adjacent text of one colour comes back as one run; empty text gives no runs.
    static std::vector<TextRun> Parse(std::string_view markup);
    /// The runs' text joined, pictures left out (for logs and tests).
    static std::string PlainText(const std::vector<TextRun>& runs);
};

} // namespace clawline
