/*
 * Installs the desktop back ends and then adjusts them for the run. InstallDesktopServices has to
 * come first, since the other functions fetch a service by its interface and cast it to the
 * desktop class. When the cast gives null, another back end is in place and its settings are left
 * alone. Settings files are read through results that can carry a value and errors together, so a
 * partly broken file still counts.
 */
#include "ServiceWiring.h"

#include "game/Assets.h"
#include "platform/core/Log.h"
#include "platform/services/DesktopAdNetwork.h"
#include "platform/services/DesktopAnalyticsService.h"
#include "platform/services/DesktopAttributionService.h"
#include "platform/services/DesktopAudio.h"
#include "platform/services/DesktopDebugPanel.h"
#include "platform/services/DesktopHaptics.h"
#include "platform/services/DesktopRemoteVariables.h"
#include "platform/services/DesktopSocialSdk.h"
#include "platform/services/DesktopStoreReview.h"
#include "platform/services/DesktopSystemShell.h"
#include "platform/services/DesktopTavrinAnalytics.h"
#include "platform/services/DesktopTavrinGDPR.h"
#include "platform/services/Services.h"
#include "platform/services/SimulatedAdSettings.h"
#include "platform/services/StoreReviewSettings.h"
#include "services/DebugSettings.h"

namespace clawline {

void InstallDesktopServices() {
    Services::Install<AdNetwork>(std::make_unique<DesktopAdNetwork>());
    Services::Install<AnalyticsService>(std::make_unique<DesktopAnalyticsService>());
    Services::Install<AttributionService>(std::make_unique<DesktopAttributionService>());
    Services::Install<Audio>(std::make_unique<DesktopAudio>());
    Services::Install<DebugPanel>(std::make_unique<DesktopDebugPanel>());
    Services::Install<Haptics>(std::make_unique<DesktopHaptics>());
    Services::Install<RemoteVariables>(std::make_unique<DesktopRemoteVariables>());
    Services::Install<SocialSdk>(std::make_unique<DesktopSocialSdk>());
    Services::Install<StoreReview>(std::make_unique<DesktopStoreReview>());
    Services::Install<SystemShell>(std::make_unique<DesktopSystemShell>());
    Services::Install<TavrinAnalytics>(std::make_unique<DesktopTavrinAnalytics>());
    Services::Install<TavrinGDPR>(std::make_unique<DesktopTavrinGDPR>());
}

void ConnectHapticMotor(HapticMotor motor) {
    // The cast is made on a pointer, so a different back end gives null here instead of throwing.
    if (auto* desktop = dynamic_cast<DesktopHaptics*>(&Services::Get<Haptics>()))
        desktop->SetMotor(std::move(motor));
}

namespace {

DesktopAudio* InstalledDesktopAudio() {
    return dynamic_cast<DesktopAudio*>(&Services::Get<Audio>());
}

} // namespace

std::unique_ptr<AudioDevice> OpenAudioDevice() {
    DesktopAudio* audio = InstalledDesktopAudio();
    if (!audio) return nullptr;
    std::shared_ptr<AudioMixer> mixer = audio->Mixer();
    std::string error;
    // The callback holds its own shared pointer to the mixer, so the mixer lives as long as the
    // device can still ask for sound.
    std::unique_ptr<AudioDevice> device = AudioDevice::Open(
        Audio::SAMPLE_RATE, [mixer](std::span<float> out) { mixer->Mix(out); }, &error);
    if (!device) {
        audio->PlaySilently(error);
        return nullptr;
    }
    Log::Debugf("[Audio] Sound plays through SDL's {} driver", device->Driver());
    // Connected only once a device is really open; the failure path above has already put the
    // audio in its silent mode.
    audio->ConnectDevice();
    return device;
}

// Takes the device over from the caller. The audio is disconnected before the device is destroyed,
// and the device is closed even when another audio back end is installed. A null device is
// accepted.
void CloseAudioDevice(std::unique_ptr<AudioDevice> device) {
    if (DesktopAudio* audio = InstalledDesktopAudio()) audio->DisconnectDevice();
    device.reset();
}

void PlayAudioSilently(std::string_view why) {
    if (DesktopAudio* audio = InstalledDesktopAudio()) audio->PlaySilently(why);
}

void ConfigureDesktopRemoteVariables(const std::string& file, float delaySeconds) {
    auto* remote = dynamic_cast<DesktopRemoteVariables*>(&Services::Get<RemoteVariables>());
    if (!remote) return;
    remote->File = file;
    // Zero is a delay of its own: 0 sets AnswerDelay to 0, while -1 leaves it as it was.
    if (delaySeconds >= 0) remote->AnswerDelay = delaySeconds;
}

void ConfigureDesktopAds(const std::string& overrides, bool headless) {
    const std::filesystem::path file = Assets::SettingsFolder() / "ads.json";
    SimulatedAdSettings settings;
    Result<SimulatedAdSettings> loaded = SimulatedAdSettings::Load(file);
    // There are three outcomes: a clean value, a value with errors, which is logged and still
    // used, and no value, where the default-constructed settings stay.
    if (loaded) {
        if (!loaded.IsOk())
            Log::Error("The simulated ad network's settings have problems; those keep their "
                       "defaults:\n" +
                       loaded.ErrorText());
        settings = loaded.Value();
    } else {
        Log::Error("The simulated ad network's settings cannot be read; the defaults play:\n" +
                   loaded.ErrorText());
    }
    // The overrides are applied on top of whatever the file gave. If they are refused, the error
    // is logged and the file's settings stand unchanged.
    if (Result<SimulatedAdSettings> overridden = settings.WithOverrides(overrides))
        settings = overridden.Value();
    else
        Log::Error(overridden.ErrorText());

    // The ad network and the consent service are checked separately, so replacing one does not
    // keep the other from being set up.
    if (auto* ads = dynamic_cast<DesktopAdNetwork*>(&Services::Get<AdNetwork>())) {
        ads->Settings = settings;
        ads->AdsCloseByThemselves = headless;
    }
    if (auto* consent = dynamic_cast<DesktopTavrinGDPR*>(&Services::Get<TavrinGDPR>()))
        consent->ClosesByItself = headless;
}

void ConfigureDesktopDebugPanel() {
    if (auto* panel = dynamic_cast<DesktopDebugPanel*>(&Services::Get<DebugPanel>()))
        panel->EntryCodeSha256 = DebugSettings::Shipped().EntryCodeSha256;
}

void ConfigureDesktopStoreReview() {
    auto* review = dynamic_cast<DesktopStoreReview*>(&Services::Get<StoreReview>());
    if (!review) return;
    const std::filesystem::path file = Assets::SettingsFolder() / "store_review.json";
    Result<StoreReviewSettings> loaded = StoreReviewSettings::Load(file);
    // Without a value the function returns before the assignment at the end, so the service keeps
    // the settings it already had.
    if (!loaded) {
        Log::Error("The store review settings cannot be read; the desktop plays a device "
                   "without the store app:\n" +
                   loaded.ErrorText());
        return;
    }
    if (!loaded.IsOk())
        Log::Error("The store review settings have problems; those keep their defaults:\n" +
                   loaded.ErrorText());
    review->Settings = loaded.Value();
}

} // namespace clawline
