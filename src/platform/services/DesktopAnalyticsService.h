#pragma once

#include "platform/services/AnalyticsService.h"

#include <memory>

namespace clawline {

/// Stands in for the analytics service on the desktop: the readiness check answers after a
/// short delay and every event is written to the debug log.
class DesktopAnalyticsService final : public AnalyticsService {
public:
    /// Seconds of real time the readiness check takes.
    float CheckDelay = 0.2f;
    /// What the check answers; anything but 0 leaves the service out.
    int DependencyStatus = 0;

    void CheckDependencies(std::function<void(int status)> onComplete) override;
    void LogEvent(std::string_view name,
                  const std::vector<AnalyticsParameter>& parameters = {}) override;

private:
    /// Answers on their way check it, so they never reach a destroyed service.
    std::shared_ptr<int> _lifetime = std::make_shared<int>();
};

} // namespace clawline
