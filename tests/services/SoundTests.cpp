/*
 * Follows the sounds from their samples to the button that switches them. The bank's samples are
 * measured, the settings text is parsed, and the manager is checked by the calls it makes to a
 * recording audio service. Init loads the sounds, sets the volume from the settings and the mute
 * from the saved switch, so the manager's tests run it before they play anything. The switch is
 * kept in Preferences, and reloading those stands for a restart.
 */
#include "game/Assets.h"
#include "game/scenes/ViewParts.h"
#include "platform/core/Log.h"
#include "platform/services/NullAudio.h"
#include "platform/services/Services.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteLibrary.h"
#include "platform/ui/UIFixture.h"
#include "services/SoundBank.h"
#include "services/SoundManager.h"
#include "services/SoundSettings.h"
#include "ui/SoundButton.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace clawline {

// Sits in clawline and not in test, because gtest finds PrintTo through the namespace of the
// argument's type.
void PrintTo(SoundEffect effect, std::ostream* os) {
    *os << ToString(effect);
}

namespace test {
namespace {

struct Level {
    float Peak = 0;
    float Rms = 0;
};

Level Measure(const SoundSamples& samples) {
    Level level;
    double sum = 0;
    for (float s : samples) {
        level.Peak = std::max(level.Peak, std::fabs(s));
        sum += static_cast<double>(s) * s;
    }
    // With no samples the mean would be 0 / 0, so Rms keeps its 0.
    if (!samples.empty()) level.Rms = static_cast<float>(std::sqrt(sum / samples.size()));
    return level;
}

class SoundBankTest : public ::testing::TestWithParam<SoundEffect> {};

TEST_P(SoundBankTest, IsShortAudibleUnderTheKneeAndStartsAndEndsOnSilence) {
    const SoundSamples sound = SoundBank::Make(GetParam());
    // Counts one sample per moment, so the limits below are true seconds only for sound with a
    // single channel.
    const float seconds = static_cast<float>(sound.size()) / Audio::SAMPLE_RATE;
    EXPECT_GE(seconds, 0.02f);
    EXPECT_LE(seconds, 1.5f);
    // Has to come before measuring: std::max in Measure passes over a NaN, so Peak alone could
    // look fine with one in the sound.
    ASSERT_TRUE(std::all_of(sound.begin(), sound.end(), [](float s) { return std::isfinite(s); }));
    const Level level = Measure(sound);
    EXPECT_GE(level.Peak, 0.3f) << "heard";
    // Alone at full volume a sound passes the mixer unbent; quiet by default is the volume's job.
    EXPECT_LE(level.Peak, 0.72f);
    EXPECT_GE(level.Rms, 0.02f) << "more than a click in the dark";
    // A sound that jumps away from zero at either end is heard as a click.
    EXPECT_LT(std::fabs(sound.front()), 0.01f);
    EXPECT_LT(std::fabs(sound.back()), 0.01f);
    // Compared sample by sample, so any noise in a sound must come out the same on every call of
    // Make.
    EXPECT_EQ(sound, *SoundBank::Get(GetParam())) << "the same sound every time";
}

// Takes its cases from the full list, so a sound added there is measured too. Its name becomes
// part of the test's name and may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(EverySound, SoundBankTest, ::testing::ValuesIn(ALL_SOUND_EFFECTS),
                         [](const auto& info) { return std::string(ToString(info.param)); });

TEST(SoundEffectTest, EverySoundHasANameOfItsOwn) {
    std::set<std::string_view> names;
    for (SoundEffect effect : ALL_SOUND_EFFECTS)
        names.insert(ToString(effect));
    // The set drops duplicates, so equal sizes mean that no two sounds share a name.
    EXPECT_EQ(names.size(), ALL_SOUND_EFFECTS.size());
    // One sound called "unknown" would still be unique, so the count alone would miss it.
    EXPECT_FALSE(names.contains("unknown"));
}

struct SettingsCase {
    const char* Name;
    const char* Text;
    // Whether a value comes out at all. Volume is compared only then, and a usable value may still
    // come with an error.
    bool Usable;
    float Volume;
    const char* Error; ///< the first error's line, or ""
};

class SoundSettingsTest : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(SoundSettingsTest, ReadsTheVolumeAndNamesWhatItCannotTake) {
    const SettingsCase& c = GetParam();
    Result<SoundSettings> read = SoundSettings::Parse(c.Text, "sound.json");
    ASSERT_EQ(read.HasValue(), c.Usable) << read.ErrorText();
    if (c.Usable) {
        EXPECT_FLOAT_EQ(read.Value().Volume, c.Volume);
    }
    // For "" the first character is the terminator, so the cases without an error take the other
    // branch.
    if (*c.Error) {
        ASSERT_FALSE(read.Errors().empty());
        EXPECT_EQ(read.Errors()[0].ToString(), c.Error);
    } else {
        EXPECT_TRUE(read.IsOk()) << read.ErrorText();
    }
}

// A missing or bad volume becomes the default 0.5, so 1.5 is not cut down to 1. An unknown key is
// reported but does not cost the good 0.2 beside it. Only text that is no JSON object gives no
// value, and the 0 in those rows is not read.
INSTANTIATE_TEST_SUITE_P(
    Files, SoundSettingsTest,
    ::testing::Values(SettingsCase{"Volume", R"({"volume": 0.3})", true, 0.3f, ""},
                      SettingsCase{"Silent", R"({"volume": 0})", true, 0.0f, ""},
                      SettingsCase{"Empty", "{}", true, 0.5f, ""},
                      SettingsCase{"TooLoud", R"({"volume": 1.5})", true, 0.5f,
                                   "sound.json: /volume: must be a number from 0 to 1"},
                      SettingsCase{"NotANumber", R"({"volume": "loud"})", true, 0.5f,
                                   "sound.json: /volume: must be a number from 0 to 1"},
                      SettingsCase{"UnknownKey", R"({"volume": 0.2, "bass": 1})", true, 0.2f,
                                   "sound.json: /bass: is not a setting (the setting is volume)"},
                      SettingsCase{"NoObject", "[0.5]", false, 0,
                                   "sound.json: /: the file does not hold an object"},
                      SettingsCase{"NoJson", "{\"volume\": ", false, 0,
                                   "sound.json: /: the file is not valid JSON"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(SoundSettingsFileTest, TheShippedFileReadsCleanly) {
    Result<SoundSettings> read =
        SoundSettings::Load(Assets::SettingsFolder() / SoundSettings::FILE_NAME);
    ASSERT_TRUE(read.IsOk()) << read.ErrorText();
    // The parser takes 0 and 1 as well; the shipped file must stay between them.
    EXPECT_GT(read.Value().Volume, 0.0f);
    EXPECT_LT(read.Value().Volume, 1.0f) << "quiet by default";
}

class SoundManagerTest : public UIFixture {
protected:
    // The override is static, so it is taken back here or later tests would look for their assets
    // in this test's folder.
    ~SoundManagerTest() override { Assets::SetOverride({}); }
    NullAudio& Audio() { return Services::Recorder<NullAudio>(); }
    std::vector<std::string> Played() { return Audio().Calls.Of("Play"); }
    /// Assets whose settings folder holds only this sound settings text.
    void SettingsFile(const std::string& text) {
        const std::filesystem::path folder = DataFolder() / "assets";
        std::filesystem::create_directories(folder / "settings");
        // A gtest ASSERT returns from the function without a value, so this helper has to be void.
        ASSERT_TRUE(AtomicFile::Write(folder / "settings" / std::string(SoundSettings::FILE_NAME),
                                      text, nullptr));
        Assets::SetOverride(folder);
    }
};

TEST_F(SoundManagerTest, HandsOverEverySoundAtTheShippedVolumeWithTheSwitchOnByDefault) {
    SoundManager::Init();
    std::vector<std::string> loads = Audio().Calls.Of("Load");
    // Must hold before the loop, which uses the same index for both lists and so also checks the
    // order of loading.
    ASSERT_EQ(loads.size(), ALL_SOUND_EFFECTS.size());
    for (std::size_t i = 0; i < loads.size(); ++i)
        EXPECT_EQ(loads[i], "Load(" + std::string(ToString(ALL_SOUND_EFFECTS[i])) + ")");
    EXPECT_EQ(Audio().Calls.Of("SetVolume"), std::vector<std::string>{"SetVolume(0.5)"});
    EXPECT_EQ(Audio().Calls.Of("SetMuted"), std::vector<std::string>{"SetMuted(false)"});
    EXPECT_TRUE(SoundManager::IsOn());
    SoundManager::Play(SoundEffect::Coin);
    EXPECT_EQ(Played(), std::vector<std::string>{"Play(coin)"});
}

TEST_F(SoundManagerTest, TheSwitchSilencesAtOnceAndIsKeptForTheNextStart) {
    SoundManager::Init();
    SoundManager::SetOn(false);
    // Init has already recorded a SetMuted(false), so the last call is the one that matters.
    EXPECT_EQ(Audio().Calls.Of("SetMuted").back(), "SetMuted(true)") << "what plays stops";
    SoundManager::Play(SoundEffect::Explosion);
    EXPECT_TRUE(Played().empty());

    // Reads the preferences back from storage, so the switch is still off only if SetOn saved it.
    Preferences::Reload();
    Audio().Calls.Clear();
    SoundManager::Init();
    EXPECT_FALSE(SoundManager::IsOn());
    EXPECT_EQ(Audio().Calls.Of("SetMuted"), std::vector<std::string>{"SetMuted(true)"});
    SoundManager::SetOn(true);
    SoundManager::Play(SoundEffect::Click);
    EXPECT_EQ(Played(), std::vector<std::string>{"Play(click)"});
}

TEST_F(SoundManagerTest, BrokenSettingsAreLoggedAndTheDefaultVolumePlays) {
    struct Case {
        const char* Text;
        const char* Log;
    };
    // Two ways to fail, told apart in the log: text that cannot be parsed gives no value, while 7
    // parses and is refused as out of range. Both end at 0.5 with every sound loaded.
    for (Case c : {Case{"{\"volume\": ", "[Sound] The sound settings cannot be read"},
                   Case{R"({"volume": 7})", "[Sound] The sound settings have problems"}}) {
        // The counts below are exact, so both records start empty in each round.
        Log::Console().Clear();
        Audio().Calls.Clear();
        SettingsFile(c.Text);
        SoundManager::Init();
        EXPECT_EQ(Log::Console().CountStartingWith(LogType::Error, c.Log), 1) << c.Text;
        EXPECT_EQ(Audio().Calls.Of("SetVolume"), std::vector<std::string>{"SetVolume(0.5)"})
            << c.Text;
        EXPECT_EQ(Audio().Calls.Count("Load"), static_cast<int>(ALL_SOUND_EFFECTS.size()))
            << "the sounds play all the same";
    }
}

TEST_F(SoundManagerTest, EveryButtonClicksWhenPressedAndNotWhenSoundIsOff) {
    SoundManager::Init();
    MakeEventSystem();
    Canvas& canvas = MakeCanvas("Canvas");
    Button& button = MakeButton(canvas.Node(), "Button", {0, 0}, {200, 100});
    int clicks = 0;
    button.OnClick.Add([&] { ++clicks; });
    const Vec2 centre = RectTransform::Of(button.Node()).ScreenBounds().Center();
    // One press through the event system and one straight through Click(); each must run the
    // handler and sound once.
    Tap(centre);
    button.Click();
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(Played(), (std::vector<std::string>{"Play(click)", "Play(click)"}));

    button.Interactable = false;
    button.Click();
    // The record is not cleared from here on, so a size still at 2 means that nothing new was
    // played.
    EXPECT_EQ(Played().size(), 2u) << "a button that does nothing says nothing";
    button.Interactable = true;
    SoundManager::SetOn(false);
    button.Click();
    EXPECT_EQ(Played().size(), 2u);
}

TEST_F(SoundManagerTest, TheSoundButtonShowsAndFlipsTheSwitch) {
    SoundManager::Init();
    // Turned off before the button is built: its first picture then has to come from the switch
    // and cannot be right by showing the default.
    SoundManager::SetOn(false);
    MakeEventSystem();
    Canvas& canvas = MakeCanvas("Canvas");
    RectTransform& rect = RectTransform::Create(canvas.Node(), "Sound");
    rect.Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {160, 160});
    SoundButton& sound = ViewParts::SoundSwitch(rect);
    Image& icon = *sound.Icon;
    // Asks the icon anew on each call, since a tap changes its sprite.
    auto spriteName = [&] { return icon.GetSprite().Texture->Name(); };
    EXPECT_EQ(spriteName(), SpriteLibrary::SPEAKER_OFF) << "shows the saved switch";
    EXPECT_EQ(icon.Color, sound.OffColor);

    const Vec2 centre = rect.ScreenBounds().Center();
    Tap(centre);
    EXPECT_TRUE(SoundManager::IsOn());
    EXPECT_EQ(spriteName(), SpriteLibrary::SPEAKER);
    EXPECT_EQ(icon.Color, sound.OnColor);
    EXPECT_EQ(Audio().Calls.Of("SetMuted").back(), "SetMuted(false)");
    Tap(centre);
    EXPECT_FALSE(SoundManager::IsOn());
    EXPECT_EQ(spriteName(), SpriteLibrary::SPEAKER_OFF);
    // Two taps but one click, because the button sounds before its handler flips the switch. The
    // first tap finds sound still off and is silent; the second finds it still on and is heard.
    EXPECT_EQ(Played(), std::vector<std::string>{"Play(click)"})
        << "the press that turns sound off is the last one heard";

    Preferences::Reload();
    EXPECT_FALSE(SoundManager::IsOn()) << "kept";
    // Changes the switch behind the button's back; hiding and showing the node is what makes it
    // read the state again.
    SoundManager::SetOn(true);
    sound.Node().SetActive(false);
    sound.Node().SetActive(true);
    EXPECT_EQ(spriteName(), SpriteLibrary::SPEAKER) << "shown afresh when it comes back";
}

} // namespace
} // namespace test
} // namespace clawline
