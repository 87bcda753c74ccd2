#pragma once

#include "platform/services/CallRecorder.h"
#include "platform/services/Haptics.h"

namespace clawline {

/// Records every preset played and every vibration.
class NullHaptics final : public Haptics {
public:
    using Interface = Haptics;

    CallRecorder Calls;

    void Play(HapticPreset preset) override { Calls.Record("Play", ToString(preset)); }
    void Vibrate() override { Calls.Record("Vibrate"); }
};

} // namespace clawline
