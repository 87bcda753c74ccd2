#pragma once

#include "platform/services/RemoteVariables.h"

#include <map>

namespace clawline {

/// Stands in for the remote variable service on the desktop: answers from Values, which holds
/// nothing unless the program fills it, so every key gets its default.
class DesktopRemoteVariables final : public RemoteVariables {
public:
    std::map<std::string, std::string, std::less<>> Values;

    std::string GetString(std::string_view key, std::string_view defaultValue = {}) override;
};

} // namespace clawline
