/*
 * Checks the mixer by playing sounds of known level and pulling frames from it, without an audio
 * device. Play adds a voice, and Mix, called through Pull, sums the voices into the buffer and
 * moves each one forward. Volume, muting and the limiter are judged by the samples that come out
 * and by the voice count. Sums are kept low except where the limiter itself is under test, because
 * it bends loud values.
 */
#include "platform/services/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace clawline {
namespace {

// A flat sound keeps the arithmetic simple: any output sample is the sum of the levels still
// playing.
std::shared_ptr<const SoundSamples> Constant(float level, std::size_t length) {
    return std::make_shared<const SoundSamples>(length, level);
}

std::vector<float> Pull(AudioMixer& mixer, std::size_t frames) {
    // No mix yields -9, so a sample that Mix leaves unwritten stands out.
    std::vector<float> out(frames, -9.0f);
    mixer.Mix(out);
    return out;
}

float Peak(const std::vector<float>& samples) {
    float peak = 0;
    for (float s : samples)
        peak = std::max(peak, std::fabs(s));
    return peak;
}

TEST(AudioMixerTest, SoundsAddUpAndEachEndsWhereItsSamplesDo) {
    AudioMixer mixer;
    mixer.Play(Constant(0.1f, 4));
    mixer.Play(Constant(-0.25f, 2));
    EXPECT_EQ(mixer.ActiveVoices(), 2u);
    std::vector<float> out = Pull(mixer, 6);
    // 0.1 - 0.25 = -0.15 while both play; from frame 2 on just the longer one is left.
    for (int i : {0, 1})
        EXPECT_FLOAT_EQ(out[i], -0.15f) << i;
    for (int i : {2, 3})
        EXPECT_FLOAT_EQ(out[i], 0.1f) << i;
    for (int i : {4, 5})
        EXPECT_EQ(out[i], 0.0f) << "silence after the end, not what the buffer held";
    EXPECT_EQ(mixer.ActiveVoices(), 0u);
}

TEST(AudioMixerTest, ASoundPulledInPiecesPlaysOnWhereThePullLeftIt) {
    AudioMixer mixer;
    auto ramp = std::make_shared<SoundSamples>();
    for (int i = 0; i < 10; ++i)
        ramp->push_back(0.05f * static_cast<float>(i));
    mixer.Play(ramp);
    std::vector<float> first = Pull(mixer, 3);
    std::vector<float> rest = Pull(mixer, 7);
    first.insert(first.end(), rest.begin(), rest.end());
    // Exact equality works because the ramp peaks at 0.45, low enough for the limiter to pass it
    // unchanged.
    EXPECT_EQ(first, *ramp);
}

TEST(AudioMixerTest, LoudMomentsBendUnderFullScaleAndQuietOnesPassUnchanged) {
    for (float level : {0.0f, 0.3f, -0.6f, AudioMixer::KNEE})
        EXPECT_FLOAT_EQ(AudioMixer::Limit(level), level) << level;
    float last = AudioMixer::KNEE;
    for (float level : {0.8f, 1.0f, 1.5f}) {
        const float bent = AudioMixer::Limit(level);
        EXPECT_GT(bent, last) << "louder stays louder: " << level;
        EXPECT_LT(bent, 1.0f) << level;
        EXPECT_FLOAT_EQ(AudioMixer::Limit(-level), -bent) << "the same both ways";
        last = bent;
    }
    // The bound is inclusive here: far above full scale the result may reach 1.0 but not pass it.
    EXPECT_LE(AudioMixer::Limit(16.0f), 1.0f);
    EXPECT_LE(AudioMixer::Limit(INFINITY), 1.0f);

    // Every voice at full scale at once: the stream stays inside, and still sounds full.
    AudioMixer mixer;
    for (std::size_t i = 0; i < AudioMixer::MAX_VOICES; ++i)
        mixer.Play(Constant(i % 2 ? 1.0f : 0.9f, 64));
    std::vector<float> out = Pull(mixer, 64);
    EXPECT_LE(Peak(out), 1.0f);
    EXPECT_GT(Peak(out), 0.95f);
}

TEST(AudioMixerTest, TheVolumeScalesWhatPlaysAndStaysWithinItsRange) {
    AudioMixer mixer;
    mixer.Play(Constant(0.4f, 8));
    mixer.SetVolume(0.5f);
    EXPECT_FLOAT_EQ(Pull(mixer, 4)[0], 0.2f) << "a sound already playing is turned down too";
    struct Case {
        float Asked;
        float Kept;
    };
    // NaN fails every comparison, so a plain clamp would let it through; it has to end up as 0.
    for (Case c : {Case{2.0f, 1.0f}, Case{-1.0f, 0.0f}, Case{NAN, 0.0f}, Case{0.25f, 0.25f}}) {
        mixer.SetVolume(c.Asked);
        EXPECT_EQ(mixer.Volume(), c.Kept) << c.Asked;
    }
    mixer.SetVolume(0.0f);
    mixer.Play(Constant(0.4f, 8));
    EXPECT_EQ(Peak(Pull(mixer, 8)), 0.0f);
}

TEST(AudioMixerTest, MutedIsSilentStartsNothingAndLeavesNoTailForLater) {
    AudioMixer mixer;
    mixer.Play(Constant(0.5f, 100));
    Pull(mixer, 10);
    mixer.SetMuted(true);
    EXPECT_EQ(Peak(Pull(mixer, 10)), 0.0f);
    mixer.Play(Constant(0.5f, 100));
    EXPECT_EQ(mixer.ActiveVoices(), 0u);
    mixer.SetMuted(false);
    // The cut sound had at least 80 frames left and the refused one 100, so this pull would catch
    // either.
    EXPECT_EQ(Peak(Pull(mixer, 100)), 0.0f)
        << "neither the cut sound nor the one asked while muted";
    mixer.Play(Constant(0.5f, 10));
    EXPECT_FLOAT_EQ(Pull(mixer, 10)[0], 0.5f);
}

TEST(AudioMixerTest, WhenEveryVoicePlaysANewSoundTakesThePlaceOfTheOneNearestItsEnd) {
    AudioMixer mixer;
    // Voice 3 has 5 frames and the others 50, which makes it the nearest to its end.
    for (std::size_t i = 0; i < AudioMixer::MAX_VOICES; ++i)
        mixer.Play(Constant(0.01f, i == 3 ? 5 : 50));
    mixer.Play(Constant(0.02f, 50));
    EXPECT_EQ(mixer.ActiveVoices(), AudioMixer::MAX_VOICES);
    // The short one would have ended after 5 frames; the new one plays on instead.
    std::vector<float> out = Pull(mixer, 10);
    const float all = 0.01f * static_cast<float>(AudioMixer::MAX_VOICES - 1) + 0.02f;
    EXPECT_NEAR(out[0], all, 1e-6f);
    // Frame 9 tells which voice was replaced: had a long one gone, the short one would be over by
    // now and the sum 0.01 lower.
    EXPECT_NEAR(out[9], all, 1e-6f);
}

TEST(AudioMixerTest, AnEmptySoundStartsNothing) {
    AudioMixer mixer;
    mixer.Play(nullptr);
    mixer.Play(std::make_shared<const SoundSamples>());
    EXPECT_EQ(mixer.ActiveVoices(), 0u);
}

} // namespace
} // namespace clawline
