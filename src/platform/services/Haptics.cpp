/*
 * Maps each preset to a fixed name, which the desktop haptics log and keep; a value outside the
 * enum gives "Unknown".
 */
#include "platform/services/Haptics.h"

namespace clawline {

std::string_view ToString(HapticPreset preset) {
    switch (preset) {
    case HapticPreset::Selection:
        return "Selection";
    case HapticPreset::LightImpact:
        return "LightImpact";
    case HapticPreset::MediumImpact:
        return "MediumImpact";
    case HapticPreset::HeavyImpact:
        return "HeavyImpact";
    }
    return "Unknown";
}

} // namespace clawline
