/*
 * Keeps the debug options and an open flag in memory, so options can be listed and pressed whether
 * or not the panel is open.
 */
#include "platform/services/NullDebugPanel.h"

#include "platform/core/Log.h"

namespace clawline {

void NullDebugPanel::AddOptions(std::string_view container, std::vector<DebugOption> options) {
    // Counted before the move below, which may empty the vector.
    Calls.Record("AddOptions", container, options.size());
    _options = std::move(options);
}

void NullDebugPanel::Open() {
    Calls.Record("Open");
    _open = true;
}

void NullDebugPanel::Close() {
    Calls.Record("Close");
    _open = false;
}

const LogConsole& NullDebugPanel::Console() const {
    return Log::Console();
}

std::vector<std::string> NullDebugPanel::OptionNames() const {
    std::vector<std::string> names;
    for (const DebugOption& option : _options)
        names.push_back(option.Category + "/" + option.Name);
    return names;
}

// Compares the bare Name, not the "Category/Name" form that OptionNames returns. An option without
// an action is passed over, so a later one of the same name can still run.
bool NullDebugPanel::Press(std::string_view name) {
    for (const DebugOption& option : _options)
        if (option.Name == name && option.Action) {
            option.Action();
            return true;
        }
    return false;
}

} // namespace clawline
