/*
 * Checks how the log console folds repeated messages, and the ranges and repeatability of the
 * random generator. Both are reached through static calls, so each test first clears the console
 * or sets a seed.
 */
#include "platform/core/Log.h"
#include "platform/core/Random.h"

#include <gtest/gtest.h>

namespace clawline {
namespace {

TEST(LogTest, ConsoleKeepsTypesAndFoldsConsecutiveRepeats) {
    Log::Console().Clear();
    Log::Info("[APP OPEN ADS] waiting...");
    Log::Info("[APP OPEN ADS] waiting...");
    Log::Warning("low");
    // Not adjacent to the first two, so it opens a third entry instead of raising their count.
    Log::Info("[APP OPEN ADS] waiting...");
    const auto& entries = Log::Console().Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].RepeatCount, 2);
    EXPECT_EQ(LogTypeName(entries[1].Type), "Warning");
    // Counts repeats, not entries: 2 + 1.
    EXPECT_EQ(Log::Console().CountStartingWith(LogType::Log, "[APP OPEN ADS]"), 3);
    EXPECT_EQ(LogTypeName(LogType::Exception), "Exception");
    EXPECT_EQ(LogTypeName(LogType::Assert), "Assert");
}

TEST(RandomTest, RangesAndSeeding) {
    Random::SetSeed(42);
    int seenMin = 0, seenMax = 0;
    for (int i = 0; i < 10000; ++i) {
        int v = Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3) << "the int range excludes its max";
        seenMin += v == 0;
        seenMax += v == 2;
        float f = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
        ASSERT_LE(Random::InsideUnitSphere().SqrLength(), 1.0f);
    }
    // Three equally likely values give about 3333 each; the fixed seed keeps the outcome
    // repeatable.
    EXPECT_GT(seenMin, 3000);
    EXPECT_GT(seenMax, 3000);
    EXPECT_EQ(Random::Range(5, 5), 5);

    Random::SetSeed(7);
    std::uint32_t a = Random::NextUInt();
    float b = Random::Value();
    Random::SetSeed(7);
    EXPECT_EQ(Random::NextUInt(), a);
    EXPECT_EQ(Random::Value(), b);
}

} // namespace
} // namespace clawline
