#pragma once

#include "platform/services/Audio.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace clawline {

/// Adds the sounds that play into one mono stream. The game starts sounds on the main thread;
/// the device pulls the stream on a thread of its own, so every call takes the mixer's lock.
/// Loud moments (an explosion over a dozen coins) are bent under full scale by a soft knee
/// rather than cut off, so the stream never clips and quiet sounds pass unchanged.
class AudioMixer final {
public:
    /// Sounds that play at once; a new one takes the place of the one nearest its end.
    static constexpr std::size_t MAX_VOICES = 16;
    /// Below this level the stream passes unchanged; above it, it bends towards full scale.
    static constexpr float KNEE = 0.75f;

    /// Starts the sound from its beginning; nothing while muted or for an empty sound.
    void Play(std::shared_ptr<const SoundSamples> samples);
    /// 0..1, clamped; applies to what plays already.
    void SetVolume(float volume);
    float Volume() const;
    /// Muting also ends what plays, so unmuting never brings back the tail of an old sound.
    void SetMuted(bool muted);
    bool Muted() const;
    std::size_t ActiveVoices() const;

    /// Fills `out` with the next stretch of the stream: every sound added, times the volume,
    /// kept inside -1..1; silence when nothing plays.
    void Mix(std::span<float> out);

    /// The soft knee: the identity up to KNEE, then bending towards (never reaching) 1.
    static float Limit(float sample);

private:
    struct Voice {
        std::shared_ptr<const SoundSamples> Samples;
        std::size_t Position = 0;
    };

    mutable std::mutex _lock;
    std::vector<Voice> _voices;
    float _volume = 1.0f;
    bool _muted = false;
};

} // namespace clawline
