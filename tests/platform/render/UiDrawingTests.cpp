/*
 * Checks the parts of interface drawing that can be tested without drawing: packing quads into
 * batches, turning clips into scissor boxes, caching, finding fonts, placing text and measuring
 * it. The batching, placement and key tests feed in plain numbers and compare the vertices,
 * indices or boxes that come out. The font search runs on a temporary folder tree and, in one
 * test, on an environment variable that is put back afterwards. Only the metrics tests open real
 * fonts, and they are skipped where those are not installed. Coordinates have y pointing up.
 */
#include "platform/render/FontLocator.h"
#include "platform/render/LruCache.h"
#include "platform/render/TextPlacement.h"
#include "platform/render/TextRenderer.h"
#include "platform/render/TtfFontMetrics.h"
#include "platform/render/UiBatcher.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace clawline {
namespace {

// Corners run from the lower left to the upper left, upper right and lower right. The text runs
// further down use the same order, and placement reads the text's direction from it.
std::array<Vec2, 4> Square(float x, float y, float size) {
    return {Vec2{x, y}, Vec2{x, y + size}, Vec2{x + size, y + size}, Vec2{x + size, y}};
}

// Each square lands on the same spot, 10 to 30 both ways, so they overlap one another and none can
// join an earlier batch past a different one.
void AddSquare(UiBatcher& batcher, unsigned texture, std::optional<RectF> clip = std::nullopt,
               float alpha = 1.0f) {
    batcher.AddQuad(Square(10, 10, 20), {0, 0, 1, 1}, ColorRGBA::White().WithAlpha(alpha), texture,
                    clip);
}

TEST(UiBatcherTest, SplitsOnlyWhereTextureOrClipChangesAndKeepsTheOrder) {
    UiBatcher batcher;
    batcher.Begin(540, 960);
    const RectF clip{100, 100, 200, 200};
    AddSquare(batcher, 1);
    AddSquare(batcher, 1);
    AddSquare(batcher, 2);
    // The squares lie outside this clip, which starts at 100, yet are still counted below: what is
    // expected to drop a quad is a clip that misses the screen, not one that misses the quad.
    AddSquare(batcher, 2, clip);
    AddSquare(batcher, 2, clip);
    // One pixel taller than the clip before it, which is enough to need another scissor box and so
    // another batch.
    AddSquare(batcher, 2, RectF{100, 100, 200, 201});
    AddSquare(batcher, 1); // the first texture again, but on top of the others: a new batch

    const std::vector<UiBatch>& batches = batcher.Batches();
    ASSERT_EQ(batches.size(), 5u);
    const unsigned textures[] = {1, 2, 2, 2, 1};
    // Six indices a quad: two squares with texture 1, one with 2, two with 2 and the clip, one
    // with the taller clip, and one with 1 again.
    const std::uint32_t counts[] = {12, 6, 12, 6, 6};
    std::uint32_t next = 0;
    for (std::size_t i = 0; i < batches.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(batches[i].Texture, textures[i]);
        EXPECT_EQ(batches[i].IndexCount, counts[i]);
        EXPECT_EQ(batches[i].FirstIndex, next) << "batches tile the index buffer in order";
        next += batches[i].IndexCount;
    }
    // Together with the check on each start this leaves no gap or leftover: seven quads give 42
    // indices.
    EXPECT_EQ(next, batcher.Indices().size());
    EXPECT_FALSE(batches[0].Scissor);
    EXPECT_EQ(batches[2].Scissor, (ScissorBox{100, 100, 200, 200}));
    EXPECT_EQ(batches[3].Scissor, (ScissorBox{100, 100, 200, 201}));

    // Begin is called on a batcher that has been used, so anything kept from the last frame would
    // show up here.
    batcher.Begin(540, 960);
    EXPECT_TRUE(batcher.Batches().empty() && batcher.Vertices().empty()) << "a frame starts empty";
}

// Joining an earlier batch skips over what was drawn in between; that is only the same picture
// when nothing skipped over meets the graphic (a label on a panel, or a panel under it).
TEST(UiBatcherTest, AGraphicJoinsAnEarlierBatchOnlyPastWhatItDoesNotMeet) {
    // Squares are 20 wide, so the first panel spans 10 to 30 and its label 15 to 35.
    auto square = [](UiBatcher& batcher, unsigned texture, float x, float y) {
        batcher.AddQuad(Square(x, y, 20), {0, 0, 1, 1}, ColorRGBA::White(), texture, std::nullopt);
    };
    struct Case {
        const char* Name;
        float SecondPanelX; ///< the first panel is at 10; its label at 15
        std::vector<unsigned> Textures;
        std::vector<std::uint32_t> Counts;
    };
    // A second panel at 100 is clear of the label, and one at 20 lies over it. One at 35.5 misses
    // the label's edge at 35 by half a pixel and must still count as meeting it, so the overlap
    // test has to leave a margin.
    const std::vector<Case> cases{
        {"beside: the panels share a draw", 100, {1, 2, 3}, {12, 6, 6}},
        {"over the first label: after it", 20, {1, 2, 1, 3}, {6, 6, 6, 6}},
        {"touching the label's edge counts as meeting", 35.5f, {1, 2, 1, 3}, {6, 6, 6, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        UiBatcher batcher;
        batcher.Begin(540, 960);
        square(batcher, 1, 10, 10);             // a panel
        square(batcher, 2, 15, 15);             // its label, on top of it
        square(batcher, 1, c.SecondPanelX, 10); // a second panel
        // A texture used nowhere else, so this label always opens the last batch and the counts
        // before it show only where the second panel went.
        square(batcher, 3, c.SecondPanelX + 5, 15);
        const std::vector<UiBatch>& batches = batcher.Batches();
        ASSERT_EQ(batches.size(), c.Textures.size());
        std::uint32_t next = 0;
        for (std::size_t i = 0; i < batches.size(); ++i) {
            EXPECT_EQ(batches[i].Texture, c.Textures[i]) << i;
            EXPECT_EQ(batches[i].IndexCount, c.Counts[i]) << i;
            // Joining puts six indices in the middle of the order, so later batches must move up:
            // in the first case the label's batch starts at 12 instead of 6.
            EXPECT_EQ(batches[i].FirstIndex, next) << i;
            next += batches[i].IndexCount;
        }
        // The joined panel's triangles come after the first's in their batch.
        EXPECT_EQ(batcher.Indices().size(), 24u);
    }
}

// Each mesh numbers its vertices from 0. Once the triangle's three are in the shared buffer, the
// quad's indices have to be raised by 3, or they would point into the triangle.
TEST(UiBatcherTest, EachMeshKeepsItsOwnTrianglesInTheSharedBuffer) {
    UIMesh triangle;
    triangle.AddVertex({0, 0}, {0, 0}, ColorRGBA::White());
    triangle.AddVertex({10, 0}, {1, 0}, ColorRGBA::White());
    triangle.AddVertex({0, 10}, {0, 1}, ColorRGBA::White());
    triangle.AddTriangle(0, 1, 2);
    UIMesh quad;
    quad.AddQuad({50, 50, 20, 30}, {0, 0, 1, 1}, ColorRGBA::Red());

    UiBatcher batcher;
    batcher.Begin(540, 960);
    batcher.Add(triangle, 7, std::nullopt);
    batcher.Add(quad, 7, std::nullopt);
    ASSERT_EQ(batcher.Batches().size(), 1u);
    ASSERT_EQ(batcher.Indices().size(), 9u);
    // Rebuild each mesh from the shared buffer: the same triangles come back.
    auto area = [&](std::size_t first, std::size_t count) {
        UIMesh copy;
        // Takes all the shared vertices but only one mesh's indices, so an index that was not
        // shifted picks a wrong vertex and changes the area, 50 for the triangle and 600 for the
        // quad.
        copy.Vertices = batcher.Vertices();
        copy.Indices.assign(batcher.Indices().begin() + static_cast<std::ptrdiff_t>(first),
                            batcher.Indices().begin() + static_cast<std::ptrdiff_t>(first + count));
        return copy.Area();
    };
    EXPECT_FLOAT_EQ(area(0, 3), triangle.Area());
    EXPECT_FLOAT_EQ(area(3, 6), quad.Area());
    // The fourth index is the quad's first. Its colour shows that it reaches the quad's own
    // vertices, which the area alone would not prove.
    EXPECT_EQ(batcher.Vertices()[batcher.Indices()[3]].Color, ColorRGBA::Red());
}

TEST(UiBatcherTest, WhatCannotShowAddsNothingAndDoesNotSplitBatches) {
    UIMesh invisible;
    invisible.AddQuad({0, 0, 10, 10}, {0, 0, 1, 1}, ColorRGBA::White().WithAlpha(0));
    UiBatcher batcher;
    batcher.Begin(540, 960);
    AddSquare(batcher, 1);
    // The clip starts at x = 600 on a screen 540 wide, so nothing of it is left after cutting to
    // the screen.
    AddSquare(batcher, 2, RectF{600, 0, 50, 50}); // clipped to right of the screen
    AddSquare(batcher, 2, std::nullopt, 0.0f);    // faded out by its group
    batcher.Add(invisible, 2, std::nullopt);
    batcher.Add(UIMesh{}, 2, std::nullopt);
    // Had any of the hidden graphics with texture 2 been kept, this square would overlap it or
    // come after its batch. One batch with 12 indices and 8 vertices means just the two visible
    // quads.
    AddSquare(batcher, 1);
    ASSERT_EQ(batcher.Batches().size(), 1u);
    EXPECT_EQ(batcher.Batches()[0].IndexCount, 12u);
    EXPECT_EQ(batcher.Vertices().size(), 8u);
}

// An absent `expected` means no scissor at all, which is different from an empty box: the first
// shows everything, the second nothing.
struct ScissorCase {
    std::string name;
    std::optional<RectF> clip;
    std::optional<ScissorBox> expected;
};

// GoogleTest finds this by argument lookup and prints the case's name on failure instead of its
// raw bytes.
void PrintTo(const ScissorCase& c, std::ostream* os) {
    *os << c.name;
}

class ScissorTable : public ::testing::TestWithParam<ScissorCase> {};

// Edges are rounded outwards, the lower ones down and the upper ones up, so a pixel the clip
// covers only in part is kept. The result is then cut to the screen.
TEST_P(ScissorTable, CoversEveryPixelTheClipTouchesOnScreen) {
    const ScissorCase& c = GetParam();
    EXPECT_EQ(UiBatcher::ToScissor(c.clip, 540, 960), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScissorTable,
    ::testing::Values(
        ScissorCase{"NoClipStaysUnclipped", std::nullopt, std::nullopt},
        ScissorCase{"WholePixels", RectF{10, 20, 30, 40}, ScissorBox{10, 20, 30, 40}},
        ScissorCase{"PartPixelsAreIncluded", RectF{10.5f, 20.25f, 5, 5}, ScissorBox{10, 20, 6, 6}},
        ScissorCase{"CutToTheScreen", RectF{-20, 900, 100, 100}, ScissorBox{0, 900, 80, 60}},
        ScissorCase{"OffScreenIsEmpty", RectF{-200, -200, 100, 100}, ScissorBox{0, 0, 0, 0}}),
    [](const auto& info) { return info.param.name; });

TEST(LruCacheTest, ForgetsWhatWasUsedLongestAgo) {
    std::vector<std::string> evicted;
    // Room for three entries and a total cost of 100. The costs here add up to very little, so
    // only the number of entries can force anything out.
    LruCache<std::string, int> cache(3, 100,
                                     [&](const std::string& key, int&) { evicted.push_back(key); });
    cache.Insert("a", 1, 1);
    cache.Insert("b", 2, 1);
    cache.Insert("c", 3, 1);
    ASSERT_NE(cache.Find("a"), nullptr); // a is now the freshest
    cache.Insert("d", 4, 1);
    EXPECT_EQ(evicted, std::vector<std::string>{"b"});
    // The Find above moved `a` ahead of `c`, so `c` is now the oldest even though `a` was inserted
    // first.
    cache.Insert("e", 5, 1);
    EXPECT_EQ(evicted, (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(cache.Find("b"), nullptr);
    ASSERT_NE(cache.Find("a"), nullptr);
    EXPECT_EQ(*cache.Find("a"), 1);
    EXPECT_EQ(cache.Size(), 3u);
}

TEST(LruCacheTest, CostLimitEvictsUntilItHoldsButKeepsAnOversizedNewcomer) {
    std::vector<std::string> evicted;
    LruCache<std::string, int> cache(100, 10,
                                     [&](const std::string& key, int&) { evicted.push_back(key); });
    cache.Insert("a", 1, 4);
    cache.Insert("b", 2, 4);
    // The total would be 12 against a limit of 10. Dropping the oldest, `a`, brings it to 8, and
    // eviction stops there.
    cache.Insert("c", 3, 4);
    EXPECT_EQ(evicted, std::vector<std::string>{"a"});
    EXPECT_EQ(cache.Cost(), 8u);
    // Costs more than the whole limit, so even an empty cache could not hold it within bounds.
    // Everything older goes, but the newcomer stays and the total is left at 50.
    cache.Insert("huge", 4, 50);
    EXPECT_EQ(evicted, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(cache.Contains("huge")) << "what was just asked for must stay drawable";
    EXPECT_EQ(cache.Cost(), 50u);
}

TEST(LruCacheTest, EveryValueIsReleasedExactlyOnce) {
    std::vector<int> released;
    {
        // The inner scope ends the cache's life before the final check, so values released by its
        // destructor are counted too.
        LruCache<std::string, int> cache(
            10, 100, [&](const std::string&, int& v) { released.push_back(v); });
        cache.Insert("a", 1, 1);
        cache.Insert("a", 2, 5); // replaced: the old value goes, its cost with it
        EXPECT_EQ(released, std::vector<int>{1});
        // 5 and not 6: the cost of the replaced value has been taken off.
        EXPECT_EQ(cache.Cost(), 5u);
        cache.Insert("b", 3, 1);
        cache.Clear();
        EXPECT_EQ(cache.Size(), 0u);
        EXPECT_EQ(cache.Cost(), 0u);
        // Left in on purpose, so that the destructor has something to release.
        cache.Insert("c", 4, 1);
    }
    // Sorted because the order in which Clear releases its values is not part of the promise. The
    // numbers come from the replacement (1), Clear (2 and 3) and the destructor (4), and a double
    // release would show as a repeat.
    std::sort(released.begin(), released.end());
    EXPECT_EQ(released, (std::vector<int>{1, 2, 3, 4}));
}

class FontLocatorTest : public ::testing::Test {
protected:
    // Makes a folder in the temporary tree, with a file of the regular font's name if asked.
    std::filesystem::path Folder(const std::string& name, bool withFont) {
        std::filesystem::path folder = _root.Path() / name;
        std::filesystem::create_directories(folder);
        // The contents do not matter, since the search goes by path and does not read the font.
        // The unnamed stream closes at the end of the statement, so the file is complete before
        // any lookup.
        if (withFont) std::ofstream(folder / FontLocator::REGULAR) << "not really a font";
        return folder;
    }

    test::TempFolder _root;
};

TEST_F(FontLocatorTest, TheFirstFolderHoldingTheFileWins) {
    auto empty = Folder("empty", false);
    auto decoy = Folder("decoy", false);
    // Has the right name but is a directory, so a search that only asked whether the path exists
    // would stop here.
    std::filesystem::create_directories(decoy / FontLocator::REGULAR); // a folder, not a font
    auto first = Folder("first", true);
    auto second = Folder("second", true);
    FontLookup found = FontLocator({empty, _root.Path() / "missing", decoy, first, second})
                           .Find(FontLocator::REGULAR);
    ASSERT_TRUE(found.Path);
    EXPECT_EQ(*found.Path, first / FontLocator::REGULAR);
    // Tried holds the paths in empty, missing, decoy and first, counting the hit itself; second is
    // never looked at.
    EXPECT_EQ(found.Tried.size(), 4u) << "the search stops at the first hit";
    EXPECT_TRUE(found.Error().empty());
}

TEST_F(FontLocatorTest, AMissingFontNamesEveryPathTriedAndThePackage) {
    auto a = Folder("a", false);
    auto b = Folder("b", true); // holds the regular weight only
    FontLookup lookup = FontLocator({a, b}).Find(FontLocator::BOLD);
    EXPECT_FALSE(lookup.Path);
    std::string error = lookup.Error();
    EXPECT_NE(error.find("DejaVuSans-Bold.ttf"), std::string::npos) << error;
    EXPECT_NE(error.find((a / FontLocator::BOLD).string()), std::string::npos) << error;
    EXPECT_NE(error.find((b / FontLocator::BOLD).string()), std::string::npos) << error;
    EXPECT_NE(error.find("fonts-dejavu-core"), std::string::npos) << error;
    // With no folders there is no path to list, but the failure must still come with a message.
    EXPECT_FALSE(FontLocator({}).Find(FontLocator::REGULAR).Error().empty());
}

TEST_F(FontLocatorTest, TheVariableIsSearchedBeforeTheSystemFolders) {
    const char* before = std::getenv(FontLocator::FOLDER_VARIABLE);
    // Copied at once, because the pointer from getenv may no longer be valid after setenv or
    // unsetenv.
    std::string saved = before ? before : "";
    auto mine = Folder("mine", true);
    setenv(FontLocator::FOLDER_VARIABLE, mine.c_str(), 1);
    FontLocator withVariable = FontLocator::Standard();
    // The first locator keeps the folder it read when it was made, so it can be checked after the
    // variable is gone.
    unsetenv(FontLocator::FOLDER_VARIABLE);
    FontLocator without = FontLocator::Standard();
    // Restored before the assertions, since a failing ASSERT returns at once and would leave the
    // environment changed for later tests. If the variable was not set before, it simply stays
    // unset.
    if (before) setenv(FontLocator::FOLDER_VARIABLE, saved.c_str(), 1);

    ASSERT_FALSE(withVariable.Folders().empty());
    EXPECT_EQ(withVariable.Folders().front(), mine);
    EXPECT_EQ(*withVariable.Find(FontLocator::REGULAR).Path, mine / FontLocator::REGULAR);
    ASSERT_FALSE(without.Folders().empty());
    EXPECT_EQ(without.Folders().front(), "/usr/share/fonts/truetype/dejavu")
        << "where Debian's fonts-dejavu-core puts them";
    // The variable adds one folder in front and replaces none, so the system folders still serve
    // as a fallback.
    EXPECT_EQ(withVariable.Folders().size(), without.Folders().size() + 1);
}

// The baseline is given in pixels up from the box's lower edge, the one between the first and last
// corners.
TextDrawRun RunIn(std::array<Vec2, 4> corners, float fontPixels, float baseline) {
    TextDrawRun run;
    run.Text = "Hi";
    run.FontPixels = fontPixels;
    run.Corners = corners;
    run.BaselinePixels = baseline;
    return run;
}

// The order of the corners matters as well as their places: a turned or mirrored box with its
// corners swapped would show the letters the wrong way round.
void ExpectCorners(const std::array<Vec2, 4>& got, const std::array<Vec2, 4>& want) {
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(got[i].x, want[i].x, 1e-3f);
        EXPECT_NEAR(got[i].y, want[i].y, 1e-3f);
    }
}

TEST(TextPlacementTest, UprightTextStartsOnAWholePixelOnItsBaseline) {
    // A run box from (100.4, 200.3), 80 wide and 47 high, baseline 9.2 up; letters 78 x 47 with
    // the baseline 38 below their top.
    TextDrawRun run = RunIn(
        {Vec2{100.4f, 200.3f}, {100.4f, 247.3f}, {180.4f, 247.3f}, {180.4f, 200.3f}}, 40, 9.2f);
    // Measured from the pen, so the lower edge is at -9, below the baseline. From the rounded pen
    // (100, 210) the letters span 201 to 248 in y and 100 to 178 in x.
    RectF letters{0, 38 - 47, 78, 47};
    // Pen origin (100.4, 209.5) rounds to (100, 210).
    ExpectCorners(TextPlacement::Place(run, 40, letters),
                  {Vec2{100, 201}, {100, 248}, {178, 248}, {178, 201}});
}

TEST(TextPlacementTest, ARasterSmallerThanShownIsStretchedAboutThePen) {
    // The pen is at (0, 10), and the letters' 10 by 20 becomes 11 by 22, so they reach x = 11 and
    // y = 32. The pen itself does not move.
    TextDrawRun run = RunIn(Square(0, 0, 100), 44, 10);
    // Rendered at 40 pixels, shown at 44: every raster pixel covers 1.1 screen pixels.
    ExpectCorners(TextPlacement::Place(run, 40, {0, 0, 10, 20}),
                  {Vec2{0, 10}, {0, 32}, {11, 32}, {11, 10}});
}

TEST(TextPlacementTest, RotatedAndMirroredBoxesCarryTheLettersWithThem) {
    // Turned a quarter anticlockwise: the text runs up the screen, its top facing left.
    TextDrawRun turned = RunIn({Vec2{50.5f, 50}, {0.5f, 50}, {0.5f, 150}, {50.5f, 150}}, 40, 10);
    // Up the letters now means towards smaller x, so the baseline 10 in from x = 50.5 is at 40.5,
    // and letters 30 high reach 10.5. The half pixel stays: turned text is not rounded to whole
    // pixels.
    ExpectCorners(TextPlacement::Place(turned, 40, {0, 0, 20, 30}),
                  {Vec2{40.5f, 50}, {10.5f, 50}, {10.5f, 70}, {40.5f, 70}});
    // Mirrored left to right: the text runs leftwards from the box's first corner.
    TextDrawRun mirrored = RunIn({Vec2{100, 0}, {100, 40}, {20, 40}, {20, 0}}, 40, 10);
    // The pen is at (100, 10). The 30 of width is laid off to the left, ending at x = 70, and the
    // 20 of height upwards, ending at y = 30.
    ExpectCorners(TextPlacement::Place(mirrored, 40, {0, 0, 30, 20}),
                  {Vec2{100, 10}, {100, 30}, {70, 30}, {70, 10}});
    // Scaled to nothing: nothing to draw, and nothing undefined either.
    TextDrawRun gone = RunIn({Vec2{5, 5}, {5, 5}, {5, 5}, {5, 5}}, 40, 10);
    // The edges have no length and so no direction; dividing by that length would give values that
    // are not numbers. All four corners must fall on the point itself.
    ExpectCorners(TextPlacement::Place(gone, 40, {0, 0, 30, 20}),
                  {Vec2{5, 5}, {5, 5}, {5, 5}, {5, 5}});
}

// The first three numbers go into the run; `pixels` and `outline` are what the key must hold.
struct KeyCase {
    std::string name;
    float fontPixels;
    float outlinePixels;
    float outlineAlpha;
    int pixels;
    int outline;
};

void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

class TextKeyTable : public ::testing::TestWithParam<KeyCase> {};

TEST_P(TextKeyTable, RastersAtTheShownSizeInWholePixels) {
    const KeyCase& c = GetParam();
    TextDrawRun run;
    run.Text = "PLAY";
    run.Bold = true;
    run.FontPixels = c.fontPixels;
    run.OutlinePixels = c.outlinePixels;
    run.OutlineColor = ColorRGBA::Black().WithAlpha(c.outlineAlpha);
    // Keys hold whole pixels, so runs of slightly different size, such as 39.6 and 40, come out
    // with the same size.
    TextKey key = TextRenderer::KeyFor(run);
    EXPECT_EQ(key.Pixels, c.pixels);
    EXPECT_EQ(key.Outline, c.outline);
    EXPECT_EQ(key.Text, "PLAY");
    EXPECT_TRUE(key.Bold);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TextKeyTable,
    ::testing::Values(KeyCase{"RoundsTheSize", 39.6f, 0, 1, 40, 0},
                      KeyCase{"RoundsTheOutline", 40, 2.4f, 1, 40, 2},
                      KeyCase{"AHairlineStillShows", 40, 0.3f, 1, 40, 1},
                      KeyCase{"AnInvisibleOutlineIsNone", 40, 3, 0, 40, 0},
                      KeyCase{"AnOutlineCannotSwallowTheLetters", 40, 100, 1, 40, 11},
                      KeyCase{"TinyTextIsOnePixel", 0.2f, 0, 1, 1, 0},
                      KeyCase{"HugeTextIsStretched", 5000, 0, 1, TextRenderer::MAX_PIXELS, 0}),
    [](const auto& info) { return info.param.name; });

class TtfFontMetricsTest : public ::testing::Test {
protected:
    void SetUp() override {
        FontLocator locator = FontLocator::Standard();
        FontLookup regular = locator.Find(FontLocator::REGULAR);
        FontLookup bold = locator.Find(FontLocator::BOLD);
        // A machine without the fonts skips these tests instead of failing them. A font that was
        // found has an empty error, so the message names only what is missing.
        if (!regular.Path || !bold.Path) GTEST_SKIP() << regular.Error() << bold.Error();
        std::string error;
        _metrics = TtfFontMetrics::Open(*regular.Path, *bold.Path, &error);
        // A font that is there but cannot be opened is a real failure. Either way GoogleTest does
        // not run the test body, so the tests can dereference `_metrics` without checking it.
        ASSERT_NE(_metrics, nullptr) << error;
    }

    std::shared_ptr<TtfFontMetrics> _metrics;
};

TEST_F(TtfFontMetricsTest, WidthsAreTheFontsAndScaleWithTheSize) {
    const TtfFontMetrics& m = *_metrics;
    EXPECT_LT(m.MeasureWidth("iiii", 40, false), m.MeasureWidth("WWWW", 40, false) * 0.5f)
        << "a proportional font, not a fixed advance";
    EXPECT_GT(m.MeasureWidth("Coins", 40, true), m.MeasureWidth("Coins", 40, false));
    // Half the size gives exactly half the width, so advances must not be rounded to whole pixels
    // at each size.
    EXPECT_FLOAT_EQ(m.MeasureWidth("Coins", 20, false), m.MeasureWidth("Coins", 40, false) * 0.5f);
    EXPECT_EQ(m.MeasureWidth("", 40, false), 0.0f);
    // Layout measures words one by one; together they must come to the whole line.
    float pieces = m.MeasureWidth("1250", 72, false) + m.MeasureWidth("  ", 72, false);
    // Allows 2 percent of the font size, 1.44 pixels at 72, for small differences where the pieces
    // join.
    EXPECT_NEAR(pieces, m.MeasureWidth("1250  ", 72, false), 72 * 0.02f);
    // At size 100 the limits read as percentages of the size. They are loose bounds for a
    // plausible font, not its exact figures.
    EXPECT_GT(m.Ascent(100), 85.0f);
    EXPECT_LT(m.Ascent(100), 100.0f);
    EXPECT_GT(m.LineHeight(100), m.Ascent(100));
    EXPECT_LT(m.LineHeight(100), 130.0f);
}

} // namespace
} // namespace clawline
