#include "platform/services/DesktopRemoteVariables.h"

#include "platform/core/Log.h"

namespace clawline {

std::string DesktopRemoteVariables::GetString(std::string_view key, std::string_view defaultValue) {
    auto it = Values.find(key);
    std::string value = it == Values.end() ? std::string(defaultValue) : it->second;
    Log::Debug(
        fmt::format("[Remote] {} = \"{}\"{}", key, value, it == Values.end() ? " (default)" : ""));
    return value;
}

} // namespace clawline
