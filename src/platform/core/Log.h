#pragma once

#include <cstdint>
#include <deque>
#include <fmt/format.h>
#include <functional>
#include <string>
#include <string_view>

namespace clawline {

enum class LogType { Log, Warning, Error, Exception, Assert };

/// The console's fixed name for a type: "Log", "Warning", "Error", "Exception", "Assert".
std::string_view LogTypeName(LogType type);

struct LogEntry {
    LogType Type = LogType::Log;
    std::string Message;
    std::string StackTrace; ///< may be empty
    int RepeatCount = 1;    ///< consecutive identical entries fold into one
};

/// In-memory console the debug panel and the tests read; keeps the newest entries only.
class LogConsole final {
public:
    static constexpr std::size_t CAPACITY = 2000;

    void Add(LogType type, std::string_view message, std::string_view stackTrace);
    void Clear() { _entries.clear(); }
    const std::deque<LogEntry>& Entries() const { return _entries; }
    /// True when some entry of the type has exactly this message.
    bool Contains(LogType type, std::string_view message) const;
    /// Number of entries (repeats included) of the type whose message starts with the prefix.
    int CountStartingWith(LogType type, std::string_view prefix) const;

private:
    std::deque<LogEntry> _entries;
};

/// The game's log: information, warning and error lines to stderr and to the console.
class Log final {
public:
    using Listener = std::function<void(LogType, std::string_view message)>;

    static void Info(std::string_view message) { Write(LogType::Log, message); }
    static void Warning(std::string_view message) { Write(LogType::Warning, message); }
    static void Error(std::string_view message) { Write(LogType::Error, message); }
    static void Exception(std::string_view message) { Write(LogType::Exception, message); }
    /// Debug lines go to stderr only when verbose, never to the console.
    static void Debug(std::string_view message);

    template <typename... Args> static void Infof(fmt::format_string<Args...> f, Args&&... args) {
        Info(fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Warningf(fmt::format_string<Args...> f, Args&&... args) {
        Warning(fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args> static void Errorf(fmt::format_string<Args...> f, Args&&... args) {
        Error(fmt::format(f, std::forward<Args>(args)...));
    }
    /// Formats only when verbose: a debug line on a path taken during play costs nothing
    /// otherwise (no string is built).
    template <typename... Args> static void Debugf(fmt::format_string<Args...> f, Args&&... args) {
        if (Verbose()) Debug(fmt::format(f, std::forward<Args>(args)...));
    }

    static void Write(LogType type, std::string_view message, std::string_view stackTrace = {});

    static LogConsole& Console();
    /// Entries written since the start (debug lines are no entries): what measures a frame
    /// tells a frame that logged, which builds its text by design, from one that did not.
    static std::uint64_t Written();
    /// Echo to stderr (on by default; the automation protocol keeps stdout for itself).
    static void SetEchoToStderr(bool echo);
    static void SetVerbose(bool verbose);
    static bool Verbose();
    /// Listeners see every entry as it is written (the debug log file subscribes).
    static int AddListener(Listener listener);
    static void RemoveListener(int id);
};

} // namespace clawline
