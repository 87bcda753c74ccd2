#pragma once

#include <map>
#include <string>
#include <string_view>

namespace clawline {

// Stand-in until crash reporting lands: keeps the user metadata a report would carry. Set at
// every level start, so setting a key again reuses its value's room.
class CrashReports final {
public:
    static void SetUserMetadata(std::string_view key, std::string_view value);
    /// The value attached under key; empty when none.
    static std::string UserMetadata(std::string_view key);
    /// Forgets every value (tests start from nothing).
    static void Clear();

private:
    static std::map<std::string, std::string, std::less<>>& Metadata();
};

} // namespace clawline
