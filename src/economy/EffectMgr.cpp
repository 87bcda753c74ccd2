/*
 * Turns a requested strength into a preset of the haptics service, or asks that service for its
 * plain vibration. Both paths read the player's Vibrate setting at each call, so switching it off
 * silences the next request without any notification.
 */
#include "economy/EffectMgr.h"

#include "game/save/PersistentData.h"
#include "platform/services/Haptics.h"
#include "platform/services/Services.h"

namespace clawline {

void EffectMgr::HapticVibrate(VibrateType type) {
    if (!PersistentData::PlayerData().Vibrate) return;
    switch (type) {
    case VibrateType::Selection:
        Services::Get<Haptics>().Play(HapticPreset::Selection);
        return;
    case VibrateType::Light:
        Services::Get<Haptics>().Play(HapticPreset::LightImpact);
        return;
    case VibrateType::Medium:
        Services::Get<Haptics>().Play(HapticPreset::MediumImpact);
        return;
    case VibrateType::Heavy:
        Services::Get<Haptics>().Play(HapticPreset::HeavyImpact);
        return;
    }
}

void EffectMgr::Vibrate() {
    if (PersistentData::PlayerData().Vibrate) Services::Get<Haptics>().Vibrate();
}

} // namespace clawline
