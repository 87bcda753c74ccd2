/*
 * Splits label markup into coloured text runs and inline pictures in one pass from left to right.
 * Parse finds a candidate tag, ReadTag turns it into an action with strict value parsers, and
 * Builder holds the open colours and the runs so far. A tag that fails to parse is never consumed,
 * so it stays in the pending literal text and shows as written.
 */
#include "platform/ui/RichText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <utility>

namespace clawline {

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Strips one matching pair of quotes. A lone or mismatched quote stays in the value and makes the
// parsers below reject it; the size check stops a single quote from counting as both ends.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<ColorRGBA> ParseColor(std::string_view value) {
    value = Unquote(value);
    if (!value.empty() && value.front() == '#') {
        std::string_view hex = value.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
        // Alpha stays 255 when only six digits are given. "#FF800040" yields 255, 128, 0, 64. The
        // length check above leaves an even number of digits, so reading hex[i + 1] stays in
        // range.
        std::array<int, 4> bytes{0, 0, 0, 255};
        for (std::size_t i = 0; i < hex.size(); i += 2) {
            int hi = HexDigit(hex[i]);
            int lo = HexDigit(hex[i + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            bytes[i / 2] = hi * 16 + lo;
        }
        return ColorRGBA::FromBytes(static_cast<uint8_t>(bytes[0]), static_cast<uint8_t>(bytes[1]),
                                    static_cast<uint8_t>(bytes[2]), static_cast<uint8_t>(bytes[3]));
    }
    static const std::pair<std::string_view, ColorRGBA> NAMED[] = {
        {"black", ColorRGBA::Black()},
        {"blue", ColorRGBA::Blue()},
        {"green", ColorRGBA::Green()},
        {"orange", ColorRGBA::FromBytes(255, 128, 0)},
        {"purple", ColorRGBA::FromBytes(160, 32, 240)},
        {"red", ColorRGBA::Red()},
        {"white", ColorRGBA::White()},
        {"yellow", ColorRGBA::Yellow()},
    };
    // Colour names match in any letter case, but surrounding spaces are not trimmed.
    std::string name = Lower(value);
    for (const auto& [n, c] : NAMED)
        if (name == n) return c;
    return std::nullopt;
}

std::optional<int> ParseIndex(std::string_view value) {
    value = Unquote(value);
    if (value.empty()) return std::nullopt;
    int index = 0;
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), index);
    // The whole value must be a number that fits an int: "3x", " 3", "-1" and an overflowing value
    // are all refused, and the tag then shows as text.
    if (ec != std::errc{} || end != value.data() + value.size() || index < 0) return std::nullopt;
    return index;
}

// Only decides whether a size tag is well formed, since the size itself is dropped. "20", "+5",
// "1.5em" and "50%" pass.
bool IsSize(std::string_view value) {
    value = Unquote(value);
    if (!value.empty() && (value.front() == '+' || value.front() == '-')) value.remove_prefix(1);
    // A bare unit such as "px" is not longer than the unit, so it is kept and fails the number
    // test below.
    for (std::string_view unit : {"px", "em", "%"})
        if (value.size() > unit.size() && value.ends_with(unit)) {
            value.remove_suffix(unit.size());
            break;
        }
    if (value.empty()) return false;
    float number = 0;
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
    return ec == std::errc{} && end == value.data() + value.size();
}

// Collects runs under a stack of open colours, the innermost on top; an empty stack means the
// label's own colour.
class Builder {
public:
    void Text(std::string_view text) {
        if (text.empty()) return;
        std::optional<ColorRGBA> color;
        if (!_colors.empty()) color = _colors.back();
        // Merging here keeps tags without effect from splitting text: "a<b>b</b>c" gives the
        // single run "abc".
        if (!_runs.empty() && !_runs.back().IsSprite && _runs.back().Color == color)
            _runs.back().Text += text;
        else
            _runs.push_back({std::string(text), color, false, -1});
    }
    void Sprite(int index) {
        std::optional<ColorRGBA> color;
        if (!_colors.empty()) color = _colors.back();
        // Each picture gets a run of its own and still carries the current colour.
        _runs.push_back({std::string(), color, true, index});
    }
    void PushColor(ColorRGBA c) { _colors.push_back(c); }
    void PopColor() {
        // A stray closing tag is swallowed without effect.
        if (!_colors.empty()) _colors.pop_back();
    }
    // Moves the runs out, so call it once, at the end.
    std::vector<TextRun> Take() { return std::move(_runs); }

private:
    std::vector<TextRun> _runs;
    std::vector<ColorRGBA> _colors;
};

struct TagAction {
    enum class Kind { Sprite, PushColor, PopColor, Ignore } What = Kind::Ignore;
    int Index = -1;
    ColorRGBA Color;
};

/// Reads one tag (the text between the brackets); none when it is not one we understand.
std::optional<TagAction> ReadTag(std::string_view tag) {
    using Kind = TagAction::Kind;
    if (tag.empty()) return std::nullopt;
    std::string_view name = tag;
    std::string_view value;
    bool hasValue = false;
    // Splits at the first '=' and trims nothing, so "color = red" has the key "color " and is not
    // recognised.
    if (auto eq = tag.find('='); eq != std::string_view::npos) {
        name = tag.substr(0, eq);
        value = tag.substr(eq + 1);
        hasValue = true;
    }
    std::string key = Lower(name);
    if (!hasValue) {
        if (key == "/color") return TagAction{Kind::PopColor, -1, {}};
        // A plain "size" is not listed because the opening tag needs a value, which is checked
        // further down.
        static const std::string_view STYLE[] = {"b",  "/b", "i",  "/i",   "u",
                                                 "/u", "s",  "/s", "/size"};
        if (std::find(std::begin(STYLE), std::end(STYLE), key) != std::end(STYLE))
            return TagAction{Kind::Ignore, -1, {}};
        return std::nullopt;
    }
    if (key == "sprite" || key == "sprite index") {
        if (auto index = ParseIndex(value)) return TagAction{Kind::Sprite, *index, {}};
        return std::nullopt;
    }
    if (key == "color") {
        if (auto color = ParseColor(value)) return TagAction{Kind::PushColor, -1, *color};
        return std::nullopt;
    }
    if (key == "size" && IsSize(value)) return TagAction{Kind::Ignore, -1, {}};
    return std::nullopt;
}

} // namespace

std::vector<TextRun> RichText::Parse(std::string_view markup) {
    Builder out;
    // Start of the text not yet handed to the builder. In "Win <sprite=0> 5" the tag at 4 flushes
    // "Win ", adds the picture and moves both positions to 14, leaving " 5" for the end.
    std::size_t literalStart = 0;
    std::size_t i = 0;
    while (i < markup.size()) {
        if (markup[i] != '<') {
            ++i;
            continue;
        }
        // A tag runs to the next '>' and holds no other '<'; otherwise the '<' is plain text.
        std::size_t close = markup.find('>', i + 1);
        std::size_t nextOpen = markup.find('<', i + 1);
        if (close == std::string_view::npos ||
            (nextOpen != std::string_view::npos && nextOpen < close)) {
            // Steps over the '<' alone, so a later one can still open a tag: "<<b>" gives the text
            // "<".
            ++i;
            continue;
        }
        std::optional<TagAction> action = ReadTag(markup.substr(i + 1, close - i - 1));
        if (!action) {
            ++i;
            continue;
        }
        // The text before the tag must go out first, while the colour that applied to it is still
        // on top.
        out.Text(markup.substr(literalStart, i - literalStart));
        switch (action->What) {
        case TagAction::Kind::Sprite:
            out.Sprite(action->Index);
            break;
        case TagAction::Kind::PushColor:
            out.PushColor(action->Color);
            break;
        case TagAction::Kind::PopColor:
            out.PopColor();
            break;
        case TagAction::Kind::Ignore:
            break;
        }
        i = close + 1;
        literalStart = i;
    }
    // Flushes the tail; colours still open simply end with the text.
    out.Text(markup.substr(literalStart));
    return out.Take();
}

std::string RichText::PlainText(const std::vector<TextRun>& runs) {
    std::string out;
    for (const TextRun& r : runs)
        if (!r.IsSprite) out += r.Text;
    return out;
}

} // namespace clawline
