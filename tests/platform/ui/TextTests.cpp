/*
 * Follows marked-up text from layout to drawing. The layout tests parse markup, build lines from
 * fixed character widths and compare line contents, boxes and colours, so expected numbers can be
 * worked out by hand. The drawing tests put a label on a canvas and check that the same layout
 * comes out in screen pixels, with the canvas scale, label alpha, outline and inline pictures
 * applied. The y axis points up in both, so the top line of a box has the largest y.
 */
#include "platform/ui/FixedAdvanceFontMetrics.h"
#include "platform/ui/SpriteLibrary.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UIFixture.h"

#include <gtest/gtest.h>

namespace clawline {
namespace {

// Fixed metrics: at font size 10 every character is 5.5 wide and a line is 12 high.
TextLayout Lay(std::string_view markup, float width, TextAlignment align = TextAlignment::TopLeft,
               bool wrap = true, float height = 100) {
    TextLayoutSettings s;
    s.FontSize = 10;
    s.Alignment = align;
    s.Wrap = wrap;
    s.Width = width;
    s.Height = height;
    static const FixedAdvanceFontMetrics metrics;
    return TextLayout::Build(RichText::Parse(markup), s, metrics);
}

// Joins the runs of each line in order, with @ for a picture, so a line compares equal however its
// colours split it into runs. A layout without lines gives an empty list, which is what the empty
// markup case expects.
std::vector<std::string> LineTexts(const TextLayout& layout) {
    std::vector<std::string> lines(static_cast<std::size_t>(layout.LineCount));
    for (const LaidOutRun& r : layout.Runs)
        lines[static_cast<std::size_t>(r.Line)] += r.IsSprite ? "@" : r.Text;
    return lines;
}

using Lines = std::vector<std::string>;

TEST(TextLayoutTest, WrapsAtSpacesAndInsideWordsLongerThanALine) {
    struct Case {
        const char* Markup;
        float Width;
        bool Wrap;
        Lines Expected;
    };
    // In the picture case the two digits and two spaces take 22 and the picture 10, so 32 exceeds
    // 30: the picture wraps and the spaces before it vanish. In the colour case "abc" takes 16.5
    // of 20, while "abc d" would need 27.5.
    const Case cases[] = {
        {"aaa bbb ccc", 40, true, {"aaa bbb", "ccc"}}, // 38.5 fits, 60.5 does not
        {"aaa bbb ccc", 100, true, {"aaa bbb ccc"}},
        {"aaa bbb ccc", 10, false, {"aaa bbb ccc"}},  // no wrapping: one line overflows
        {"abcdefghij", 30, true, {"abcde", "fghij"}}, // five characters fit in 30
        {"ab   cd", 15, true, {"ab", "cd"}},          // spaces at a wrap vanish
        {"one\ntwo", 100, true, {"one", "two"}},
        {"  lead", 100, true, {"  lead"}},         // leading spaces of a paragraph stay
        {"50  <sprite=0>", 30, true, {"50", "@"}}, // a picture is one font size wide
        {"a<color=#FF0000>b</color>c d", 20, true, {"abc", "d"}}, // colours do not split words
        {"", 100, true, {}},
    };
    for (const Case& c : cases) {
        TextLayout layout = Lay(c.Markup, c.Width, TextAlignment::TopLeft, c.Wrap);
        EXPECT_EQ(LineTexts(layout), c.Expected) << c.Markup << " in " << c.Width;
    }
}

TEST(TextLayoutTest, AlignmentPlacesLinesInTheBox) {
    struct Case {
        TextAlignment Align;
        float X, Y; ///< bottom-left of the single line's box
    };
    // "ABCD" is 22 wide and 12 high in a 100 x 100 box.
    const Case cases[] = {
        {TextAlignment::TopLeft, 0, 88},     {TextAlignment::Top, 39, 88},
        {TextAlignment::TopRight, 78, 88},   {TextAlignment::Left, 0, 44},
        {TextAlignment::Center, 39, 44},     {TextAlignment::Right, 78, 44},
        {TextAlignment::BottomLeft, 0, 0},   {TextAlignment::Bottom, 39, 0},
        {TextAlignment::BottomRight, 78, 0},
    };
    for (const Case& c : cases) {
        // Free space is 100 - 22 = 78 across and 100 - 12 = 88 up, so centring gives 39 and 44,
        // and the right and top edges give 78 and 88.
        TextLayout layout = Lay("ABCD", 100, c.Align);
        ASSERT_EQ(layout.Runs.size(), 1u);
        EXPECT_NEAR(layout.Runs[0].Box.x, c.X, 1e-4f) << static_cast<int>(c.Align);
        EXPECT_NEAR(layout.Runs[0].Box.y, c.Y, 1e-4f) << static_cast<int>(c.Align);
        EXPECT_NEAR(layout.Runs[0].Box.width, 22, 1e-4f);
        EXPECT_NEAR(layout.Runs[0].Box.height, 12, 1e-4f);
    }
    // 26 characters take 143, so the line starts near (100 - 143) / 2 = -21.5 instead of being
    // pushed back to 0.
    TextLayout overflow = Lay("ABCDEFGHIJKLMNOPQRSTUVWXYZ", 100, TextAlignment::Center, false);
    EXPECT_LT(overflow.Runs[0].Box.x, 0) << "overflowing text stays centred on the box";
    // The three characters are 2, 3 and 4 bytes long in UTF-8; counting bytes would give 49.5.
    EXPECT_NEAR(Lay("é€😀", 100).ContentSize.x, 16.5f, 1e-4f) << "code points, not bytes";
}

TEST(TextLayoutTest, RunsKeepTheirColoursAndPictures) {
    TextLayout layout = Lay("<color=#FF0000>+74</color>  <sprite=0>", 200);
    ASSERT_EQ(layout.Runs.size(), 3u);
    EXPECT_EQ(layout.Runs[0].Text, "+74");
    EXPECT_EQ(layout.Runs[0].Color, ColorRGBA::Red());
    EXPECT_EQ(layout.Runs[1].Text, "  ");
    // A run outside a colour tag carries no colour of its own.
    EXPECT_FALSE(layout.Runs[1].Color);
    EXPECT_TRUE(layout.Runs[2].IsSprite);
    EXPECT_EQ(layout.Runs[2].SpriteIndex, 0);
    // Five characters of 5.5 come before the picture, which then adds 10 to reach the content
    // width of 37.5.
    EXPECT_NEAR(layout.Runs[2].Box.x, 27.5f, 1e-4f);
    EXPECT_NEAR(layout.Runs[2].Box.width, 10, 1e-4f);
    EXPECT_NEAR(layout.ContentSize.x, 37.5f, 1e-4f);
    EXPECT_NEAR(layout.ContentSize.y, 12, 1e-4f);
}

class TextDrawTest : public test::UIFixture {};

TEST_F(TextDrawTest, DrawRunsAreInScreenPixelsWithThePicturesAndTheAlpha) {
    UIScreen::SetSize(540, 960); // half the reference: every canvas unit is half a pixel
    Canvas& canvas = MakeCanvas("Canvas");
    RectTransform& rect = RectTransform::Create(canvas.Node(), "Label");
    // Anchors and pivot are all zero, so the position is the label's bottom-left corner measured
    // from that of the canvas: 100, 200 in units becomes 50, 100 in pixels.
    rect.Set({0, 0}, {0, 0}, {0, 0}, {100, 200}, {400, 100});
    Text& label = rect.Node().AddComponent<Text>();
    label.FontSize = 40;
    label.Alignment = TextAlignment::BottomLeft;
    label.Color = ColorRGBA::White().WithAlpha(0.5f);
    label.OutlineWidth = 4;
    label.SetText("12 <sprite=0>");

    std::vector<TextDrawRun> runs;
    label.BuildDrawRuns(runs);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].Text, "12 ");
    EXPECT_NEAR(runs[0].FontPixels, 20, 1e-4f);
    EXPECT_NEAR(runs[0].Corners[0].x, 50, 1e-3f);
    EXPECT_NEAR(runs[0].Corners[0].y, 100, 1e-3f);
    // Corner 0 is bottom-left, 1 top-left and 2 top-right. Three characters of 22 units at half
    // scale reach x 83, and one line of 48 units reaches y 124.
    EXPECT_NEAR(runs[0].Corners[2].x, 50 + 3 * 22 * 0.5f, 1e-3f);
    EXPECT_NEAR(runs[0].Corners[2].y, 100 + 48 * 0.5f, 1e-3f);
    EXPECT_NEAR(runs[0].Color.a, 0.5f, 1e-5f);
    EXPECT_NEAR(runs[0].OutlinePixels, 2, 1e-5f);
    EXPECT_TRUE(runs[1].IsSprite);
    EXPECT_EQ(runs[1].Icon.Name, SpriteLibrary::COIN);
    ASSERT_TRUE(runs[1].Icon.Texture);
    // The picture is tinted white, with just the alpha taken from the label.
    EXPECT_EQ(runs[1].Color, (ColorRGBA{1, 1, 1, 0.5f})) << "the coin keeps its gold";
    EXPECT_NEAR(runs[1].Corners[2].x - runs[1].Corners[1].x, 20, 1e-3f) << "a square a font high";
    EXPECT_NEAR(runs[1].Corners[1].y - runs[1].Corners[0].y, 20, 1e-3f);

    label.InlineSprites = {SpriteLibrary::Get(SpriteLibrary::LOCK)};
    // Emptied first, so that index 1 below can only come from the second build.
    runs.clear();
    label.BuildDrawRuns(runs);
    EXPECT_EQ(runs[1].Icon.Name, SpriteLibrary::LOCK) << "a label may bring its own pictures";
}

TEST_F(TextDrawTest, AShrinkingLabelDrawsALongTextSmallEnoughToStayInItsRectangle) {
    // At the reference size one canvas unit is one pixel, so font sizes in units and in pixels
    // agree below.
    UIScreen::SetSize(1080, 1920);
    Canvas& canvas = MakeCanvas("Canvas");
    RectTransform& rect = RectTransform::Create(canvas.Node(), "Label");
    rect.Set({0, 0}, {0, 0}, {0, 0}, {0, 0}, {220, 60});
    Text& label = rect.Node().AddComponent<Text>();
    label.FontSize = 40; // 22 units a character
    label.Wrap = false;
    label.ShrinkToFit = true;
    label.SetText("FANTASTISCH!"); // 264 units at 40
    // The size is scaled by available over needed width: 40 * 220 / 264 is about 33.3.
    EXPECT_NEAR(label.DrawnFontSize(), 40.0f * 220 / 264, 1e-3f);
    std::vector<TextDrawRun> runs;
    label.BuildDrawRuns(runs);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_NEAR(runs[0].FontPixels, 40.0f * 220 / 264, 1e-3f);
    EXPECT_LE(runs[0].Corners[2].x - runs[0].Corners[0].x, 220.0f + 1e-3f);
    EXPECT_GE(runs[0].Corners[0].x, -1e-3f);

    label.SetText("NICE!");
    EXPECT_FLOAT_EQ(label.DrawnFontSize(), 40.0f) << "a text that fits is never grown";
    label.SetText("FANTASTISCH!");
    // The text still needs 264 units of 220, so keeping 40 here means that it overflows.
    label.ShrinkToFit = false;
    EXPECT_FLOAT_EQ(label.DrawnFontSize(), 40.0f) << "only when asked";
}

} // namespace
} // namespace clawline
