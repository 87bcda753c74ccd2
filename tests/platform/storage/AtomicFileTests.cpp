/*
 * Checks that AtomicFile::Write delivers its text to the target even when something already sits
 * at the temporary name beside it. Each case plants a link or a leftover file there, and one
 * shared body then writes and inspects the folder. A bystander called "victim" and a name that
 * must stay absent, "elsewhere", show whether the write followed a link.
 */
#include "platform/storage/AtomicFile.h"
#include "platform/storage/FileReader.h"
#include "support/EngineFixture.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>

namespace clawline {
namespace {

struct PlantedCase {
    const char* Name;
    /// Puts something at the temporary name, given the folder it is in.
    std::function<void(const std::filesystem::path& temp, const std::filesystem::path& folder)>
        Plant;
};

// A failed read gives a marker text, so an unreadable file cannot pass for an empty one.
std::string Contents(const std::filesystem::path& path) {
    return FileReader::Read(path, 1024).ValueOr("<unreadable>");
}

// The temporary name is known to anyone, so whatever waits there must neither receive the
// write nor stop it.
class PlantedTemporaryTest : public ::testing::TestWithParam<PlantedCase> {};

TEST_P(PlantedTemporaryTest, TheWriteGoesToTheFileAndNowhereElse) {
    test::TempFolder folder;
    std::filesystem::path file = folder.Path() / "record.json";
    std::filesystem::path temp = file;
    // += appends without a separator, giving "record.json.tmp" in the same folder. This has to
    // match the name AtomicFile uses, or the planted item would not be in its way.
    temp += ".tmp";
    std::ofstream(folder.Path() / "victim") << "victim";
    GetParam().Plant(temp, folder.Path());

    std::string error;
    ASSERT_TRUE(AtomicFile::Write(file, "new", &error)) << error;
    EXPECT_EQ(Contents(file), "new");
    // If a planted link were renamed into place, the file could read correctly while its data
    // lived elsewhere.
    EXPECT_FALSE(std::filesystem::is_symlink(file));
    EXPECT_EQ(Contents(folder.Path() / "victim"), "victim");
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "elsewhere"))
        << "a dangling link's target was created";
    // symlink_status looks at the name itself. A plain exists(temp) follows links and would report
    // a dangling one as absent.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(temp)));
}

INSTANTIATE_TEST_SUITE_P(Planted, PlantedTemporaryTest,
                         ::testing::Values(PlantedCase{"LinkToAnotherFile",
                                                       [](const auto& temp, const auto& folder) {
                                                           std::filesystem::create_symlink(
                                                               folder / "victim", temp);
                                                       }},
                                           PlantedCase{"DanglingLink",
                                                       [](const auto& temp, const auto& folder) {
                                                           std::filesystem::create_symlink(
                                                               folder / "elsewhere", temp);
                                                       }},
                                           PlantedCase{"LeftoverOfACrash",
                                                       [](const auto& temp, const auto&) {
                                                           // Longer than the "new" written later, so reusing
                                                           // this file without emptying it would leave a tail
                                                           // behind the text.
                                                           std::ofstream(temp) << "half a rec";
                                                       }}),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace clawline
