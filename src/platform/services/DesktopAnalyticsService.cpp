#include "platform/services/DesktopAnalyticsService.h"

#include "platform/core/Log.h"
#include "platform/services/ServiceDispatcher.h"

namespace clawline {

void DesktopAnalyticsService::CheckDependencies(std::function<void(int status)> onComplete) {
    ServiceDispatcher::Post(CheckDelay, _lifetime, [this, onComplete = std::move(onComplete)] {
        if (onComplete) onComplete(DependencyStatus);
    });
}

void DesktopAnalyticsService::LogEvent(std::string_view name,
                                       const std::vector<AnalyticsParameter>& parameters) {
    std::string line = fmt::format("[Analytics] {}", name);
    for (const AnalyticsParameter& p : parameters) {
        if (const std::string* text = std::get_if<std::string>(&p.Value))
            line += fmt::format(" {}=\"{}\"", p.Key, *text);
        else
            line += fmt::format(" {}={}", p.Key, std::get<double>(p.Value));
    }
    Log::Debug(line);
}

} // namespace clawline
