/*
 * Flattens a publisher report into one analytics event. Send drops reports addressed elsewhere,
 * picks the event name, gathers the arguments into a flat parameter list through AddParameter and
 * hands both to the registered analytics service.
 */
#include "platform/services/DesktopTavrinAnalytics.h"

#include "platform/services/AnalyticsService.h"
#include "platform/services/Services.h"

#include <algorithm>

namespace clawline {

namespace {

using Json = nlohmann::ordered_json;

/// The analytics service takes texts and numbers; anything else is written as text, and an
/// absent value is left out.
void AddParameter(std::vector<AnalyticsParameter>& out, const std::string& key, const Json& value) {
    if (value.is_null()) return;
    if (value.is_string())
        out.push_back({key, value.get<std::string>()});
    else if (value.is_number())
        out.push_back({key, value.get<double>()});
    else if (value.is_boolean())
        out.push_back({key, std::string(value.get<bool>() ? "true" : "false")});
    else
        out.push_back({key, value.dump(-1, ' ', false, Json::error_handler_t::replace)});
}

} // namespace

void DesktopTavrinAnalytics::Send(const PublisherReport& report) {
    const Json& arguments = report.Arguments;
    // A report without the list, or whose entry is no array, goes through; an empty array names no
    // target and stops it.
    if (auto only = arguments.find("exclusiveTo"); only != arguments.end() && only->is_array()) {
        bool listed = std::any_of(only->begin(), only->end(), [](const Json& target) {
            return target.is_string() && target.get<std::string>() == TARGET;
        });
        if (!listed) return;
    }
    const bool custom = report.Name == "LogEvent";
    std::string name = report.Name;
    // Only "LogEvent" takes its name from evName; in other reports evName stays an ordinary
    // parameter.
    if (auto evName = arguments.find("evName"); custom && evName != arguments.end())
        name = evName->get<std::string>();
    std::vector<AnalyticsParameter> parameters;
    for (const auto& [key, value] : arguments.items()) {
        if (key == "exclusiveTo" || (custom && key == "evName")) continue;
        // Just one level is unpacked: {"args": {"a": 1, "b": {"c": 2}}} gives a as the number 1
        // and b as the text {"c":2}. When the value is no object, it is sent under its own key.
        if ((key == "additionalData" || key == "args") && value.is_object()) {
            for (const auto& [innerKey, innerValue] : value.items())
                AddParameter(parameters, innerKey, innerValue);
            continue;
        }
        AddParameter(parameters, key, value);
    }
    Services::Get<AnalyticsService>().LogEvent(name, parameters);
}

} // namespace clawline
