// Dates and times as the framework keeps them: a TDateTime is a double counting days since
// 1899-12-30, its fraction the time of day. Before that day the integer part counts back while the
// fraction still counts forward from midnight (-1.25 is 1899-12-29 06:00). 0 stands for an empty
// date. Names and separators come from FormatSettings() at each call; today's date comes from
// fw::Clock().
#pragma once

#include "framework/core/sysutils.h"

#include <array>

namespace fw {

using TDateTime = double;

inline constexpr Integer HoursPerDay = 24;
inline constexpr Integer MinsPerDay = 24 * 60;
inline constexpr Integer SecsPerDay = 24 * 60 * 60;
inline constexpr Integer MSecsPerDay = 24 * 60 * 60 * 1000;

bool IsLeapYear(Word Year);
// MonthDays[IsLeapYear(Year)][Month - 1].
extern const std::array<std::array<Word, 12>, 2> MonthDays;
Word DaysInAMonth(Word Year, Word Month);
Word DaysInMonth(TDateTime Value);

// Years 1 to 9999. An impossible date raises EConvertError "Invalid argument to date encode", an
// impossible time "Invalid argument to time encode".
bool TryEncodeDate(Word Year, Word Month, Word Day, TDateTime& Value);
TDateTime EncodeDate(Word Year, Word Month, Word Day);
bool TryEncodeTime(Word Hour, Word Min, Word Sec, Word MSec, TDateTime& Value);
TDateTime EncodeTime(Word Hour, Word Min, Word Sec, Word MSec);
TDateTime EncodeDateTime(Word Year, Word Month, Word Day, Word Hour, Word Min, Word Sec, Word MSec);
// A value outside the years 1 to 9999 (or not a number) raises EConvertError.
void DecodeDate(TDateTime Value, Word& Year, Word& Month, Word& Day);
void DecodeTime(TDateTime Value, Word& Hour, Word& Min, Word& Sec, Word& MSec);

// 1 = Sunday ... 7 = Saturday.
Word DayOfWeek(TDateTime Value);
// Moves by whole months, keeping the time; a day past the end of the new month becomes its last day.
TDateTime IncMonth(TDateTime Value, Integer NumberOfMonths = 1);

TDateTime Now();
TDateTime Date();
TDateTime Time();

// Patterns (letters in either case):
//   d dd           day of the month, without / with a leading zero
//   ddd dddd       short / long day name
//   ddddd dddddd   the short / long date format
//   m mm           month (minutes when it follows an hour pattern), mmm mmmm short / long name
//   yy yyyy        two- / four-digit year
//   h hh n nn s ss hour, minute, second; 12-hour when an am/pm pattern follows the hour
//   z zzz          milliseconds
//   am/pm a/p      "am"/"pm" or "a"/"p" in the case written; ampm the locale's AM/PM strings
//   c              short date, then the long time unless the time is midnight
//   t tt           short / long time format
//   / :            the locale's date / time separator
//   "..." '...'    literal text
// Any other character is copied. An empty pattern means "c".
String FormatDateTime(std::string_view Format, TDateTime Value);
String FormatDateTime(std::string_view Format, TDateTime Value, const TFormatSettings& Settings);
String DateToStr(TDateTime Value);
String TimeToStr(TDateTime Value);
String DateTimeToStr(TDateTime Value);

// Two or three numbers separated by the date separator, in the order of the short date format;
// without a year the current one is taken, and a two-digit year falls within the locale's century
// window. Anything else raises EConvertError "'<text>' is not a valid date".
TDateTime StrToDate(std::string_view S);
bool TryStrToDate(std::string_view S, TDateTime& Value);

} // namespace fw
