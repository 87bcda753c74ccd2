#include "platform/core/Log.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/Storage.h"
#include "support/EngineFixture.h"

#include <cstdlib>
#include <fstream>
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
    EXPECT_EQ(std::system(command.c_str()), 0) << "the child could not read what was saved";
}

// Disabled so the normal run skips it; SurvivesANewProcess runs it in its child process.
TEST(PreferencesChild, DISABLED_ReadsWhatTheParentSaved) {
    if (!std::getenv("CLAWLINE_PREFS_CHILD"))
        GTEST_SKIP() << "runs as the child of SurvivesANewProcess";
    Storage::SetOverride({});
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("maxinterstitial_interval"), 45);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("volume"), 0.25f);
    EXPECT_EQ(Preferences::GetString("name"), "Üma");
}

TEST_F(PreferencesTest, DefaultsForMissingKeysAndWrongTypes) {
    Preferences::SetString("count", "three");
    EXPECT_EQ(Preferences::GetInt("count", 3), 3);
    EXPECT_EQ(Preferences::GetInt("missing", -1), -1);
    EXPECT_FALSE(Preferences::HasKey("missing"));
    EXPECT_TRUE(Preferences::HasKey("count"));
    Preferences::DeleteKey("count");
    EXPECT_FALSE(Preferences::HasKey("count"));
}

TEST_F(PreferencesTest, BrokenFileIsLoggedAndStartsEmpty) {
    std::ofstream(DataFolder() / Preferences::FILE_NAME) << "{\"a\": 1, broken";
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("a", 9), 9);
    EXPECT_EQ(Log::Console().CountStartingWith(LogType::Error, "Preferences file"), 1);
}

TEST_F(PreferencesTest, InterruptedWriteLeavesTheOldFile) {
    auto path = DataFolder() / "record.json";
    ASSERT_TRUE(AtomicFile::Write(path, "old"));
    AtomicFile::SetFailBeforeRenameForTesting(true);
    EXPECT_FALSE(AtomicFile::Write(path, "new"));
    AtomicFile::SetFailBeforeRenameForTesting(false);
    EXPECT_EQ(AtomicFile::Read(path).value_or(""), "old");
    ASSERT_TRUE(AtomicFile::Write(path, "new"));
    EXPECT_EQ(AtomicFile::Read(path).value_or(""), "new");
}

TEST(StorageTest, OverrideBeatsEnvironmentBeatsUserFolder) {
    ::setenv("CLAWLINE_DATA_DIR", "/tmp/clawline-env-folder", 1);
    Storage::SetOverride("/tmp/clawline-flag-folder/");
    EXPECT_EQ(Storage::PersistentDataPath(), "/tmp/clawline-flag-folder");
    Storage::SetOverride({});
    EXPECT_EQ(Storage::PersistentDataPath(), "/tmp/clawline-env-folder");
    ::unsetenv("CLAWLINE_DATA_DIR");
    // Point the per-user folder at a scratch place so the test never touches a real home.
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    std::string saved = oldXdg ? oldXdg : "";
    ::setenv("XDG_DATA_HOME", "/tmp/clawline-xdg", 1);
    Storage::Reset();
    EXPECT_EQ(Storage::PersistentDataPath(), "/tmp/clawline-xdg/Clawline/Clawline");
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
