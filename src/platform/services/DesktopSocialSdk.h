#pragma once

#include "platform/services/SocialSdk.h"

#include <memory>

namespace clawline {

/// Stands in for the social SDK on the desktop: initialises after a short delay (or fails, when
/// told to) and logs what a real SDK would send.
class DesktopSocialSdk final : public SocialSdk {
public:
    /// Seconds of real time initialisation takes; its default mimics a quick network round-trip.
    float InitDelay = 0.2f;
    bool FailInit = false;

    bool IsInitialized() const override { return _initialized; }
    void Init(std::function<void(bool success)> onComplete) override;
    void ActivateApp() override;
    int Activations() const { return _activations; }

private:
    bool _initialized = false;
    bool _initializing = false;
    int _activations = 0;
    /// Answers on their way check it, so they never reach a destroyed SDK.
    std::shared_ptr<int> _lifetime = std::make_shared<int>();
};

} // namespace clawline
