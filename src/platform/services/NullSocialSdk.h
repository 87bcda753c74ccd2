#pragma once

#include "platform/services/CallRecorder.h"
#include "platform/services/SocialSdk.h"

#include <vector>

namespace clawline {

/// Records every call; initialisation waits until a test answers it.
class NullSocialSdk final : public SocialSdk {
public:
    using Interface = SocialSdk;

    CallRecorder Calls;

    /// Answers every initialisation still waiting.
    void CompleteInit(bool success);

    bool IsInitialized() const override { return _initialized; }
    void Init(std::function<void(bool success)> onComplete) override;
    void ActivateApp() override { Calls.Record("ActivateApp"); }

private:
    bool _initialized = false;
    std::vector<std::function<void(bool)>> _pending;
};

} // namespace clawline
