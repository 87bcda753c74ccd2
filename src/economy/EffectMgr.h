#pragma once

#include "economy/VibrateType.h"

namespace clawline {

// Stand-in until haptics land: feedback is dropped.
class EffectMgr final {
public:
    static void HapticVibrate(VibrateType /*type*/) {}
    static void Vibrate() {}
};

} // namespace clawline
