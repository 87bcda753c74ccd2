#pragma once

#include "platform/ui/FontMetrics.h"

#include <filesystem>
#include <memory>
#include <string>

typedef struct _TTF_Font TTF_Font;

namespace clawline {

/// Text widths from the real font files, so that labels are laid out (centred, wrapped) with
/// the widths the renderer then draws. Measured once at a large reference size and scaled:
/// with light hinting the advances grow in proportion to the size.
class TtfFontMetrics final : public FontMetrics {
public:
    static constexpr int REFERENCE_PIXELS = 100;

    /// Null with the reason in error when a file cannot be opened.
    static std::shared_ptr<TtfFontMetrics> Open(const std::filesystem::path& regular,
                                                const std::filesystem::path& bold,
                                                std::string* error);
    ~TtfFontMetrics() override;
    TtfFontMetrics(const TtfFontMetrics&) = delete;
    TtfFontMetrics& operator=(const TtfFontMetrics&) = delete;

    float MeasureWidth(std::string_view utf8, float fontSize, bool bold) const override;
    float LineHeight(float fontSize) const override { return fontSize * _lineHeight; }
    float Ascent(float fontSize) const override { return fontSize * _ascent; }

private:
    TtfFontMetrics() = default;

    TTF_Font* _regular = nullptr;
    TTF_Font* _bold = nullptr;
    bool _initialised = false;
    /// Shares of the font size.
    float _lineHeight = 1.2f;
    float _ascent = 0.95f;
};

} // namespace clawline
