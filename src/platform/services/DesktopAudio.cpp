/*
 * Keeps sounds by name and passes a played one to the mixer; once PlaySilently has cleared the
 * device flag, plays are still noted but start no voice.
 */
#include "platform/services/DesktopAudio.h"

#include "platform/core/Log.h"

namespace clawline {

DesktopAudio::DesktopAudio() : _mixer(std::make_shared<AudioMixer>()) {}

void DesktopAudio::Load(std::string_view name, std::shared_ptr<const SoundSamples> samples) {
    _sounds.insert_or_assign(std::string(name), std::move(samples));
}

void DesktopAudio::Play(std::string_view name) {
    // Noted before the lookup, so a name without a loaded sound is kept too.
    _recent.Add(name);
    auto sound = _sounds.find(name);
    if (sound == _sounds.end()) {
        Log::Debugf("[Audio] No sound is loaded as \"{}\"", name);
        return;
    }
    // Without a device nobody drains the mixer: voices would only pile up.
    if (_device) _mixer->Play(sound->second);
}

void DesktopAudio::SetVolume(float volume) {
    _mixer->SetVolume(volume);
}

void DesktopAudio::SetMuted(bool muted) {
    _mixer->SetMuted(muted);
}

void DesktopAudio::PlaySilently(std::string_view why) {
    _device = false;
    // Only the first reason is logged, though each call clears the device flag.
    if (_toldSilent) return;
    _toldSilent = true;
    Log::Infof("[Audio] No sound is heard in this run: {}", why);
}

} // namespace clawline
