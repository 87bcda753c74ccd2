#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace clawline {

/// Writes whole files through AtomicFile on a thread of its own, so a save never stalls the
/// frame on the disk's sync. Writes land in the order asked; a write still waiting for its turn
/// is replaced by a newer one for the same file (a burst of saves costs one write). The files
/// keep AtomicFile's guarantee: each holds its old or its new contents, never a mix.
class SaveWriter final {
public:
    SaveWriter();
    /// Finishes every write asked for before returning.
    ~SaveWriter();
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    /// Queues `contents` for `path` and returns at once.
    void Write(std::filesystem::path path, std::string contents);
    /// Blocks until every write asked for so far has landed or failed.
    void Flush();
    /// The failures since the last call, oldest first, for the caller's thread to report.
    std::vector<std::string> TakeErrors();
    /// Nothing is waiting or being written.
    bool Idle();

    /// Writes done (landed or failed) and writes replaced before their turn, for tests.
    std::uint64_t Written();
    std::uint64_t Coalesced();

private:
    struct Job {
        std::filesystem::path Path;
        std::string Contents;
    };

    void Run(std::stop_token stop);

    std::mutex _mutex;
    std::condition_variable_any _wake;
    std::condition_variable _done;
    std::deque<Job> _queue;
    bool _busy = false;
    std::vector<std::string> _errors;
    std::uint64_t _written = 0;
    std::uint64_t _coalesced = 0;
    // Last, so the thread starts after everything it uses and is joined before it goes.
    std::jthread _thread;
};

} // namespace clawline
