/*
 * Sends each message through one process-wide state: Write counts it, stores it in a bounded
 * console, optionally echoes it to stderr, then calls the registered listeners. The console folds
 * consecutive repeats into one entry, so its size and the written count differ. Debug output takes
 * a separate path that reaches stderr alone.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace clawline {

namespace {

struct LogState {
    LogConsole Console;
    bool Echo = true;
    bool Verbose = false;
    int NextListenerId = 1;
    std::vector<std::pair<int, Log::Listener>> Listeners;
    // Counts Write calls, so folded repeats and entries the console has since dropped still count.
    std::uint64_t Written = 0;
};

LogState& State() {
    // Built on first use, so static initialisers elsewhere can already log.
    static LogState state;
    return state;
}

} // namespace

// Every result views a string literal, hence null-terminated; Write relies on that when it passes
// data() to a plain %s.
std::string_view LogTypeName(LogType type) {
    switch (type) {
    case LogType::Log:
        return "Log";
    case LogType::Warning:
        return "Warning";
    case LogType::Error:
        return "Error";
    case LogType::Exception:
        return "Exception";
    case LogType::Assert:
        return "Assert";
    }
    return "Log";
}

void LogConsole::Add(LogType type, std::string_view message, std::string_view stackTrace) {
    if (!_entries.empty()) {
        LogEntry& last = _entries.back();
        // Only the newest entry is compared: A, A, B, A leaves three entries with counts 2, 1, 1.
        if (last.Type == type && last.Message == message && last.StackTrace == stackTrace) {
            ++last.RepeatCount;
            return;
        }
    }
    // Evicts the oldest entry, after the repeat check, so a repeat never pushes anything out.
    if (_entries.size() >= CAPACITY) _entries.pop_front();
    _entries.push_back(LogEntry{type, std::string(message), std::string(stackTrace), 1});
}

bool LogConsole::Contains(LogType type, std::string_view message) const {
    for (const LogEntry& e : _entries)
        if (e.Type == type && e.Message == message) return true;
    return false;
}

// Adds repeat counts, not entries: one matching entry repeated three times gives 3.
int LogConsole::CountStartingWith(LogType type, std::string_view prefix) const {
    int count = 0;
    for (const LogEntry& e : _entries)
        if (e.Type == type && std::string_view(e.Message).starts_with(prefix))
            count += e.RepeatCount;
    return count;
}

void Log::Write(LogType type, std::string_view message, std::string_view stackTrace) {
    LogState& s = State();
    ++s.Written;
    s.Console.Add(type, message, stackTrace);
    if (s.Echo) {
        if (type == LogType::Log)
            std::fprintf(stderr, "%.*s\n", int(message.size()), message.data());
        else
            std::fprintf(stderr, "[%s] %.*s\n", LogTypeName(type).data(), int(message.size()),
                         message.data());
    }
    // Copy so a listener may add or remove listeners while being called.
    if (!s.Listeners.empty()) {
        // A listener removed during this loop still gets the current message; one added waits for
        // the next.
        auto listeners = s.Listeners;
        for (auto& [id, listener] : listeners)
            listener(type, message);
    }
}

// Ignores the echo setting.
void Log::Debug(std::string_view message) {
    if (State().Verbose)
        std::fprintf(stderr, "[Debug] %.*s\n", int(message.size()), message.data());
}

std::uint64_t Log::Written() {
    return State().Written;
}

LogConsole& Log::Console() {
    return State().Console;
}
void Log::SetEchoToStderr(bool echo) {
    State().Echo = echo;
}
void Log::SetVerbose(bool verbose) {
    State().Verbose = verbose;
}
bool Log::Verbose() {
    return State().Verbose;
}

int Log::AddListener(Listener listener) {
    LogState& s = State();
    int id = s.NextListenerId++;
    s.Listeners.emplace_back(id, std::move(listener));
    return id;
}

void Log::RemoveListener(int id) {
    auto& listeners = State().Listeners;
    // An unknown id removes nothing.
    std::erase_if(listeners, [id](const auto& entry) { return entry.first == id; });
}

} // namespace clawline
