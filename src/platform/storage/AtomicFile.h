#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace clawline {

/// Crash-safe whole-file writes: a write goes to a temporary file in the same folder, is flushed
/// to disk, renamed over the old file and the folder synced, so the file always holds either
/// the old or the new contents. Reads go through FileReader.
class AtomicFile final {
public:
    /// Test hook: stop a write after the temporary file is complete but before the rename, as
    /// a crash or kill at that moment would.
    static void SetFailBeforeRenameForTesting(bool fail);

    /// False (with the reason in `error`) when any step failed; the old file is then untouched.
    static bool Write(const std::filesystem::path& path, std::string_view contents,
                      std::string* error = nullptr);
};

} // namespace clawline
