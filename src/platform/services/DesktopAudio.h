#pragma once

#include "platform/core/RecentList.h"
#include "platform/services/Audio.h"
#include "platform/services/AudioMixer.h"

#include <cstddef>
#include <map>
#include <memory>
#include <string>

namespace clawline {

/// The desktop's sound: the sounds go into a mixer that the window's audio device pulls (the
/// device is opened by the program and handed the mixer). Without a device (headless, or none
/// would open) it is silent: sounds are asked for and kept track of as usual, and nothing is
/// mixed; that is logged once with the reason.
class DesktopAudio final : public Audio {
public:
    /// How many of the newest sounds Recent keeps.
    static constexpr std::size_t KEPT = 16;

    DesktopAudio();

    void Load(std::string_view name, std::shared_ptr<const SoundSamples> samples) override;
    void Play(std::string_view name) override;
    void SetVolume(float volume) override;
    void SetMuted(bool muted) override;

    /// What a device pulls; shared, so the device's thread can hold it past this back end.
    std::shared_ptr<AudioMixer> Mixer() const { return _mixer; }
    /// A device pulls the mixer from now on.
    void ConnectDevice() { _device = true; }
    /// The device has closed (the window's end); silent from now on, with nothing logged.
    void DisconnectDevice() { _device = false; }
    /// No device pulls the mixer (any more): silent from now on; the first time, logs why.
    void PlaySilently(std::string_view why);
    bool Silent() const { return !_device; }

    float Volume() const { return _mixer->Volume(); }
    bool Muted() const { return _mixer->Muted(); }
    /// The newest sounds asked for, oldest first, heard or not.
    const RecentList<KEPT>& Recent() const { return _recent; }

private:
    std::shared_ptr<AudioMixer> _mixer;
    std::map<std::string, std::shared_ptr<const SoundSamples>, std::less<>> _sounds;
    RecentList<KEPT> _recent;
    bool _device = false;
    bool _toldSilent = false;
};

} // namespace clawline
