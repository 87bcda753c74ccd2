#pragma once

#include "platform/services/AnalyticsService.h"
#include "platform/services/CallRecorder.h"

namespace clawline {

/// Records every call, parameters as key=value (texts quoted); the readiness check waits until
/// a test answers it.
class NullAnalyticsService final : public AnalyticsService {
public:
    using Interface = AnalyticsService;

    CallRecorder Calls;

    /// Answers every readiness check still waiting.
    void CompleteDependencyCheck(int status);

    void CheckDependencies(std::function<void(int status)> onComplete) override;
    void LogEvent(std::string_view name,
                  const std::vector<AnalyticsParameter>& parameters = {}) override;

private:
    std::vector<std::function<void(int)>> _pending;
};

} // namespace clawline
