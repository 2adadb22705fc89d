// Sections: calendar arithmetic; encode and decode; today; FormatDateTime; StrToDate.
#include "framework/core/datetime.h"

#include "framework/core/clock.h"

#include <cmath>

namespace fw {

// --- Calendar arithmetic -------------------------------------------------------------------------

namespace {

// 1899-12-30 counted in days from 1970-01-01.
constexpr Int64 DateDelta = -25569;
// Day numbers of 0001-01-01 and 9999-12-31.
constexpr Int64 MinDay = -693593;
constexpr Int64 MaxDay = 2958465;

// Days from 1970-01-01 of a proleptic Gregorian date.
Int64 DaysFromCivil(Int64 Y, unsigned M, unsigned D) {
    // January and February count as months 10 and 11 of the previous year, which puts the leap day
    // at the year's end. 2024-02-29 becomes Y 2023, yoe 23, doy 337 + 28 = 365 and doe 8765, and
    // the result is 5 * 146097 + 8765 - 719468 = 19782.
    Y -= M <= 2;
    // Division truncates toward zero, so a negative year is lowered by 399 first; yoe then stays
    // within 0 to 399.
    const Int64 era = (Y >= 0 ? Y : Y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(Y - era * 400);
    // (153 * m + 2) / 5 is the number of days before month m counted from March as 0: 0, 31, 61,
    // 92 and so on. Adding -3 to the unsigned M wraps round to the right value, as M is above 2
    // there.
    const unsigned doy = (153 * (M + (M > 2 ? -3 : 9)) + 2) / 5 + D - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years have 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01.
    return era * 146097 + static_cast<Int64>(doe) - 719468;
}

void CivilFromDays(Int64 Z, Word& Year, Word& Month, Word& Day) {
    Z += 719468;
    const Int64 era = (Z >= 0 ? Z : Z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(Z - era * 146097);
    // The divisions take out the leap days before the years are counted. On the last day of an
    // era, doe 146096, this is (146096 - 100 + 4 - 1) / 365 = 399; without the last term it would
    // be 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // A doy of 365 gives mp 11, so the day is 365 - 337 + 1 = 29 and the month 2; Year then gets
    // back the 1 that DaysFromCivil takes off for January and February.
    const unsigned mp = (5 * doy + 2) / 153;
    Day = static_cast<Word>(doy - (153 * mp + 2) / 5 + 1);
    Month = static_cast<Word>(mp < 10 ? mp + 3 : mp - 9);
    Year = static_cast<Word>(static_cast<Int64>(yoe) + era * 400 + (Month <= 2));
}

// The calendar day of Value and its time of day in milliseconds, rounded to the nearest one.
void Split(TDateTime Value, Int64& Day, Integer& MSec) {
    // Negated so that NaN, which fails both comparisons, is refused as well. The extra day on each
    // side leaves the exact limit to the check after rounding.
    if (!(Value >= MinDay - 1 && Value <= MaxDay + 1))
        throw EConvertError("'" + FloatToStr(Value) + "' is not a valid date");
    Day = Trunc(Value);
    // The fraction counts forward from midnight even for negative values: -1.25 is day -1 at
    // 06:00, as 0.25 of a day is 21600000 ms.
    Int64 ms = Round(std::fabs(Value - static_cast<double>(Day)) * MSecsPerDay);
    // Rounding can reach a full day: 1.999999999999 gives 86400000 ms and becomes day 2 at 0 ms.
    // DecodeDate and DecodeTime both come through here, so they agree on the day.
    if (ms >= MSecsPerDay) {
        ms -= MSecsPerDay;
        ++Day;
    }
    if (Day < MinDay || Day > MaxDay) throw EConvertError("'" + FloatToStr(Value) + "' is not a valid date");
    MSec = static_cast<Integer>(ms);
}

} // namespace

const std::array<std::array<Word, 12>, 2> MonthDays{{
    {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
    {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
}};

bool IsLeapYear(Word Year) {
    return Year % 4 == 0 && (Year % 100 != 0 || Year % 400 == 0);
}

Word DaysInAMonth(Word Year, Word Month) {
    if (Month < 1 || Month > 12) throw EConvertError("Invalid argument to date encode");
    return MonthDays[IsLeapYear(Year)][Month - 1];
}

Word DaysInMonth(TDateTime Value) {
    Word y, m, d;
    DecodeDate(Value, y, m, d);
    return DaysInAMonth(y, m);
}

// --- Encode and decode ---------------------------------------------------------------------------

bool TryEncodeDate(Word Year, Word Month, Word Day, TDateTime& Value) {
    // The month is tested before DaysInAMonth, which throws on a bad one; this function only
    // answers false and leaves Value alone.
    if (Year < 1 || Year > 9999 || Month < 1 || Month > 12 || Day < 1 || Day > DaysInAMonth(Year, Month))
        return false;
    // 1970-01-01 is day 0 for DaysFromCivil and becomes 0 + 25569 here.
    Value = static_cast<TDateTime>(DaysFromCivil(Year, Month, Day) - DateDelta);
    return true;
}

TDateTime EncodeDate(Word Year, Word Month, Word Day) {
    TDateTime value;
    if (!TryEncodeDate(Year, Month, Day, value)) throw EConvertError("Invalid argument to date encode");
    return value;
}

bool TryEncodeTime(Word Hour, Word Min, Word Sec, Word MSec, TDateTime& Value) {
    if (Hour >= 24 || Min >= 60 || Sec >= 60 || MSec >= 1000) return false;
    // 12:00 is 43200000 ms and gives 0.5. The largest sum, 86399999, fits an int.
    Value = (((Hour * 60 + Min) * 60 + Sec) * 1000 + MSec) / static_cast<double>(MSecsPerDay);
    return true;
}

TDateTime EncodeTime(Word Hour, Word Min, Word Sec, Word MSec) {
    TDateTime value;
    if (!TryEncodeTime(Hour, Min, Sec, MSec, value)) throw EConvertError("Invalid argument to time encode");
    return value;
}

TDateTime EncodeDateTime(Word Year, Word Month, Word Day, Word Hour, Word Min, Word Sec, Word MSec) {
    const TDateTime date = EncodeDate(Year, Month, Day);
    const TDateTime time = EncodeTime(Hour, Min, Sec, MSec);
    // Before day 0 the time is subtracted, as Split expects: 1899-12-29 06:00 is -1 - 0.25 =
    // -1.25.
    return date < 0 ? date - time : date + time;
}

void DecodeDate(TDateTime Value, Word& Year, Word& Month, Word& Day) {
    Int64 day;
    Integer ms;
    Split(Value, day, ms);
    CivilFromDays(day + DateDelta, Year, Month, Day);
}

void DecodeTime(TDateTime Value, Word& Hour, Word& Min, Word& Sec, Word& MSec) {
    Int64 day;
    Integer ms;
    Split(Value, day, ms);
    MSec = static_cast<Word>(ms % 1000);
    Sec = static_cast<Word>(ms / 1000 % 60);
    Min = static_cast<Word>(ms / 60000 % 60);
    Hour = static_cast<Word>(ms / 3600000);
}

// 1 is Sunday and 7 Saturday. The remainder of a negative day can be negative, so 13 is added to
// keep the sum above zero: day 0 gives 13 % 7 + 1 = 7, and day -1 gives 12 % 7 + 1 = 6, a Friday.
Word DayOfWeek(TDateTime Value) {
    Int64 day;
    Integer ms;
    Split(Value, day, ms);
    // Day 0 was a Saturday.
    return static_cast<Word>(((day % 7) + 13) % 7 + 1);
}

TDateTime IncMonth(TDateTime Value, Integer NumberOfMonths) {
    Word y, m, d;
    DecodeDate(Value, y, m, d);
    // Counting in months makes carry and borrow plain arithmetic; 12 is January of year 1, the
    // lowest allowed. 2023-01-31 plus 1 is 24277, which is year 2023 and month 2, and the day is
    // cut to 28.
    const Int64 months = static_cast<Int64>(y) * 12 + (m - 1) + NumberOfMonths;
    if (months < 12 || months >= 10000 * 12) throw EConvertError("Invalid argument to date encode");
    const Word year = static_cast<Word>(months / 12);
    const Word month = static_cast<Word>(months % 12 + 1);
    const TDateTime date = EncodeDate(year, month, std::min(d, DaysInAMonth(year, month)));
    const double time = std::fabs(Value - std::trunc(Value));
    return date < 0 ? date - time : date + time;
}

// --- Today ---------------------------------------------------------------------------------------

TDateTime Now() {
    return Clock().Now();
}

TDateTime Date() {
    return std::trunc(Now());
}

TDateTime Time() {
    const TDateTime now = Now();
    return std::fabs(now - std::trunc(now));
}

// --- FormatDateTime ------------------------------------------------------------------------------

namespace {

// Decodes the value once, then Run walks the format and appends to FOut. FSettings is a reference,
// so the settings must outlive the object.
class TDateFormatter {
public:
    TDateFormatter(TDateTime Value, const TFormatSettings& Settings) : FValue(Value), FSettings(Settings) {
        Int64 day;
        Integer ms;
        Split(Value, day, ms);
        CivilFromDays(day + DateDelta, FYear, FMonth, FDay);
        FWeekDay = DayOfWeek(Value);
        FMSec = ms;
    }

    String Run(std::string_view Format) {
        Append(Format.empty() ? std::string_view("c") : Format, 0);
        return FOut;
    }

private:
    TDateTime FValue;
    const TFormatSettings& FSettings;
    Word FYear, FMonth, FDay, FWeekDay;
    Integer FMSec;
    String FOut;

    int Hour() const { return FMSec / 3600000; }

    void Number(Integer Value, int Digits) {
        String text = std::to_string(Value);
        if (static_cast<int>(text.size()) < Digits) text.insert(0, Digits - text.size(), '0');
        FOut += text;
    }

    // True when an am/pm pattern follows (outside quotes) before the next hour pattern.
    static bool TwelveHour(std::string_view Rest) {
        // The first unquoted a or h decides: the rest of h:nn am/pm answers true, while an a that
        // starts no pattern answers false.
        bool quoted = false;
        char quote = 0;
        for (size_t i = 0; i < Rest.size(); ++i) {
            const char c = Rest[i];
            if (quoted) {
                quoted = c != quote;
            } else if (c == '"' || c == '\'') {
                quoted = true;
                quote = c;
            } else if (c == 'a' || c == 'A') {
                const std::string_view at = Rest.substr(i);
                return StartsWithText(at, "am/pm") || StartsWithText(at, "a/p") || StartsWithText(at, "ampm");
            } else if (c == 'h' || c == 'H') {
                return false;
            }
        }
        return false;
    }

    static bool StartsWithText(std::string_view S, std::string_view Prefix) {
        return S.size() >= Prefix.size() && SameText(S.substr(0, Prefix.size()), Prefix);
    }

    // Level counts nested formats (ddddd within c): two deep at most, so a format cannot recurse.
    void Append(std::string_view Format, int Level) {
        if (Level >= 2) return;
        char lastToken = 0; // an M right after an H pattern means minutes
        size_t i = 0;
        while (i < Format.size()) {
            const char start = Format[i];
            char token = static_cast<char>(start >= 'a' && start <= 'z' ? start - 32 : start);
            if (token >= 'A' && token <= 'Z') {
                // Separators and blanks leave lastToken alone, so the M in h:mm still counts as
                // right after H. lastToken then holds N, so another M means the month.
                if (token == 'M' && lastToken == 'H') token = 'N';
                lastToken = token;
            }
            size_t count = 1;
            // Takes in the repeats of a letter in either case: setting bit 0x20 turns Y into y. It
            // is called for letter tokens only.
            const auto run = [&] {
                while (i + count < Format.size() && (Format[i + count] | 0x20) == (start | 0x20)) ++count;
            };
            switch (token) {
            case 'Y':
                run();
                if (count <= 2)
                    Number(FYear % 100, 2);
                else
                    Number(FYear, 4);
                break;
            case 'M':
                run();
                if (count <= 2)
                    Number(FMonth, static_cast<int>(count));
                else if (count == 3)
                    FOut += FSettings.ShortMonthNames[FMonth - 1];
                else
                    FOut += FSettings.LongMonthNames[FMonth - 1];
                break;
            case 'D':
                run();
                if (count <= 2)
                    Number(FDay, static_cast<int>(count));
                else if (count == 3)
                    FOut += FSettings.ShortDayNames[FWeekDay - 1];
                else if (count == 4)
                    FOut += FSettings.LongDayNames[FWeekDay - 1];
                else if (count == 5)
                    Append(FSettings.ShortDateFormat, Level + 1);
                else
                    Append(FSettings.LongDateFormat, Level + 1);
                break;
            case 'H': {
                run();
                int h = Hour();
                // Midnight and noon both show as 12, and 13 as 1. The search starts after this run
                // of h, so each hour pattern is judged by itself.
                if (TwelveHour(Format.substr(i + count))) h = h % 12 == 0 ? 12 : h % 12;
                Number(h, static_cast<int>(std::min<size_t>(count, 2)));
                break;
            }
            case 'N':
                run();
                Number(FMSec / 60000 % 60, static_cast<int>(std::min<size_t>(count, 2)));
                break;
            case 'S':
                run();
                Number(FMSec / 1000 % 60, static_cast<int>(std::min<size_t>(count, 2)));
                break;
            case 'Z':
                run();
                // 7 ms is 007 with zzz but 7 with z or zz.
                Number(FMSec % 1000, count >= 3 ? 3 : 1);
                break;
            case 'T':
                run();
                Append(count == 1 ? FSettings.ShortTimeFormat : FSettings.LongTimeFormat, Level + 1);
                break;
            case 'C':
                run();
                Append(FSettings.ShortDateFormat, Level + 1);
                if (FMSec != 0) {
                    FOut += ' ';
                    Append(FSettings.LongTimeFormat, Level + 1);
                }
                break;
            case 'A':
                count = AmPm(Format.substr(i));
                break;
            case '/':
                FOut += FSettings.DateSeparator;
                break;
            case ':':
                FOut += FSettings.TimeSeparator;
                break;
            case '"':
            case '\'': {
                // An unclosed quote runs to the end of the format. For "at" with its quotes at the
                // start, i is 0 and close 3, which gives two characters of text and a count of 4.
                const size_t close = Format.find(start, i + 1);
                const size_t end = close == std::string_view::npos ? Format.size() : close;
                FOut += Format.substr(i + 1, end - i - 1);
                count = end - i + (close == std::string_view::npos ? 0 : 1);
                break;
            }
            default:
                FOut += start;
                break;
            }
            // Each case leaves count at 1 or more, which the loop needs to end.
            i += count;
        }
    }

    // An am/pm pattern at the start of At, or a literal "a"; answers the characters used.
    size_t AmPm(std::string_view At) {
        const bool pm = Hour() >= 12;
        if (StartsWithText(At, "am/pm")) {
            // Copied from the format, so its letter case is kept: AM/PM gives PM and am/pm gives
            // pm. Only ampm takes its words from the settings.
            const std::string_view word = At.substr(pm ? 3 : 0, 2);
            FOut += word;
            return 5;
        }
        if (StartsWithText(At, "a/p")) {
            FOut += At[pm ? 2 : 0];
            return 3;
        }
        if (StartsWithText(At, "ampm")) {
            FOut += pm ? FSettings.TimePMString : FSettings.TimeAMString;
            return 4;
        }
        FOut += At[0];
        return 1;
    }
};

} // namespace

String FormatDateTime(std::string_view Format, TDateTime Value, const TFormatSettings& Settings) {
    return TDateFormatter(Value, Settings).Run(Format);
}

String FormatDateTime(std::string_view Format, TDateTime Value) {
    return FormatDateTime(Format, Value, FormatSettings());
}

String DateToStr(TDateTime Value) {
    return FormatDateTime("ddddd", Value);
}

String TimeToStr(TDateTime Value) {
    return FormatDateTime("tt", Value);
}

String DateTimeToStr(TDateTime Value) {
    return FormatDateTime("c", Value);
}

// --- StrToDate -----------------------------------------------------------------------------------

namespace {

// The order of day, month and year in a date format, as the letters 'D', 'M', 'Y'.
String DateOrder(std::string_view Format) {
    String order;
    for (char c : Format) {
        const char up = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
        // Repeats are skipped, so dd/mm/yyyy gives DMY; a format that lacks one of the three falls
        // back to MDY.
        if ((up == 'D' || up == 'M' || up == 'Y') && order.find(up) == String::npos) order += up;
    }
    return order.size() == 3 ? order : String("MDY");
}

} // namespace

bool TryStrToDate(std::string_view S, TDateTime& Value) {
    const TFormatSettings& fs = FormatSettings();
    Integer numbers[3];
    int digits[3] = {0, 0, 0};
    int count = 0;
    size_t i = 0;
    const auto skipBlanks = [&] {
        while (i < S.size() && S[i] == ' ') ++i;
    };
    skipBlanks();
    while (count < 3) {
        Integer n = 0;
        // At most five digits are taken, which keeps n under 100000. A sixth stays in S and fails
        // the later check for leftover text.
        while (i < S.size() && S[i] >= '0' && S[i] <= '9' && digits[count] < 5) {
            n = n * 10 + (S[i++] - '0');
            ++digits[count];
        }
        if (digits[count] == 0) return false;
        numbers[count++] = n;
        skipBlanks();
        if (i < S.size() && S[i] == fs.DateSeparator && count < 3) {
            ++i;
            skipBlanks();
        } else {
            break;
        }
    }
    if (i != S.size() || count < 2) return false;

    String order = DateOrder(fs.ShortDateFormat);
    Word currentYear, m, d;
    DecodeDate(Now(), currentYear, m, d);
    Integer year = currentYear, month = 0, day = 0;
    int yearDigits = 4;
    // Without a year the other two keep their order, YMD becoming MD, and the current year stands
    // in.
    if (count == 2) order.erase(order.find('Y'), 1);
    for (int k = 0; k < count; ++k) {
        if (order[k] == 'Y') {
            year = numbers[k];
            yearDigits = digits[k];
        } else if (order[k] == 'M') {
            month = numbers[k];
        } else {
            day = numbers[k];
        }
    }
    // The digits typed matter, not the value: 0024 is year 24. With a window of 50 in 2024, base
    // is 1974 and its century 1900: 80 becomes 1980 and stays, while 30 becomes 1930, below base,
    // and moves to 2030.
    if (yearDigits <= 2) {
        const Integer base = currentYear - fs.TwoDigitYearCenturyWindow;
        year += base / 100 * 100;
        if (fs.TwoDigitYearCenturyWindow > 0 && year < base) year += 100;
    }
    // Tested before the casts, since a 16-bit Word would wrap 65537 to 1. A zero month or day is
    // left to TryEncodeDate, which refuses it.
    if (year > 9999 || month > 12 || day > 31) return false;
    return TryEncodeDate(static_cast<Word>(year), static_cast<Word>(month), static_cast<Word>(day), Value);
}

TDateTime StrToDate(std::string_view S) {
    TDateTime value;
    if (!TryStrToDate(S, value)) throw EConvertError("'" + String(S) + "' is not a valid date");
    return value;
}

} // namespace fw
