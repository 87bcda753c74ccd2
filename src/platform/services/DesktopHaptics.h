#pragma once

#include "platform/services/Haptics.h"

namespace clawline {

/// The desktop has no motor: every preset and vibration goes to the debug log.
class DesktopHaptics final : public Haptics {
public:
    void Play(HapticPreset preset) override;
    void Vibrate() override;
};

} // namespace clawline
