/*
 * Connects the sound effects to the audio service and to the player's on/off preference. Init has
 * to come before the first Play, because it loads the effects under the names Play uses; it then
 * sets volume and mute and makes button taps click.
 */
#include "services/SoundManager.h"

#include "game/Assets.h"
#include "platform/core/Log.h"
#include "platform/services/Audio.h"
#include "platform/services/Services.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/Button.h"
#include "services/SoundBank.h"
#include "services/SoundSettings.h"

namespace clawline {

namespace {

SoundSettings ReadSettings() {
    const std::filesystem::path file = Assets::SettingsFolder() / SoundSettings::FILE_NAME;
    Result<SoundSettings> loaded = SoundSettings::Load(file);
    if (!loaded) {
        Log::Error("[Sound] The sound settings cannot be read; the default volume plays:\n" +
                   loaded.ErrorText());
        return {};
    }
    if (!loaded.IsOk())
        Log::Error("[Sound] The sound settings have problems; those keep their defaults:\n" +
                   loaded.ErrorText());
    // May be a mix of values from the file and defaults.
    return loaded.Value();
}

} // namespace

void SoundManager::Init() {
    Audio& audio = Services::Get<Audio>();
    for (SoundEffect effect : ALL_SOUND_EFFECTS)
        audio.Load(ToString(effect), SoundBank::Get(effect));
    audio.SetVolume(ReadSettings().Volume);
    audio.SetMuted(!IsOn());
    // The button event outlives every scene and every back end: one subscription per process.
    static const EventHandlerId clicks = Button::OnAnyClick.Add([] { Play(SoundEffect::Click); });
    (void)clicks;
}

void SoundManager::Play(SoundEffect effect) {
    if (IsOn()) Services::Get<Audio>().Play(ToString(effect));
}

bool SoundManager::IsOn() {
    // With nothing saved yet, sound is on. Play asks here each time, so a changed preference
    // counts from the next sound.
    return Preferences::GetInt(SOUND_KEY, 1) != 0;
}

void SoundManager::SetOn(bool on) {
    Preferences::SetInt(SOUND_KEY, on ? 1 : 0);
    Services::Get<Audio>().SetMuted(!on);
}

} // namespace clawline
