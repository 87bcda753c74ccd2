#pragma once

#include "platform/core/Result.h"
#include "platform/time/UtcClock.h"

#include <chrono>
#include <string>
#include <string_view>

namespace clawline {

/// Dates as text. The game writes one form only, ISO 8601 in UTC, so a save stays readable
/// whatever language the device is set to; it reads that and the common invariant forms that
/// older saves and other tools hold.
class DateText final {
public:
    DateText() = delete;

    /// "2024-05-01T10:11:12Z".
    static std::string Format(std::chrono::sys_seconds instant);
    /// "2024-05-01T10:11:12.345Z": event times, where several fall in one second.
    static std::string FormatMilliseconds(UtcClock::TimePoint instant);

    /// Reads ISO 8601 (a "T" or a space between date and time, seconds and fraction optional,
    /// "Z" or an offset, or a date alone), "05/01/2024 10:11:12" (month first unless the first
    /// number cannot be a month), "5/1/2024 10:11:12 PM", "01.05.2024 10:11:12",
    /// "2024/05/01 10:11:12" and "Wed, 01 May 2024 10:11:12 GMT". A time without a zone is UTC;
    /// a fraction of a second is dropped. Anything else is an error at `file`: `path`.
    static Result<std::chrono::sys_seconds> Parse(std::string_view text, std::string_view file,
                                                  std::string_view path);
};

} // namespace clawline
