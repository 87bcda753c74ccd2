#pragma once

#include "platform/render/AudioDevice.h"
#include "platform/services/DesktopHaptics.h"

#include <memory>
#include <string>
#include <string_view>

namespace clawline {

/// Installs the desktop back end of every outside service. The program calls it once, before
/// anything can ask for a service; tests never do, so they keep their recorders.
void InstallDesktopServices();

/// Lends the desktop haptics a motor to buzz (the window's game-controller rumble), or takes it
/// back with null; nothing when another haptics back end is installed.
void ConnectHapticMotor(HapticMotor motor);

/// Opens the window's audio device on the installed desktop audio's mixer. Null when none
/// opens, and the audio is silent for the run (logged once, with why); null too when another
/// audio back end is installed.
std::unique_ptr<AudioDevice> OpenAudioDevice();
/// Closes the device; the desktop audio is silent from then on.
void CloseAudioDevice(std::unique_ptr<AudioDevice> device);
/// The run has no audio device (headless): the desktop audio is silent, logged once with why.
void PlayAudioSilently(std::string_view why);

/// Points the installed desktop remote variables at `file` (empty: the data folder's) and sets
/// when they answer (`delaySeconds`; negative keeps the default); nothing when another back end
/// is installed.
void ConfigureDesktopRemoteVariables(const std::string& file, float delaySeconds);

/// Sets up the installed simulated ad network and consent service for this run: the settings of
/// assets/settings/ads.json (a broken file is logged and the defaults play), then `overrides`
/// (the `--ads` text, already checked). Headless nobody can close an ad or answer the consent
/// dialog, so they finish by themselves on their clock.
void ConfigureDesktopAds(const std::string& overrides, bool headless);

/// Sets up the installed desktop store review from assets/settings/store_review.json (a broken
/// file is logged and the store stays missing); nothing when another back end is installed.
void ConfigureDesktopStoreReview();

/// Gives the installed desktop debug panel the entry code of the debug settings; nothing when
/// another back end is installed.
void ConfigureDesktopDebugPanel();

} // namespace clawline
