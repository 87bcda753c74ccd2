/*
 * Notes each audio call in Calls and produces no sound.
 */
#pragma once

#include "platform/services/Audio.h"
#include "platform/services/CallRecorder.h"

namespace clawline {

/// Records every load, sound played, volume and mute.
class NullAudio final : public Audio {
public:
    using Interface = Audio;

    CallRecorder Calls;

    // The samples are ignored, so a test can check only the name. Play records a name whether or
    // not it was loaded.
    void Load(std::string_view name, std::shared_ptr<const SoundSamples>) override {
        Calls.Record("Load", name);
    }
    void Play(std::string_view name) override { Calls.Record("Play", name); }
    void SetVolume(float volume) override { Calls.Record("SetVolume", volume); }
    void SetMuted(bool muted) override { Calls.Record("SetMuted", muted); }
};

} // namespace clawline
