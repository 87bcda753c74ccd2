#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <thread>

namespace clawline {

/// Carries the protocol's lines: a reader thread takes request lines from a file descriptor
/// (stdin) into a queue that the frame loop drains on the main thread, and replies are written
/// to a stream (stdout) a line at a time, flushed. The reader never touches the engine.
class AutomationTransport final {
public:
    /// A line longer than this is cut there (and so fails to parse, and is answered as
    /// malformed) rather than growing without bound.
    static constexpr std::size_t MAX_LINE = 1 << 20;

    /// Starts reading `inputFd` at once; the descriptor stays open and owned by the caller.
    AutomationTransport(int inputFd, std::ostream& output);
    ~AutomationTransport();
    AutomationTransport(const AutomationTransport&) = delete;
    AutomationTransport& operator=(const AutomationTransport&) = delete;

    /// The next request line if one has arrived; never waits.
    std::optional<std::string> TryPop();
    /// Waits up to `timeoutMilliseconds` (forever when negative) for a line; nothing on timeout
    /// or once the input has closed and every line has been taken.
    std::optional<std::string> WaitPop(int timeoutMilliseconds);
    /// The input has ended (end of file or a read error) and no line is left in the queue.
    bool Closed() const;
    /// Why the input ended, when it was not a plain end of file; empty otherwise.
    std::string ReadError() const;

    /// Writes one reply line and flushes it.
    void WriteLine(const std::string& line);

private:
    void ReadLoop();
    void Push(std::string line);

    int _fd;
    std::ostream& _output;
    mutable std::mutex _mutex;
    std::condition_variable _arrived;
    std::deque<std::string> _lines;
    bool _inputEnded = false;
    std::string _readError;
    std::atomic<bool> _stop{false};
    std::mutex _writeMutex;
    std::thread _reader;
};

} // namespace clawline
