/*
 * Drives SaveWriter against real files in a temporary folder: requests go in through Write, Flush
 * waits them out, and the file is read back and compared. One test reads from a second thread
 * during a burst to catch half-written content. The others check that destroying the writer
 * completes its requests and that a failed write is reported while the old content survives.
 */
#include "platform/storage/FileReader.h"
#include "platform/storage/SaveWriter.h"
#include "support/EngineFixture.h"

#include <atomic>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace clawline {
namespace {

// A failed read gives a marker without a colon, so IsWholeVersion counts it as torn.
std::string Contents(const std::filesystem::path& path) {
    return FileReader::Read(path, 1 << 20).ValueOr("<unreadable>");
}

/// A version the reader can tell from any mix of two: its number, padded to a fixed length
/// with a filler that tells the version too.
std::string Version(int n) {
    // The filler repeats every 26 numbers: 1 and 27 both fill with 'b', and only the prefix tells
    // them apart.
    return std::to_string(n) + ":" + std::string(4096, static_cast<char>('a' + n % 26));
}

// Rebuilds the version named by the prefix and compares in full, so a cut-off tail fails too.
bool IsWholeVersion(const std::string& text) {
    const auto colon = text.find(':');
    if (colon == std::string::npos) return false;
    const int n = std::stoi(text.substr(0, colon));
    return text == Version(n);
}

TEST(SaveWriterTest, ABurstLandsTheNewestAndEveryReadMeanwhileIsAWholeVersion) {
    test::TempFolder folder;
    const std::filesystem::path file = folder.Path() / "record.json";
    constexpr int VERSIONS = 200;
    std::atomic<bool> writing = true;
    std::atomic<int> torn = 0;
    std::atomic<int> reads = 0;
    SaveWriter writer;
    // Version 0 must be on disk before the reader starts, or its first reads would find no file
    // and count as torn.
    writer.Write(file, Version(0));
    writer.Flush();
    std::thread reader([&] {
        while (writing) {
            if (!IsWholeVersion(Contents(file))) ++torn;
            ++reads;
        }
    });
    for (int n = 1; n < VERSIONS; ++n)
        writer.Write(file, Version(n));
    // Flushing before the flag drops keeps the reader going until the last write is done.
    writer.Flush();
    writing = false;
    reader.join();

    EXPECT_EQ(Contents(file), Version(VERSIONS - 1)) << "the last asked for is the one kept";
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";
    EXPECT_EQ(writer.Written() + writer.Coalesced(), std::uint64_t(VERSIONS));
    EXPECT_TRUE(writer.TakeErrors().empty());
    EXPECT_TRUE(writer.Idle());
}

TEST(SaveWriterTest, GoingAwayFinishesEveryFileAskedFor) {
    test::TempFolder folder;
    {
        // The inner scope destroys the writer without a Flush, so the destructor itself has to
        // finish what is pending.
        SaveWriter writer;
        for (int n = 0; n < 20; ++n) {
            writer.Write(folder.Path() / "a.json", "a" + std::to_string(n));
            writer.Write(folder.Path() / "b.json", "b" + std::to_string(n));
        }
    }
    EXPECT_EQ(Contents(folder.Path() / "a.json"), "a19");
    EXPECT_EQ(Contents(folder.Path() / "b.json"), "b19");
}

TEST(SaveWriterTest, AFailedWriteIsKeptForTheCallerOnceAndTheNextOneLands) {
    test::TempFolder folder;
    const std::filesystem::path file = folder.Path() / "record.json";
    SaveWriter writer;
    writer.Write(file, "old");
    writer.Flush();
    // A folder where the temporary file must go fails the write, as a full disk would.
    std::filesystem::path blocker = file;
    // += extends the file name to record.json.tmp, where /= would make a path below the file.
    blocker += ".tmp";
    std::filesystem::create_directory(blocker);
    writer.Write(file, "lost");
    writer.Flush();
    const std::vector<std::string> errors = writer.TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("record.json.tmp"), std::string::npos) << errors[0];
    EXPECT_TRUE(writer.TakeErrors().empty());
    EXPECT_EQ(Contents(file), "old");

    std::filesystem::remove(blocker);
    writer.Write(file, "new");
    writer.Flush();
    EXPECT_EQ(Contents(file), "new");
}

} // namespace
} // namespace clawline
