/*
 * Turns instants into fixed ISO 8601 text and reads several written date forms back. Parse trims
 * the text and offers it to one reader after another; a reader mainly checks the shape and fills
 * the fields, and the first that consumes the whole text decides. ToInstant then checks the ranges
 * and applies the offset, so all the forms share one set of calendar rules. A reader that fails
 * may leave its scanner and fields half advanced, which is why each attempt gets fresh ones.
 */
#include "platform/time/DateText.h"

#include <array>
#include <cctype>
#include <fmt/format.h>
#include <optional>

namespace clawline {

namespace {

using namespace std::chrono;

struct Fields {
    int Year = 0;
    int Month = 0;
    int Day = 0;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
    /// Minutes the written time is ahead of UTC.
    int OffsetMinutes = 0;
};

// A cursor over text it does not own. _pos never passes the end, so the subtraction in EatWord
// cannot wrap. The Eat methods move only on a match, which lets callers try alternatives in turn;
// Number may consume digits and still fail.
class Scanner final {
public:
    explicit Scanner(std::string_view text) : _text(text) {}

    bool AtEnd() const { return _pos == _text.size(); }
    bool Eat(char c) {
        if (AtEnd() || _text[_pos] != c) return false;
        ++_pos;
        return true;
    }
    bool EatAny(std::string_view chars) {
        if (AtEnd() || chars.find(_text[_pos]) == std::string_view::npos) return false;
        ++_pos;
        return true;
    }
    bool EatWord(std::string_view word) {
        if (_text.size() - _pos < word.size()) return false;
        // Compares the whole word before moving, ignoring case; the casts keep negative char
        // values out of tolower, where they would be undefined.
        for (std::size_t i = 0; i < word.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(_text[_pos + i])) !=
                std::tolower(static_cast<unsigned char>(word[i])))
                return false;
        _pos += word.size();
        return true;
    }
    /// At least one space.
    bool Spaces() {
        std::size_t start = _pos;
        while (!AtEnd() && _text[_pos] == ' ')
            ++_pos;
        return _pos > start;
    }
    /// A run of minDigits to maxDigits decimal digits.
    std::optional<int> Number(int minDigits, int maxDigits) {
        int value = 0;
        int digits = 0;
        // Stops at maxDigits without looking further: "2024" read with a maximum of 2 gives 20 and
        // leaves "24", so the caller's next separator check fails. The callers ask for at most 4
        // digits, which keeps value far from int overflow.
        while (!AtEnd() && digits < maxDigits &&
               std::isdigit(static_cast<unsigned char>(_text[_pos]))) {
            value = value * 10 + (_text[_pos] - '0');
            ++_pos;
            ++digits;
        }
        if (digits < minDigits) return std::nullopt;
        return value;
    }
    /// Any number of digits, at least one.
    bool Digits() {
        std::size_t start = _pos;
        while (!AtEnd() && std::isdigit(static_cast<unsigned char>(_text[_pos])))
            ++_pos;
        return _pos > start;
    }

private:
    std::string_view _text;
    std::size_t _pos = 0;
};

/// "H:MM" or "H:MM:SS", then an optional " AM" / " PM".
bool ReadCultureTime(Scanner& s, Fields& f) {
    auto hour = s.Number(1, 2);
    if (!hour || !s.Eat(':')) return false;
    auto minute = s.Number(2, 2);
    if (!minute) return false;
    f.Hour = *hour;
    f.Minute = *minute;
    if (s.Eat(':')) {
        auto second = s.Number(2, 2);
        if (!second) return false;
        f.Second = *second;
    }
    // The space is optional, so "10:11PM" reads like "10:11 PM".
    s.Spaces();
    bool am = s.EatWord("AM");
    bool pm = !am && s.EatWord("PM");
    if (am || pm) {
        if (f.Hour < 1 || f.Hour > 12) return false;
        // The modulo turns hour 12 into 0 before the afternoon is added: 12 AM gives 0, 12 PM
        // gives 12 and 10 PM gives 22.
        f.Hour = f.Hour % 12 + (pm ? 12 : 0);
    }
    return true;
}

/// The date, then nothing or one or more spaces and a culture time.
bool ReadOptionalCultureTime(Scanner& s, Fields& f) {
    if (s.AtEnd()) return true;
    return s.Spaces() && ReadCultureTime(s, f);
}

bool ReadIso(Scanner& s, Fields& f) {
    auto year = s.Number(4, 4);
    if (!year || !s.Eat('-')) return false;
    auto month = s.Number(2, 2);
    if (!month || !s.Eat('-')) return false;
    auto day = s.Number(2, 2);
    if (!day) return false;
    f.Year = *year;
    f.Month = *month;
    f.Day = *day;
    // A date alone keeps the zeroed time fields, which means midnight UTC.
    if (s.AtEnd()) return true;
    if (!s.EatAny("Tt ")) return false;
    auto hour = s.Number(2, 2);
    if (!hour || !s.Eat(':')) return false;
    auto minute = s.Number(2, 2);
    if (!minute) return false;
    f.Hour = *hour;
    f.Minute = *minute;
    if (s.Eat(':')) {
        auto second = s.Number(2, 2);
        if (!second) return false;
        f.Second = *second;
        if (s.EatAny(".,") && !s.Digits()) return false;
    }
    if (s.EatAny("Zz")) return true;
    bool ahead = s.Eat('+');
    // No zone leaves the offset at 0, and leftover text fails the form.
    if (!ahead && !s.Eat('-')) return s.AtEnd();
    auto offsetHours = s.Number(2, 2);
    if (!offsetHours || *offsetHours > 14) return false;
    int offsetMinutes = 0;
    bool colon = s.Eat(':');
    // Offset minutes may follow with or without a colon, or be absent: "+02:00", "+0200" and "+02"
    // are equal, but a colon with nothing after it fails.
    if (colon || !s.AtEnd()) {
        auto m = s.Number(2, 2);
        if (!m || *m > 59) return false;
        offsetMinutes = *m;
    }
    // The sign covers hours and minutes together: "-05:30" gives -330.
    f.OffsetMinutes = (ahead ? 1 : -1) * (*offsetHours * 60 + offsetMinutes);
    return true;
}

/// "M/D/YYYY", month first as the invariant form writes it, unless only day first makes sense.
bool ReadSlashes(Scanner& s, Fields& f) {
    auto first = s.Number(1, 2);
    if (!first || !s.Eat('/')) return false;
    auto second = s.Number(1, 2);
    if (!second || !s.Eat('/')) return false;
    auto year = s.Number(4, 4);
    if (!year) return false;
    // 25/12/2024 swaps to 25 December, 05/01/2024 stays 1 May, and 13/13/2024 keeps month 13 for
    // ToInstant to reject.
    bool dayFirst = *first > 12 && *second <= 12;
    f.Year = *year;
    f.Month = dayFirst ? *second : *first;
    f.Day = dayFirst ? *first : *second;
    return ReadOptionalCultureTime(s, f);
}

/// "YYYY/MM/DD".
bool ReadYearFirstSlashes(Scanner& s, Fields& f) {
    auto year = s.Number(4, 4);
    if (!year || !s.Eat('/')) return false;
    auto month = s.Number(1, 2);
    if (!month || !s.Eat('/')) return false;
    auto day = s.Number(1, 2);
    if (!day) return false;
    f.Year = *year;
    f.Month = *month;
    f.Day = *day;
    return ReadOptionalCultureTime(s, f);
}

/// "D.M.YYYY", always day first.
bool ReadDots(Scanner& s, Fields& f) {
    auto day = s.Number(1, 2);
    if (!day || !s.Eat('.')) return false;
    auto month = s.Number(1, 2);
    if (!month || !s.Eat('.')) return false;
    auto year = s.Number(4, 4);
    if (!year) return false;
    f.Year = *year;
    f.Month = *month;
    f.Day = *day;
    return ReadOptionalCultureTime(s, f);
}

/// "Wed, 01 May 2024 10:11:12 GMT"; the weekday is not checked against the date.
bool ReadRfc1123(Scanner& s, Fields& f) {
    static constexpr std::array<std::string_view, 7> WEEKDAYS{"Mon", "Tue", "Wed", "Thu",
                                                              "Fri", "Sat", "Sun"};
    static constexpr std::array<std::string_view, 12> MONTHS{
        "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    bool weekday = false;
    for (std::string_view name : WEEKDAYS)
        if (s.EatWord(name)) weekday = true;
    if (!weekday || !s.Eat(',') || !s.Spaces()) return false;
    auto day = s.Number(1, 2);
    if (!day || !s.Spaces()) return false;
    int month = 0;
    // The loop ends at the first match, and the index plus one is the month number: "May" sits at
    // index 4 and gives 5.
    for (std::size_t i = 0; i < MONTHS.size() && month == 0; ++i)
        if (s.EatWord(MONTHS[i])) month = static_cast<int>(i) + 1;
    if (month == 0 || !s.Spaces()) return false;
    auto year = s.Number(4, 4);
    if (!year || !s.Spaces()) return false;
    f.Year = *year;
    f.Month = month;
    f.Day = *day;
    auto hour = s.Number(2, 2);
    if (!hour || !s.Eat(':')) return false;
    auto minute = s.Number(2, 2);
    if (!minute || !s.Eat(':')) return false;
    auto second = s.Number(2, 2);
    if (!second || !s.Spaces()) return false;
    f.Hour = *hour;
    f.Minute = *minute;
    f.Second = *second;
    return s.EatWord("GMT") || s.EatWord("UTC");
}

// The readers build these fields from digits alone, so the casts to unsigned cannot meet a
// negative number. ok() knows month lengths and leap years: 29 February passes in 2024 and fails
// in 2023. Hour 24 and second 60 are refused.
std::optional<sys_seconds> ToInstant(const Fields& f) {
    if (f.Year < 1 || f.Year > 9999) return std::nullopt;
    year_month_day date{year{f.Year}, month{static_cast<unsigned>(f.Month)},
                        day{static_cast<unsigned>(f.Day)}};
    if (!date.ok()) return std::nullopt;
    if (f.Hour > 23 || f.Minute > 59 || f.Second > 59) return std::nullopt;
    // Subtracting the offset may cross a day: 01:00 on 1 May at +02:00 becomes 23:00 UTC on 30
    // April.
    return sys_days{date} + hours{f.Hour} + minutes{f.Minute} + seconds{f.Second} -
           minutes{f.OffsetMinutes};
}

// The result views the caller's characters; text of nothing but whitespace comes back empty, which
// no reader accepts.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

} // namespace

std::string DateText::Format(sys_seconds instant) {
    // floor rounds towards the past, so the time of day stays non-negative before 1970: one second
    // before the epoch gives 1969-12-31 and 23:59:59.
    sys_days date = floor<days>(instant);
    year_month_day ymd{date};
    hh_mm_ss time{instant - date};
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", static_cast<int>(ymd.year()),
                       static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                       time.hours().count(), time.minutes().count(), time.seconds().count());
}

std::string DateText::FormatMilliseconds(UtcClock::TimePoint instant) {
    sys_seconds whole = floor<seconds>(instant);
    std::string text = Format(whole);
    // Drops the "Z" that Format ends with, so the fraction can go in front of it.
    text.pop_back();
    return fmt::format("{}.{:03}Z", text, (instant - whole).count());
}

Result<sys_seconds> DateText::Parse(std::string_view text, std::string_view file,
                                    std::string_view path) {
    std::string_view trimmed = Trimmed(text);
    using Reader = bool (*)(Scanner&, Fields&);
    // The forms do not overlap: "2024/05/01" fails ReadSlashes, which takes "20" and then finds
    // "2" where it needs a slash.
    for (Reader read : {Reader{ReadIso}, Reader{ReadSlashes}, Reader{ReadYearFirstSlashes},
                        Reader{ReadDots}, Reader{ReadRfc1123}}) {
        Scanner s(trimmed);
        Fields f;
        if (!read(s, f) || !s.AtEnd()) continue;
        if (std::optional<sys_seconds> instant = ToInstant(f)) return *instant;
        // The form was right and the numbers were not (a 31st of April): no other form fits.
        break;
    }
    return DataError(std::string(file), std::string(path),
                     "is not a date and time in a form the game reads");
}

} // namespace clawline
