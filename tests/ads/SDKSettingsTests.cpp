/*
 * Tests how the settings record is read from JSON: the shipped file, a file with some bad fields,
 * and files that cannot be used at all. The tests let SDKSettings::Init fill the static
 * SDKSettings::Settings, then compare that record and the console log with what the file should
 * give. SettingsFile points Assets at a temporary folder, so it has to run before Init. The record
 * and the override both outlive a test, which is why the fixture's destructor puts them back.
 */
#include "ads/SDKSettings.h"
#include "game/Assets.h"
#include "platform/core/Log.h"
#include "support/EngineFixture.h"
#include "support/HostileFile.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace clawline::test {
namespace {

class SDKSettingsTest : public EngineFixture {
protected:
    ~SDKSettingsTest() override {
        SDKSettings::Settings = SDKSettings();
        Assets::SetOverride({});
    }
    /// An assets folder whose settings file holds `text`.
    void SettingsFile(const std::string& text) {
        std::filesystem::create_directories(_assets.Path() / "settings");
        // The stream is a temporary, so the text is flushed and the file closed at the end of this
        // statement, before Init can read it.
        std::ofstream(_assets.Path() / "settings" / "SDKSettings.json") << text;
        Assets::SetOverride(_assets.Path());
    }
    // Looks for a fragment in messages of every log type, so it can show that a problem was
    // reported as well as that a secret was not.
    bool Logged(const std::string& text) const {
        for (const LogEntry& entry : Log::Console().Entries())
            if (entry.Message.find(text) != std::string::npos) return true;
        return false;
    }

    TempFolder _assets;
};

TEST_F(SDKSettingsTest, TheShippedRecordHoldsTheBuildsUnitsAndTheExtraParameter) {
    SDKSettings::Init();
    EXPECT_TRUE(Log::Console().Contains(LogType::Log, "SDK Settings Loaded"));
    EXPECT_EQ(Log::Console().CountStartingWith(LogType::Error, ""), 0);
    const SDKSettings& s = SDKSettings::Settings;
    ASSERT_EQ(s.ExtraParameters.size(), 1u);
    EXPECT_EQ(s.ExtraParameters[0], (std::pair<std::string, std::string>{"eifc", "Tn5kRzQpLa"}));
    for (const std::string* value :
         {&s.ApplovinSDKKey, &s.AndroidInterstitialAdUnitId, &s.AndroidRewardedAdUnitId,
          &s.AndroidBannerAdUnitId, &s.AndroidAppOpenAdUnitId, &s.AdjustAndroidToken})
        EXPECT_FALSE(value->empty());
    // Compares addresses, not texts: the accessor must return the Android field itself, and a copy
    // or another field with the same text would fail.
    EXPECT_EQ(&SDKSettings::InterstitialAdUnitId(), &s.AndroidInterstitialAdUnitId);
    EXPECT_EQ(&SDKSettings::AdjustToken(), &s.AdjustAndroidToken);
    // An empty text is found in any message, so this search means something only because the
    // values were shown to be filled above.
    for (const std::string* secret :
         {&s.ApplovinSDKKey, &s.AndroidInterstitialAdUnitId, &s.AndroidRewardedAdUnitId,
          &s.AndroidBannerAdUnitId, &s.ExtraParameters[0].second})
        EXPECT_FALSE(Logged(*secret)) << "the publisher's identifiers stay out of the log";
}

TEST_F(SDKSettingsTest, AFieldOfTheWrongKindIsNamedWithoutItsValueAndTheRestIsKept) {
    // One file mixes a list and a number where texts belong, a text where a boolean belongs and a
    // misspelled key with two good entries, "rv" and "x".
    SettingsFile(R"({"ApplovinSDKKey": ["secret-key"], "AndroidRewardedAdUnitId": "rv",
                     "ShowBannerOnStart": "yes", "ExtraParameters": {"eifc": 7, "x": "y"},
                     "AndroidBanerAdUnitId": "typo"})");
    SDKSettings::Init();
    const SDKSettings& s = SDKSettings::Settings;
    EXPECT_EQ(s.AndroidRewardedAdUnitId, "rv");
    EXPECT_TRUE(s.ApplovinSDKKey.empty());
    EXPECT_FALSE(s.ShowBannerOnStart);
    // Only the bad entry of the object is dropped; the 7 is not turned into the text "7".
    EXPECT_EQ(s.ExtraParameters, (std::vector<std::pair<std::string, std::string>>{{"x", "y"}}));
    for (const char* problem :
         {"/ApplovinSDKKey: must be a text", "/ShowBannerOnStart: must be true or false",
          "/ExtraParameters/eifc: must be a text",
          "/AndroidBanerAdUnitId: is not a field of the settings"})
        EXPECT_TRUE(Logged(problem)) << problem;
    EXPECT_FALSE(Logged("secret-key"));
    EXPECT_TRUE(Log::Console().Contains(LogType::Log, "SDK Settings Loaded"));
}

struct BrokenFileCase {
    const char* Name;
    std::function<void(const std::filesystem::path&)> Make;
    const char* Error;
};

class SDKSettingsBrokenTest : public SDKSettingsTest,
                              public ::testing::WithParamInterface<BrokenFileCase> {};

TEST_P(SDKSettingsBrokenTest, IsAnErrorAndLeavesAnEmptyRecordWithoutClaimingALoad) {
    // A leftover value shows that a failed Init empties the record instead of keeping what was
    // there.
    SDKSettings::Settings.ApplovinSDKKey = "from before";
    // Called for the folder and the override; the file itself is removed again so that Make starts
    // from a free path.
    SettingsFile("{}");
    std::filesystem::path file = SDKSettings::AssetPath();
    std::filesystem::remove(file);
    GetParam().Make(file);
    // Opening a pipe for reading normally waits for a writer, so an Init that opened it without
    // looking would hang the test run.
    EXPECT_TRUE(HostileFile::RunsUnblocked(file, [] { SDKSettings::Init(); }));
    EXPECT_TRUE(SDKSettings::Settings.ApplovinSDKKey.empty());
    EXPECT_TRUE(Logged(GetParam().Error)) << GetParam().Error;
    EXPECT_FALSE(Log::Console().Contains(LogType::Log, "SDK Settings Loaded"));
}

INSTANTIATE_TEST_SUITE_P(
    Files, SDKSettingsBrokenTest,
    ::testing::Values(
        BrokenFileCase{"Missing", [](const auto&) {}, "the file is missing or cannot be read"},
        BrokenFileCase{"APipe", HostileFile::Fifo, "the file is not a regular file"},
        BrokenFileCase{"NotJson", [](const auto& p) { std::ofstream(p) << "key = value"; },
                       "the file is not valid JSON"},
        BrokenFileCase{"AList", [](const auto& p) { std::ofstream(p) << "[]"; },
                       "the file does not hold an object"},
        BrokenFileCase{
            "OverTheCap",
            [](const auto& p) { HostileFile::Sized(p, SDKSettings::MAX_FILE_BYTES + 1); },
            "more than 65536"}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace clawline::test
