/*
 * Simulates initialisation with a delayed callback: Init marks it as pending, the callback settles
 * and reports the outcome, and ActivateApp counts only after a success.
 */
#include "platform/services/DesktopSocialSdk.h"

#include "platform/core/Log.h"
#include "platform/services/ServiceDispatcher.h"

namespace clawline {

void DesktopSocialSdk::Init(std::function<void(bool success)> onComplete) {
    if (_initializing) return;
    _initializing = true;
    Log::Info("[Social] initialising");
    ServiceDispatcher::Post(InitDelay, _lifetime, [this, onComplete = std::move(onComplete)] {
        _initializing = false;
        // FailInit is read when the delay ends, so a change made during the wait still decides the
        // outcome.
        _initialized = !FailInit;
        Log::Info(_initialized ? "[Social] initialised" : "[Social] initialisation failed");
        if (onComplete) onComplete(_initialized);
    });
}

void DesktopSocialSdk::ActivateApp() {
    if (!_initialized) {
        Log::Warning("[Social] app activation ignored: the SDK is not initialised");
        return;
    }
    ++_activations;
    Log::Info("[Social] app activated");
}

} // namespace clawline
