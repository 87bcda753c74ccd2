/*
 * Breaks coloured text and inline pictures into lines and places them in a rectangle, with y
 * growing upwards from its bottom edge. Runs are first split into words, spaces, line breaks and
 * pictures, each measured once and tagged with the index of its run. The breaker then deals these
 * pieces out to lines, cutting up words too wide for a line. Build drops trailing spaces, aligns
 * each line and joins neighbouring text of equal colour, so that a line in one colour comes out as
 * a single run.
 */
#include "platform/ui/TextLayout.h"

namespace clawline {

namespace {

enum class PieceKind { Word, Space, Newline, Sprite };

/// The smallest unit the line breaker moves: a stretch of letters, of spaces, a line break,
/// or a picture, all from one run.
struct Piece {
    PieceKind Kind;
    std::size_t Run;
    std::string Text;
    float Width = 0;
};

// Reads the length of a UTF-8 character from the high bits of its first byte: 0xC3 starts with
// 110, so it takes two bytes. A character cut off at the end of the text is harmless, because
// substr stops there.
std::size_t CodePointLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1; // a stray continuation byte goes alone rather than swallowing its neighbours
}

// Fills lines greedily from left to right. It holds references to its inputs, which must outlive
// it, and Lines moves the result out, so one breaker serves one call.
class Breaker {
public:
    Breaker(const std::vector<TextRun>& runs, const TextLayoutSettings& s, const FontMetrics& m)
        : _runs(runs), _s(s), _m(m) {}

    std::vector<std::vector<Piece>> Lines() {
        std::vector<Piece> pieces = Split();
        // There is at least one line from the start, so text made only of spaces still counts as a
        // line.
        _lines.emplace_back();
        // Spaces wait here until the next word shows whether they separate two words on a line or
        // fall at a wrap, where they are dropped.
        std::vector<Piece> pendingSpaces;
        std::size_t i = 0;
        while (i < pieces.size()) {
            const Piece& p = pieces[i];
            if (p.Kind == PieceKind::Newline) {
                _lines.back().insert(_lines.back().end(), pendingSpaces.begin(),
                                     pendingSpaces.end());
                pendingSpaces.clear();
                _lines.emplace_back();
                _width = 0;
                _wrappedHere = false;
                ++i;
                continue;
            }
            if (p.Kind == PieceKind::Space) {
                pendingSpaces.push_back(p);
                ++i;
                continue;
            }
            // A word: the pieces up to the next space or line break, whatever their colour.
            std::size_t end = i;
            // The pieces are weighed together, so neither a colour change inside a word nor a
            // picture touching it opens a place to wrap.
            float wordWidth = 0;
            while (end < pieces.size() &&
                   (pieces[end].Kind == PieceKind::Word || pieces[end].Kind == PieceKind::Sprite)) {
                wordWidth += pieces[end].Width;
                ++end;
            }
            float spaces = 0;
            for (const Piece& s : pendingSpaces)
                spaces += s.Width;
            // With a width of 100, 60 already used, a space of 10 and a word of 40, the sum of 110
            // sends the word to a new line. The small tolerance keeps rounding in the sums from
            // wrapping text that fits exactly.
            const bool fits = !_s.Wrap || _width + spaces + wordWidth <= _s.Width + 1e-3f;
            // An empty line takes the word even when it is too wide, which avoids leaving a blank
            // line above it.
            if (fits || _lines.back().empty()) {
                // Spaces that open the text or follow a line break are kept as an indent.
                if (!_lines.back().empty() || !_wrappedHere) {
                    _lines.back().insert(_lines.back().end(), pendingSpaces.begin(),
                                         pendingSpaces.end());
                    _width += spaces;
                }
            } else {
                NewLine();
            }
            pendingSpaces.clear();
            // Only a word that no line could hold is cut up; one that merely missed the current
            // line has already moved down whole.
            if (_s.Wrap && wordWidth > _s.Width + 1e-3f)
                PlaceLongWord(pieces, i, end);
            else
                for (std::size_t k = i; k < end; ++k)
                    Append(pieces[k]);
            i = end;
        }
        return std::move(_lines);
    }

private:
    void NewLine() {
        _lines.emplace_back();
        _width = 0;
        _wrappedHere = true;
    }
    void Append(const Piece& p) {
        _lines.back().push_back(p);
        _width += p.Width;
        _wrappedHere = false;
    }

    /// A word wider than the line breaks between characters (pictures stay whole).
    void PlaceLongWord(const std::vector<Piece>& pieces, std::size_t from, std::size_t to) {
        for (std::size_t k = from; k < to; ++k) {
            const Piece& p = pieces[k];
            if (p.Kind == PieceKind::Sprite) {
                if (!_lines.back().empty() && _width + p.Width > _s.Width + 1e-3f) NewLine();
                Append(p);
                continue;
            }
            std::size_t c = 0;
            while (c < p.Text.size()) {
                std::size_t n = CodePointLength(static_cast<unsigned char>(p.Text[c]));
                std::string glyph = p.Text.substr(c, n);
                float w = _m.MeasureWidth(glyph, _s.FontSize, _s.Bold);
                // With a width of 100 and characters of 30, three fit at 90 and the fourth starts
                // a new line. A character wider than the line is still placed, alone, since an
                // empty line takes anything.
                if (!_lines.back().empty() && _width + w > _s.Width + 1e-3f) NewLine();
                Piece part{PieceKind::Word, p.Run, glyph, w};
                // Glue characters of one run back together on the same line.
                auto& line = _lines.back();
                if (!line.empty() && line.back().Kind == PieceKind::Word &&
                    line.back().Run == p.Run) {
                    line.back().Text += glyph;
                    line.back().Width += w;
                    _width += w;
                    _wrappedHere = false;
                } else {
                    Append(part);
                }
                c += n;
            }
        }
    }

    std::vector<Piece> Split() const {
        std::vector<Piece> out;
        for (std::size_t r = 0; r < _runs.size(); ++r) {
            const TextRun& run = _runs[r];
            if (run.IsSprite) {
                out.push_back({PieceKind::Sprite, r, {}, _s.FontSize * TextLayout::SPRITE_ADVANCE});
                continue;
            }
            std::size_t i = 0;
            const std::string& t = run.Text;
            while (i < t.size()) {
                if (t[i] == '\n') {
                    // Each line break is a piece of its own, so two in a row leave an empty line
                    // between them.
                    out.push_back({PieceKind::Newline, r, "\n", 0});
                    ++i;
                    continue;
                }
                bool space = t[i] == ' ';
                std::size_t j = i;
                // Comparing single bytes cannot split a character here, as the bytes of a longer
                // UTF-8 character are all 0x80 or above. Tabs count as letters.
                while (j < t.size() && t[j] != '\n' && (t[j] == ' ') == space)
                    ++j;
                std::string text = t.substr(i, j - i);
                float w = _m.MeasureWidth(text, _s.FontSize, _s.Bold);
                out.push_back({space ? PieceKind::Space : PieceKind::Word, r, std::move(text), w});
                i = j;
            }
        }
        return out;
    }

    const std::vector<TextRun>& _runs;
    const TextLayoutSettings& _s;
    const FontMetrics& _m;
    std::vector<std::vector<Piece>> _lines;
    // Width used on the last line; it must return to 0 whenever a line is added.
    float _width = 0;
    // True from a wrap until something is placed on the new line; an explicit line break clears
    // it, so an indent there survives.
    bool _wrappedHere = false;
};

} // namespace

TextLayout TextLayout::Build(const std::vector<TextRun>& runs, const TextLayoutSettings& settings,
                             const FontMetrics& metrics) {
    TextLayout layout;
    if (runs.empty()) return layout;
    std::vector<std::vector<Piece>> lines = Breaker(runs, settings, metrics).Lines();
    // Trailing spaces take no room when aligning.
    for (auto& line : lines)
        while (!line.empty() && line.back().Kind == PieceKind::Space)
            line.pop_back();

    const float lineHeight = metrics.LineHeight(settings.FontSize) * settings.LineSpacing;
    const float ascent = metrics.Ascent(settings.FontSize);
    // Distance from the bottom of a line up to its baseline, with the extra spacing shared equally
    // above and below. A font height of 60 at spacing 1.5 gives 90, and with an ascent of 48 the
    // baseline is 90 - 48 - 15 = 27.
    const float baseline =
        lineHeight - ascent - (lineHeight - metrics.LineHeight(settings.FontSize)) * 0.5f;
    const float total = lineHeight * static_cast<float>(lines.size());

    float top = settings.Height; // top edge of the first line
    switch (settings.Alignment) {
    case TextAlignment::Left:
    case TextAlignment::Center:
    case TextAlignment::Right:
        // Leaves equal room above and below: two lines of 60 in a height of 200 start at 160 and
        // end at 40. Text taller than the rectangle spills over both edges equally.
        top = (settings.Height + total) * 0.5f;
        break;
    case TextAlignment::BottomLeft:
    case TextAlignment::Bottom:
    case TextAlignment::BottomRight:
        // The last line then ends exactly at 0, the bottom edge.
        top = total;
        break;
    default:
        break;
    }
    float alignX = 0; // 0 left, 0.5 centre, 1 right
    switch (settings.Alignment) {
    case TextAlignment::Top:
    case TextAlignment::Center:
    case TextAlignment::Bottom:
        alignX = 0.5f;
        break;
    case TextAlignment::TopRight:
    case TextAlignment::Right:
    case TextAlignment::BottomRight:
        alignX = 1.0f;
        break;
    default:
        break;
    }

    float widest = 0;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        float width = 0;
        for (const Piece& p : lines[l])
            width += p.Width;
        widest = Mathf::Max(widest, width);
        // Negative when the line is wider than the rectangle and not left-aligned: a centred line
        // of 140 in a width of 100 starts at -20.
        float x = (settings.Width - width) * alignX;
        float y = top - lineHeight * static_cast<float>(l + 1);
        for (const Piece& p : lines[l]) {
            const TextRun& run = runs[p.Run];
            // Text joins the previous run only on the same line and in the same colour, even
            // across source runs. Pieces on a line touch, so widening the box is enough. A picture
            // stands alone, and text after it starts a new run.
            bool merge = !layout.Runs.empty() && p.Kind != PieceKind::Sprite &&
                         layout.Runs.back().Line == static_cast<int>(l) &&
                         !layout.Runs.back().IsSprite && layout.Runs.back().Color == run.Color;
            if (merge) {
                layout.Runs.back().Text += p.Text;
                layout.Runs.back().Box.width += p.Width;
            } else {
                LaidOutRun out;
                out.Text = p.Kind == PieceKind::Sprite ? std::string() : p.Text;
                out.Color = run.Color;
                out.IsSprite = p.Kind == PieceKind::Sprite;
                out.SpriteIndex = out.IsSprite ? run.SpriteIndex : -1;
                out.Box = {x, y, p.Width, lineHeight};
                out.Baseline = baseline;
                out.Line = static_cast<int>(l);
                layout.Runs.push_back(std::move(out));
            }
            x += p.Width;
        }
    }
    layout.LineCount = static_cast<int>(lines.size());
    // The widest line is taken after trailing spaces are gone, so they do not add to the size.
    layout.ContentSize = {widest, total};
    return layout;
}

} // namespace clawline
