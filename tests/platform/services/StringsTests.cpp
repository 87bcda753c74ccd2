/*
 * Checks the table of translated texts: parsing tab-separated lines, looking up a key, and picking
 * the system's language. The table, the current language and the console log are static state
 * shared by the tests, so the fixture resets them before each one. ParseStringsFile returns how
 * many keys it loaded and logs each bad line under its number without giving up on the rest.
 * Lookups then try the chosen language, English and finally the key itself.
 */
#include "platform/core/Log.h"
#include "platform/services/Strings.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace clawline {
namespace {

using TavrinLocalization::Strings;

class StringsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The tests count log entries, so anything logged earlier has to go first.
        Log::Console().Clear();
        Strings::Clear();
        // Some tests end with another language selected; this gives the next one a known start.
        Strings::SetLanguage("en");
    }
    void TearDown() override { Strings::Clear(); }
};

TEST_F(StringsTest, LooksUpInLanguageThenEnglishThenKey) {
    // A row may stop before the last column, as ONLY_EN and TWO_LINES do. The doubled backslash
    // puts a backslash and an n into the text, which Get must return as a real line break.
    Strings::ParseStringsFile("key\ten\tde\tfr\n"
                              "LEVEL\tLEVEL\tSTUFE\tNIVEAU\n"
                              "ONLY_EN\tEnglish\n"
                              "TWO_LINES\tone\\ntwo\n");
    struct Case {
        const char* Language;
        const char* Key;
        const char* Text;
    };
    // "fr_FR.UTF-8" has to find the plain "fr" column, and "ja", which has no column, falls back
    // to English. LEVEL's English text equals its key, so ONLY_EN is the row that tells the
    // English fallback from the key fallback.
    for (Case c : {Case{"de", "LEVEL", "STUFE"}, Case{"fr_FR.UTF-8", "LEVEL", "NIVEAU"},
                   Case{"de", "ONLY_EN", "English"}, Case{"ja", "LEVEL", "LEVEL"},
                   Case{"de", "MISSING", "MISSING"}, Case{"en", "TWO_LINES", "one\ntwo"}}) {
        Strings::SetLanguage(c.Language);
        EXPECT_EQ(Strings::Get(c.Key), c.Text) << c.Language << " " << c.Key;
    }
}

TEST_F(StringsTest, BadLinesAreLoggedByNumberAndTheRestStays) {
    int count = Strings::ParseStringsFile("# texts\n"
                                          "key\ten\tde\n"
                                          "GOOD\tgood\tgut\n"
                                          "bad key\tx\n"
                                          "TOO_MANY\ta\tb\tc\n"
                                          "BROKEN\t\xC3\x28\n"
                                          "ALSO_GOOD\tyes\n",
                                          "strings.tsv");
    // Only GOOD and ALSO_GOOD count; the header does not.
    EXPECT_EQ(count, 2);
    EXPECT_EQ(Strings::Get("ALSO_GOOD"), "yes");
    EXPECT_EQ(Log::Console().CountStartingWith(LogType::Error, "strings.tsv:4:"), 1);
    EXPECT_EQ(Log::Console().CountStartingWith(LogType::Error, "strings.tsv:5:"), 1);
    EXPECT_EQ(Log::Console().CountStartingWith(LogType::Error, "strings.tsv:6:"), 1);
}

struct Utf8Case {
    const char* Name;
    std::string Text;
    bool Valid;
};

// Takes the parameter through WithParamInterface because StringsTest already derives from
// ::testing::Test, and TestWithParam would bring in that base a second time.
class Utf8Test : public StringsTest, public ::testing::WithParamInterface<Utf8Case> {};

// Each text sits on line 3, between two good lines that must load whatever happens to it.
TEST_P(Utf8Test, OnlyWellFormedUtf8IsKept) {
    const Utf8Case& c = GetParam();
    int count = Strings::ParseStringsFile("key\ten\nBEFORE\tb\nTEXT\t" + c.Text + "\nAFTER\ta\n",
                                          "strings.tsv");
    EXPECT_EQ(Strings::Get("AFTER"), "a");
    // Asks Has instead of Get, since Get would answer a skipped line with the key, which looks
    // like a text.
    EXPECT_EQ(Strings::Has("TEXT"), c.Valid);
    // BEFORE and AFTER make two; TEXT adds the third only when its bytes are accepted.
    EXPECT_EQ(count, c.Valid ? 3 : 2);
    if (c.Valid) {
        EXPECT_EQ(Strings::Get("TEXT"), c.Text);
    }
    EXPECT_EQ(Log::Console().CountStartingWith(LogType::Error,
                                               "strings.tsv:3: not valid UTF-8; line skipped"),
              c.Valid ? 0 : 1);
}

// The rows sit on both sides of each limit of UTF-8. Overlong forms spend more bytes than a
// character needs, and surrogates are code points reserved for UTF-16. Both follow the usual
// pattern of lead and continuation bytes, so a check of that pattern alone would accept them.
INSTANTIATE_TEST_SUITE_P(
    Forms, Utf8Test,
    ::testing::Values(Utf8Case{"Ascii", "plain", true},
                      Utf8Case{"SmallestTwoByte", "\xC2\x80", true},
                      Utf8Case{"SmallestThreeByte", "\xE0\xA0\x80", true},
                      Utf8Case{"LastBeforeSurrogates", "\xED\x9F\xBF", true},
                      Utf8Case{"FirstAfterSurrogates", "\xEE\x80\x80", true},
                      Utf8Case{"SmallestFourByte", "\xF0\x90\x80\x80", true},
                      Utf8Case{"LastCodePoint", "\xF4\x8F\xBF\xBF", true},
                      Utf8Case{"OverlongTwoByteSlash", "a\xC0\xAF", false},
                      Utf8Case{"OverlongTwoByteC1", "\xC1\xBF", false},
                      Utf8Case{"OverlongThreeByte", "\xE0\x80\xAF", false},
                      Utf8Case{"OverlongThreeByteLargest", "\xE0\x9F\xBF", false},
                      Utf8Case{"OverlongFourByte", "\xF0\x80\x80\xAF", false},
                      Utf8Case{"OverlongFourByteLargest", "\xF0\x8F\xBF\xBF", false},
                      Utf8Case{"HighSurrogate", "\xED\xA0\x80", false},
                      Utf8Case{"LowSurrogate", "\xED\xBF\xBF", false},
                      Utf8Case{"PastTheLastCodePoint", "\xF4\x90\x80\x80", false},
                      Utf8Case{"FiveByteLead", "\xF8\x88\x80\x80\x80", false},
                      Utf8Case{"LeadF5", "\xF5\x80\x80\x80", false},
                      Utf8Case{"LoneContinuation", "\x80", false},
                      Utf8Case{"CutShort", "\xE2\x82", false}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(StringsTest, MissingHeaderLoadsNothing) {
    EXPECT_EQ(Strings::ParseStringsFile("LEVEL\tLEVEL\n"), 0);
    EXPECT_EQ(Strings::Get("LEVEL"), "LEVEL");
    // No file name was passed, so the message starts with the default, "strings".
    EXPECT_EQ(Log::Console().CountStartingWith(LogType::Error, "strings:1:"), 1);
}

// The environment belongs to the whole process. LC_ALL and LC_MESSAGES are removed first because
// an inherited value could outrank the LANG set here.
TEST_F(StringsTest, SystemLanguageReadsTheLocaleInOrder) {
    ::setenv("LANG", "pt_BR.UTF-8", 1);
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_MESSAGES");
    EXPECT_EQ(Strings::SystemLanguage(), "pt");
    ::setenv("LC_ALL", "es_ES.UTF-8", 1);
    EXPECT_EQ(Strings::SystemLanguage(), "es");
    ::setenv("LC_ALL", "C", 1);
    // LANG still says pt_BR here: LC_ALL set to "C" decides the matter and gives English, without
    // passing the question on to LANG.
    EXPECT_EQ(Strings::SystemLanguage(), "en");
    ::unsetenv("LC_ALL");
    ::unsetenv("LANG");
}

TEST_F(StringsTest, ShippedFileHasEveryLanguageForEveryKey) {
    const char* assets = std::getenv("CLAWLINE_ASSETS");
    ASSERT_NE(assets, nullptr) << "ctest sets CLAWLINE_ASSETS";
    std::ifstream in(std::string(assets) + "/strings/strings.tsv");
    ASSERT_TRUE(in);
    std::stringstream text;
    text << in.rdbuf();
    ASSERT_GT(Strings::ParseStringsFile(text.str(), "strings.tsv"), 0);
    // Bad lines are skipped with an error, so an empty log shows that no line was dropped. The
    // message after << is evaluated only on failure, when front() has an entry to return.
    EXPECT_TRUE(Log::Console().Entries().empty()) << Log::Console().Entries().front().Message;
    // Comparing vectors pins the order as well as the set of languages.
    EXPECT_EQ(Strings::Languages(), (std::vector<std::string>{"en", "de", "es", "fr", "pt"}));
    for (const char* key :
         {"LEVEL", "FREE", "PERFECT", "SUCCESS", "YOU_DIED", "CONTINUE", "TAP_TO_PLAY", "SHOP",
          "STAGE_END", "RETRY", "SUPER_LAUNCH", "NEW_SKIN", "SETTINGS"}) {
        ASSERT_TRUE(Strings::Has(key)) << key;
        for (const std::string& lang : Strings::Languages()) {
            Strings::SetLanguage(lang);
            EXPECT_NE(Strings::Get(key), "") << key << " in " << lang;
        }
    }
}

} // namespace
} // namespace clawline
