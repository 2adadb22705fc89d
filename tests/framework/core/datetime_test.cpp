/*
 * Checks encoding, decoding, formatting and parsing of dates held as a floating-point number of
 * days. The whole part counts days from 1899-12-30 and the fraction is the time of day. Tests that
 * depend on the present or on locale settings use a fixture, which installs a fixed clock and
 * afterwards restores both. The others use plain values and touch no shared state.
 */
#include "framework/core/clock.h"
#include "framework/core/datetime.h"

#include <gtest/gtest.h>

namespace {

using namespace fw;

// A fixed "now" (2026-03-14 15:09:26.535) and the English defaults, restored afterwards.
struct DateTime : ::testing::Test {
    TManualClock Clock{EncodeDateTime(2026, 3, 14, 15, 9, 26, 535)};
    TClock* Previous = nullptr;
    void SetUp() override { Previous = SetClock(&Clock); }
    void TearDown() override {
        SetClock(Previous);
        // The settings are shared by the whole process and some tests change them, so they go back
        // to their defaults.
        FormatSettings() = TFormatSettings();
    }
};

TEST(DateTimeEncode, DaysCountFrom1899_12_30) {
    const struct {
        Word Year, Month, Day;
        double Value;
        // Weekdays run from 1 for Sunday to 7 for Saturday; day 0 was a Saturday.
        Word WeekDay;
    } cases[] = {
        {1899, 12, 30, 0, 7},   {1899, 12, 31, 1, 1},    {1900, 1, 1, 2, 2},    {1899, 12, 29, -1, 6},
        {2000, 1, 1, 36526, 7}, {2000, 2, 29, 36585, 3}, {1, 1, 1, -693593, 2}, {9999, 12, 31, 2958465, 6},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeDate(c.Year, c.Month, c.Day), c.Value) << c.Year << "-" << c.Month << "-" << c.Day;
        Word y, m, d;
        DecodeDate(c.Value, y, m, d);
        EXPECT_EQ(y * 10000 + m * 100 + d, c.Year * 10000 + c.Month * 100 + c.Day) << c.Value;
        EXPECT_EQ(DayOfWeek(c.Value), c.WeekDay) << c.Value;
    }
}

TEST(DateTimeEncode, NegativeValuesKeepTheTimeCountingForward) {
    const TDateTime value = EncodeDateTime(1899, 12, 29, 6, 0, 0, 0);
    // The whole part is day -1 and the fraction still counts forward from midnight, so 06:00 gives
    // -1 and a quarter, not -0.75.
    EXPECT_EQ(value, -1.25);
    Word y, m, d, h, n, s, ms;
    DecodeDate(value, y, m, d);
    DecodeTime(value, h, n, s, ms);
    EXPECT_EQ(d, 29);
    EXPECT_EQ(h, 6);
    // The last millisecond of the day must not round up to 24:00.
    DecodeTime(EncodeTime(23, 59, 59, 999), h, n, s, ms);
    EXPECT_EQ(h * 10000000 + n * 100000 + s * 1000 + ms, 235959999);
}

TEST(DateTimeEncode, ImpossibleDatesAndTimesRaise) {
    const struct {
        // 1900 fails because a century year is a leap year only when divisible by 400, and years
        // must lie within 1 to 9999.
        Word Year, Month, Day;
    } dates[] = {{2023, 2, 29}, {1900, 2, 29}, {2024, 4, 31}, {2024, 13, 1},
                 {2024, 0, 1},  {2024, 1, 0},  {0, 1, 1},     {10000, 1, 1}};
    for (const auto& c : dates) {
        // A failed attempt must leave the caller's variable as it was.
        TDateTime value = 123;
        EXPECT_FALSE(TryEncodeDate(c.Year, c.Month, c.Day, value));
        EXPECT_EQ(value, 123);
        try {
            EncodeDate(c.Year, c.Month, c.Day);
            ADD_FAILURE() << c.Year << "-" << c.Month << "-" << c.Day;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), "Invalid argument to date encode");
        }
    }
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_EQ(DaysInAMonth(2024, 2), 29);
    EXPECT_EQ(DaysInMonth(EncodeDate(2023, 2, 10)), 28);
    EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
    EXPECT_THROW(EncodeTime(1, 60, 0, 0), EConvertError);
    Word y, m, d;
    // The last valid day is 2958465, so this value has no calendar date.
    EXPECT_THROW(DecodeDate(1e12, y, m, d), EConvertError);
}

TEST(DateTimeEncode, IncMonthClampsTheDay) {
    // February has no day 31, so the day drops to the last one, 29 in a leap year.
    EXPECT_EQ(IncMonth(EncodeDate(2024, 1, 31)), EncodeDate(2024, 2, 29));
    EXPECT_EQ(IncMonth(EncodeDate(2024, 3, 31), -1), EncodeDate(2024, 2, 29));
    // November plus 14 is month 25, which is January two years later.
    EXPECT_EQ(IncMonth(EncodeDate(2024, 11, 15), 14), EncodeDate(2026, 1, 15));
    EXPECT_EQ(IncMonth(EncodeDateTime(2024, 5, 1, 12, 0, 0, 0), -12),
              EncodeDateTime(2023, 5, 1, 12, 0, 0, 0));
}

TEST_F(DateTime, TodayComesFromTheClock) {
    EXPECT_EQ(Date(), EncodeDate(2026, 3, 14));
    // Taking the day number off a value near 46000 loses low bits of the fraction, so half a
    // millisecond is allowed.
    EXPECT_NEAR(Time(), EncodeTime(15, 9, 26, 535), 0.5 / MSecsPerDay);
    // Nine hours after 15:09 is past midnight, so the date changes.
    Clock.Advance(9 * 3600 * 1000);
    EXPECT_EQ(Date(), EncodeDate(2026, 3, 15));
}

TEST_F(DateTime, FormatPatterns) {
    const TDateTime value = Now();
    // The cases fix these rules: m means minutes after an hour and months elsewhere, an am/pm
    // marker turns even an earlier hour to the 12-hour clock, quoted text and unknown characters
    // are copied, and an empty pattern works like "c".
    const struct {
        const char* Pattern;
        const char* Text;
    } cases[] = {
        {"mmmm yyyy", "March 2026"},
        {"XXhhmmss", "XX150926"},
        {"d/m/yy", "14/3/26"},
        {"dd.mm.yyyy", "14.03.2026"},
        {"ddd dddd", "Sat Saturday"},
        {"mmm", "Mar"},
        {"h:nn:ss.zzz", "15:09:26.535"},
        {"hh:mm", "15:09"},
        {"h:mm am/pm", "3:09 pm"},
        {"h:mm AM/PM", "3:09 PM"},
        {"h a/p", "3 p"},
        {"hh ampm", "03 PM"},
        {"z", "535"},
        {"ddddd", "3/14/2026"},
        {"dddddd", "Saturday, March 14, 2026"},
        {"c", "3/14/2026 3:09:26 PM"},
        {"t|tt", "3:09 PM|3:09:26 PM"},
        {"\"mm\" 'dd' mm", "mm dd 03"},
        {"\"unclosed", "unclosed"},
        {"yyyy-mm-dd\"T\"hh:nn", "2026-03-14T15:09"},
        {"", "3/14/2026 3:09:26 PM"},
        {"Q#", "Q#"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatDateTime(c.Pattern, value), c.Text) << c.Pattern;
    // On the 12-hour clock the hour 0 is written as 12.
    EXPECT_EQ(FormatDateTime("hh:nn am/pm", EncodeTime(0, 5, 0, 0)), "12:05 am");
    // A time of exactly midnight is left out.
    EXPECT_EQ(DateTimeToStr(EncodeDate(2026, 1, 2)), "1/2/2026");
    EXPECT_EQ(DateToStr(value), "3/14/2026");
    EXPECT_EQ(TimeToStr(value), "3:09:26 PM");
}

TEST_F(DateTime, FormatReadsTheLocaleAtEachCall) {
    TFormatSettings& fs = FormatSettings();
    // The name arrays count from 0, so 2 is March and 6 is Saturday.
    fs.LongMonthNames[2] = "mars";
    fs.ShortDayNames[6] = "sam";
    // The slash and colon in a pattern stand for these separators, so "dd/mm/yyyy" prints
    // 14.03.2026 and "hh:nn" prints 15h09.
    fs.DateSeparator = '.';
    fs.TimeSeparator = 'h';
    fs.ShortDateFormat = "dd/mm/yyyy";
    EXPECT_EQ(FormatDateTime("mmmm yyyy", Now()), "mars 2026");
    EXPECT_EQ(FormatDateTime("ddd ddddd hh:nn", Now()), "sam 14.03.2026 15h09");
    // A format that names itself cannot recurse forever.
    fs.ShortDateFormat = "ddddd!";
    // The inner "ddddd" expands to nothing, which leaves the exclamation mark.
    EXPECT_EQ(FormatDateTime("ddddd", Now()), "!");
}

TEST_F(DateTime, StrToDateFollowsTheShortDateFormat) {
    EXPECT_EQ(StrToDate("3/14/2026"), EncodeDate(2026, 3, 14));
    // Outer spaces are ignored and the missing year comes from the clock, 2026.
    EXPECT_EQ(StrToDate(" 12/1 "), EncodeDate(2026, 12, 1));
    // Two-digit years get a century: with the clock in 2026, 30 becomes 2030 and 80 becomes 1980.
    EXPECT_EQ(StrToDate("1/2/30"), EncodeDate(2030, 1, 2));
    EXPECT_EQ(StrToDate("1/2/80"), EncodeDate(1980, 1, 2));
    FormatSettings().ShortDateFormat = "dd.mm.yyyy";
    FormatSettings().DateSeparator = '.';
    EXPECT_EQ(StrToDate("14.3.2026"), EncodeDate(2026, 3, 14));
    FormatSettings().ShortDateFormat = "yyyy-mm-dd";
    FormatSettings().DateSeparator = '-';
    EXPECT_EQ(StrToDate("2024-02-29"), EncodeDate(2024, 2, 29));
    // Each text fails for its own reason: no such day, nothing at all, too few parts, too many, a
    // letter, the wrong separator, and a year that is too large.
    for (const char* bad : {"2023-02-29", "", "2024", "2024-1-1-1", "2024-x-1", "2024/1/1", "99999999-1-1"}) {
        try {
            StrToDate(bad);
            ADD_FAILURE() << bad;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), "'" + String(bad) + "' is not a valid date");
        }
    }
}

} // namespace
