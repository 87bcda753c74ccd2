#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace clawline {

/// Whole-file reads and crash-safe writes: a write goes to a temporary file in the same folder,
/// is flushed to disk, renamed over the old file and the folder synced, so the file always
/// holds either the old or the new contents.
class AtomicFile final {
public:
    /// Test hook: stop a write after the temporary file is complete but before the rename, as
    /// a crash or kill at that moment would.
    static void SetFailBeforeRenameForTesting(bool fail);

    /// False (with the reason in `error`) when any step failed; the old file is then untouched.
    static bool Write(const std::filesystem::path& path, std::string_view contents,
                      std::string* error = nullptr);
    /// Contents, or nothing when the file is absent or unreadable.
    static std::optional<std::string> Read(const std::filesystem::path& path);
};

} // namespace clawline
