#pragma once

#include <map>
#include <string>
#include <string_view>

namespace clawline {

// Stand-in until crash reporting lands: keeps the user metadata a report would carry.
class CrashReports final {
public:
    static void SetUserMetadata(std::string_view key, std::string_view value) {
        Metadata()[std::string(key)] = std::string(value);
    }
    /// The value attached under key; empty when none.
    static std::string UserMetadata(std::string_view key) {
        auto it = Metadata().find(std::string(key));
        return it == Metadata().end() ? std::string() : it->second;
    }

private:
    static std::map<std::string, std::string>& Metadata() {
        static std::map<std::string, std::string> values;
        return values;
    }
};

} // namespace clawline
