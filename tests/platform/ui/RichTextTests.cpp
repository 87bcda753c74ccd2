/*
 * Checks how markup text is split into runs of plain text, coloured text and sprites. A table of
 * cases feeds one parameterised test, which parses each string and compares the runs with the
 * expected list; small helpers build those runs and print them when a case fails. A further test
 * joins parsed runs back into plain text.
 */
#include "platform/ui/RichText.h"

#include <gtest/gtest.h>
#include <string>

namespace clawline {
namespace {

// A text run carries sprite index -1, and no colour means that the markup set none. Equality
// compares runs as wholes, so these helpers must fill the unused fields just as the parser does.
TextRun Plain(std::string text) {
    return {std::move(text), std::nullopt, false, -1};
}
TextRun Colored(std::string text, ColorRGBA color) {
    return {std::move(text), color, false, -1};
}
// A sprite run has empty text. It takes a colour only when it stands inside a colour tag.
TextRun Icon(int index, std::optional<ColorRGBA> color = std::nullopt) {
    return {"", color, true, index};
}

std::string Describe(const std::vector<TextRun>& runs) {
    std::string out;
    for (const TextRun& r : runs) {
        out += "[";
        out += r.IsSprite ? "sprite " + std::to_string(r.SpriteIndex) : "'" + r.Text + "'";
        // The hex form leaves alpha out, so alpha is added separately. Otherwise two runs
        // differing only in alpha would look alike in a failure message.
        if (r.Color) out += " " + r.Color->ToHexRGB() + " a" + std::to_string(r.Color->a);
        out += "]";
    }
    return out;
}

struct ParseCase {
    // Becomes part of the test's name, so it has to be unique in the table and use only letters,
    // digits or underscores.
    const char* Name;
    const char* Markup;
    std::vector<TextRun> Expected;
};

class RichTextParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(RichTextParse, GivesTheRuns) {
    const ParseCase& c = GetParam();
    std::vector<TextRun> runs = RichText::Parse(c.Markup);
    EXPECT_EQ(runs, c.Expected) << "markup: " << c.Markup << "\n got: " << Describe(runs)
                                << "\nwant: " << Describe(c.Expected);
}

const ColorRGBA RED = ColorRGBA::Red();
const ColorRGBA BLUE = ColorRGBA::Blue();

// Recognised tags vanish from the text and neighbouring pieces with the same look join into one
// run, so a stray closing tag between x and y gives a single run "xy". Colours nest like a stack:
// closing the inner blue brings back red for "c". A rejected tag stays in the text as written and
// changes no colour. After a lone opening bracket the parser goes on at the next character, which
// is why a doubled bracket gives one literal bracket and then the sprite.
INSTANTIATE_TEST_SUITE_P(
    Table, RichTextParse,
    ::testing::Values(
        ParseCase{"Empty", "", {}}, ParseCase{"PlainOnly", "LV.3", {Plain("LV.3")}},
        // The game's own labels.
        ParseCase{"CoinAfterCount", "232  <sprite=0>", {Plain("232  "), Icon(0)}},
        ParseCase{"CoinBeforeCount", "<sprite=0> 74", {Icon(0), Plain(" 74")}},
        ParseCase{"GainWithCoin", "+74  <sprite=0>", {Plain("+74  "), Icon(0)}},
        ParseCase{"SpriteIndexForm", "<sprite index=2>", {Icon(2)}},
        // Colours: hex with and without alpha, names, nesting, runs to the end when unclosed.
        ParseCase{"HexColour",
                  "<color=#FF0000>red</color> plain",
                  {Colored("red", RED), Plain(" plain")}},
        ParseCase{"HexColourWithAlpha",
                  "<color=#0000FF80>x</color>",
                  {Colored("x", ColorRGBA::FromBytes(0, 0, 255, 128))}},
        ParseCase{"UpperCaseTags", "<COLOR=#ff0000>A</COLOR>", {Colored("A", RED)}},
        ParseCase{"NamedColour", "<color=red>r</color>", {Colored("r", RED)}},
        ParseCase{"QuotedColour", "<color=\"#0000FF\">q</color>", {Colored("q", BLUE)}},
        ParseCase{"NestedColours",
                  "<color=#FF0000>a<color=#0000FF>b</color>c</color>",
                  {Colored("a", RED), Colored("b", BLUE), Colored("c", RED)}},
        ParseCase{"UnclosedColourRunsToTheEnd", "<color=#FF0000>go on", {Colored("go on", RED)}},
        ParseCase{
            "ColouredSprite", "<color=#FF0000><sprite=0></color>!", {Icon(0, RED), Plain("!")}},
        // Style tags are accepted and change nothing; the text around them stays one run.
        ParseCase{"StyleTagsIgnored",
                  "<b>bold</b> <i>and</i> <size=40>big</size><size=+10>er</size>",
                  {Plain("bold and biger")}},
        ParseCase{"StrayClosingTag", "x</color>y", {Plain("xy")}},
        // Malformed or unknown tags are shown as written.
        ParseCase{"BadHexDigits", "<color=#GG0000>x", {Plain("<color=#GG0000>x")}},
        ParseCase{"ShortHex", "<color=#F00>x", {Plain("<color=#F00>x")}},
        ParseCase{"SpriteWithoutIndex", "<sprite=>", {Plain("<sprite=>")}},
        ParseCase{
            "NegativeAndLetterIndexes", "<sprite=-1><sprite=a>", {Plain("<sprite=-1><sprite=a>")}},
        ParseCase{"SizeNotANumber", "<size=big>", {Plain("<size=big>")}},
        ParseCase{"UnknownTag", "<unknown>tag", {Plain("<unknown>tag")}},
        ParseCase{"EmptyTag", "<>", {Plain("<>")}},
        ParseCase{"LoneLessThan", "a < b", {Plain("a < b")}},
        ParseCase{"LessThanBeforeLetter", "a <b", {Plain("a <b")}},
        ParseCase{"DoubleOpening", "<<sprite=0>", {Plain("<"), Icon(0)}},
        ParseCase{"GreaterThan", "5 > 3", {Plain("5 > 3")}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(RichTextTest, PlainTextLeavesPicturesOut) {
    // The sprite adds no placeholder, and the two spaces before it are kept, not trimmed. The
    // coloured and plain runs are joined with nothing between them.
    EXPECT_EQ(RichText::PlainText(RichText::Parse("<color=#FF0000>+74</color>  <sprite=0>")),
              "+74  ");
}

} // namespace
} // namespace clawline
