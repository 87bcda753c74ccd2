/*
 * Keeps lines oldest first, dropping the front one when full. Lookup needs "(" right after the
 * name, so "Show" does not match "ShowBanner(x)".
 */
#include "platform/services/CallRecorder.h"

namespace clawline {

std::vector<std::string> CallRecorder::Of(std::string_view name) const {
    std::vector<std::string> found;
    for (const std::string& call : _calls)
        if (call.size() > name.size() && call.starts_with(name) && call[name.size()] == '(')
            found.push_back(call);
    return found;
}

void CallRecorder::Add(std::string line) {
    if (_calls.size() >= CAPACITY) _calls.erase(_calls.begin());
    _calls.push_back(std::move(line));
}

} // namespace clawline
