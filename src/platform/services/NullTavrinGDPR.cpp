/*
 * Tracks the consent status and whether the dialog is open, raising an event on each change of the
 * latter.
 */
#include "platform/services/NullTavrinGDPR.h"

namespace clawline {

void NullTavrinGDPR::CloseDialog() {
    if (!_open) return;
    // Cleared before the event, so a handler may call Show again.
    _open = false;
    OnClosed.Invoke();
}

void NullTavrinGDPR::Initialize(UserStatus userStatus) {
    Calls.Record("Initialize", ToString(userStatus));
    _status = userStatus;
}

void NullTavrinGDPR::Show() {
    Calls.Record("Show");
    if (_open) return;
    _open = true;
    OnOpen.Invoke();
}

} // namespace clawline
