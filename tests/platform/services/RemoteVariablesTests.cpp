/*
 * Puts a JSON file where the remote variables expect their server's answer and asks for keys
 * before and after it arrives. A test first sets the delay, and the file name if it needs one,
 * then writes the file and calls GetString, since the content is taken once and kept. A key
 * without a usable string gives the caller's fallback. Broken files are run through a
 * parameterised suite that expects one error however often the game asks.
 */
#include "platform/core/Log.h"
#include "platform/services/DesktopRemoteVariables.h"
#include "support/EngineFixture.h"
#include "support/HostileFile.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace clawline {
namespace {

class DesktopRemoteVariablesTest : public test::EngineFixture {
protected:
    std::filesystem::path StorageFile() const {
        return DataFolder() / std::string(DesktopRemoteVariables::FILE_NAME);
    }
    // Binary mode keeps the bytes as given, and the temporary stream closes at the end of the
    // statement, so the file is complete before it is read.
    static void Write(const std::filesystem::path& file, const std::string& text) {
        std::ofstream(file, std::ios::binary) << text;
    }
    // Counts by the opening words of the message, so rewording those in the back end would make
    // the zero checks pass for nothing.
    static int Errors() { return Log::Console().CountStartingWith(LogType::Error, "The remote"); }

    DesktopRemoteVariables Remote;
};

TEST_F(DesktopRemoteVariablesTest, TheAnswerArrivesAfterTheDelayFromTheStorageFolder) {
    Write(StorageFile(), R"({"appOpenAds": "1", "ab_experiment_name": " x "})");
    // Half a second is 30 frames: after 29 the fallback still comes back, and the 30th brings the
    // answer.
    Remote.AnswerDelay = 0.5f;
    EXPECT_EQ(Remote.GetString("appOpenAds", "none"), "none") << "no answer before the delay";
    Step(29);
    // Without a fallback argument an unanswered key gives an empty string.
    EXPECT_EQ(Remote.GetString("appOpenAds"), "");
    Step(1);
    EXPECT_EQ(Remote.GetString("appOpenAds"), "1");
    // The spaces around the value survive, so trimming is left to the caller.
    EXPECT_EQ(Remote.GetString("ab_experiment_name"), " x ");
    EXPECT_EQ(Remote.GetString("interstitialTimer", "d"), "d") << "a key the server did not send";
    EXPECT_EQ(Errors(), 0);
}

TEST_F(DesktopRemoteVariablesTest, TheFileIsReadOnceAsOneAnswer) {
    // With no delay the first GetString already answers, and no frame has to be stepped.
    Remote.AnswerDelay = 0;
    Write(StorageFile(), R"({"interstitialTimer": "30"})");
    EXPECT_EQ(Remote.GetString("interstitialTimer"), "30");
    // Replaces the file after the first lookup. A back end that read it again would answer 99.
    Write(StorageFile(), R"({"interstitialTimer": "99"})");
    EXPECT_EQ(Remote.GetString("interstitialTimer"), "30");
}

// Absence is normal at the default place, unlike for a file given by name, which must exist.
TEST_F(DesktopRemoteVariablesTest, NoFileInTheStorageFolderIsAServerWithNothingToSay) {
    Remote.AnswerDelay = 0;
    EXPECT_EQ(Remote.GetString("appOpenAds", "d"), "d");
    EXPECT_EQ(Errors(), 0);
}

TEST_F(DesktopRemoteVariablesTest, AFileGivenByNameIsReadInstead) {
    Remote.AnswerDelay = 0;
    // Both files hold the same key with different values, so the answer tells which one was read.
    Write(StorageFile(), R"({"appOpenAds": "0"})");
    Remote.File = DataFolder() / "elsewhere.json";
    Write(Remote.File, R"({"appOpenAds": "1"})");
    EXPECT_EQ(Remote.GetString("appOpenAds"), "1");
}

TEST_F(DesktopRemoteVariablesTest, AValueThatIsNoStringIsLeftOutAndTheRestAnswers) {
    Remote.AnswerDelay = 0;
    Write(StorageFile(), R"({"interstitialTimer": 30, "appOpenAds": "1", "a/b": null})");
    EXPECT_EQ(Remote.GetString("interstitialTimer", "d"), "d");
    EXPECT_EQ(Remote.GetString("appOpenAds"), "1");
    EXPECT_EQ(Remote.GetString("a/b", "d"), "d");
    // Two values are bad, yet both are reported within a single error.
    ASSERT_EQ(Errors(), 1) << "one line for the file";
    const std::string& error = Log::Console().Entries().back().Message;
    EXPECT_NE(error.find("/interstitialTimer: the value is a number, not a string"),
              std::string::npos)
        << error;
    // The path is a JSON Pointer, in which a slash inside a key is escaped as ~1, so the key a/b
    // reads a~1b.
    EXPECT_NE(error.find("/a~1b: the value is a null, not a string"), std::string::npos) << error;
}

/// Something put where the file is expected, and what the logged error says of it.
struct BrokenCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* Name;
    std::function<void(const std::filesystem::path&)> Make;
    const char* Says;
};

// GoogleTest finds this by argument lookup and prints the name instead of the struct's raw bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.Name;
}

class BrokenRemoteFileTest : public DesktopRemoteVariablesTest,
                             public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenRemoteFileTest, IsLoggedOnceAndAnswersNothing) {
    const BrokenCase& c = GetParam();
    Remote.AnswerDelay = 0;
    c.Make(StorageFile());
    // A plain open of a FIFO without a writer would wait forever, so the lookups run under a guard
    // against blocking.
    EXPECT_TRUE(test::HostileFile::RunsUnblocked(StorageFile(), [&] {
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Remote.GetString("appOpenAds", "d"), "d");
    }));
    // Three lookups and one error: a failed read is remembered just like a good one.
    ASSERT_EQ(Errors(), 1);
    const std::string& error = Log::Console().Entries().back().Message;
    EXPECT_NE(error.find(StorageFile().string()), std::string::npos) << error;
    EXPECT_NE(error.find(c.Says), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Files, BrokenRemoteFileTest,
    ::testing::Values(
        BrokenCase{"NotJson",
                   [](const std::filesystem::path& p) { std::ofstream(p) << R"({"appOpenAds": )"; },
                   "the file is not valid JSON"},
        BrokenCase{"AnArray",
                   [](const std::filesystem::path& p) { std::ofstream(p) << R"(["appOpenAds"])"; },
                   "the file holds a array"},
        BrokenCase{"NestedDeep",
                   [](const std::filesystem::path& p) {
                       // The brackets are balanced and the text is valid JSON, so it is the depth
                       // that gets it refused.
                       std::ofstream(p)
                           << "{\"a\":" << std::string(200, '[') << std::string(200, ']') << "}";
                   },
                   "levels deep"},
        BrokenCase{"NotUtf8",
                   [](const std::filesystem::path& p) {
                       std::ofstream(p, std::ios::binary) << "{\"appOpenAds\": \"\xff\"}";
                   },
                   "the file is not valid JSON"},
        BrokenCase{"TooLarge",
                   [](const std::filesystem::path& p) {
                       // One byte over the limit, the smallest size that must be refused.
                       test::HostileFile::Sized(p, DesktopRemoteVariables::MAX_FILE_BYTES + 1);
                   },
                   "bytes"},
        BrokenCase{"Fifo", test::HostileFile::Fifo, "not a regular file"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(DesktopRemoteVariablesTest, AMissingFileGivenByNameIsAnError) {
    Remote.AnswerDelay = 0;
    Remote.File = DataFolder() / "typo.json";
    EXPECT_EQ(Remote.GetString("appOpenAds", "d"), "d");
    EXPECT_EQ(Remote.GetString("appOpenAds", "d"), "d");
    EXPECT_EQ(Errors(), 1);
}

} // namespace
} // namespace clawline
