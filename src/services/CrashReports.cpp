/*
 * Holds key/value text in one process-wide map that setting, reading and clearing all reach
 * through Metadata().
 */
#include "services/CrashReports.h"

namespace clawline {

void CrashReports::SetUserMetadata(std::string_view key, std::string_view value) {
    auto& values = Metadata();
    // The transparent std::less<> compares the view directly, so only a new key allocates a key
    // string.
    if (auto it = values.find(key); it != values.end())
        it->second.assign(value);
    else
        values.emplace(std::string(key), std::string(value));
}

std::string CrashReports::UserMetadata(std::string_view key) {
    auto it = Metadata().find(key);
    return it == Metadata().end() ? std::string() : it->second;
}

void CrashReports::Clear() {
    Metadata().clear();
}

std::map<std::string, std::string, std::less<>>& CrashReports::Metadata() {
    // Built on the first call, so even static initialisers can use it.
    static std::map<std::string, std::string, std::less<>> values;
    return values;
}

} // namespace clawline
