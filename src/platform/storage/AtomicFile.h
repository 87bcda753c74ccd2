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
    /// A step of a write that a test makes fail, as a broken or full disk would.
    enum class Failure {
        None,
        Write,        ///< the data cannot be written (EIO)
        DiskFull,     ///< half the data is written, then the disk is full (ENOSPC)
        Sync,         ///< the flush to disk fails (EIO)
        BeforeRename, ///< the temporary file is complete, then the process stops, as a kill would
        Rename,       ///< the temporary file cannot replace the old one (EIO)
    };
    /// Test hook: every write fails at that step until set back to None.
    static void SetFailureForTesting(Failure failure);

    /// False (with the reason in `error`) when any step failed; the old file is then untouched.
    static bool Write(const std::filesystem::path& path, std::string_view contents,
                      std::string* error = nullptr);
};

} // namespace clawline
