#include "autoplay/AutoplayReport.h"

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
