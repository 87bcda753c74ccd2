#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace clawline {

/// How wide text is, for layout and wrapping. The model runs headless, so it cannot ask the
/// font renderer; the default is a fixed advance per character, which keeps layout exact and
/// the same on every machine. The renderer installs metrics from the real font when it opens.
class FontMetrics {
public:
    virtual ~FontMetrics() = default;

    /// Width of UTF-8 text without line breaks, in the units of fontSize.
    virtual float MeasureWidth(std::string_view utf8, float fontSize, bool bold) const = 0;
    /// Distance between the baselines of two lines.
    virtual float LineHeight(float fontSize) const = 0;
    /// From the top of a line box down to its baseline.
    virtual float Ascent(float fontSize) const = 0;

    /// The installed metrics (the fixed-advance default until something else is installed).
    static const FontMetrics& Current();
    /// Null puts the default back.
    static void Install(std::shared_ptr<const FontMetrics> metrics);
    /// Moves on every Install, so a layout kept from the metrics before knows it is stale.
    static std::uint64_t Generation();
};

} // namespace clawline
