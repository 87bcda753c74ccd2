/*
 * Writes each event as one JSON line to a descriptor opened for appending. Write builds the text,
 * opens the file if needed, has MakeRoom rotate it when the line would not fit, and loops until
 * all bytes are out. The size is read at opening and then tracked in memory, so bytes appended by
 * another process are not counted. After a failure the next call simply tries again.
 */
#include "platform/services/EventLog.h"

#include "platform/core/Log.h"
#include "platform/storage/Storage.h"
#include "platform/time/DateText.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace clawline {

namespace {

bool g_echo = false;

// Call it straight after the failing system call, before anything else can change errno.
std::string Errno(std::string_view what, const std::filesystem::path& path) {
    return fmt::format("cannot {} {}: {}", what, path.string(), std::strerror(errno));
}

} // namespace

EventLog::EventLog(std::string fileName) : _fileName(std::move(fileName)) {}

EventLog::~EventLog() {
    Close();
}

const std::string& EventLog::SessionId() {
    // Not the engine's generator: drawing from it would change every seeded run.
    static const std::string id = [] {
        // Two draws fill the upper and lower 32 bits; the clock is mixed in so that runs differ
        // even where the device repeats itself.
        std::random_device device;
        std::uint64_t bits =
            (std::uint64_t{device()} << 32) ^ device() ^
            static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        return fmt::format("{:016x}", bits);
    }();
    return id;
}

void EventLog::SetEchoToStderr(bool echo) {
    g_echo = echo;
}

std::filesystem::path EventLog::RotatedPath() const {
    // Until the first write `_path` is empty, so the location is worked out from the storage
    // folder.
    std::filesystem::path path = _path.empty() ? Storage::PersistentDataPath() / _fileName : _path;
    std::filesystem::path rotated = path;
    rotated.replace_filename(path.stem().string() + ".1" + path.extension().string());
    return rotated;
}

void EventLog::Close() {
    if (_fd >= 0) ::close(_fd);
    _fd = -1;
}

bool EventLog::EnsureOpen(std::string& error) {
    if (_fd >= 0) return true;
    _path = Storage::PersistentDataPath() / _fileName;
    // Whatever sits at the name is not followed: a link planted there must not have the events
    // appended to some other file.
    int fd = ::open(_path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = Errno("open", _path);
        return false;
    }
    struct stat info {};
    // Checks the open descriptor rather than the path, so the file examined is the one written to.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        error = fmt::format("{} is not a regular file", _path.string());
        return false;
    }
    _fd = fd;
    _size = static_cast<std::uintmax_t>(info.st_size);
    _lineOpen = false;
    return true;
}

bool EventLog::MakeRoom(std::size_t lineBytes, std::string& error) {
    // An empty file takes a line of any length, since rotating could not make more room. The limit
    // itself is allowed: at 10,485,700 bytes a 60-byte line still fits, and a 61-byte line rotates
    // the file.
    if (_size == 0 || _size + lineBytes <= MAX_FILE_BYTES) return true;
    Close();
    std::filesystem::path rotated = RotatedPath();
    // On failure the descriptor is already closed, so this event is dropped and the next Write
    // reopens the same file.
    if (std::rename(_path.c_str(), rotated.c_str()) != 0) {
        error = Errno("move aside", _path);
        return false;
    }
    return EnsureOpen(error);
}

void EventLog::Write(std::string_view event, const nlohmann::ordered_json& params,
                     UtcClock::TimePoint time) {
    nlohmann::ordered_json line;
    line["time"] = DateText::FormatMilliseconds(time);
    line["session"] = SessionId();
    // Counted before the write is tried, so a dropped line still uses up its number.
    line["seq"] = ++_sequence;
    line["event"] = std::string(event);
    line["params"] = params.is_null() ? nlohmann::ordered_json::object() : params;
    // Texts come from outside (an attribution record, a save file): a broken one is written
    // with replacement characters rather than failing the whole line.
    std::string text =
        line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + '\n';
    if (g_echo) std::fprintf(stderr, "[%s] %s", _fileName.c_str(), text.c_str());

    std::string error;
    bool ok = EnsureOpen(error) && MakeRoom(text.size() + (_lineOpen ? 1 : 0), error);
    // Ends the fragment left by an earlier write. The flag is tested again because rotating clears
    // it, and a new file needs no leading newline.
    if (ok && _lineOpen) text.insert(text.begin(), '\n');
    // Taken after the insert, which may move the text's storage.
    std::string_view rest = text;
    while (ok && !rest.empty()) {
        ssize_t written = ::write(_fd, rest.data(), rest.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            error = Errno("write to", _path);
            ok = false;
            break;
        }
        // A write may take only part of the line; the size counts what went out, and the loop
        // continues with the rest.
        _size += static_cast<std::uintmax_t>(written);
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
    if (ok) {
        _lineOpen = false;
        if (_failing)
            Log::Warningf("[EventLog] {} is written again; {} event(s) were dropped",
                          _path.string(), _dropped);
        _failing = false;
        _dropped = 0;
        return;
    }
    _lineOpen = _fd >= 0 && rest.size() < text.size();
    ++_dropped;
    if (!_failing) Log::Errorf("[EventLog] {}; events are dropped until it can be written", error);
    _failing = true;
}

} // namespace clawline
