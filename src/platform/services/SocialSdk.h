#pragma once

#include <functional>
#include <string_view>

namespace clawline {

/// The social SDK the publisher asks for: initialise once, report app activations.
class SocialSdk {
public:
    static constexpr std::string_view SERVICE_NAME = "social SDK";

    virtual ~SocialSdk() = default;
    virtual bool IsInitialized() const = 0;
    /// Asynchronous; `onComplete(success)` arrives on the main thread on a later frame.
    virtual void Init(std::function<void(bool success)> onComplete) = 0;
    virtual void ActivateApp() = 0;
};

} // namespace clawline
