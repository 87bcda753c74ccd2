/*
 * Turns a label's string into runs placed on the screen for the renderer. The string becomes text
 * runs, TextLayout places them in the node's rectangle at the drawn font size, and BuildDrawRuns
 * converts each placed run to screen corners, colours and pixel sizes. Layout is the costly part,
 * so KeptLayout stores the last result with the inputs it came from. Colours, outline and screen
 * position are left out of those inputs because BuildDrawRuns reads them afresh on each call.
 */
#include "platform/ui/Text.h"

#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteLibrary.h"

namespace clawline {

std::vector<TextRun> Text::Runs() const {
    if (SupportRichText) return RichText::Parse(_text);
    if (_text.empty()) return {};
    return {TextRun{_text, std::nullopt, false, -1}};
}

TextLayout Text::Layout() const {
    return LayoutAt(DrawnFontSize());
}

TextLayout Text::LayoutAt(float fontSize) const {
    RectF rect = Rect().Rect();
    TextLayoutSettings settings;
    settings.FontSize = fontSize;
    settings.Alignment = Alignment;
    settings.Wrap = Wrap;
    settings.Bold = Bold;
    settings.LineSpacing = LineSpacing;
    settings.Width = rect.width;
    settings.Height = rect.height;
    return TextLayout::Build(Runs(), settings, FontMetrics::Current());
}

Vec2 Text::PreferredSize() const {
    // Width and Height stay 0 and wrapping is off, so the result does not depend on the rectangle.
    // It measures at FontSize, not the drawn size, which lets DrawnFontSize call it without going
    // round in a circle.
    TextLayoutSettings settings;
    settings.FontSize = FontSize;
    settings.Wrap = false;
    settings.Bold = Bold;
    settings.LineSpacing = LineSpacing;
    return TextLayout::Build(Runs(), settings, FontMetrics::Current()).ContentSize;
}

float Text::DrawnFontSize() const {
    if (!ShrinkToFit || Wrap) return FontSize;
    const float width = Rect().Rect().width;
    const float natural = PreferredSize().x;
    // Empty text or a rectangle without width keeps the full size, which also keeps the division
    // below away from zero.
    if (natural <= width || natural <= 0 || width <= 0) return FontSize;
    // Takes width as proportional to font size: text 600 wide at size 48 in a rectangle 300 wide
    // is drawn at 24.
    return FontSize * width / natural;
}

Sprite Text::InlineSprite(int index) const {
    // A label's own table replaces the library's entirely: with two pictures in it, index 2 gives
    // an empty sprite, not the library's picture.
    if (!InlineSprites.empty()) {
        if (index >= 0 && static_cast<std::size_t>(index) < InlineSprites.size())
            return InlineSprites[static_cast<std::size_t>(index)];
        return {};
    }
    return SpriteLibrary::InlineSprite(index);
}

const TextLayout& Text::KeptLayout() const {
    RectF rect = Rect().Rect();
    // Every input that LayoutAt and DrawnFontSize read must be compared here and stored below; one
    // left out would leave a stale layout on the screen after it changes.
    const bool same =
        _layoutKept && _keptInputs.Text == _text && _keptInputs.Settings.FontSize == FontSize &&
        _keptInputs.Settings.Alignment == Alignment && _keptInputs.Settings.Wrap == Wrap &&
        _keptInputs.Settings.Bold == Bold && _keptInputs.Settings.LineSpacing == LineSpacing &&
        _keptInputs.Settings.Width == rect.width && _keptInputs.Settings.Height == rect.height &&
        _keptInputs.RichText == SupportRichText && _keptInputs.ShrinkToFit == ShrinkToFit &&
        _keptInputs.Metrics == FontMetrics::Generation();
    if (same) return _kept;
    _keptInputs.Text = _text;
    _keptInputs.Settings.FontSize = FontSize;
    _keptInputs.Settings.Alignment = Alignment;
    _keptInputs.Settings.Wrap = Wrap;
    _keptInputs.Settings.Bold = Bold;
    _keptInputs.Settings.LineSpacing = LineSpacing;
    _keptInputs.Settings.Width = rect.width;
    _keptInputs.Settings.Height = rect.height;
    _keptInputs.RichText = SupportRichText;
    _keptInputs.ShrinkToFit = ShrinkToFit;
    _keptInputs.Metrics = FontMetrics::Generation();
    _keptFontSize = DrawnFontSize();
    _kept = LayoutAt(_keptFontSize);
    _layoutKept = true;
    ++_layoutsBuilt;
    return _kept;
}

// Appends to out without clearing it. The runs' text views point into the kept layout, which is
// why this uses KeptLayout and not the temporary that Layout returns.
void Text::BuildDrawRuns(std::vector<TextDrawRun>& out) const {
    const RectTransform& rectTransform = Rect();
    RectF rect = rectTransform.Rect();
    const TextLayout& layout = KeptLayout();
    // Valid only after KeptLayout has run, since that call refreshes it.
    const float fontSize = _keptFontSize;
    if (layout.Runs.empty()) return;

    const float pixelScale = rectTransform.PixelScale();
    const ColorRGBA base = DrawColor();
    const float alpha = EffectiveAlpha();
    float outline = OutlineWidth;
    ColorRGBA outlineColor = OutlineColor;
    if (const auto* effect = Node().GetComponent<Outline>(); effect && effect->Enabled()) {
        // The outline has one width for all sides, so the larger offset counts: a distance of (2,
        // -3) gives 3.
        outline =
            Mathf::Max(Mathf::Abs(effect->EffectDistance.x), Mathf::Abs(effect->EffectDistance.y));
        outlineColor = effect->EffectColor;
        if (effect->UseGraphicAlpha) outlineColor.a *= Color.a * Tint().a;
    }
    outlineColor.a *= alpha;

    for (const LaidOutRun& run : layout.Runs) {
        TextDrawRun d;
        d.Text = run.Text;
        d.IsSprite = run.IsSprite;
        if (run.IsSprite) {
            d.Icon = InlineSprite(run.SpriteIndex);
            d.Color = ColorRGBA::White().WithAlpha(base.a);
        } else {
            // A run's own colour replaces the label's, so the tint is applied to it again here;
            // its alpha multiplies the label's instead of replacing it.
            d.Color = run.Color ? ColorRGBA{run.Color->r * Tint().r, run.Color->g * Tint().g,
                                            run.Color->b * Tint().b, base.a * run.Color->a}
                                : base;
        }
        d.FontPixels = fontSize * pixelScale;
        d.Bold = Bold;
        RectF box = run.Box;
        if (run.IsSprite) {
            // A square picture sitting on the baseline, a font size high.
            box.y += run.Baseline - fontSize * 0.2f;
            // With font size 50 and a baseline at 15, the box bottom rises by 5, leaving the
            // baseline 10 above it, as BaselinePixels says.
            box.height = fontSize * TextLayout::SPRITE_ADVANCE;
            d.BaselinePixels = fontSize * 0.2f * pixelScale;
        } else {
            d.BaselinePixels = run.Baseline * pixelScale;
        }
        // Layout boxes count from the rectangle's corner, so its origin is added before
        // LocalToScreen.
        box.x += rect.x;
        box.y += rect.y;
        d.Corners = {rectTransform.LocalToScreen(box.Min()),
                     rectTransform.LocalToScreen({box.x, box.YMax()}),
                     rectTransform.LocalToScreen(box.Max()),
                     rectTransform.LocalToScreen({box.XMax(), box.y})};
        d.OutlinePixels = outline * pixelScale;
        d.OutlineColor = outlineColor;
        out.push_back(std::move(d));
    }
}

} // namespace clawline
