#pragma once

#include "platform/services/CallRecorder.h"
#include "platform/services/DebugPanel.h"

namespace clawline {

/// Records every call and keeps the registered options, so a test can press them; the console
/// is the log's.
class NullDebugPanel final : public DebugPanel {
public:
    using Interface = DebugPanel;

    CallRecorder Calls;

    void AddOptions(std::string_view container, std::vector<DebugOption> options) override;
    void Open() override;
    void Close() override;
    bool IsOpen() const override { return _open; }
    const LogConsole& Console() const override;

    /// The names of the options offered, "Category/Name", in order.
    std::vector<std::string> OptionNames() const;
    /// Presses the option of that name; false when none is offered.
    bool Press(std::string_view name);

private:
    std::vector<DebugOption> _options;
    bool _open = false;
};

} // namespace clawline
