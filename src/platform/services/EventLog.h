#pragma once

#include "platform/time/UtcClock.h"

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace clawline {

/// An append-only file of JSON lines in the storage folder, one event a line, where the desktop
/// analytics and attribution services send what a phone would send to a server. Every line goes
/// to the system as it is written, so a crash loses at most the line being written. When the
/// next line would take the file past MAX_FILE_BYTES, it moves aside to NAME.1.jsonl (replacing
/// the one before) and a new file begins. Writing never stops the game: a line that cannot be
/// written is dropped, the first failure of a run of them is logged, and the gap shows in the
/// sequence numbers.
class EventLog final {
public:
    static constexpr std::uintmax_t MAX_FILE_BYTES = 10 * 1024 * 1024;

    /// `fileName` in the storage folder, opened at the first line.
    explicit EventLog(std::string fileName);
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    /// Appends {"time", "session", "seq", "event", "params"}; `time` is when the event happened,
    /// which for an event held back is earlier than the moment it is written.
    void Write(std::string_view event, const nlohmann::ordered_json& params,
               UtcClock::TimePoint time);

    /// The file, once the first line has been written or tried.
    const std::filesystem::path& Path() const { return _path; }
    /// Where a full file goes: "analytics.jsonl" moves to "analytics.1.jsonl".
    std::filesystem::path RotatedPath() const;

    /// This run's id, the same in every file, so a reader can tell one run from the next.
    static const std::string& SessionId();
    /// Prints every line to stderr as well (--analytics-log -), for developers watching a run.
    static void SetEchoToStderr(bool echo);

private:
    bool EnsureOpen(std::string& error);
    bool MakeRoom(std::size_t lineBytes, std::string& error);
    void Close();

    std::string _fileName;
    std::filesystem::path _path;
    int _fd = -1;
    std::uintmax_t _size = 0;
    std::uint64_t _sequence = 0;
    /// The last write stopped inside its line, so the next one starts on a fresh line.
    bool _lineOpen = false;
    bool _failing = false;
    std::uint64_t _dropped = 0;
};

} // namespace clawline
