/*
 * Splits a byte stream into request lines on a reader thread and hands them to another thread
 * through a locked queue. ReadLoop gathers bytes in a local buffer, and Push queues a finished
 * line and wakes a waiting WaitPop; TryPop, WaitPop and Closed look at the same queue under the
 * same mutex. Replies have a mutex of their own, so writing one never holds up the reader.
 */
#include "platform/automation/AutomationTransport.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <poll.h>
#include <unistd.h>

namespace clawline {

namespace {
// How often the reader looks up from a silent input to see whether it should stop.
constexpr int POLL_MILLISECONDS = 50;
} // namespace

AutomationTransport::AutomationTransport(int inputFd, std::ostream& output)
    : _fd(inputFd), _output(output) {
    // Started last, because ReadLoop uses the mutex, queue and flags at once.
    _reader = std::thread([this] { ReadLoop(); });
}

AutomationTransport::~AutomationTransport() {
    // Must come before the join: the reader checks the flag between polls, so on a silent input
    // the join can take about POLL_MILLISECONDS.
    _stop = true;
    _reader.join();
}

void AutomationTransport::ReadLoop() {
    std::string partial;
    char buffer[4096];
    while (!_stop) {
        pollfd p{_fd, POLLIN, 0};
        int ready = ::poll(&p, 1, POLL_MILLISECONDS);
        if (ready < 0 && errno == EINTR) continue;
        if (ready == 0) continue;
        ssize_t n = ready < 0 ? -1 : ::read(_fd, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) {
            // The log is the main thread's; the error waits there for whoever asks.
            if (n < 0) {
                std::lock_guard lock(_mutex);
                _readError = std::strerror(errno);
            }
            break;
        }
        for (ssize_t i = 0; i < n; ++i) {
            char c = buffer[i];
            if (c == '\n') {
                if (!partial.empty() && partial.back() == '\r') partial.pop_back();
                Push(std::move(partial));
                partial.clear();
            } else if (partial.size() < MAX_LINE) {
                // Bytes past MAX_LINE are dropped up to the next '\n', so the tail of an overlong
                // line does not become a request of its own.
                partial.push_back(c);
            }
        }
    }
    // A last request without a line break is still a request.
    if (!partial.empty() && !_stop) Push(std::move(partial));
    // Set only after the last Push, so Closed cannot report the end while that line is still on
    // its way.
    std::lock_guard lock(_mutex);
    _inputEnded = true;
    _arrived.notify_all();
}

void AutomationTransport::Push(std::string line) {
    std::lock_guard lock(_mutex);
    _lines.push_back(std::move(line));
    _arrived.notify_all();
}

std::optional<std::string> AutomationTransport::TryPop() {
    std::lock_guard lock(_mutex);
    if (_lines.empty()) return std::nullopt;
    std::string line = std::move(_lines.front());
    _lines.pop_front();
    return line;
}

std::optional<std::string> AutomationTransport::WaitPop(int timeoutMilliseconds) {
    std::unique_lock lock(_mutex);
    auto ready = [this] { return !_lines.empty() || _inputEnded; };
    if (timeoutMilliseconds < 0)
        _arrived.wait(lock, ready);
    else
        _arrived.wait_for(lock, std::chrono::milliseconds(timeoutMilliseconds), ready);
    // Empty here means a timeout or an ended input; lines queued before the end are still handed
    // out.
    if (_lines.empty()) return std::nullopt;
    std::string line = std::move(_lines.front());
    _lines.pop_front();
    return line;
}

std::string AutomationTransport::ReadError() const {
    std::lock_guard lock(_mutex);
    return _readError;
}

bool AutomationTransport::Closed() const {
    std::lock_guard lock(_mutex);
    return _inputEnded && _lines.empty();
}

void AutomationTransport::WriteLine(const std::string& line) {
    std::lock_guard lock(_writeMutex);
    _output << line << '\n';
    _output.flush();
}

} // namespace clawline
