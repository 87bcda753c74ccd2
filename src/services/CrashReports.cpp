/*
 * Keeps the latest value set under each key, next to a record of the calls that set them.
 */
#include "services/CrashReports.h"

namespace clawline {

void CrashReports::SetUserMetadata(std::string_view key, std::string_view value) {
    Calls().Record("SetUserMetadata", key, value);
    Metadata()[std::string(key)] = std::string(value);
}

std::string CrashReports::UserMetadata(std::string_view key) {
    // The map's std::less<> lets find take a string_view directly, and find adds no entry for an
    // unknown key.
    auto it = Metadata().find(key);
    return it == Metadata().end() ? std::string() : it->second;
}

CallRecorder& CrashReports::Calls() {
    static CallRecorder calls;
    return calls;
}

void CrashReports::Clear() {
    Metadata().clear();
    Calls().Clear();
}

std::map<std::string, std::string, std::less<>>& CrashReports::Metadata() {
    static std::map<std::string, std::string, std::less<>> values;
    return values;
}

} // namespace clawline
