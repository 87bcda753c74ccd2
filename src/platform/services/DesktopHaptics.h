#pragma once

#include "platform/core/RecentList.h"
#include "platform/services/Haptics.h"

#include <cstddef>
#include <functional>
#include <string>

namespace clawline {

/// Something that can buzz: strength 0..1 for a number of milliseconds.
using HapticMotor = std::function<void(float strength, int milliseconds)>;

/// The desktop has no haptics of its own: every preset and vibration is kept (the automation
/// state shows the newest), goes to the debug log, and buzzes the motor the window lends it
/// (a game controller's rumble) when there is one.
class DesktopHaptics final : public Haptics {
public:
    /// How many of the newest presets Recent keeps.
    static constexpr std::size_t KEPT = 16;

    void Play(HapticPreset preset) override;
    void Vibrate() override;

    /// Where presets are felt from now on; null only records them.
    void SetMotor(HapticMotor motor) { _motor = std::move(motor); }
    /// The newest presets, oldest first, by name ("MediumImpact"), the plain vibration as
    /// "Vibrate".
    const RecentList<KEPT>& Recent() const { return _recent; }

private:
    void Feel(std::string_view name, float strength, int milliseconds);

    HapticMotor _motor;
    RecentList<KEPT> _recent;
};

} // namespace clawline
