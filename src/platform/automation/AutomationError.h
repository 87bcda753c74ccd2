#pragma once

#include <stdexcept>
#include <string>

namespace clawline {

/// Thrown by a request handler to answer {"ok":false,"error":what()}; the game goes on.
class AutomationError final : public std::runtime_error {
public:
    explicit AutomationError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace clawline
