/*
 * Holds readiness callbacks in _pending until CompleteDependencyCheck gives them all one status,
 * and flattens each logged event into a single line of text for Calls.
 */
#include "platform/services/NullAnalyticsService.h"

namespace clawline {

void NullAnalyticsService::CompleteDependencyCheck(int status) {
    std::vector<std::function<void(int)>> pending;
    // Emptying _pending first lets a callback check again: its new entry waits for the next
    // answer.
    pending.swap(_pending);
    for (auto& onComplete : pending)
        if (onComplete) onComplete(status);
}

void NullAnalyticsService::CheckDependencies(std::function<void(int status)> onComplete) {
    Calls.Record("CheckDependencies");
    _pending.push_back(std::move(onComplete));
}

void NullAnalyticsService::LogEvent(std::string_view name,
                                    const std::vector<AnalyticsParameter>& parameters) {
    // Event "end" with text mode "a" and number score 2.5 becomes: end, mode="a", score=2.5.
    std::string line(name);
    for (const AnalyticsParameter& p : parameters) {
        line += ", " + p.Key + "=";
        if (const std::string* text = std::get_if<std::string>(&p.Value))
            line += "\"" + *text + "\"";
        else
            line += fmt::format("{}", std::get<double>(p.Value));
    }
    Calls.Record("LogEvent", line);
}

} // namespace clawline
