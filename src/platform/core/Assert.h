#pragma once

#include <string_view>

namespace clawline {

/// Reports a failed programming assertion to the log (as an "Assert" entry) and aborts.
[[noreturn]] void AssertFailed(const char* condition, std::string_view why, const char* file,
                               int line);

} // namespace clawline

// Programming errors only: bad data and failing services are logged and handled instead.
#ifndef NDEBUG
#define CLAW_ASSERT(cond, why)                                                                     \
    do {                                                                                           \
        if (!(cond)) ::clawline::AssertFailed(#cond, (why), __FILE__, __LINE__);                   \
    } while (false)
#else
#define CLAW_ASSERT(cond, why)                                                                     \
    do {                                                                                           \
        (void)sizeof(cond);                                                                        \
    } while (false)
#endif
