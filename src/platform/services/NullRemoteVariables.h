#pragma once

#include "platform/services/CallRecorder.h"
#include "platform/services/RemoteVariables.h"

#include <map>

namespace clawline {

/// Records every lookup and answers from Values, which a test fills as the server would.
class NullRemoteVariables final : public RemoteVariables {
public:
    using Interface = RemoteVariables;

    CallRecorder Calls;
    std::map<std::string, std::string, std::less<>> Values;

    std::string GetString(std::string_view key, std::string_view defaultValue = {}) override;
};

} // namespace clawline
