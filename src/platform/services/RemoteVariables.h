#pragma once

#include <string>
#include <string_view>

namespace clawline {

/// The ad mediation service's remote variables: string values by key that the publisher can
/// change without an app update. Values arrive with the service's initialisation; until then
/// every key answers its default.
class RemoteVariables {
public:
    static constexpr std::string_view SERVICE_NAME = "remote variables";

    virtual ~RemoteVariables() = default;
    /// The server's value for key, or defaultValue when it has sent none.
    virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) = 0;
};

} // namespace clawline
