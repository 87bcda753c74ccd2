#pragma once

#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextLayout.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace clawline {

/// One piece of a label as the renderer draws it: text to rasterise at FontPixels, or an
/// inline picture, stretched over the box Corners on the screen (bottom-left, top-left,
/// top-right, bottom-right; a rotated label gives a rotated box).
struct TextDrawRun {
    /// Points into the label's kept layout: valid until the label or its rectangle changes.
    std::string_view Text;
    bool IsSprite = false;
    /// The inline picture; empty when the label's table has no picture at that index.
    Sprite Icon;
    /// The vertex colour: the run's colour (or the label's) with the groups' alpha. Pictures
    /// keep their own colours and take only the alpha.
    ColorRGBA Color;
    float FontPixels = 0;
    bool Bold = false;
    std::array<Vec2, 4> Corners{};
    /// Screen pixels from the bottom edge of the box up to the baseline.
    float BaselinePixels = 0;
    /// 0 for no outline.
    float OutlinePixels = 0;
    ColorRGBA OutlineColor = ColorRGBA::Black();
};

/// A label. The text may carry rich-text tags (RichText): "<sprite=0>" is the coin.
class Text final : public Graphic {
public:
    float FontSize = 48.0f;
    TextAlignment Alignment = TextAlignment::Center;
    bool Wrap = true;
    bool Bold = false;
    float LineSpacing = 1.0f;
    /// False shows tags as written.
    bool SupportRichText = true;
    /// Dark edge around the letters, in canvas units (an Outline component on the node, when
    /// enabled, takes precedence).
    float OutlineWidth = 0.0f;
    ColorRGBA OutlineColor = ColorRGBA::Black();
    /// Pictures for "<sprite=N>"; empty uses the library's table (0 is the coin).
    std::vector<Sprite> InlineSprites;
    /// Labels that do not wrap: a text wider than the rectangle is drawn smaller, just small
    /// enough to fit, so a long translation stays whole instead of running off the screen.
    bool ShrinkToFit = false;

    GraphicKind Kind() const override { return GraphicKind::Text; }

    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }

    /// Layouts worked out since the label was made: a label is laid out again only when its
    /// text, settings, rectangle size or the installed font metrics change.
    int LayoutsBuilt() const { return _layoutsBuilt; }

    /// The text's runs (tags parsed unless SupportRichText is off).
    std::vector<TextRun> Runs() const;
    /// Lines and runs placed in the rectangle, in local units from its bottom-left corner.
    TextLayout Layout() const;
    /// The size the text needs unwrapped: its longest line and all its lines.
    Vec2 PreferredSize() const;
    /// The size the text is drawn at: FontSize, or less when ShrinkToFit makes it fit.
    float DrawnFontSize() const;
    /// The inline picture for an index; empty when there is none.
    Sprite InlineSprite(int index) const;

    /// Labels draw through their runs; the mesh stays empty.
    void BuildMesh(UIMesh& out) const override { (void)out; }
    /// The runs to draw this frame, on the screen.
    void BuildDrawRuns(std::vector<TextDrawRun>& out) const;

private:
    TextLayout LayoutAt(float fontSize) const;
    /// The layout at the drawn font size, kept until something it depends on changes.
    const TextLayout& KeptLayout() const;

    std::string _text;

    /// What the kept layout was worked out from.
    struct LayoutInputs {
        std::string Text;
        TextLayoutSettings Settings;
        bool RichText = true;
        bool ShrinkToFit = false;
        std::uint64_t Metrics = 0;
    };
    mutable bool _layoutKept = false;
    mutable LayoutInputs _keptInputs;
    mutable TextLayout _kept;
    mutable float _keptFontSize = 0;
    mutable int _layoutsBuilt = 0;
};

} // namespace clawline
