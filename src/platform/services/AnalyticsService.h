#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace clawline {

/// One parameter of an analytics event: a text or a number.
struct AnalyticsParameter {
    std::string Key;
    std::variant<std::string, double> Value;
};

/// The analytics service: events by name, with or without parameters, once its readiness
/// check has passed.
class AnalyticsService {
public:
    static constexpr std::string_view SERVICE_NAME = "analytics";

    virtual ~AnalyticsService() = default;
    /// Checks (and fixes, where it can) what the service depends on; status 0 means it is
    /// available. The answer may arrive on another thread, so it should do no more than set a
    /// flag.
    virtual void CheckDependencies(std::function<void(int status)> onComplete) = 0;
    /// An event with no parameters when the list is empty.
    virtual void LogEvent(std::string_view name,
                          const std::vector<AnalyticsParameter>& parameters = {}) = 0;
};

} // namespace clawline
