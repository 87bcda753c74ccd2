/*
 * Opens the super launch offer once, however often it is called.
 */
#include "player/SuperLaunchPickup.h"

#include "ui/UIViewSuperRv.h"

namespace clawline {

void SuperLaunchPickup::OnPickup() {
    if (_used) return;
    _used = true;
    UIViewSuperRv::Open();
}

} // namespace clawline
