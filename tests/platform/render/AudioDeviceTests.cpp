/*
 * Plays sounds through the real output path and judges them by the bytes that reach the device.
 * The fixture selects SDL's file-writing driver through environment variables, which must be set
 * before the device opens. Record then opens it on the mixer, starts the sounds, waits for the
 * voices to end, closes it and reads the file back. Measure and Sounding reduce that stream to
 * levels and to its audible part, which the cases compare with the source samples, with fixed
 * bounds or with sox. The final case asks for a driver that does not exist.
 */
#include "platform/render/AudioDevice.h"
#include "platform/services/DesktopAudio.h"
#include "services/SoundBank.h"
#include "support/EngineFixture.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace clawline {
namespace {

constexpr float FULL_SCALE = 32767.0f;

struct Level {
    float Peak = 0; ///< 0..1 of full scale
    float Rms = 0;
    std::size_t Loud = 0; ///< samples at the very top of the range: clipped
};

Level Measure(const std::vector<std::int16_t>& samples) {
    Level level;
    // Summed in double, since a float total would lose small squares as a long stream adds up. An
    // empty stream skips the division below and reports zero levels.
    double sum = 0;
    for (std::int16_t s : samples) {
        const float x = static_cast<float>(s) / FULL_SCALE;
        level.Peak = std::max(level.Peak, std::fabs(x));
        sum += static_cast<double>(x) * x;
        // Both -32767 and -32768 count as clipped, because the 16-bit range reaches one step
        // further down than up.
        if (s >= 32767 || s <= -32767) ++level.Loud;
    }
    if (!samples.empty()) level.Rms = static_cast<float>(std::sqrt(sum / samples.size()));
    return level;
}

/// The real SDL audio device on SDL's file-writing driver: what the mixer sends out is read
/// back from the file as the 16-bit mono stream a speaker would get.
class DiskAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        _file = (_folder.Path() / "out.raw").string();
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", _file.c_str(), 1);
        // A millisecond per pull instead of the pull's own length: ten times real time.
        setenv("SDL_DISKAUDIODELAY", "1", 1);
    }
    void TearDown() override {
        // The environment belongs to the whole process, so a variable left behind would send later
        // tests' audio to a file too.
        for (const char* name : {"SDL_AUDIODRIVER", "SDL_DISKAUDIOFILE", "SDL_DISKAUDIODELAY"})
            unsetenv(name);
    }

    /// Plays through the device what `play` starts, until the mixer has played it out, and
    /// gives the stream the file holds.
    std::vector<std::int16_t> Record(DesktopAudio& audio, const std::function<void()>& play) {
        std::shared_ptr<AudioMixer> mixer = audio.Mixer();
        std::string error;
        // The callback holds its own shared pointer, so the mixer lives at least as long as the
        // device that pulls from it.
        std::unique_ptr<AudioDevice> device = AudioDevice::Open(
            Audio::SAMPLE_RATE, [mixer](std::span<float> out) { mixer->Mix(out); }, &error);
        if (!device) {
            ADD_FAILURE() << "the disk driver would not open: " << error;
            return {};
        }
        EXPECT_EQ(device->Driver(), "disk");
        audio.ConnectDevice();
        play();
        // Keeps a voice that never ends from hanging the run. The loop just stops at the deadline,
        // and the caller's checks judge whatever was recorded.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (mixer->ActiveVoices() > 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // A few pulls of silence after the end.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // Closed before the file is read, so that nothing is still writing to it and the stream is
        // complete.
        device.reset();
        audio.DisconnectDevice();
        std::ifstream in(_file, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
        // Two bytes make one sample, and the division drops an odd byte at the end. The copy takes
        // the samples in the machine's own byte order.
        std::vector<std::int16_t> samples(bytes.size() / 2);
        std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
        return samples;
    }

    /// The stretch from the first sound to the last.
    static std::vector<std::int16_t> Sounding(const std::vector<std::int16_t>& samples) {
        auto first =
            std::find_if(samples.begin(), samples.end(), [](std::int16_t s) { return s != 0; });
        auto last =
            std::find_if(samples.rbegin(), samples.rend(), [](std::int16_t s) { return s != 0; });
        // Silence throughout gives an empty result. Otherwise the base of the reverse iterator is
        // one past the last non-zero sample, so 0 0 5 0 7 0 becomes 5 0 7, with the zero in the
        // middle kept.
        if (first == samples.end()) return {};
        return {first, last.base()};
    }

    const std::string& File() const { return _file; }

private:
    test::TempFolder _folder;
    std::string _file;
};

class DiskAudioSoundTest : public DiskAudioTest,
                           public ::testing::WithParamInterface<SoundEffect> {};

TEST_P(DiskAudioSoundTest, APlayedSoundIsHeardWholeNeitherSilentNorClipped) {
    DesktopAudio audio;
    audio.Load("sound", SoundBank::Get(GetParam()));
    audio.SetVolume(0.5f);
    std::vector<std::int16_t> stream = Sounding(Record(audio, [&] { audio.Play("sound"); }));
    const SoundSamples& made = *SoundBank::Get(GetParam());
    ASSERT_FALSE(stream.empty()) << "silence";
    // The edges of the sound round to zero at 16 bits, so the stream holds a little less.
    EXPECT_LE(stream.size(), made.size());
    // Together with the bound above, this allows at most a tenth of the sound to be lost to
    // rounding at its edges.
    EXPECT_GT(stream.size(), made.size() * 9 / 10) << "cut short";
    const Level level = Measure(stream);
    EXPECT_EQ(level.Loud, 0u) << "clipped";
    EXPECT_LT(level.Peak, 0.5f) << "half volume never comes near full scale";
    EXPECT_GT(level.Peak, 0.1f);
    EXPECT_GT(level.Rms, 0.01f);
    // Sample for sample what was made, at half volume: nothing lost or bent on the way.
    auto start = std::find_if(made.begin(), made.end(),
                              [](float s) { return std::lrint(s * 0.5f * FULL_SCALE) != 0; });
    // Sounding dropped the leading zeros, so the source is lined up by skipping samples that round
    // to zero at half volume. A source value of 0.001 becomes 16.4 and is expected as 16, give or
    // take one for rounding.
    for (std::size_t i = 0; i < std::min<std::size_t>(stream.size(), 2000); ++i)
        ASSERT_NEAR(stream[i], std::lrint(start[i] * 0.5f * FULL_SCALE), 1) << i;
}

INSTANTIATE_TEST_SUITE_P(Sounds, DiskAudioSoundTest,
                         ::testing::Values(SoundEffect::Fire, SoundEffect::Grab,
                                           SoundEffect::Explosion, SoundEffect::Coin),
                         [](const auto& info) { return std::string(ToString(info.param)); });

TEST_F(DiskAudioTest, EverySoundAtOnceAtFullVolumeStaysUnclipped) {
    DesktopAudio audio;
    for (SoundEffect effect : ALL_SOUND_EFFECTS)
        audio.Load(ToString(effect), SoundBank::Get(effect));
    audio.SetVolume(1.0f);
    std::vector<std::int16_t> stream = Record(audio, [&] {
        for (SoundEffect effect : ALL_SOUND_EFFECTS)
            audio.Play(ToString(effect));
    });
    const Level level = Measure(stream);
    // No sample may reach the limit even with all effects added together. The peak check after it
    // shows that this is not won by playing everything very quietly.
    EXPECT_EQ(level.Loud, 0u);
    EXPECT_GT(level.Peak, 0.5f);
}

TEST_F(DiskAudioTest, MutedTheDeviceGetsSilence) {
    DesktopAudio audio;
    audio.Load("boom", SoundBank::Get(SoundEffect::Explosion));
    audio.SetMuted(true);
    std::vector<std::int16_t> stream = Record(audio, [&] {
        audio.Play("boom");
        // Keeps the device pulling for a while even if a muted sound leaves no active voice to
        // wait for.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    });
    // An empty recording would pass the silence check too, so the stream must first be shown to
    // hold samples.
    ASSERT_GT(stream.size(), 1000u) << "the device ran";
    EXPECT_TRUE(Sounding(stream).empty());
}

TEST_F(DiskAudioTest, SoxHearsTheSameLevelsInTheFile) {
    if (std::system("command -v sox > /dev/null 2>&1") != 0) GTEST_SKIP() << "sox is not installed";
    DesktopAudio audio;
    audio.Load("grab", SoundBank::Get(SoundEffect::Grab));
    audio.SetVolume(0.5f);
    const Level ours = Measure(Record(audio, [&] { audio.Play("grab"); }));
    const std::string command =
        "sox -t raw -r 44100 -e signed -b 16 -c 1 '" + File() + "' -n stat 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string report;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe))
        report += buffer;
    // The exit status is known only once the pipe is closed, and a failed run must stop here
    // before its report is parsed.
    ASSERT_EQ(pclose(pipe), 0) << report;
    // Finds the label, then reads the number after the next colon. A missing label gives -1, which
    // the checks for at least zero turn into a failure that shows the whole report.
    auto value = [&](const std::string& name) {
        std::size_t at = report.find(name);
        if (at == std::string::npos) return -1.0f;
        return std::stof(report.substr(report.find(':', at) + 1));
    };
    const float peak = value("Maximum amplitude");
    const float rms = value("RMS     amplitude");
    ASSERT_GE(peak, 0.0f) << report;
    ASSERT_GE(rms, 0.0f) << report;
    EXPECT_NEAR(peak, ours.Peak, 0.001f) << report;
    EXPECT_NEAR(rms, ours.Rms, 0.001f) << report;
    EXPECT_GT(rms, 0.0f);
    EXPECT_LT(peak, 0.99f);
}

TEST(AudioDeviceTest, WithoutADriverItSaysWhyAndOpensNothing) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::string error;
    std::unique_ptr<AudioDevice> device = AudioDevice::Open(
        Audio::SAMPLE_RATE, [](std::span<float>) {}, &error);
    // Cleared before the checks, so that the made-up driver name cannot reach tests that run
    // later.
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_EQ(device, nullptr);
    EXPECT_FALSE(error.empty());
}

} // namespace
} // namespace clawline
