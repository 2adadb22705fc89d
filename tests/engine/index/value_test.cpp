/*
 * Checks the engine's value type and the conversions around it: dates to and from day numbers,
 * date parsing, ordering and text output. Dates are built with DateFromParts in several tests, so
 * the day-number test underlies the parsing and text tests. Timestamps are milliseconds on the
 * same day count, which is what lets a date and a timestamp be compared.
 */
#include "engine/value.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(ValueTest, DayNumbersCountFromFirstOfJanuaryYearOne) {
    struct TCase {
        int Year, Month, Day;
        std::int32_t Days;
    };
    // Day 1 is 1 January of year 1. For year 100, 99 years of 365 days plus 24 leap days make
    // 36'159 days gone by, so 1 January is day 36'160.
    for (TCase c : {TCase{1, 1, 1, 1}, TCase{100, 1, 1, 36'160}, TCase{1996, 5, 4, 728'783},
                    TCase{2000, 2, 29, 730'179}, TCase{9999, 12, 31, 3'652'059}}) {
        EXPECT_EQ(DateFromParts(c.Year, c.Month, c.Day).Days, c.Days)
            << c.Year << "-" << c.Month << "-" << c.Day;
        int y, m, d;
        DateToParts(TDate{c.Days}, y, m, d);
        EXPECT_EQ(std::make_tuple(y, m, d), std::make_tuple(c.Year, c.Month, c.Day));
    }
}

TEST(ValueTest, ParseDateAcceptsThreeFormsAndRefusesImpossibleDates) {
    TDate expected = DateFromParts(1996, 5, 4);
    EXPECT_EQ(ParseDate("1996-05-04"), expected);
    EXPECT_EQ(ParseDate("19960504"), expected);
    EXPECT_EQ(ParseDate("05/04/1996"), expected);
    // These fail for different reasons: a day the month lacks, 1900 being no leap year, a missing
    // leading zero, text without digits, empty input, and year 0, which lies before day 1.
    for (const char* bad : {"1996-02-30", "1900-02-29", "19960532", "1996-5-4", "abcdefgh", "", "0000-01-01"})
        EXPECT_FALSE(ParseDate(bad).has_value()) << bad;
    EXPECT_TRUE(ParseDate("2000-02-29").has_value());
}

TEST(ValueTest, CompareOrdersAcrossNumericKindsAndIgnoresTrailingBlanks) {
    struct TCase {
        TValue A, B;
        int Expected;
        // The default lets rows leave out the collation and compare exactly; the two rows that
        // fold case name theirs.
        TCollation Collation = coExact;
    };
    // The two large integers are 2^53 + 1 and 2^53. Compared as doubles they would be equal, so
    // integers must be compared as integers. A date ranks as its own midnight: day 2 equals a
    // timestamp of exactly two days and is less than one a millisecond later.
    const TCase cases[] = {
        {TValue(), TValue(0), -1},
        {TValue(), TValue(), 0},
        {TValue(std::int64_t{2}), TValue(2.5), -1},
        {TValue(3), TValue(3.0), 0},
        {TValue(std::int64_t{9'007'199'254'740'993}), TValue(std::int64_t{9'007'199'254'740'992}), 1},
        {TValue("abc  "), TValue("abc"), 0},
        {TValue("ab"), TValue("abc"), -1},
        {TValue("ABC"), TValue("abc"), -1},
        {TValue("ABC"), TValue("abc"), 0, coCaseInsensitive},
        {TValue("\xC3\x84rger"), TValue("\xC3\xA4rger"), 0, coCaseInsensitive},
        {TValue(TDate{2}), TValue(TTimestamp{2.0 * MillisecondsPerDay + 1}), -1},
        {TValue(TDate{2}), TValue(TTimestamp{2.0 * MillisecondsPerDay}), 0},
        {TValue(false), TValue(true), -1},
        {TValue(TBytes{1, 2}), TValue(TBytes{1, 3}), -1},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(Compare(c.A, c.B, c.Collation), c.Expected) << ToText(c.A) << " vs " << ToText(c.B);
        // Swapping the operands must flip the sign, otherwise a sort or an index could order the
        // same pair both ways.
        EXPECT_EQ(Compare(c.B, c.A, c.Collation), -c.Expected) << ToText(c.B) << " vs " << ToText(c.A);
    }
    EXPECT_FALSE(Comparable(TValue("1"), TValue(1)));
    // Compare gives 0 for two blanks, yet they are not Comparable, so the two functions answer
    // different questions.
    EXPECT_FALSE(Comparable(TValue(), TValue()));
    EXPECT_TRUE(Comparable(TValue(1), TValue(1.5)));
}

TEST(ValueTest, ToTextForEveryKind) {
    EXPECT_EQ(ToText(TValue()), "");
    EXPECT_EQ(ToText(TValue(-12)), "-12");
    EXPECT_EQ(ToText(TValue(0.1)), "0.1");
    EXPECT_EQ(ToText(TValue(true)), "T");
    EXPECT_EQ(ToText(TValue(DateFromParts(2024, 3, 7))), "2024-03-07");
    EXPECT_EQ(ToText(TValue(TTime{13 * 3'600'000 + 45 * 60'000 + 30'000})), "13:45:30");
    // Milliseconds appear when they are not zero; 13:45:30 above has none and ends at the seconds.
    EXPECT_EQ(ToText(TValue(TTime{1005})), "00:00:01.005");
    // A timestamp is the day number times the milliseconds of a day plus the time of day, here one
    // hour.
    double ts = double(DateFromParts(2024, 3, 7).Days) * MillisecondsPerDay + 3'600'000;
    EXPECT_EQ(ToText(TValue(TTimestamp{ts})), "2024-03-07 01:00:00");
}

} // namespace
} // namespace engine
