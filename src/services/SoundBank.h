#pragma once

#include "platform/services/Audio.h"
#include "services/SoundEffect.h"

#include <memory>

namespace clawline {

/// Makes the game's sounds from oscillators, noise and envelopes, so no sound file ships.
/// Each is short, starts and ends on silence, and peaks well under full scale; its noise comes
/// from a stream of its own, so the game's random sequence is untouched and every run makes the
/// same sounds.
class SoundBank final {
public:
    SoundBank() = delete;

    /// The sound, made on first use and kept for the process.
    static std::shared_ptr<const SoundSamples> Get(SoundEffect effect);
    /// Makes the sound afresh (mono at Audio::SAMPLE_RATE).
    static SoundSamples Make(SoundEffect effect);
};

} // namespace clawline
