/*
 * Tests how ConfigManager fills its static Configs from remote variables, with Preferences as the
 * cache and the built-in defaults as the last resort. A server answer is parsed, stored under the
 * name with "max" in front, and used; without an answer the cached value is taken, and without a
 * cache the field stays as it is. Mapvalue does this for one field and adds a line to the static
 * Debug text, which Init logs after going through its six values. The tests set the server's
 * answers first, then run Init or Mapvalue and check field, cache and log together.
 */
#include "economy/ConfigManager.h"
#include "platform/core/Log.h"
#include "platform/services/DesktopRemoteVariables.h"
#include "platform/services/NullRemoteVariables.h"
#include "platform/services/Services.h"
#include "platform/storage/Preferences.h"
#include "support/EngineFixture.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace clawline::test {
namespace {

class ConfigManagerTest : public EngineFixture {
protected:
    ConfigManagerTest() { Reset(); }
    ~ConfigManagerTest() override { Reset(); }

    // Configs and Debug are static: without this, one test's values would be the next one's
    // defaults, and its log lines would lead the next one's log.
    static void Reset() {
        ConfigManager::Configs = {};
        ConfigManager::Debug.clear();
    }
    // The recording back end: tests put the server's answers into Values and read the questions
    // asked from Calls.
    NullRemoteVariables& Server() { return Services::Recorder<NullRemoteVariables>(); }
    /// The one "Remote Config:" line logged so far, or the latest of several.
    static std::string LastConfigLog() {
        // Each match overwrites the one before, so the latest line wins; the result is empty if
        // nothing was logged.
        std::string found;
        for (const LogEntry& e : Log::Console().Entries())
            if (e.Type == LogType::Log && e.Message.starts_with("Remote Config:"))
                found = e.Message;
        return found;
    }
};

TEST_F(ConfigManagerTest, NoAnswerAndNoCacheKeepTheDefaultsAndSaySoForEachValue) {
    ConfigManager::Init();
    const ConfigVariables defaults;
    EXPECT_EQ(ConfigManager::Configs.ab_experiment_name, defaults.ab_experiment_name);
    EXPECT_EQ(ConfigManager::Configs.interstitialTimer, 0);
    EXPECT_EQ(ConfigManager::Configs.interstitialStartLevel, 3);
    EXPECT_EQ(ConfigManager::Configs.adaptiveBanner, 1);
    EXPECT_EQ(ConfigManager::Configs.appOpenAds, 0);
    // The label is "fromCache" even when the cache holds nothing and the default simply stayed.
    EXPECT_EQ(LastConfigLog(), "Remote Config:"
                               "\nfromCache :  ab_experiment_name : "
                               "\nfromCache :  interstitialTimer : 0"
                               "\nfromCache :  rvInterstitialTimer : 0"
                               "\nfromCache :  interstitialStartTime : 0"
                               "\nfromCache :  adaptiveBanner : 1"
                               "\nfromCache :  appOpenAds : 0");
    EXPECT_FALSE(Preferences::HasKey("maxinterstitialTimer")) << "nothing received, nothing kept";
    // Each value is asked for once, in this order and with an empty fallback.
    EXPECT_EQ(Server().Calls.Calls(),
              (std::vector<std::string>{
                  "GetString(ab_experiment_name, )", "GetString(interstitialTimer, )",
                  "GetString(rvInterstitialTimer, )", "GetString(interstitialStartTime, )",
                  "GetString(adaptiveBanner, )", "GetString(appOpenAds, )"}));
}

TEST_F(ConfigManagerTest, ServerValuesAreTakenCachedAndServeTheNextStartWithoutAnAnswer) {
    // interstitialStartTime is left out, so a single pass has to mix server answers with a value
    // that falls back.
    Server().Values = {{"ab_experiment_name", " x "},
                       {"interstitialTimer", "30"},
                       {"rvInterstitialTimer", "-5"},
                       {"adaptiveBanner", "0"},
                       {"appOpenAds", "1"}};
    ConfigManager::Init();
    EXPECT_EQ(ConfigManager::Configs.ab_experiment_name, " x ") << "spaces and all";
    EXPECT_EQ(ConfigManager::Configs.interstitialTimer, 30);
    EXPECT_EQ(ConfigManager::Configs.rvInterstitialTimer, -5);
    EXPECT_EQ(ConfigManager::Configs.adaptiveBanner, 0);
    EXPECT_EQ(ConfigManager::Configs.appOpenAds, 1);
    // The cache keeps the type of the field: a text is stored as a string, a number as an integer.
    EXPECT_EQ(Preferences::GetString("maxab_experiment_name"), " x ");
    EXPECT_EQ(Preferences::GetInt("maxappOpenAds", -1), 1);
    EXPECT_EQ(LastConfigLog(), "Remote Config:"
                               "\nfromServer :  ab_experiment_name :  x "
                               "\nfromServer :  interstitialTimer : 30"
                               "\nfromServer :  rvInterstitialTimer : -5"
                               "\nfromCache :  interstitialStartTime : 0"
                               "\nfromServer :  adaptiveBanner : 0"
                               "\nfromServer :  appOpenAds : 1");

    // A new process whose server does not answer: the cache, read from the file, serves.
    RestartEngine();
    // Values left in the static record from the first pass could otherwise pass for cached ones.
    Reset();
    Server().Values.clear();
    ConfigManager::Init();
    EXPECT_EQ(ConfigManager::Configs.ab_experiment_name, " x ");
    EXPECT_EQ(ConfigManager::Configs.interstitialTimer, 30);
    EXPECT_EQ(ConfigManager::Configs.adaptiveBanner, 0);
    EXPECT_EQ(ConfigManager::Configs.appOpenAds, 1);
    EXPECT_NE(LastConfigLog().find("\nfromCache :  interstitialTimer : 30"), std::string::npos)
        << LastConfigLog();
}

TEST_F(ConfigManagerTest, ASecondInitLogsTheLinesOfBothPasses) {
    Server().Values = {{"interstitialTimer", "12"}};
    ConfigManager::Init();
    Server().Values.clear();
    ConfigManager::Init();
    const std::string log = LastConfigLog();
    // Every value's line starts with a line break and Debug is not emptied between passes, so the
    // second message holds 6 + 6 = 12 of them.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 12) << log;
    EXPECT_NE(log.find("\nfromServer :  interstitialTimer : 12"), std::string::npos) << log;
    EXPECT_NE(log.find("\nfromCache :  interstitialTimer : 12"), std::string::npos) << log;
    EXPECT_EQ(Log::Console().CountStartingWith(LogType::Log, "Remote Config:"), 2);
}

// The start level is a field of the same record but not among the six values asked for, so a
// server answer of 1 leaves it at 3 and nothing is cached.
TEST_F(ConfigManagerTest, TheStartLevelIsNeverReadRemotely) {
    Server().Values = {{"interstitialStartLevel", "1"}};
    ConfigManager::Init();
    EXPECT_EQ(ConfigManager::Configs.interstitialStartLevel, 3);
    EXPECT_FALSE(Preferences::HasKey("maxinterstitialStartLevel"));
    EXPECT_EQ(Server().Calls.Count("GetString"), 6);
    EXPECT_EQ(LastConfigLog().find("interstitialStartLevel"), std::string::npos);
}

/// A server text for an int32 value and what the value (and its cache) becomes.
struct IntCase {
    const char* Name;
    const char* Text;
    int Expected;
};

class ConfigIntTest : public ConfigManagerTest, public ::testing::WithParamInterface<IntCase> {};

TEST_P(ConfigIntTest, OnlyAWholeDecimalThatFitsIsTakenAndAnythingElseIsZero) {
    const IntCase& c = GetParam();
    // 77 is no case's expected result, here or as the fallback below, so a field left untouched or
    // a cache never written shows up as a failure.
    std::int32_t field = 77;
    Server().Values = {{"interstitialTimer", c.Text}};
    ConfigManager::Mapvalue("interstitialTimer", field);
    EXPECT_EQ(field, c.Expected) << '"' << c.Text << '"';
    EXPECT_EQ(Preferences::GetInt("maxinterstitialTimer", 77), c.Expected);
    // The log shows the parsed number, not the server's text: "abc" is logged as 0.
    EXPECT_EQ(ConfigManager::Debug,
              "\nfromServer :  interstitialTimer : " + std::to_string(c.Expected));
}

// The whole text must be a number that fits. 2147483647 is taken, but 2147483648 becomes 0 and is
// not clamped, and "12abc" gives 0, not 12. A leading space is refused too.
INSTANTIATE_TEST_SUITE_P(
    Texts, ConfigIntTest,
    ::testing::Values(IntCase{"Plain", "45", 45}, IntCase{"Lowest", "-2147483648", INT32_MIN},
                      IntCase{"Highest", "2147483647", INT32_MAX}, IntCase{"Letters", "abc", 0},
                      IntCase{"Overflowing", "99999999999", 0},
                      IntCase{"OnePastHighest", "2147483648", 0},
                      IntCase{"TrailingLetters", "12abc", 0}, IntCase{"Fraction", "1.5", 0},
                      IntCase{"LeadingSpace", " 7", 0}, IntCase{"Hexadecimal", "0x10", 0}),
    [](const auto& info) { return std::string(info.param.Name); });

// A cached entry is used only if its type suits the field. The integer 45 is served, while the
// text "wide" under an integer's key is passed over and the default of 1 stays.
TEST_F(ConfigManagerTest, TheCacheServesOnlyWhatItCanHoldForTheField) {
    Preferences::SetInt("maxinterstitialTimer", 45);
    Preferences::SetString("maxadaptiveBanner", "wide"); // somebody's edit of the file
    ConfigManager::Init();
    EXPECT_EQ(ConfigManager::Configs.interstitialTimer, 45);
    EXPECT_EQ(ConfigManager::Configs.adaptiveBanner, 1) << "a text is no cached integer";
}

/// A server text for a float value and what the value becomes.
struct FloatCase {
    const char* Name;
    const char* Text;
    float Expected;
    // The number as it appears in the log, without padding zeros: -3.0f is written "-3".
    const char* Logged;
};

class ConfigFloatTest : public ConfigManagerTest,
                        public ::testing::WithParamInterface<FloatCase> {};

TEST_P(ConfigFloatTest, OnlyAFiniteDecimalIsTakenAndAnythingElseIsZero) {
    const FloatCase& c = GetParam();
    // As with the integers, 7.5 is not the result of any case, so it gives away a field or cache
    // that was not written.
    float field = 7.5f;
    Server().Values = {{"someRatio", c.Text}};
    ConfigManager::Mapvalue("someRatio", field);
    EXPECT_EQ(field, c.Expected) << '"' << c.Text << '"';
    EXPECT_EQ(Preferences::GetFloat("maxsomeRatio", 7.5f), c.Expected);
    EXPECT_EQ(ConfigManager::Debug, std::string("\nfromServer :  someRatio : ") + c.Logged);
}

// 1e39 is beyond the largest float, about 3.4e38, and gives 0 instead of infinity. "inf" and "nan"
// are refused although common parsers accept them, and "1,5" gives 0, not 1.
INSTANTIATE_TEST_SUITE_P(Texts, ConfigFloatTest,
                         ::testing::Values(FloatCase{"Fraction", "0.25", 0.25f, "0.25"},
                                           FloatCase{"Negative", "-3", -3.0f, "-3"},
                                           FloatCase{"Overflowing", "1e39", 0.0f, "0"},
                                           FloatCase{"Infinity", "inf", 0.0f, "0"},
                                           FloatCase{"NotANumber", "nan", 0.0f, "0"},
                                           FloatCase{"DecimalComma", "1,5", 0.0f, "0"},
                                           FloatCase{"Letters", "abc", 0.0f, "0"}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The first call finds neither answer nor cache and leaves 7.5 alone; the second finds 0.5 in the
// cache. Both add their line to Debug, since only Reset empties it here.
TEST_F(ConfigManagerTest, AFloatWithoutAnswerComesFromTheCacheOrStays) {
    float field = 7.5f;
    ConfigManager::Mapvalue("someRatio", field);
    EXPECT_EQ(field, 7.5f);
    Preferences::SetFloat("maxsomeRatio", 0.5f);
    ConfigManager::Mapvalue("someRatio", field);
    EXPECT_EQ(field, 0.5f);
    EXPECT_EQ(ConfigManager::Debug, "\nfromCache :  someRatio : 7.5\nfromCache :  someRatio : 0.5");
}

TEST_F(ConfigManagerTest, ABrokenRemoteFileLeavesTheCacheToServe) {
    Preferences::SetInt("maxappOpenAds", 1);
    // The JSON breaks off after the comma. The "0" in it must not be used, so the cached 1 can
    // only survive if the whole file is refused.
    std::ofstream(DataFolder() / std::string(DesktopRemoteVariables::FILE_NAME))
        << R"({"appOpenAds": "0", )";
    auto remote = std::make_unique<DesktopRemoteVariables>();
    remote->AnswerDelay = 0;
    Services::Install<RemoteVariables>(std::move(remote));
    ConfigManager::Init();
    // Two passes ask for twelve values in all, yet the broken file may be reported only once.
    ConfigManager::Init();
    EXPECT_EQ(ConfigManager::Configs.appOpenAds, 1);
    EXPECT_NE(LastConfigLog().find("\nfromCache :  appOpenAds : 1"), std::string::npos);
    EXPECT_EQ(Log::Console().CountStartingWith(LogType::Error, "The remote configuration"), 1)
        << "logged once, however often it is asked";
}

} // namespace
} // namespace clawline::test
