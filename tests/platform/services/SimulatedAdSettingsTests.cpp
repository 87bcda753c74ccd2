/*
 * Checks how ad settings are read from a JSON file and changed by a comma-separated override text.
 * Load takes a path, Parse takes text plus the name its messages should carry, and WithOverrides
 * lays key=value pairs over an existing settings object. A bad setting in a file still leaves a
 * usable result with one problem listed, while text that holds no readable settings object, or a
 * bad override, leaves no value. Two tables of cases, each run through one parameterised body, pin
 * the exact messages.
 */
#include "platform/services/SimulatedAdSettings.h"
#include "support/EngineFixture.h"
#include "support/HostileFile.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace clawline {
namespace {

TEST(SimulatedAdSettingsTest, TheShippedFileReadsWithoutAProblem) {
    const char* assets = std::getenv("CLAWLINE_ASSETS");
    // Must stop the test here: building the std::string below from a null pointer would be
    // undefined behaviour.
    ASSERT_NE(assets, nullptr) << "ctest sets CLAWLINE_ASSETS";
    Result<SimulatedAdSettings> read =
        SimulatedAdSettings::Load(std::string(assets) + "/settings/ads.json");
    ASSERT_TRUE(read.IsOk()) << read.ErrorText();
    EXPECT_EQ(read.Value().CloseAfter, 5.0f);
    EXPECT_EQ(read.Value().Consent, ConsentDialogState::Applies);
}

// One row of the file table. Problem leaves out the "ads.json: " prefix, which the test body adds
// from the name it gives Parse.
struct FileCase {
    const char* Name;
    const char* Text;
    /// The one error or problem, "path: message".
    const char* Problem;
    /// A problem leaves usable settings; an error none.
    bool Usable;
};

class SimulatedAdSettingsFileTest : public ::testing::TestWithParam<FileCase> {};

TEST_P(SimulatedAdSettingsFileTest, NamesTheKeyAndKeepsTheDefaultForIt) {
    const FileCase& c = GetParam();
    Result<SimulatedAdSettings> read = SimulatedAdSettings::Parse(c.Text, "ads.json");
    // Errors() lists problems as well as errors, so this count holds for usable and unusable rows
    // alike; HasValue then tells the two apart.
    ASSERT_EQ(read.Errors().size(), 1u);
    EXPECT_EQ(read.Errors()[0].ToString(), std::string("ads.json: ") + c.Problem);
    ASSERT_EQ(read.HasValue(), c.Usable);
    if (!c.Usable) return;
    SimulatedAdSettings defaults;
    // Compared with a default-constructed object instead of literals, so a changed default needs
    // no edit here.
    EXPECT_EQ(read.Value().Fill, defaults.Fill);
    EXPECT_EQ(read.Value().Consent, defaults.Consent);
    // Relies on the table: each usable row carries latency 0.25 beside its bad key, and a new
    // usable row must do the same.
    EXPECT_EQ(read.Value().Latency, 0.25f) << "the good key beside it is taken";
}

// Name becomes the test's suffix, so it must be unique and hold only letters and digits. 1e309
// lies past the largest double, about 1.8e308, which is why that row fails as JSON and not as a
// fill outside 0 to 1.
INSTANTIATE_TEST_SUITE_P(
    Files, SimulatedAdSettingsFileTest,
    ::testing::Values(
        FileCase{"ChanceAboveOne", R"({"fill": 2, "latency": 0.25})",
                 "/fill: must be a number from 0 to 1", true},
        FileCase{"NumberAsText", R"({"fill": "0.5", "latency": 0.25})",
                 "/fill: must be a number from 0 to 1", true},
        FileCase{"UnknownConsent", R"({"consent": "Maybe", "latency": 0.25})",
                 "/consent: must be Applies, DoesNotApply or Unknown", true},
        FileCase{"UnknownKey", R"({"fil": 1, "latency": 0.25})",
                 "/fil: is not a setting (the settings are init, fill, latency, fail, reward, "
                 "revenue, interstitial, rewarded, closeAfter, bannerRefresh, consent)",
                 true},
        // A refresh every frame would flood the revenue reports.
        FileCase{"BannerRefreshBelowASecond", R"({"bannerRefresh": 0.5, "latency": 0.25})",
                 "/bannerRefresh: must be a number from 1 to 86400", true},
        FileCase{"NotAnObject", "[1, 2]", "/: the file does not hold an object", false},
        FileCase{"NotJson", "fill=1", "/: the file is not valid JSON", false},
        FileCase{"NumberPastADouble", R"({"fill": 1e309})", "/: the file is not valid JSON", false},
        FileCase{"NestedDeep", "[[[[[[[[[[]]]]]]]]]]",
                 "/: the file nests 10 levels deep, more than 8", false}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(SimulatedAdSettingsTest, AFileThatIsNoRegularFileIsAnErrorNotAHang) {
    test::TempFolder folder;
    std::filesystem::path pipe = folder.Path() / "ads.json";
    test::HostileFile::Fifo(pipe);
    // Starts false, so the last check passes only if Load came back and gave no value. Opening a
    // pipe that has no writer normally blocks.
    bool failed = false;
    EXPECT_TRUE(test::HostileFile::RunsUnblocked(
        pipe, [&] { failed = !SimulatedAdSettings::Load(pipe).HasValue(); }));
    EXPECT_TRUE(failed);
}

TEST(SimulatedAdSettingsTest, OverridesFromTheCommandLineReplaceTheFilesValues) {
    SimulatedAdSettings file;
    // Latency is named in the override text and BannerRefresh is not, so the two show replacing
    // and keeping side by side.
    file.Latency = 3;
    file.BannerRefresh = 40;
    Result<SimulatedAdSettings> over =
        file.WithOverrides(" fill=0.8, latency = 1.5,fail=0.1,reward=1,revenue=0.012,"
                           "consent=DoesNotApply,");
    ASSERT_TRUE(over.IsOk()) << over.ErrorText();
    EXPECT_EQ(over.Value().Fill, 0.8f);
    EXPECT_EQ(over.Value().Latency, 1.5f);
    EXPECT_EQ(over.Value().Fail, 0.1f);
    EXPECT_EQ(over.Value().Reward, 1.0f);
    // Compared with a double literal, unlike the float fields around it: 0.012 rounded to float
    // would not equal 0.012 exactly.
    EXPECT_EQ(over.Value().Revenue, 0.012);
    EXPECT_EQ(over.Value().Consent, ConsentDialogState::DoesNotApply);
    EXPECT_EQ(over.Value().BannerRefresh, 40.0f) << "what the option leaves out, the file keeps";
    // An empty text is a valid override that changes nothing, just as the trailing comma above
    // does not count as an empty pair.
    EXPECT_TRUE(file.WithOverrides("").IsOk());
}

struct OverrideCase {
    const char* Name;
    const char* Text;
    const char* Error;
};

class SimulatedAdOverrideTest : public ::testing::TestWithParam<OverrideCase> {};

TEST_P(SimulatedAdOverrideTest, RefusesTheWholeTextSayingWhy) {
    // One bad pair costs the good ones too: "latency=0.5,fill" yields no value, although its first
    // pair is fine.
    Result<SimulatedAdSettings> over = SimulatedAdSettings().WithOverrides(GetParam().Text);
    EXPECT_FALSE(over.HasValue());
    EXPECT_EQ(over.ErrorText(), GetParam().Error);
}

// nan has its own row because ordered comparisons with it are false, so a range check that only
// rejects values below 0 or above 1 would let it through. TwoBadPairs pins that checking goes on
// after the first bad value, with one line per pair in the order given.
INSTANTIATE_TEST_SUITE_P(
    Texts, SimulatedAdOverrideTest,
    ::testing::Values(
        OverrideCase{"NotANumber", "fill=lots", "--ads: /fill: must be a number from 0 to 1"},
        OverrideCase{"NotANumberAtAll", "fill=nan", "--ads: /fill: must be a number from 0 to 1"},
        OverrideCase{"TrailingText", "latency=1s",
                     "--ads: /latency: must be a number from 0 to 86400"},
        OverrideCase{"NoValue", "latency=0.5,fill", "--ads: /: \"fill\" is not key=value"},
        OverrideCase{"TwoBadPairs", "fail=2,reward=-1",
                     "--ads: /fail: must be a number from 0 to 1\n"
                     "--ads: /reward: must be a number from 0 to 1"}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace clawline
