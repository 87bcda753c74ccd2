/*
 * Runs a table of date strings through DateText::Parse and compares each result, rewritten by
 * DateText::Format, with the one expected UTC text. Rows that must be refused are checked for the
 * exact error message instead. A separate test pins the output of Format to a fixed instant, since
 * the table relies on it to show what was parsed.
 */
#include "platform/time/DateText.h"

#include <gtest/gtest.h>
#include <string>

namespace clawline {
namespace {

using namespace std::chrono;

struct DateCase {
    // Becomes the suffix of the generated test name, so it must be unique and use only letters,
    // digits and underscores.
    const char* Name;
    const char* Text;
    /// The instant it means, in the one written form; empty when it must be refused.
    const char* Means;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// DateCase. Without it a failing row is not shown by its name.
void PrintTo(const DateCase& c, std::ostream* os) {
    *os << c.Name;
}

class DateTextParse : public ::testing::TestWithParam<DateCase> {};

// Offsets are taken off to reach UTC: 12:11:12+02:00 is 10:11:12, and 22:41:12-1130 on 30 April is
// 10:11:12 on 1 May. Slashed dates are month first, so 05/01 is 1 May, unless the first number
// cannot be a month, as in 25/12; 13/13 fits neither order. On the twelve-hour clock 12 PM stays
// 12 and 12 am becomes 0.
TEST_P(DateTextParse, ReadsEachFormToItsInstantAndRefusesTheRest) {
    const DateCase& c = GetParam();
    // The second and third arguments only say where the text came from; they reappear at the front
    // of the error message.
    Result<sys_seconds> read = DateText::Parse(c.Text, "Player_v030.Data", "/LastLogin");
    if (std::string(c.Means).empty()) {
        // The streamed message is evaluated only when the assertion fails, so Value is called only
        // on a result that holds one.
        ASSERT_FALSE(read) << c.Text << " read as " << DateText::Format(read.Value());
        EXPECT_EQ(read.ErrorText(), "Player_v030.Data: /LastLogin: is not a date and time in a "
                                    "form the game reads");
        return;
    }
    // ASSERT rather than EXPECT, because the next check calls Value and must not be reached with
    // an error.
    ASSERT_TRUE(read) << c.Text << ": " << read.ErrorText();
    EXPECT_EQ(DateText::Format(read.Value()), c.Means) << c.Text;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Forms, DateTextParse, ::testing::Values(
    DateCase{"IsoUtc",               "2024-05-01T10:11:12Z",          "2024-05-01T10:11:12Z"},
    DateCase{"IsoWithASpace",        "2024-05-01 10:11:12",           "2024-05-01T10:11:12Z"},
    DateCase{"IsoFractionDropped",   "2024-05-01T10:11:12.9876Z",     "2024-05-01T10:11:12Z"},
    DateCase{"IsoWithoutSeconds",    "2024-05-01T10:11",              "2024-05-01T10:11:00Z"},
    DateCase{"IsoOffsetAhead",       "2024-05-01T12:11:12+02:00",     "2024-05-01T10:11:12Z"},
    DateCase{"IsoOffsetBehindBasic", "2024-04-30T22:41:12-1130",      "2024-05-01T10:11:12Z"},
    DateCase{"IsoDateAlone",         "2024-05-01",                    "2024-05-01T00:00:00Z"},
    DateCase{"SurroundingSpaces",    "  2024-05-01T10:11:12Z \n",     "2024-05-01T10:11:12Z"},
    DateCase{"LeapDay",              "2024-02-29T23:59:59Z",          "2024-02-29T23:59:59Z"},
    DateCase{"InvariantMonthFirst",  "05/01/2024 10:11:12",           "2024-05-01T10:11:12Z"},
    DateCase{"TwelveHourMorning",    "5/1/2024 10:11:12 AM",          "2024-05-01T10:11:12Z"},
    DateCase{"TwelveHourNoon",       "5/1/2024 12:11:12 PM",          "2024-05-01T12:11:12Z"},
    DateCase{"TwelveHourMidnight",   "5/1/2024 12:11:12 am",          "2024-05-01T00:11:12Z"},
    DateCase{"TwelveHourEvening",    "5/1/2024 9:05 PM",              "2024-05-01T21:05:00Z"},
    DateCase{"DayFirstWhenItMustBe", "25/12/2024 10:00:00",           "2024-12-25T10:00:00Z"},
    DateCase{"Dotted",               "01.05.2024 10:11:12",           "2024-05-01T10:11:12Z"},
    DateCase{"YearFirstSlashes",     "2024/05/01 10:11:12",           "2024-05-01T10:11:12Z"},
    DateCase{"Rfc1123",              "Wed, 01 May 2024 10:11:12 GMT", "2024-05-01T10:11:12Z"},
    DateCase{"Empty",                "",                              ""},
    DateCase{"Words",                "gestern",                       ""},
    DateCase{"NoSuchDay",            "2023-02-29T00:00:00Z",          ""},
    DateCase{"ThirtyFirstOfApril",   "04/31/2024 10:00:00",           ""},
    DateCase{"NoSuchHour",           "2024-05-01T24:00:00Z",          ""},
    DateCase{"NoSuchMonthEitherWay", "13/13/2024",                    ""},
    DateCase{"TrailingJunk",         "2024-05-01T10:11:12Zjunk",      ""},
    DateCase{"AfternoonAtThirteen",  "5/1/2024 13:00:00 PM",          ""},
    DateCase{"OffsetPastFourteen",   "2024-05-01T10:11:12+15:00",     ""},
    DateCase{"FiveDigitYear",        "10000-01-01",                   ""},
    DateCase{"YearZero",             "0000-01-01",                    ""},
    DateCase{"FractionWithoutDigits","2024-05-01T10:11:12.Z",         ""}),
    [](const auto& info) { return std::string(info.param.Name); });
// clang-format on

TEST(DateTextFormat, WritesIsoUtcThatReadsBackToTheSameInstant) {
    // Month, day, hour, minute and second are all single digits, so missing zero padding would
    // show.
    const sys_seconds instant = sys_days{2031y / 1 / 9} + 7h + 5min + 3s;
    EXPECT_EQ(DateText::Format(instant), "2031-01-09T07:05:03Z");
    Result<sys_seconds> back = DateText::Parse(DateText::Format(instant), "", "");
    ASSERT_TRUE(back);
    EXPECT_EQ(back.Value(), instant);
    // Adding 42ms turns the instant into a millisecond time point; 42 must be padded to three
    // digits, since .42 would mean 420 ms.
    EXPECT_EQ(DateText::FormatMilliseconds(instant + 42ms), "2031-01-09T07:05:03.042Z");
}

} // namespace
} // namespace clawline
