#include "autoplay/AutoplayReport.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace clawline {
namespace {

BotSight PlayingLevel(int total, bool woken = true) {
    BotSight sight;
    sight.Scene = "Game";
    sight.Level = SeenLevel{};
    sight.Level->Ref = "Level " + std::to_string(total);
    sight.Level->Total = total;
    sight.Level->Level = total;
    sight.Level->EnemiesActivated = woken;
    return sight;
}

TEST(AutoplayReport, EachLevelKeepsTheCostOfItsOwnFrames) {
    AutoplayReport report;
    report.CountFrame(9000.0, 5000); // loading, before any level: nobody's
    report.Track(PlayingLevel(0, false));
    report.Track(PlayingLevel(0));
    // 100 frames: 1..100 us; two of them allocate.
    for (int i = 1; i <= 100; ++i)
        report.CountFrame(i, i == 50 ? 7 : i == 90 ? 3 : 0);
    report.Track(PlayingLevel(1, false));
    report.Track(PlayingLevel(1));
    report.CountFrame(40.0, 0);

    nlohmann::ordered_json json = report.ToJson();
    const auto& first = json["levels"][0];
    EXPECT_EQ(first["frameMicroseconds"],
              (nlohmann::ordered_json{{"p50", 50.0}, {"p99", 99.0}, {"max", 100.0}}));
    EXPECT_EQ(first["allocations"], 10);
    EXPECT_EQ(first["allocatingFrames"], 2);
    EXPECT_EQ(first["mostFrameAllocations"], 7);
    const auto& second = json["levels"][1];
    EXPECT_EQ(second["frameMicroseconds"]["max"], 40.0);
    EXPECT_EQ(second["allocations"], 0);
    // The run's figures are over every level's frames.
    EXPECT_EQ(json["frameMicroseconds"]["max"], 100.0);
    EXPECT_EQ(json["allocations"], 10);
    EXPECT_EQ(json["mostFrameAllocations"], 7);
    EXPECT_NE(report.Summary().find("frame p50 50 us, p99 99 us, max 100 us; 10 allocations in 2 "
                                    "frames"),
              std::string::npos)
        << report.Summary();
}

TEST(AutoplayReport, ALongRunKeepsTheSameFiguresWithoutKeepingEveryFrame) {
    // Thirty levels of 200 frames each (level L's frames cost L + 0.01 * i us): the figures
    // read the same whether a level's frames are still kept or were summed up once the run had
    // gone too far on for the level to come back; only the last few levels keep theirs.
    AutoplayReport report;
    std::vector<float> all;
    for (int level = 0; level < 30; ++level) {
        report.Track(PlayingLevel(level, false));
        report.Track(PlayingLevel(level));
        for (int i = 0; i < 200; ++i) {
            float us = static_cast<float>(level) + 0.01f * static_cast<float>(i) + 10.0f;
            report.CountFrame(us, 0);
            all.push_back(us);
        }
    }
    std::sort(all.begin(), all.end());
    auto rounded = [](float us) { return std::round(static_cast<double>(us) * 10.0) / 10.0; };
    nlohmann::ordered_json json = report.ToJson();
    EXPECT_EQ(json["frameMicroseconds"]["p50"], rounded(all[all.size() / 2 - 1]));
    EXPECT_EQ(json["frameMicroseconds"]["p99"], rounded(all[all.size() * 99 / 100 - 1]));
    EXPECT_EQ(json["frameMicroseconds"]["max"], rounded(all.back()));
    // Level 3: frames 13.00 .. 14.99 us.
    EXPECT_EQ(json["levels"][3]["frameMicroseconds"],
              (nlohmann::ordered_json{{"p50", 14.0}, {"p99", 15.0}, {"max", 15.0}}));
    std::size_t kept = 0;
    for (const auto& [key, level] : report.Levels())
        kept += level.FrameMicroseconds.size();
    EXPECT_LE(kept, static_cast<std::size_t>(LevelResult::REVISIT_SPAN + 1) * 200);
}

TEST(FrameTimes, PercentilesHoldAcrossFineCoarseAndLongFrames) {
    // A tenth of a microsecond below a millisecond, ten microseconds to a tenth of a second
    // (answered by the bucket's upper edge), and longer frames as they are.
    FrameTimes times;
    for (float us : {20.04f, 999.96f, 1503.0f, 250000.0f})
        times.Add(us);
    EXPECT_EQ(times.Count(), 4u);
    EXPECT_DOUBLE_EQ(times.Percentile(0.25), 20.0);
    EXPECT_DOUBLE_EQ(times.Percentile(0.50), 1010.0) << "999.96 rounds to a millisecond";
    EXPECT_DOUBLE_EQ(times.Percentile(0.75), 1510.0);
    EXPECT_DOUBLE_EQ(times.Percentile(1.00), 250000.0);
    EXPECT_DOUBLE_EQ(times.Max(), 250000.0);
    FrameTimes none;
    EXPECT_EQ(none.Percentile(0.5), 0.0);
    none.Add(times);
    EXPECT_DOUBLE_EQ(none.Percentile(0.75), 1510.0);
}

TEST(AutoplayReport, ALevelWithoutMeasuredFramesReportsZeroes) {
    AutoplayReport report;
    report.Track(PlayingLevel(0, false));
    report.Track(PlayingLevel(0));
    nlohmann::ordered_json level = report.ToJson()["levels"][0];
    EXPECT_EQ(level["frameMicroseconds"],
              (nlohmann::ordered_json{{"p50", 0.0}, {"p99", 0.0}, {"max", 0.0}}));
    EXPECT_EQ(level["allocations"], 0);
}

} // namespace
} // namespace clawline
