/*
 * Logs the failed condition with its place before aborting, because nothing after the abort can
 * run.
 */
#include "platform/core/Assert.h"

#include "platform/core/Log.h"

#include <cstdlib>
#include <fmt/format.h>

namespace clawline {

void AssertFailed(const char* condition, std::string_view why, const char* file, int line) {
    Log::Write(LogType::Assert, fmt::format("{} ({}) at {}:{}", why, condition, file, line));
    std::abort();
}

} // namespace clawline
