#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>

namespace clawline::test {

/// Things to put where a reader expects its file, for the readers' fault tables.
class HostileFile final {
public:
    HostileFile() = delete;

    /// A named pipe nobody writes to: a blocking open or read of it waits for ever.
    static void Fifo(const std::filesystem::path& path);
    /// A link to /dev/zero, which never ends and claims a size of 0.
    static void EndlessDevice(const std::filesystem::path& path);
    /// A regular file of `bytes` zero bytes, made sparse so a huge one costs nothing.
    static void Sized(const std::filesystem::path& path, std::uintmax_t bytes);

    /// Runs `work`, which reads `path`. Should it block on a FIFO there (the fault these tables
    /// guard against), a writer opens and closes the FIFO until the reader gives up, so a
    /// regression fails the test instead of hanging the suite. False when it had to do so.
    static bool RunsUnblocked(const std::filesystem::path& path, const std::function<void()>& work);
};

} // namespace clawline::test
