/*
 * Converts between engine values and TDateTime, and reads times and date-times from text. An
 * engine day number is shifted by DateDelta, and an engine time is divided down to a fraction of a
 * day. Combine joins a day and a time, and DateTimeToEngine takes them apart by the same sign
 * rule, so a date before 30 December 1899 keeps its time of day in both directions.
 */
#include "framework/data/field_values.h"

#include "framework/core/sysutils.h"

#include <cmath>

namespace fw {

namespace {

// Days from 1 January of year 1 (day 1) to 30 December 1899 (TDateTime 0).
constexpr double DateDelta = 693594;

// Before day 0 the fraction is subtracted, though the time still runs forward within the day: day
// -1 at 06:00 is -1.25, not -0.75.
TDateTime Combine(double Whole, double Fraction) {
    return Whole >= 0 ? Whole + Fraction : Whole - Fraction;
}

} // namespace

TDateTime EngineToDateTime(const engine::TValue& Value) {
    if (Value.Holds<engine::TDate>()) return Value.Get<engine::TDate>().Days - DateDelta;
    if (Value.Holds<engine::TTime>()) return Value.Get<engine::TTime>().Milliseconds / double(MSecsPerDay);
    if (Value.Holds<engine::TTimestamp>()) {
        double Ms = Value.Get<engine::TTimestamp>().Milliseconds;
        double Day = std::floor(Ms / MSecsPerDay);
        // Day counts from 0, while DateDelta counts 1 January of year 1 as day 1, hence the + 1.
        return Combine(Day + 1 - DateDelta, (Ms - Day * MSecsPerDay) / MSecsPerDay);
    }
    return 0;
}

engine::TValue DateTimeToEngine(TDateTime Value, TFieldType Type) {
    double Whole = std::trunc(Value);
    double Fraction = std::fabs(Value - Whole);
    auto Ms = static_cast<std::int32_t>(Round(Fraction * MSecsPerDay));
    auto Days = static_cast<std::int32_t>(Whole + DateDelta);
    // Rounding can reach a full day, as 0.999999999 gives 86400000; the last millisecond is taken
    // instead so that the time stays within its day.
    if (Ms >= MSecsPerDay) Ms = MSecsPerDay - 1;
    switch (Type) {
    case ftDate:
        return engine::TDate{Days};
    case ftTime:
        return engine::TTime{Ms};
    default:
        return engine::TTimestamp{(double(Days) - 1) * MSecsPerDay + Ms};
    }
}

std::optional<TDateTime> ParseTime(std::string_view Text) {
    String S = UpperCase(Trim(Text));
    bool Pm = false, Am = false;
    const TFormatSettings& Settings = FormatSettings();
    for (auto [Suffix, Flag] :
         {std::pair{UpperCase(Settings.TimePMString), &Pm}, std::pair{UpperCase(Settings.TimeAMString), &Am}})
        if (!Suffix.empty() && S.size() > Suffix.size() && S.ends_with(Suffix)) {
            *Flag = true;
            S = TrimRight(S.substr(0, S.size() - Suffix.size()));
        }
    int Parts[3] = {0, 0, 0}, Count = 0;
    std::size_t Start = 0;
    while (Count < 3) {
        std::size_t End = S.find(Settings.TimeSeparator, Start);
        Integer Part = 0;
        if (!TryStrToInt(S.substr(Start, End == String::npos ? String::npos : End - Start), Part) || Part < 0)
            return std::nullopt;
        Parts[Count++] = Part;
        if (End == String::npos) break;
        Start = End + 1;
    }
    // A lone number is a time only with a suffix: "3 PM" passes, "3" does not.
    if (Count < 2 && !(Am || Pm)) return std::nullopt;
    if (Am || Pm) {
        if (Parts[0] < 1 || Parts[0] > 12) return std::nullopt;
        // 12 AM gives 0 and 12 PM gives 12, while 3 PM gives 15.
        Parts[0] = Parts[0] % 12 + (Pm ? 12 : 0);
    }
    TDateTime Result = 0;
    if (!TryEncodeTime(Word(Parts[0]), Word(Parts[1]), Word(Parts[2]), 0, Result)) return std::nullopt;
    return Result;
}

TDateTime StrToDateTimeValue(std::string_view Text) {
    String S = Trim(Text);
    std::size_t Blank = S.find(' ');
    TDateTime Date = StrToDate(S.substr(0, Blank));
    if (Blank == String::npos) return Date;
    // Only the first blank splits the text, so "3:00 PM" reaches ParseTime whole.
    auto Time = ParseTime(S.substr(Blank + 1));
    if (!Time) throw EConvertError("'" + S + "' is not a valid date and time");
    return Combine(Date, *Time);
}

} // namespace fw
