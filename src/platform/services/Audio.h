#pragma once

#include <memory>
#include <string_view>
#include <vector>

namespace clawline {

/// One sound: mono samples at Audio::SAMPLE_RATE, each within -1..1.
using SoundSamples = std::vector<float>;

/// The device's sound output: effects loaded once under a name, then played over one another.
class Audio {
public:
    static constexpr std::string_view SERVICE_NAME = "audio";
    /// Every sound is mono at this rate.
    static constexpr int SAMPLE_RATE = 44100;

    virtual ~Audio() = default;
    /// Keeps a sound under its name (a sound of the same name is replaced).
    virtual void Load(std::string_view name, std::shared_ptr<const SoundSamples> samples) = 0;
    /// Starts the named sound on top of whatever plays; an unknown name plays nothing.
    virtual void Play(std::string_view name) = 0;
    /// Master volume, 0..1 (values outside are clamped).
    virtual void SetVolume(float volume) = 0;
    /// Muted, nothing is heard and nothing starts.
    virtual void SetMuted(bool muted) = 0;
};

} // namespace clawline
