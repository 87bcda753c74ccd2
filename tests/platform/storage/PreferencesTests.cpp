/*
 * Checks saved preferences from end to end: values that outlive the process, defaults, unusable
 * files, interrupted writes and the choice of data folder. Preferences and Storage keep static
 * state, so tests call Reload before checking what the disk holds, and clear the folder override
 * when another source should decide. The first test runs this same program again as a child, which
 * reads back what the parent saved. The table of unusable files also shows that the next write
 * replaces whatever was there.
 */
#include "platform/core/Log.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/FileReader.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/Storage.h"
#include "support/EngineFixture.h"
#include "support/HostileFile.h"

#include <cstdlib>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

namespace clawline {
namespace {

class PreferencesTest : public test::EngineFixture {};

TEST_F(PreferencesTest, SurvivesANewProcess) {
    Preferences::SetInt("maxinterstitial_interval", 45);
    Preferences::SetFloat("volume", 0.25f);
    Preferences::SetString("name", "Üma");
    // Run this same test program again, in a child process, over the same folder.
    std::string command =
        std::string("CLAWLINE_PREFS_CHILD=1 CLAWLINE_DATA_DIR='") + DataFolder().string() + "' '" +
        std::filesystem::read_symlink("/proc/self/exe").string() +
        "' --gtest_also_run_disabled_tests --gtest_filter=PreferencesChild.* > /dev/null 2>&1";
    // A skipped test exits with 0 as well, so the CLAWLINE_PREFS_CHILD=1 at the front of the
    // command is what makes a zero here mean that the values were read.
    EXPECT_EQ(std::system(command.c_str()), 0) << "the child could not read what was saved";
}

// Disabled so the normal run skips it; SurvivesANewProcess runs it in its child process.
TEST(PreferencesChild, DISABLED_ReadsWhatTheParentSaved) {
    if (!std::getenv("CLAWLINE_PREFS_CHILD"))
        GTEST_SKIP() << "runs as the child of SurvivesANewProcess";
    // An override outranks the environment, so it is cleared to let CLAWLINE_DATA_DIR lead to the
    // parent's folder.
    Storage::SetOverride({});
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("maxinterstitial_interval"), 45);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("volume"), 0.25f);
    EXPECT_EQ(Preferences::GetString("name"), "Üma");
}

TEST_F(PreferencesTest, DefaultsForMissingKeysAndWrongTypes) {
    Preferences::SetString("count", "three");
    // A value of the wrong type counts as missing for GetInt, which returns the caller's default
    // of 3, yet HasKey below still finds the key.
    EXPECT_EQ(Preferences::GetInt("count", 3), 3);
    EXPECT_EQ(Preferences::GetInt("missing", -1), -1);
    EXPECT_FALSE(Preferences::HasKey("missing"));
    EXPECT_TRUE(Preferences::HasKey("count"));
    Preferences::DeleteKey("count");
    EXPECT_FALSE(Preferences::HasKey("count"));
}

TEST_F(PreferencesTest, BrokenFileIsLoggedAndStartsEmpty) {
    // The stream is a temporary that closes at the end of this statement, so the text is in the
    // file before Reload.
    std::ofstream(DataFolder() / Preferences::FILE_NAME) << "{\"a\": 1, broken";
    Preferences::Reload();
    // The pair "a": 1 comes before the damage but must not be rescued: the default 9 shows that
    // the whole file was dropped.
    EXPECT_EQ(Preferences::GetInt("a", 9), 9);
    EXPECT_EQ(Log::Console().CountStartingWith(LogType::Error, "Preferences file"), 1);
}

struct UnusablePrefsCase {
    const char* Name;
    std::function<void(const std::filesystem::path&)> Make;
    const char* Reason;
};

void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

class UnusablePrefsTest : public test::EngineFixture,
                          public ::testing::WithParamInterface<UnusablePrefsCase> {};

TEST_P(UnusablePrefsTest, IsLoggedStartsEmptyAndIsReplacedByTheNextWrite) {
    std::filesystem::path path = DataFolder() / Preferences::FILE_NAME;
    GetParam().Make(path);
    Preferences::Reload();
    // The default 7 differs from the 3 saved further down, so neither check can pass on the
    // other's value.
    EXPECT_TRUE(test::HostileFile::RunsUnblocked(path, [] {
        EXPECT_EQ(Preferences::GetInt("volume", 7), 7);
    })) << "reading the preferences blocked";
    // Exactly one entry: reloading and then reading must not report the same file twice.
    EXPECT_EQ(Log::Console().CountStartingWith(LogType::Error, "Preferences file " + path.string() +
                                                                   " is unreadable"),
              1);
    EXPECT_TRUE(
        Log::Console().Contains(LogType::Error, path.string() + ": /: " + GetParam().Reason));

    Preferences::SetInt("volume", 3);
    // Drops the value held in memory, so the 3 below has to come from the file.
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("volume"), 3);
    // symlink_status does not follow links, so a link or pipe that was still in place would fail
    // this check.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(path)));
}

// The DeepNesting text is about 200 KB, under the 1048576-byte cap, so it gets as far as the
// nesting check. Its 100000 arrays inside one object make the 100001 levels in the message.
INSTANTIATE_TEST_SUITE_P(
    Files, UnusablePrefsTest,
    ::testing::Values(UnusablePrefsCase{"Fifo", test::HostileFile::Fifo,
                                        "the file is not a regular file"},
                      UnusablePrefsCase{"LinkToAnEndlessDevice", test::HostileFile::EndlessDevice,
                                        "the file is not a regular file"},
                      UnusablePrefsCase{"OverTheCap",
                                        [](const auto& p) {
                                            test::HostileFile::Sized(
                                                p, Preferences::MAX_FILE_BYTES + 1);
                                        },
                                        "the file is 1048577 bytes long, more than 1048576"},
                      UnusablePrefsCase{"DeepNesting",
                                        [](const auto& p) {
                                            WriteText(p, "{\"a\":" + std::string(100000, '[') +
                                                             std::string(100000, ']') + "}");
                                        },
                                        "the file nests 100001 levels deep, more than 16"},
                      UnusablePrefsCase{"NumberPastADouble",
                                        [](const auto& p) { WriteText(p, R"({"volume":1e309})"); },
                                        "the file is not valid JSON"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PreferencesTest, InterruptedWriteLeavesTheOldFile) {
    auto path = DataFolder() / "record.json";
    ASSERT_TRUE(AtomicFile::Write(path, "old"));
    // The failure setting is static and outlasts this write; it is set back to None below, or
    // later writes would fail as well.
    AtomicFile::SetFailureForTesting(AtomicFile::Failure::BeforeRename);
    EXPECT_FALSE(AtomicFile::Write(path, "new"));
    AtomicFile::SetFailureForTesting(AtomicFile::Failure::None);
    EXPECT_EQ(FileReader::Read(path, 16).ValueOr(""), "old");
    // Writing again shows that whatever the interrupted attempt left behind does not block the
    // next one.
    ASSERT_TRUE(AtomicFile::Write(path, "new"));
    EXPECT_EQ(FileReader::Read(path, 16).ValueOr(""), "new");
}

TEST(StorageTest, OverrideBeatsEnvironmentBeatsUserFolder) {
    ::setenv("CLAWLINE_DATA_DIR", "/tmp/clawline-env-folder", 1);
    // The trailing slash is dropped from the path that comes back.
    Storage::SetOverride("/tmp/clawline-flag-folder/");
    EXPECT_EQ(Storage::PersistentDataPath(), "/tmp/clawline-flag-folder");
    // An empty override means none, so the environment variable gets its turn.
    Storage::SetOverride({});
    EXPECT_EQ(Storage::PersistentDataPath(), "/tmp/clawline-env-folder");
    ::unsetenv("CLAWLINE_DATA_DIR");
    // Point the per-user folder at a scratch place so the test never touches a real home.
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // Copied before setenv runs, since changing the variable may invalidate the pointer that
    // getenv returned.
    std::string saved = oldXdg ? oldXdg : "";
    ::setenv("XDG_DATA_HOME", "/tmp/clawline-xdg", 1);
    // Called after each change of the environment here, so the folder is worked out from the new
    // values.
    Storage::Reset();
    EXPECT_EQ(Storage::PersistentDataPath(), "/tmp/clawline-xdg/Clawline/Clawline");
    // Only the null check uses the old pointer; the text comes from the copy. A variable that was
    // unset is unset again, not left empty.
    if (oldXdg)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    Storage::Reset();
    for (const char* made :
         {"/tmp/clawline-env-folder", "/tmp/clawline-flag-folder", "/tmp/clawline-xdg"})
        std::filesystem::remove_all(made);
}

} // namespace
} // namespace clawline
