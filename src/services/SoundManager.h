#pragma once

#include "services/SoundEffect.h"

#include <string_view>

namespace clawline {

/// The game's sounds through the audio service. The player's sound switch is kept in the
/// preferences rather than the player record, so save files stay as they are; it defaults to on.
class SoundManager final {
public:
    SoundManager() = delete;

    /// The preference of the sound switch: 1 on, 0 off.
    static constexpr std::string_view SOUND_KEY = "Sound";

    /// Hands every sound to the audio service, sets the volume of the sound settings (a file
    /// that cannot be read is logged and the default plays) and the player's switch, and gives
    /// every button press its click. Once at start-up; again, it hands the sounds over anew.
    static void Init();
    /// Plays the sound, unless the switch is off.
    static void Play(SoundEffect effect);
    /// The player's sound switch.
    static bool IsOn();
    /// Switches sound on or off at once, and keeps the choice.
    static void SetOn(bool on);
};

} // namespace clawline
