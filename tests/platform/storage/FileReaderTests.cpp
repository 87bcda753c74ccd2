/*
 * Checks that FileReader::Read returns a regular file's contents up to a cap and answers anything
 * else with one error instead of blocking. Each table row pairs a function that creates something
 * at a path with the contents or message to expect. The shared body creates it in a fresh folder,
 * reads it under a guard against blocking and compares. A separate test covers the caller's own
 * wording for a file that cannot be opened.
 */
#include "platform/storage/FileReader.h"
#include "support/EngineFixture.h"
#include "support/HostileFile.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>

namespace clawline {
namespace {

using test::HostileFile;

// The messages in the table spell out 16 and 17, so a new cap means editing them too.
constexpr std::size_t CAP = 16;

// Exactly one of Contents and Error is set in each row; the test body branches on Contents.
struct ReadCase {
    const char* Name;
    std::function<void(const std::filesystem::path&)> Make;
    /// What the read gives: the contents, or else the error's message.
    const char* Contents;
    const char* Error;
};

void Write(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<ReadCase> ReadCases() {
    return {
        {"RegularFile", [](const auto& p) { Write(p, "{\"a\":1}"); }, "{\"a\":1}", nullptr},
        {"EmptyFile", [](const auto& p) { Write(p, ""); }, "", nullptr},
        {"ExactlyTheCap", [](const auto& p) { Write(p, std::string(CAP, 'x')); },
         "xxxxxxxxxxxxxxxx", nullptr},
        {"LinkToARegularFile",
         [](const auto& p) {
             // Links are not refused as such: what counts is the file at the other end, as the
             // endless device row shows from the other side.
             Write(p.string() + ".real", "linked");
             std::filesystem::create_symlink(p.string() + ".real", p);
         },
         "linked", nullptr},
        {"Missing", [](const auto&) {}, nullptr, "the file is missing or cannot be read"},
        {"Fifo", HostileFile::Fifo, nullptr, "the file is not a regular file"},
        {"LinkToAnEndlessDevice", HostileFile::EndlessDevice, nullptr,
         "the file is not a regular file"},
        {"Folder", [](const auto& p) { std::filesystem::create_directory(p); }, nullptr,
         "the file is not a regular file"},
        {"OverTheCap", [](const auto& p) { HostileFile::Sized(p, CAP + 1); }, nullptr,
         "the file is 17 bytes long, more than 16"},
        {"HugeAndSparse", [](const auto& p) { HostileFile::Sized(p, 1ULL << 33); }, nullptr,
         "the file is 8589934592 bytes long, more than 16"},
        // Files under /proc claim a size of 0 and hold more: the cap holds on what is read.
        {"ClaimsNoSizeButHoldsMore",
         [](const auto& p) { std::filesystem::create_symlink("/proc/self/status", p); }, nullptr,
         "the file is more than 16 bytes long"},
    };
}

class FileReaderTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(FileReaderTest, ReadsOnlyARegularFileUpToItsCap) {
    const ReadCase& c = GetParam();
    test::TempFolder folder;
    std::filesystem::path path = folder.Path() / "data.json";
    c.Make(path);
    // Stays empty unless the read returns, so a read that never finished is told apart from one
    // that failed.
    std::optional<Result<std::string>> read;
    EXPECT_TRUE(HostileFile::RunsUnblocked(path, [&] { read = FileReader::Read(path, CAP); }))
        << "the read blocked";
    ASSERT_TRUE(read);
    // Tests the pointer, not the text: EmptyFile expects "", which is not null and so takes this
    // branch.
    if (c.Contents) {
        ASSERT_TRUE(read->IsOk()) << read->ErrorText();
        EXPECT_EQ(read->Value(), c.Contents);
        return;
    }
    ASSERT_FALSE(read->HasValue());
    ASSERT_EQ(read->Errors().size(), 1u);
    // The middle argument, the place inside the file, is empty because the error concerns the file
    // as a whole; it prints as "/" in the test below.
    EXPECT_EQ(read->Errors()[0], DataError(path.string(), "", c.Error));
}

INSTANTIATE_TEST_SUITE_P(Files, FileReaderTest, ::testing::ValuesIn(ReadCases()),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(FileReader, EachReaderKeepsItsOwnWordsForAFileThatCannotBeOpened) {
    test::TempFolder folder;
    Result<std::string> read =
        FileReader::Read(folder.Path() / "none.rec", CAP, "cannot be opened");
    ASSERT_FALSE(read);
    EXPECT_EQ(read.ErrorText(), (folder.Path() / "none.rec").string() + ": /: cannot be opened");
}

} // namespace
} // namespace clawline
