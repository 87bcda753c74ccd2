/*
 * Checks, on plain numbers, the conversion of a mouse position to a drawable pixel and the
 * statistics kept over frame times. The pointer cases sit in a table that runs one test body per
 * row, while the frame times are fed by hand into three separate collectors: empty, three samples
 * and a hundred.
 */
#include "platform/render/FrameTimeStats.h"
#include "platform/render/PointerMapping.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace clawline {
namespace {

// The mouse arrives in window points from the top-left; the game wants drawable pixels from
// the bottom-left.
struct MappingCase {
    std::string name;
    int windowW, windowH, drawableW, drawableH;
    Vec2 window;
    Vec2 screen;
};

void PrintTo(const MappingCase& c, std::ostream* os) {
    *os << c.name;
}

class PointerMappingTable : public ::testing::TestWithParam<MappingCase> {};

TEST_P(PointerMappingTable, FlipsYAndScalesToDrawablePixels) {
    const MappingCase& c = GetParam();
    Vec2 s = PointerMapping(c.windowW, c.windowH, c.drawableW, c.drawableH)
                 .ToScreen(c.window.x, c.window.y);
    EXPECT_FLOAT_EQ(s.x, c.screen.x);
    EXPECT_FLOAT_EQ(s.y, c.screen.y);
}

// HighDpiDoubles: both axes scale by 2, so x is 100 * 2 = 200 and y is (960 - 160) * 2 = 1600.
// With all sizes zero the result must still be a finite number, not a division by zero.
INSTANTIATE_TEST_SUITE_P(
    Table, PointerMappingTable,
    ::testing::Values(MappingCase{"TopLeftIsScreenTop", 540, 960, 540, 960, {0, 0}, {0, 960}},
                      MappingCase{"BottomRight", 540, 960, 540, 960, {540, 960}, {540, 0}},
                      MappingCase{"Centre", 540, 960, 540, 960, {270, 480}, {270, 480}},
                      MappingCase{"HighDpiDoubles", 540, 960, 1080, 1920, {100, 160}, {200, 1600}},
                      MappingCase{"DegenerateWindowStaysFinite", 0, 0, 0, 0, {0, 0}, {0, 1}}),
    [](const auto& info) { return info.param.name; });

TEST(FrameTimeStatsTest, MedianAndNearestRankP99) {
    FrameTimeStats empty;
    EXPECT_EQ(empty.Median(), 0.0);
    EXPECT_EQ(empty.Percentile(99), 0.0);

    FrameTimeStats odd;
    for (double ms : {5.0, 1.0, 3.0})
        odd.Add(ms);
    EXPECT_EQ(odd.Median(), 3.0);

    // 1..100 ms, fed in reverse: the median sits between 50 and 51; p99 is the 99th value.
    FrameTimeStats run;
    for (int i = 100; i >= 1; --i)
        run.Add(static_cast<double>(i));
    EXPECT_DOUBLE_EQ(run.Median(), 50.5);
    EXPECT_DOUBLE_EQ(run.Percentile(99), 99.0);
    EXPECT_DOUBLE_EQ(run.Percentile(100), 100.0);
    // Percentile 0 has no rank of its own and gives the smallest sample.
    EXPECT_DOUBLE_EQ(run.Percentile(0), 1.0);
    EXPECT_EQ(run.Summary(), "frame time median 50.50 ms p99 99.00 ms over 100 frames");
}

} // namespace
} // namespace clawline
