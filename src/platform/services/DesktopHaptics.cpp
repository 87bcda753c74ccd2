#include "platform/services/DesktopHaptics.h"

#include "platform/core/Log.h"

namespace clawline {

void DesktopHaptics::Play(HapticPreset preset) {
    Log::Debug(fmt::format("[Haptics] {}", ToString(preset)));
}

void DesktopHaptics::Vibrate() {
    Log::Debug("[Haptics] vibrate");
}

} // namespace clawline
