#pragma once

#include "platform/services/CallRecorder.h"

namespace clawline {

// Stand-in until the cross-promotion block lands: there is no rectangle to place the block at
// yet, so Show and Hide only record that they were asked.
class CrossPromoUI final {
public:
    static void Show();
    static void Hide();
    /// Every call so far, "Show()" or "Hide()" (the newest CallRecorder::CAPACITY).
    static CallRecorder& Calls();
};

} // namespace clawline
