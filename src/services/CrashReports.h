#pragma once

#include "platform/services/CallRecorder.h"

#include <map>
#include <string>
#include <string_view>

namespace clawline {

// Stand-in until crash reporting lands: keeps the user metadata a report would carry, and
// records every time it is set.
class CrashReports final {
public:
    static void SetUserMetadata(std::string_view key, std::string_view value);
    /// The value attached under key; empty when none.
    static std::string UserMetadata(std::string_view key);
    /// Every SetUserMetadata so far, "SetUserMetadata(level, 0-0-1)".
    static CallRecorder& Calls();
    /// Forgets every value and call (tests start from nothing).
    static void Clear();

private:
    static std::map<std::string, std::string, std::less<>>& Metadata();
};

} // namespace clawline
