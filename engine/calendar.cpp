/*
 * Converts dates to day numbers and back by counting years from 1 March, so that a leap day ends
 * its year, in eras of 400 years or 146097 days. Neither conversion checks its input; IsValidCivil
 * does, for years 1 to 9999.
 */
#include "engine/calendar.h"

namespace engine {

namespace {

// Day 1 is 0001-01-01; the algorithm below counts from 0000-03-01.
constexpr std::int32_t DayOneOffset = 306;

} // namespace

std::int32_t DaysFromCivil(int Year, int Month, int Day) {
    int Y = Year - (Month <= 2);
    // Division truncates toward zero, so 399 comes off first to round down: year -1 falls in era
    // -1, not 0.
    int Era = (Y >= 0 ? Y : Y - 399) / 400;
    int YearOfEra = Y - Era * 400;
    int DayOfYear = (153 * (Month + (Month > 2 ? -3 : 9)) + 2) / 5 + Day - 1;
    int DayOfEra = YearOfEra * 365 + YearOfEra / 4 - YearOfEra / 100 + DayOfYear;
    return Era * 146097 + DayOfEra - DayOneOffset + 1;
}

void CivilFromDays(std::int32_t Days, int& Year, int& Month, int& Day) {
    std::int32_t Z = Days + DayOneOffset - 1;
    int Era = (Z >= 0 ? Z : Z - 146096) / 146097;
    int DayOfEra = Z - Era * 146097;
    // Leap days are taken out before dividing: day 1460, a 29 February, gives 1459 / 365 = 3, not
    // year 4.
    int YearOfEra = (DayOfEra - DayOfEra / 1460 + DayOfEra / 36524 - DayOfEra / 146096) / 365;
    int DayOfYear = DayOfEra - (365 * YearOfEra + YearOfEra / 4 - YearOfEra / 100);
    int MonthPart = (5 * DayOfYear + 2) / 153;
    Day = DayOfYear - (153 * MonthPart + 2) / 5 + 1;
    Month = MonthPart < 10 ? MonthPart + 3 : MonthPart - 9;
    Year = YearOfEra + Era * 400 + (Month <= 2);
}

bool IsValidCivil(int Year, int Month, int Day) {
    if (Year < 1 || Year > 9999 || Month < 1 || Month > 12 || Day < 1) return false;
    static constexpr int Lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool Leap = (Year % 4 == 0 && Year % 100 != 0) || Year % 400 == 0;
    return Day <= Lengths[Month - 1] + (Month == 2 && Leap);
}

} // namespace engine
