#pragma once

#include <fmt/format.h>
#include <string>
#include <string_view>
#include <vector>

namespace clawline {

/// What a null back end or a stand-in was asked, one line per call in the form
/// "Name(arg, arg)", so tests can assert on exactly what the game asked of an outside service.
class CallRecorder final {
public:
    /// Keeps the newest calls only, like the log console, so a long run cannot grow it for ever.
    static constexpr std::size_t CAPACITY = 1000;

    /// Records one call; each argument is written with fmt's default form.
    template <typename... Args> void Record(std::string_view name, const Args&... args) {
        std::string line(name);
        line += '(';
        bool first = true;
        ((line += (first ? "" : ", ") + fmt::format("{}", args), first = false), ...);
        line += ')';
        Add(std::move(line));
    }

    const std::vector<std::string>& Calls() const { return _calls; }
    /// The calls of one operation, in order.
    std::vector<std::string> Of(std::string_view name) const;
    int Count(std::string_view name) const { return static_cast<int>(Of(name).size()); }
    void Clear() { _calls.clear(); }

private:
    void Add(std::string line);

    std::vector<std::string> _calls;
};

} // namespace clawline
