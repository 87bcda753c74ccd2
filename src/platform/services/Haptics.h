#pragma once

#include <string_view>

namespace clawline {

/// The device's haptic presets, weakest first.
enum class HapticPreset { Selection = 0, LightImpact = 1, MediumImpact = 2, HeavyImpact = 3 };
std::string_view ToString(HapticPreset preset);

/// The device's haptics: four presets and the plain vibration.
class Haptics {
public:
    static constexpr std::string_view SERVICE_NAME = "haptics";

    virtual ~Haptics() = default;
    virtual void Play(HapticPreset preset) = 0;
    /// The device's standard vibration.
    virtual void Vibrate() = 0;
};

} // namespace clawline
