/*
 * Joins a report's arguments into one text and records it under the report's name.
 */
#include "platform/services/NullTavrinAnalytics.h"

namespace clawline {

void NullTavrinAnalytics::Send(const PublisherReport& report) {
    std::string arguments;
    for (const auto& [key, value] : report.Arguments.items()) {
        if (!arguments.empty()) arguments += ", ";
        // Invalid UTF-8 in a text is replaced, where dump would otherwise throw.
        arguments += key + "=" +
                     value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    }
    Calls.Record(report.Name, arguments);
}

} // namespace clawline
