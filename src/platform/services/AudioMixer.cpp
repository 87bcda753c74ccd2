/*
 * Holds a list of playing voices that Play fills and Mix drains. A voice leaves when Mix has read
 * its last sample, when muting clears the list, or when a newcomer takes its slot. One lock guards
 * the list, volume and mute flag; Limit touches none of them, so Mix can call it with the lock
 * held.
 */
#include "platform/services/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace clawline {

void AudioMixer::Play(std::shared_ptr<const SoundSamples> samples) {
    if (!samples || samples->empty()) return;
    std::lock_guard guard(_lock);
    if (_muted) return;
    if (_voices.size() < MAX_VOICES) {
        _voices.push_back({std::move(samples), 0});
        return;
    }
    // The sound nearest its end is the one least missed.
    auto left = [](const Voice& v) { return v.Samples->size() - v.Position; };
    auto quietest =
        std::min_element(_voices.begin(), _voices.end(),
                         [&](const Voice& a, const Voice& b) { return left(a) < left(b); });
    *quietest = {std::move(samples), 0};
}

void AudioMixer::SetVolume(float volume) {
    std::lock_guard guard(_lock);
    // NaN and both infinities give silence, since clamp would let NaN through into every sample.
    _volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}

float AudioMixer::Volume() const {
    std::lock_guard guard(_lock);
    return _volume;
}

void AudioMixer::SetMuted(bool muted) {
    std::lock_guard guard(_lock);
    _muted = muted;
    if (muted) _voices.clear();
}

bool AudioMixer::Muted() const {
    std::lock_guard guard(_lock);
    return _muted;
}

std::size_t AudioMixer::ActiveVoices() const {
    std::lock_guard guard(_lock);
    return _voices.size();
}

float AudioMixer::Limit(float sample) {
    const float size = std::fabs(sample);
    if (size <= KNEE) return sample;
    // A sum of 1.0 gives 0.75 + 0.25 * tanh(1), about 0.94.
    const float bent = KNEE + (1.0f - KNEE) * std::tanh((size - KNEE) / (1.0f - KNEE));
    return std::copysign(bent, sample);
}

void AudioMixer::Mix(std::span<float> out) {
    std::fill(out.begin(), out.end(), 0.0f);
    std::lock_guard guard(_lock);
    for (Voice& voice : _voices) {
        const SoundSamples& samples = *voice.Samples;
        // Cannot wrap below zero: finished voices are erased before the lock is released, so
        // Position is below the size here.
        const std::size_t count = std::min(out.size(), samples.size() - voice.Position);
        for (std::size_t i = 0; i < count; ++i)
            out[i] += samples[voice.Position + i];
        voice.Position += count;
    }
    std::erase_if(_voices, [](const Voice& v) { return v.Position >= v.Samples->size(); });
    for (float& sample : out)
        sample = Limit(sample * _volume);
}

} // namespace clawline
