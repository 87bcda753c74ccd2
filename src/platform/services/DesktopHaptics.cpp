/*
 * Turns presets and the plain vibration into a strength and a duration, and passes both through
 * Feel, which logs and records the name before it tries the motor.
 */
#include "platform/services/DesktopHaptics.h"

#include "platform/core/Log.h"

namespace clawline {

namespace {

struct Buzz {
    float Strength;
    int Milliseconds;
};

/// A phone's presets are short taps of rising weight; the plain vibration is a long buzz.
Buzz BuzzOf(HapticPreset preset) {
    switch (preset) {
    case HapticPreset::Selection:
        return {0.2f, 25};
    case HapticPreset::LightImpact:
        return {0.35f, 40};
    case HapticPreset::MediumImpact:
        return {0.6f, 60};
    case HapticPreset::HeavyImpact:
        return {1.0f, 90};
    }
    // Reached only by a value outside the listed presets; the zero duration makes Feel record it
    // without running the motor.
    return {0.0f, 0};
}

constexpr Buzz VIBRATION{1.0f, 400};

} // namespace

void DesktopHaptics::Play(HapticPreset preset) {
    Buzz buzz = BuzzOf(preset);
    Feel(ToString(preset), buzz.Strength, buzz.Milliseconds);
}

void DesktopHaptics::Vibrate() {
    Feel("Vibrate", VIBRATION.Strength, VIBRATION.Milliseconds);
}

void DesktopHaptics::Feel(std::string_view name, float strength, int milliseconds) {
    Log::Debugf("[Haptics] {}", name);
    _recent.Add(name);
    if (_motor && milliseconds > 0) _motor(strength, milliseconds);
}

} // namespace clawline
