/*
 * Checks what the debug settings make of good and bad text. The shipped file must read without
 * errors, one bad entry is reported by its path while the defaults stand, and text that is no JSON
 * object gives no value at all. A result can hold a value and errors together, so HasValue and
 * IsOk are different questions here.
 */
#include "game/Assets.h"
#include "services/DebugSettings.h"

#include <gtest/gtest.h>
#include <string>

namespace clawline::test {
namespace {

TEST(DebugSettings, TheShippedFileReadsWithoutProblems) {
    Result<DebugSettings> shipped =
        DebugSettings::Load(Assets::SettingsFolder() / DebugSettings::FILE_NAME);
    ASSERT_TRUE(shipped.IsOk()) << shipped.ErrorText();
    // Stricter than the parser, which takes 1 as well; the links below must likewise be https
    // although http would parse.
    EXPECT_GT(shipped.Value().UnlockTaps, 1);
    for (const std::string& link : shipped.Value().SocialLinks)
        EXPECT_TRUE(link.starts_with("https://")) << link;
}

struct BadSetting {
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* Name;
    const char* Text;
    const char* Error; ///< the one problem's line
};

void PrintTo(const BadSetting& c, std::ostream* os) {
    *os << c.Name;
}

class DebugSettingsBad : public ::testing::TestWithParam<BadSetting> {};

TEST_P(DebugSettingsBad, IsNamedAndTheRestKeepsItsDefaults) {
    Result<DebugSettings> read = DebugSettings::Parse(GetParam().Text, "debug.json");
    ASSERT_TRUE(read.HasValue());
    // Exactly one error: a bad entry must not set off complaints about the others or about missing
    // ones.
    ASSERT_EQ(read.Errors().size(), 1u) << read.ErrorText();
    EXPECT_EQ(read.ErrorText(), GetParam().Error);
    const DebugSettings defaults;
    EXPECT_EQ(read.Value().UnlockTaps, defaults.UnlockTaps);
    EXPECT_EQ(read.Value().EntryCodeSha256, "");
}

// Each text breaks one rule. For the taps, 0 is below the range and 2.5 lies inside it but is not
// whole, and both get the same line. Paths count from zero, so /socialLinks/1 is the second
// address.
INSTANTIATE_TEST_SUITE_P(
    Cases, DebugSettingsBad,
    ::testing::Values(
        BadSetting{"ZeroTaps", R"({"unlockTaps":0})",
                   "debug.json: /unlockTaps: must be a whole number from 1 to 100"},
        BadSetting{"FractionalTaps", R"({"unlockTaps":2.5})",
                   "debug.json: /unlockTaps: must be a whole number from 1 to 100"},
        BadSetting{"CodeInTheClear", R"({"entryCodeSha256":"1234"})",
                   "debug.json: /entryCodeSha256: must be empty or 64 lower-case hex digits"},
        BadSetting{"FourLinks",
                   R"({"socialLinks":["https://a","https://b","https://c","https://d"]})",
                   "debug.json: /socialLinks: must be a list of 5 addresses"},
        BadSetting{
            "NotAWebPage",
            R"({"socialLinks":["https://a","file:///etc/passwd","https://c","https://d","https://e"]})",
            "debug.json: /socialLinks/1: must be an http or https address without spaces"},
        BadSetting{
            "AddressWithASpace",
            R"({"socialLinks":["https://a","https://b","https://c","https://d","https://e x"]})",
            "debug.json: /socialLinks/4: must be an http or https address without spaces"},
        BadSetting{"Unknown", R"({"taps":3})",
                   "debug.json: /taps: is not a setting (the settings are unlockTaps, "
                   "entryCodeSha256, socialLinks)"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(DebugSettings, TextThatIsNoObjectIsAnError) {
    // Nothing at all, a list, and an object cut off before its value.
    for (const char* text : {"", "[1]", "{\"unlockTaps\":"})
        EXPECT_FALSE(DebugSettings::Parse(text, "debug.json").HasValue()) << text;
}

} // namespace
} // namespace clawline::test
