#include "platform/services/DesktopTavrinGDPR.h"

#include "platform/core/Log.h"
#include "platform/services/ServiceDispatcher.h"

namespace clawline {

void DesktopTavrinGDPR::Initialize(UserStatus userStatus) {
    _status = userStatus;
    Log::Info(fmt::format("[Consent] status {}", ToString(userStatus)));
}

void DesktopTavrinGDPR::Show() {
    if (_open) return;
    _open = true;
    Log::Info("[Consent] dialog opened");
    OnOpen.Invoke();
    ServiceDispatcher::Post(DialogSeconds, _lifetime, [this] {
        _open = false;
        Log::Info("[Consent] dialog closed");
        OnClosed.Invoke();
    });
}

} // namespace clawline
