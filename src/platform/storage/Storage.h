#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace clawline {

/// The persistent storage folder: `--data-dir`, else CLAWLINE_DATA_DIR, else the per-user data
/// folder the window layer would give ($XDG_DATA_HOME or ~/.local/share, then Clawline/Clawline),
/// worked out without opening a window.
class Storage final {
public:
    /// Set from the command line; an empty path clears it.
    static void SetOverride(std::filesystem::path folder);
    /// The folder, created when missing; ends without a separator.
    static const std::filesystem::path& PersistentDataPath();
    /// Forgets the resolved folder (tests switch folders between cases).
    static void Reset();
    /// Where the folder would be without an override or the environment variable.
    static std::filesystem::path DefaultUserFolder();
};

} // namespace clawline
