#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace clawline {

class LogConsole;

/// One action of an options container, as the debug panel offers it: a button under its
/// category.
struct DebugOption {
    std::string Category;
    std::string Name;
    std::function<void()> Action;
};

/// The in-game debug panel: the options containers registered with it, shown as buttons, and a
/// console of the log's entries (type, message, stack trace, repeat count).
class DebugPanel {
public:
    static constexpr std::string_view SERVICE_NAME = "debug panel";

    virtual ~DebugPanel() = default;
    /// Registers a container's options under its name; registering a name again replaces them.
    virtual void AddOptions(std::string_view container, std::vector<DebugOption> options) = 0;
    /// Opens the panel, asking for its entry code first when one is configured.
    virtual void Open() = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    /// The entries the console shows, oldest first.
    virtual const LogConsole& Console() const = 0;
};

} // namespace clawline
