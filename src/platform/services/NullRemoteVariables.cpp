/*
 * Looks the key up in Values and falls back to the default; an empty stored value still counts as
 * found.
 */
#include "platform/services/NullRemoteVariables.h"

namespace clawline {

std::string NullRemoteVariables::GetString(std::string_view key, std::string_view defaultValue) {
    Calls.Record("GetString", key, defaultValue);
    auto it = Values.find(key);
    return it == Values.end() ? std::string(defaultValue) : it->second;
}

} // namespace clawline
