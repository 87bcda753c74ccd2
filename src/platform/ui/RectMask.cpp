#include "platform/ui/RectMask.h"

#include "platform/ui/UIChanges.h"

namespace clawline {

// The clip follows the mask's place on the screen, which the interface compares each frame.
RectMask::RectMask() {
    UIChanges::Track(*this);
    UIChanges::CountMask(1);
}

RectMask::~RectMask() {
    UIChanges::Untrack(*this);
    UIChanges::CountMask(-1);
}

} // namespace clawline
