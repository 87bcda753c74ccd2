#pragma once

#include "economy/VibrateType.h"

namespace clawline {

/// Haptic feedback through the device's haptics, only while the player has vibration switched on.
class EffectMgr final {
public:
    /// The haptics preset of the strength.
    static void HapticVibrate(VibrateType type);
    /// The device's plain vibration.
    static void Vibrate();
};

} // namespace clawline
