/*
 * Takes the player's save record through first start, lazy loading, foreground and background
 * saving, failed writes and damaged files. A test typically plants raw text or changes the live
 * record, calls Load or Save, then compares the file, the record in memory and the number of
 * console errors and warnings. Relaunch stands for a new process, so what is read after it has to
 * come from the file. Simulated write failures are static state in AtomicFile, so they are armed
 * through objects whose destructors disarm them.
 */
#include "GameFixture.h"
#include "game/save/PersistentData.h"
#include "platform/core/Log.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/Preferences.h"
#include "support/HostileFile.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace clawline::test {
namespace {

// Compared with the file character by character, so key order and number form (0.0 for the float)
// matter. A field added, moved or given another default must be changed here too. The same text is
// expected when a fresh record replaces an unusable file.
constexpr const char* DEFAULT_RECORD =
    R"({"LaunchCount":0,"UnlockProgress":0.0,"CurrentSkin":0,"UnlockedSkins":[0],)"
    R"("ColorsSwitched":0,"CurrentColor":0,"CurrentHealth":3,"CurrentKills":0,"CurrentWorld":0,)"
    R"("TotalLevel":0,"TotalStage":0,"CurrentLevel":0,"CurrentStage":0,"LevelAttempt":0,)"
    R"("Currency":0,"LaunchPower":0,"Vibrate":true,"LastLogin":"","InstallTime":"",)"
    R"("RewardedWatched":0})";

// One entry can stand for several equal messages, so the repeat counts are summed: an error logged
// twice in a row counts as 2 even when it is kept as one entry.
int Errors() {
    int n = 0;
    for (const LogEntry& e : Log::Console().Entries())
        if (e.Type == LogType::Error) n += e.RepeatCount;
    return n;
}

// With no argument this counts each warning that has the save prefix. Callers that want one field
// pass its name with a colon, such as "Currency:", so that a longer name with the same beginning
// cannot match.
int SaveWarnings(const std::string& field = "") {
    return Log::Console().CountStartingWith(LogType::Warning, "[PersistentData] " + field);
}

bool LoggedReadFailure(const std::filesystem::path& path) {
    return Log::Console().Contains(LogType::Error,
                                   "Failed to read JSON at filePath: " + path.string());
}

// Makes saves fail just before the rename for as long as the object lives. The destructor ends the
// failure even when the scope is left early, so it cannot spill into later tests.
struct FailBeforeRename {
    FailBeforeRename() { AtomicFile::SetFailureForTesting(AtomicFile::Failure::BeforeRename); }
    ~FailBeforeRename() { AtomicFile::SetFailureForTesting(AtomicFile::Failure::None); }
};

using PersistentDataTest = GameFixture;

TEST_F(PersistentDataTest, FirstStartWritesTheDefaultRecordInFieldOrder) {
    ASSERT_FALSE(std::filesystem::exists(SavePath()));
    PersistentData::Load();
    ASSERT_TRUE(PersistentData::IsLoaded());
    // No Save was called here: Load itself writes the default record when there is no file.
    EXPECT_EQ(ReadSave(), DEFAULT_RECORD);
    EXPECT_EQ(Record().CurrentHealth, 3);
    EXPECT_TRUE(Record().Vibrate);
    EXPECT_EQ(Record().UnlockedSkins, std::vector<SkinType>{SkinType::Default});
    EXPECT_EQ(Errors(), 0);
}

TEST_F(PersistentDataTest, SecondLoadNeitherReadsNorWrites) {
    PersistentData::Load();
    Record().Currency = 40;
    // This text serves both checks: reading it would log errors, and writing the record would
    // replace it.
    WriteSave("not json at all");
    PersistentData::Load();
    EXPECT_EQ(Record().Currency, 40);
    EXPECT_EQ(ReadSave(), "not json at all");
    EXPECT_EQ(Errors(), 0);
}

// A scene built on its own (tests, tools) reads the record before any start-up has loaded it.
TEST_F(PersistentDataTest, TheFirstReadOfTheRecordLoadsItOnce) {
    WriteSave(R"({"Currency":25})");
    EXPECT_FALSE(PersistentData::IsLoaded());
    EXPECT_EQ(PersistentData::PlayerData().Currency, 25);
    EXPECT_TRUE(PersistentData::IsLoaded());
    PersistentData::PlayerData().Currency = 30;
    // The file now disagrees with memory, so a second read would show 99 instead of 30.
    WriteSave(R"({"Currency":99})");
    EXPECT_EQ(PersistentData::PlayerData().Currency, 30) << "read in place, never again";
}

TEST_F(PersistentDataTest, EveryFieldSurvivesANewProcess) {
    PersistentData::Load();
    PlayerData& d = Record();
    d.LaunchCount = 7;
    d.UnlockProgress = 0.3f;
    d.CurrentSkin = SkinType::Plunger;
    d.UnlockedSkins = {SkinType::Default, SkinType::BearTrap, SkinType::Plunger};
    d.ColorsSwitched = 2;
    d.CurrentColor = 9;
    d.CurrentHealth = 2;
    d.CurrentKills = 11;
    d.CurrentWorld = 1;
    d.TotalLevel = 23;
    d.TotalStage = 5;
    d.CurrentLevel = 3;
    d.CurrentStage = 1;
    d.LevelAttempt = 4;
    d.Currency = 1250;
    d.LaunchPower = 12;
    d.Vibrate = false;
    d.LastLogin = "2024-05-01 10:11:12";
    // Empty text has to be written and read back as an empty string, not left out.
    d.InstallTime = "";
    d.RewardedWatched = 16;
    // A copy rather than a reference, since the live record is loaded afresh after Relaunch and
    // there would be nothing left to compare with.
    PlayerData saved = d;
    PersistentData::Save();
    // Skins are stored by their enum numbers, here BearTrap as 5 and Plunger as 13. Renumbering
    // the enum would change the meaning of saves already on disk.
    EXPECT_NE(ReadSave().find(R"("CurrentSkin":13,"UnlockedSkins":[0,5,13])"), std::string::npos);
    // 0.3f widened to a double is about 0.3000000119, so the writer has to print the short float
    // form. The comma in the searched text rules out further digits.
    EXPECT_NE(ReadSave().find(R"("UnlockProgress":0.3,)"), std::string::npos);
    EXPECT_NE(ReadSave().find(R"("InstallTime":"")"), std::string::npos);

    Relaunch();
    PersistentData::Load();
    // Comparing the JSON texts covers each written field at once, without a line for every member.
    EXPECT_EQ(PersistentData::ToJsonText(Record()), PersistentData::ToJsonText(saved));
    EXPECT_EQ(Record().UnlockProgress, 0.3f);
    EXPECT_EQ(Record().InstallTime, "");
    EXPECT_EQ(SaveWarnings(), 0);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(PersistentDataTest, MissingKeysTakeTheDefaults) {
    WriteSave(R"({"Currency":50,"TotalLevel":9})");
    PersistentData::Load();
    EXPECT_EQ(Record().Currency, 50);
    EXPECT_EQ(Record().TotalLevel, 9);
    EXPECT_EQ(Record().CurrentHealth, 3);
    EXPECT_TRUE(Record().Vibrate);
    EXPECT_EQ(Record().UnlockedSkins, std::vector<SkinType>{SkinType::Default});
    // An absent key is not damage: its default is taken silently, unlike a key that holds a wrong
    // value.
    EXPECT_EQ(SaveWarnings(), 0);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(PersistentDataTest, SaveInterruptedBeforeTheRenameLeavesTheOldRecord) {
    PersistentData::Load();
    Record().Currency = 10;
    PersistentData::Save();
    {
        // Only the save inside this block fails; the one before it has already put 10 in the file.
        FailBeforeRename interrupted;
        Record().Currency = 99;
        PersistentData::Save();
    }
    EXPECT_EQ(Log::Console().CountStartingWith(LogType::Error, "Unable to save data!\nException: "),
              1);
    EXPECT_EQ(Record().Currency, 99) << "the live record stays as it was";

    Relaunch();
    PersistentData::Load();
    // Memory held 99, but that write never reached its rename, so the new process finds the last
    // completed save.
    EXPECT_EQ(Record().Currency, 10);
    EXPECT_FALSE(LoggedReadFailure(SavePath()));
}

TEST_F(PersistentDataTest, FailedWriteKeepsTheFileAndThePlayGoesOn) {
    PersistentData::Load();
    Record().Currency = 5;
    PersistentData::Save();
    // A folder where the temporary file must go makes every write fail, as a full disk would.
    std::filesystem::path blocker = SavePath();
    // The += operator appends without a separator, so this names a sibling of the save file with
    // .tmp after its full name, not an entry inside it.
    blocker += ".tmp";
    std::filesystem::create_directory(blocker);
    Record().Currency = 6;
    PersistentData::Save();
    EXPECT_EQ(Log::Console().CountStartingWith(LogType::Error, "Unable to save data!\nException: "),
              1);
    EXPECT_NE(ReadSave().find(R"("Currency":5,)"), std::string::npos);

    std::filesystem::remove(blocker);
    // The record is not touched again: the 6 that could not be written before is still in memory,
    // and a plain retry stores it.
    PersistentData::Save();
    EXPECT_NE(ReadSave().find(R"("Currency":6,)"), std::string::npos);
}

TEST_F(PersistentDataTest, SavesInTheBackgroundLandInOrderAndFailuresAreLoggedHere) {
    PersistentData::WriteInBackground(true);
    PersistentData::Load();
    Record().Currency = 5;
    PersistentData::Save();
    // Save may return before the file is written, so the file is compared only after Flush.
    PersistentData::Flush();
    EXPECT_NE(ReadSave().find(R"("Currency":5,)"), std::string::npos);

    std::filesystem::path blocker = SavePath();
    blocker += ".tmp";
    std::filesystem::create_directory(blocker);
    Record().Currency = 6;
    PersistentData::Save();
    PersistentData::Flush();
    // The failure happened in a background write, yet its error must be in the console by the time
    // Flush returns.
    EXPECT_EQ(Log::Console().CountStartingWith(LogType::Error, "Unable to save data!\nException: "),
              1);
    EXPECT_NE(ReadSave().find(R"("Currency":5,)"), std::string::npos);

    std::filesystem::remove(blocker);
    // Three saves are asked for with no Flush between them. If an older one landed last, the file
    // would end with 7 or 8 instead of 9.
    for (int coins = 7; coins <= 9; ++coins) {
        Record().Currency = coins;
        PersistentData::Save();
    }
    // Turning the writer off, as the program does on its way out, lands what was asked for.
    PersistentData::WriteInBackground(false);
    EXPECT_NE(ReadSave().find(R"("Currency":9,)"), std::string::npos);
    // The one error is from the blocked write of 6; the saves after it must add none.
    EXPECT_EQ(Errors(), 1);
}

// Something at the save path that must be refused without being read as a save.
struct UnusableSaveFile {
    const char* Name;
    // Receives the save path and creates the unusable file or link there before Load runs.
    std::function<void(const std::filesystem::path&)> Make;
    /// The reason, logged after the line naming the file.
    const char* Reason;
};

class UnusableSaveFileTest : public GameFixture,
                             public ::testing::WithParamInterface<UnusableSaveFile> {};

TEST_P(UnusableSaveFileTest, IsLoggedAndAFreshRecordTakesItsPlace) {
    GetParam().Make(SavePath());
    // Opening a fifo that has no writer can wait for ever, and an endless device never reaches its
    // end, so Load runs under a helper that reports a hang as a failure.
    EXPECT_TRUE(HostileFile::RunsUnblocked(SavePath(), [] { PersistentData::Load(); }))
        << "loading the save blocked";
    ASSERT_TRUE(PersistentData::IsLoaded());
    EXPECT_TRUE(LoggedReadFailure(SavePath()));
    EXPECT_TRUE(Log::Console().Contains(LogType::Error, GetParam().Reason));
    EXPECT_EQ(Errors(), 2) << "the path line and the reason line";
    // symlink_status looks at the entry itself and does not follow links. The check therefore
    // passes only if the link or fifo was replaced by a real file, not if the record was written
    // through it.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(SavePath())));
    EXPECT_EQ(ReadSave(), DEFAULT_RECORD);
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnusableSaveFileTest,
    ::testing::Values(UnusableSaveFile{"Fifo", HostileFile::Fifo, "the file is not a regular file"},
                      UnusableSaveFile{"LinkToAnEndlessDevice", HostileFile::EndlessDevice,
                                       "the file is not a regular file"},
                      UnusableSaveFile{"OverTheCap",
                                       [](const auto& p) {
                                           // One byte past the limit: 65536 + 1 = 65537. The
                                           // reason text spells out both numbers, so a change to
                                           // MAX_FILE_BYTES needs a change there as well.
                                           HostileFile::Sized(p,
                                                              PersistentData::MAX_FILE_BYTES + 1);
                                       },
                                       "the file is 65537 bytes long, more than 65536"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PersistentDataTest, SavingNeverFollowsALinkPlantedAtTheTemporaryName) {
    PersistentData::Load();
    std::filesystem::path victim = DataFolder() / "victim";
    std::ofstream(victim) << "victim";
    std::filesystem::path temp = SavePath();
    temp += ".tmp";
    // If the save opened this name and followed the link, the record would end up in the victim
    // file.
    std::filesystem::create_symlink(victim, temp);

    Record().Currency = 77;
    PersistentData::Save();
    // A leftover link at the temporary name is no reason to fail: the save must still succeed.
    EXPECT_EQ(Errors(), 0);
    EXPECT_NE(ReadSave().find(R"("Currency":77,)"), std::string::npos);
    std::ifstream in(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "victim");
}

// One row of broken save text with what loading it should give. Rows marked Unreadable lose the
// whole record; the others lose only the fields listed in Warned.
struct DamagedSave {
    const char* Name;
    std::string Text;
    /// The whole file is unusable: both read errors, and a fresh record replaces it.
    bool Unreadable = false;
    /// Fields expected to be named by a warning, once per warning.
    std::vector<std::string> Warned;
    // Called only for rows that are not Unreadable, which is why those may leave it empty; calling
    // an empty std::function throws.
    std::function<void(const PlayerData&)> Check;
};

// Builds balanced, well-formed JSON: Nested(2) gives {"Currency":3,"UnlockedSkins":[[]]}. At depth
// 100000 the brackets alone take 200000 bytes, so that row is past the 65536-byte limit as well as
// absurdly deep.
std::string Nested(int depth) {
    return R"({"Currency":3,"UnlockedSkins":)" + std::string(depth, '[') + std::string(depth, ']') +
           "}";
}

// Broken syntax, bad UTF-8, excess size or a top level that is no object spoils the whole file; a
// bad value spoils only its own field. The border for numbers is the double: 1e309 does not fit
// one and loses the file, while 1e300 fits and is only limited. Likewise 1e39 is too big for a
// float but not for a double, so UnlockProgress becomes 1, and -0.5 becomes 0.
std::vector<DamagedSave> DamagedSaves() {
    return {
        {"Truncated", R"({"LaunchCount":3,"Currency":120,"Unlo)", true, {}, {}},
        {"Empty", "", true, {}, {}},
        {"NotARecord", "[1,2,3]", true, {}, {}},
        {"InvalidUtf8", "{\"LastLogin\":\"\xff\xfe\"}", true, {}, {}},
        {"AbsurdNesting", Nested(100000), true, {}, {}},
        {"AbsurdLength", R"({"LastLogin":")" + std::string(70000, 'x') + R"("})", true, {}, {}},
        {"NumberPastADouble", R"({"Currency":1e309,"TotalLevel":4})", true, {}, {}},
        {"LongText",
         R"({"Currency":4,"InstallTime":")" + std::string(200, 'x') + R"("})",
         false,
         {"InstallTime"},
         [](const PlayerData& d) {
             // Overlong text is dropped entirely, not cut to a permitted length.
             EXPECT_EQ(d.InstallTime, "");
             EXPECT_EQ(d.Currency, 4);
         }},
        {"WrongTypes",
         R"({"Currency":"lots","Vibrate":1,"UnlockedSkins":{},"LastLogin":5,"TotalLevel":7,)"
         R"("CurrentSkin":[2],"UnlockProgress":"half"})",
         false,
         {"Currency", "Vibrate", "UnlockedSkins", "LastLogin", "CurrentSkin", "UnlockProgress"},
         [](const PlayerData& d) {
             EXPECT_EQ(d.Currency, 0);
             // The number 1 is not accepted as true. The default is true too, so only the expected
             // warning shows that the value was refused.
             EXPECT_TRUE(d.Vibrate);
             EXPECT_EQ(d.UnlockedSkins, std::vector<SkinType>{SkinType::Default});
             EXPECT_EQ(d.LastLogin, "");
             EXPECT_EQ(d.CurrentSkin, SkinType::Default);
             EXPECT_EQ(d.UnlockProgress, 0.0f);
             EXPECT_EQ(d.TotalLevel, 7);
         }},
        {"HugeNumbers",
         R"({"Currency":99999999999999999999999,"TotalLevel":1e300,"LaunchCount":2147483648,)"
         R"("CurrentWorld":18446744073709551615,"LaunchPower":12})",
         false,
         {"Currency", "TotalLevel", "LaunchCount", "CurrentWorld"},
         [](const PlayerData& d) {
             // Amounts and counters that are too big are held at their maximum instead of going
             // back to the default. The LaunchCount in this row, 2147483648, is just one more than
             // a 32-bit int can hold.
             EXPECT_EQ(d.Currency, PersistentData::MAX_CURRENCY);
             EXPECT_EQ(d.TotalLevel, PersistentData::MAX_COUNTER);
             EXPECT_EQ(d.LaunchCount, PersistentData::MAX_COUNTER);
             // An index is not limited like a counter but returns to 0. The value given is 2 to
             // the power 64 minus 1, which would turn into -1 if it were forced into a signed
             // type.
             EXPECT_EQ(d.CurrentWorld, 0);
             EXPECT_EQ(d.LaunchPower, 12);
         }},
        {"NegativeCounters",
         R"({"Currency":-5,"LevelAttempt":-1,"CurrentLevel":-2,"RewardedWatched":-2147483648,)"
         R"("TotalStage":4})",
         false,
         {"Currency", "LevelAttempt", "CurrentLevel", "RewardedWatched"},
         [](const PlayerData& d) {
             // Values below zero are raised to 0, down to the lowest 32-bit int in
             // RewardedWatched.
             EXPECT_EQ(d.Currency, 0);
             EXPECT_EQ(d.LevelAttempt, 0);
             EXPECT_EQ(d.CurrentLevel, 0);
             EXPECT_EQ(d.RewardedWatched, 0);
             EXPECT_EQ(d.TotalStage, 4);
         }},
        {"OutOfRangeIndexes",
         R"({"CurrentSkin":14,"CurrentColor":10,"UnlockedSkins":[0,5,5,99,-1,13,"x",2.5],)"
         R"("CurrentHealth":7,"Currency":120})",
         false,
         {"CurrentSkin", "CurrentColor", "UnlockedSkins", "CurrentHealth"},
         [](const PlayerData& d) {
             // 14 is one past Plunger, the skin numbered 13, which the list in this same row
             // accepts.
             EXPECT_EQ(d.CurrentSkin, SkinType::Default);
             EXPECT_EQ(d.CurrentColor, 0);
             // From [0,5,5,99,-1,13,"x",2.5] the repeated 5, the unknown 99 and -1, the text and
             // the fraction are dropped, leaving 0, 5, 13. Five bad entries still make a single
             // warning for the field.
             EXPECT_EQ(
                 d.UnlockedSkins,
                 (std::vector<SkinType>{SkinType::Default, SkinType::BearTrap, SkinType::Plunger}));
             EXPECT_EQ(d.CurrentHealth, 3);
             EXPECT_EQ(d.Currency, 120);
         }},
        {"SkinsWithoutTheDefault",
         R"({"UnlockedSkins":[3,4],"CurrentSkin":4})",
         false,
         {"UnlockedSkins"},
         [](const PlayerData& d) {
             // The default skin is always owned, so it is put in front: [3,4] becomes [0,3,4].
             // CurrentSkin 4 is valid and passes without a warning.
             EXPECT_EQ(
                 d.UnlockedSkins,
                 (std::vector<SkinType>{SkinType::Default, SkinType::MeatHook, SkinType::Hand}));
             EXPECT_EQ(d.CurrentSkin, SkinType::Hand);
         }},
        {"ProgressNotANumber",
         R"({"UnlockProgress":null,"Currency":8})",
         false,
         {"UnlockProgress"},
         [](const PlayerData& d) {
             // An explicit null counts as a wrong value and is warned about, whereas a missing key
             // would be silent.
             EXPECT_EQ(d.UnlockProgress, 0.0f);
             EXPECT_EQ(d.Currency, 8);
         }},
        {"ProgressTooLarge",
         R"({"UnlockProgress":1e39})",
         false,
         {"UnlockProgress"},
         [](const PlayerData& d) { EXPECT_EQ(d.UnlockProgress, 1.0f); }},
        {"ProgressNegative",
         R"({"UnlockProgress":-0.5})",
         false,
         {"UnlockProgress"},
         [](const PlayerData& d) { EXPECT_EQ(d.UnlockProgress, 0.0f); }},
        {"FractionalCounter",
         R"({"Currency":2.5,"TotalLevel":3.0})",
         false,
         {"Currency"},
         [](const PlayerData& d) {
             // 2.5 is refused rather than rounded, while 3.0 has no fractional part and is taken
             // as 3.
             EXPECT_EQ(d.Currency, 0);
             EXPECT_EQ(d.TotalLevel, 3);
         }},
    };
}

class DamagedSaveTest : public GameFixture, public ::testing::WithParamInterface<DamagedSave> {};

TEST_P(DamagedSaveTest, LoadsASoundRecordAndSaysWhatWasWrong) {
    const DamagedSave& c = GetParam();
    WriteSave(c.Text);
    PersistentData::Load();
    ASSERT_TRUE(PersistentData::IsLoaded());
    if (c.Unreadable) {
        EXPECT_TRUE(LoggedReadFailure(SavePath()));
        EXPECT_EQ(Errors(), 2) << "the path line and the reason line";
        EXPECT_EQ(ReadSave(), DEFAULT_RECORD) << "a fresh record replaces the broken file";
    } else {
        EXPECT_EQ(Errors(), 0);
        // Each listed field needs at least one warning and the total must equal the length of the
        // list, so together the two checks demand exactly one per field and none for others.
        for (const std::string& field : c.Warned)
            EXPECT_GE(SaveWarnings(field + ":"), 1) << field;
        EXPECT_EQ(SaveWarnings(), static_cast<int>(c.Warned.size()));
        c.Check(Record());
    }

    // What was brought back is sound: it saves and reads back without a complaint.
    PlayerData loaded = Record();
    PersistentData::Save();
    Relaunch();
    // Drops the complaints of the first load; the counts below then belong to the second load
    // alone.
    Log::Console().Clear();
    PersistentData::Load();
    EXPECT_EQ(SaveWarnings(), 0);
    EXPECT_EQ(Errors(), 0);
    EXPECT_EQ(PersistentData::ToJsonText(Record()), PersistentData::ToJsonText(loaded));
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedSaveTest, ::testing::ValuesIn(DamagedSaves()),
                         [](const auto& info) { return std::string(info.param.Name); });

struct FailingDisk {
    const char* Name;
    AtomicFile::Failure Failure;
};

/// A disk that fails every write at one step, until the test ends.
class FailingDiskTest : public GameFixture, public ::testing::WithParamInterface<FailingDisk> {
protected:
    // Resetting in the destructor also covers a test body that is left early.
    ~FailingDiskTest() override { AtomicFile::SetFailureForTesting(AtomicFile::Failure::None); }

    // Reads the raw bytes, so comparisons are exact; a file that cannot be opened gives an empty
    // string.
    std::string Contents(const std::filesystem::path& path) const {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Looks only at the data folder itself, not at folders inside it. extension() gives the last
    // suffix, so a save name with .tmp added is recognised.
    bool LeftTemporaryFiles() const {
        for (const auto& entry : std::filesystem::directory_iterator(DataFolder()))
            if (entry.path().extension() == ".tmp") return true;
        return false;
    }
};

TEST_P(FailingDiskTest, TheOldFilesStayAndEachFailedWriteIsOneError) {
    PersistentData::Load();
    Record().Currency = 5;
    PersistentData::Save();
    // SetInt writes the file at once, as the failure it logs further down shows, so no separate
    // Save is needed.
    Preferences::SetInt("volume", 5);
    const std::string oldSave = Contents(SavePath());
    const std::string oldPrefs = Contents(DataFolder() / Preferences::FILE_NAME);
    Log::Console().Clear();

    // Armed only after both files hold good contents, so there is something old to preserve.
    AtomicFile::SetFailureForTesting(GetParam().Failure);
    Record().Currency = 6;
    PersistentData::Save();
    EXPECT_EQ(Errors(), 1);
    EXPECT_EQ(Log::Console().CountStartingWith(LogType::Error, "Unable to save data!\nException: "),
              1);
    Preferences::SetInt("volume", 6);
    EXPECT_EQ(Errors(), 2);
    EXPECT_EQ(Log::Console().CountStartingWith(LogType::Error, "Preferences could not be saved"),
              1);

    EXPECT_EQ(Contents(SavePath()), oldSave);
    EXPECT_EQ(Contents(DataFolder() / Preferences::FILE_NAME), oldPrefs);
    EXPECT_FALSE(LeftTemporaryFiles()) << "a failed write cleans up after itself";
    EXPECT_EQ(Record().Currency, 6) << "what the player has is kept in memory";
    EXPECT_EQ(Preferences::GetInt("volume"), 6);

    // The disk mends: the next writes carry what was kept in memory.
    AtomicFile::SetFailureForTesting(AtomicFile::Failure::None);
    // Neither value is set again, so a 6 in the files can only come from what memory kept through
    // the failures.
    PersistentData::Save();
    Preferences::Save();
    Relaunch();
    // Reads the preferences from the file again; otherwise the check below could be met by the
    // value still in memory.
    Preferences::Reload();
    EXPECT_EQ(Record().Currency, 6);
    EXPECT_EQ(Preferences::GetInt("volume"), 6);
    // Still the two errors from the failing writes: the retries and the reading back add none.
    EXPECT_EQ(Errors(), 2);
}

// Each row breaks a different step of writing, and all four must leave the same result: old files
// intact, no temporary file and one error per write.
INSTANTIATE_TEST_SUITE_P(Steps, FailingDiskTest,
                         ::testing::Values(FailingDisk{"Write", AtomicFile::Failure::Write},
                                           FailingDisk{"DiskFull", AtomicFile::Failure::DiskFull},
                                           FailingDisk{"Sync", AtomicFile::Failure::Sync},
                                           FailingDisk{"Rename", AtomicFile::Failure::Rename}),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace clawline::test
