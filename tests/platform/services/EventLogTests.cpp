/*
 * Writes events through EventLog into the fixture's data folder and reads the file back as lines
 * to check format, numbering, rotation and failure handling. Times are passed in, so the output
 * can be compared exactly. File system obstacles such as a directory, a link or a nearly full file
 * are put in place before the first write. The sequence number ties the tests together: it counts
 * writes per log object, including those that were dropped and those that went to a new file.
 */
#include "platform/core/Log.h"
#include "platform/services/EventLog.h"
#include "support/EngineFixture.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>
#include <vector>

namespace clawline {
namespace {

using namespace std::chrono;
using Json = nlohmann::ordered_json;

// A file that cannot be opened gives an empty list, so tests check the line count before they
// index.
std::vector<std::string> Lines(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class EventLogTest : public test::EngineFixture {
protected:
    // Chosen with a non-zero millisecond part, which must come out as 10:11:12.345Z in the written
    // line.
    const UtcClock::TimePoint at = sys_days{2024y / 5 / 1} + 10h + 11min + 12s + 345ms;
    std::filesystem::path File() const { return DataFolder() / "events.jsonl"; }
};

TEST_F(EventLogTest, EachEventIsOneLineWithItsTimeSessionAndSequence) {
    {
        // The block destroys this log before another opens the same name, so the third line proves
        // that reopening appends.
        EventLog log("events.jsonl");
        log.Write("LevelStart", Json{{"levelNum", 3}, {"missionType", "Level"}}, at);
        log.Write("d3_retained", nullptr, at + 2s);
    }
    EventLog reopened("events.jsonl");
    reopened.Write("later", Json::object(), at + 1h);

    std::vector<std::string> lines = Lines(File());
    ASSERT_EQ(lines.size(), 3u);
    // Compared as text, which also pins the key order and the absence of spaces. The ordered JSON
    // type keeps levelNum before missionType.
    EXPECT_EQ(lines[0], R"({"time":"2024-05-01T10:11:12.345Z","session":")" +
                            EventLog::SessionId() +
                            R"(","seq":1,"event":"LevelStart","params":{"levelNum":3,)"
                            R"("missionType":"Level"}})");
    Json second = Json::parse(lines[1]);
    EXPECT_EQ(second["seq"], 2);
    EXPECT_EQ(second["params"], Json::object()) << "no parameters is an empty object";
    EXPECT_EQ(Json::parse(lines[2])["seq"], 1) << "each log counts its own lines";
    EXPECT_EQ(Json::parse(lines[2])["session"], EventLog::SessionId());
}

TEST_F(EventLogTest, TheLineThatWouldPassTheCapGoesToANewFileAndTheFullOneMovesAside) {
    // Sparse: the size is what counts, not the bytes.
    { std::ofstream(File()) << "{}\n"; }
    // Leaves room for 200 bytes: enough for the short event, but not for the later one, whose
    // padding alone is that long.
    std::filesystem::resize_file(File(), EventLog::MAX_FILE_BYTES - 200);
    { std::ofstream(DataFolder() / "events.1.jsonl") << "the generation before\n"; }
    EventLog log("events.jsonl");
    log.Write("fits", nullptr, at);
    // The size identifies this file after it has been renamed, without reading it back.
    const std::uintmax_t full = std::filesystem::file_size(File());
    EXPECT_GT(full, EventLog::MAX_FILE_BYTES - 200);
    EXPECT_EQ(Lines(DataFolder() / "events.1.jsonl"),
              (std::vector<std::string>{"the generation before"}));

    log.Write("does not fit", Json{{"padding", std::string(200, 'x')}}, at);
    EXPECT_EQ(log.RotatedPath(), DataFolder() / "events.1.jsonl");
    EXPECT_EQ(std::filesystem::file_size(log.RotatedPath()), full)
        << "the full file replaced the generation before";
    std::vector<std::string> lines = Lines(File());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(Json::parse(lines[0])["event"], "does not fit");
    // Numbering carries on over the rotation, so the new file starts at 2 and not at 1.
    EXPECT_EQ(Json::parse(lines[0])["seq"], 2);
}

TEST_F(EventLogTest, AnUnwritableFileDropsLinesLogsOnceAndRecovers) {
    // A directory under the file's name makes opening it for writing fail whatever rights the user
    // has.
    std::filesystem::create_directory(File());
    EventLog log("events.jsonl");
    log.Write("first", nullptr, at);
    log.Write("second", nullptr, at);
    // Two failed writes but one error line: a lasting failure must not flood the log.
    EXPECT_EQ(Log::Console().CountStartingWith(LogType::Error, "[EventLog] cannot open"), 1);

    // Nothing was put inside the directory, so a plain remove works and the next write can create
    // the file.
    std::filesystem::remove(File());
    log.Write("third", nullptr, at);
    EXPECT_TRUE(Log::Console().Contains(LogType::Warning, "[EventLog] " + File().string() +
                                                              " is written again; 2 event(s) "
                                                              "were dropped"));
    std::vector<std::string> lines = Lines(File());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(Json::parse(lines[0])["seq"], 3) << "the gap shows what was dropped";
}

TEST_F(EventLogTest, ALinkAtTheNameIsNotFollowed) {
    const std::filesystem::path elsewhere = DataFolder() / "elsewhere.txt";
    { std::ofstream(elsewhere) << "untouched\n"; }
    // The link's target exists and is writable, so a write that followed it would succeed and
    // change the text.
    std::filesystem::create_symlink(elsewhere, File());
    EventLog log("events.jsonl");
    log.Write("event", nullptr, at);
    EXPECT_EQ(Lines(elsewhere), (std::vector<std::string>{"untouched"}));
    EXPECT_EQ(Log::Console().CountStartingWith(LogType::Error, "[EventLog]"), 1);
}

TEST_F(EventLogTest, BrokenTextIsWrittenWithReplacementsAndEchoedWhenAsked) {
    EventLog log("events.jsonl");
    // The echo is a static switch shared by all logs. It is turned off again before the
    // assertions, so a failed one cannot leave it on.
    EventLog::SetEchoToStderr(true);
    ::testing::internal::CaptureStderr();
    // The byte 0xFF cannot occur in valid UTF-8. It becomes U+FFFD, the bytes EF BF BD, and the
    // rest of the text stays.
    log.Write("attribution", Json{{"network", std::string("Org\xff")}}, at);
    std::string echoed = ::testing::internal::GetCapturedStderr();
    EventLog::SetEchoToStderr(false);
    std::vector<std::string> lines = Lines(File());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(Json::parse(lines[0])["params"]["network"], "Org\xEF\xBF\xBD");
    EXPECT_EQ(echoed, "[events.jsonl] " + lines[0] + "\n");
}

} // namespace
} // namespace clawline
