#pragma once

#include "platform/services/DebugPanel.h"

#include <string>
#include <vector>

namespace clawline {

/// The debug panel on the desktop: what it holds and whether it shows. The window draws it (the
/// program hands it to the renderer's overlay); headless it opens and closes all the same, and
/// automation reads it. An entry code, when one is configured, is kept only as its digest.
class DesktopDebugPanel final : public DebugPanel {
public:
    struct Container {
        std::string Name;
        std::vector<DebugOption> Options;
    };

    /// SHA-256 of the entry code in lower-case hex; empty: the panel opens without asking.
    std::string EntryCodeSha256;

    void AddOptions(std::string_view container, std::vector<DebugOption> options) override;
    void Open() override;
    void Close() override;
    bool IsOpen() const override { return _open; }
    const LogConsole& Console() const override;

    /// Shows the panel when closed, and closes it when open (the desktop's F1).
    void Toggle();
    const std::vector<Container>& Containers() const { return _containers; }
    /// Open, but showing nothing until the entry code is given.
    bool AwaitingCode() const;
    /// True, and the panel unlocked for the rest of the run, when the code is the configured one.
    bool EnterCode(std::string_view code);
    /// Presses an option by its name; false when no container offers one of that name.
    bool Press(std::string_view name);

private:
    std::vector<Container> _containers;
    bool _open = false;
    bool _unlocked = false;
};

} // namespace clawline
