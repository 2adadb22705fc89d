// TValue: one field value in the engine's logical form, as record buffers, key expressions, SQL
// and drivers exchange it. Dates count days with 1 January of year 1 as day 1; times count
// milliseconds since midnight; timestamps count milliseconds since the start of day 1.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

struct TDate {
    std::int32_t Days = 0;
    auto operator<=>(const TDate&) const = default;
};
struct TTime {
    std::int32_t Milliseconds = 0;
    auto operator<=>(const TTime&) const = default;
};
struct TTimestamp {
    double Milliseconds = 0;
    auto operator<=>(const TTimestamp&) const = default;
};
using TBytes = std::vector<std::uint8_t>;

class TValue {
public:
    using Storage = std::variant<std::monostate, std::string, std::int64_t, double, bool, TDate, TTime,
                                 TTimestamp, TBytes>;

    TValue() = default;
    TValue(std::string V) : FData(std::move(V)) {}
    TValue(const char* V) : FData(std::string(V)) {}
    TValue(std::int64_t V) : FData(V) {}
    TValue(int V) : FData(std::int64_t{V}) {}
    TValue(double V) : FData(V) {}
    TValue(bool V) : FData(V) {}
    TValue(TDate V) : FData(V) {}
    TValue(TTime V) : FData(V) {}
    TValue(TTimestamp V) : FData(V) {}
    TValue(TBytes V) : FData(std::move(V)) {}

    bool IsNull() const { return std::holds_alternative<std::monostate>(FData); }
    template <class T> bool Holds() const { return std::holds_alternative<T>(FData); }
    template <class T> const T& Get() const { return std::get<T>(FData); }
    const Storage& Data() const { return FData; }
    bool operator==(const TValue&) const = default;

private:
    Storage FData;
};

// How text compares: byte for byte, or with letters folded (ASCII and the Latin-1 letters of UTF-8).
enum TCollation : std::uint8_t {
    coExact,
    coCaseInsensitive,
};

// Orders two values: null first, numbers across integer and floating kinds, text without regard to
// trailing blanks (fixed-width fields are blank-padded), dates against timestamps by their instant.
// Values of kinds that cannot be compared order by kind, so sorting stays total. Returns <0, 0, >0.
int Compare(const TValue& A, const TValue& B, TCollation Collation = coExact);

// True when both are non-null and Compare can order them by meaning rather than by kind.
bool Comparable(const TValue& A, const TValue& B);

// Upper-cases ASCII letters and the Latin-1 letters of UTF-8 text in place.
void FoldCase(std::string& Text);

// Equal but for the case of ASCII letters: how names of fields, indexes and keywords match.
bool SameText(std::string_view A, std::string_view B);

// The value as a number: integers, floating values and booleans (1/0); nothing for other kinds.
std::optional<double> ToNumber(const TValue& Value);

// The value as text for display and concatenation: numbers in their shortest exact form, dates as
// YYYY-MM-DD, times as HH:MM:SS(.mmm), booleans as T/F, null as empty.
std::string ToText(const TValue& Value);

// Calendar helpers over the proleptic Gregorian calendar (day 1 = 1 January of year 1). Day
// numbers follow the civil-from-days construction over 400-year eras, shifted so that 1 January of
// year 1 is day 1. DateToParts is inline: scans call it for every date they show.
inline constexpr std::int64_t DayOneOffset = 719'163;
TDate DateFromParts(int Year, int Month, int Day);
inline void DateToParts(TDate Date, int& Year, int& Month, int& Day) {
    std::int64_t z = std::int64_t(Date.Days) - DayOneOffset + 719'468;
    std::int64_t era = (z >= 0 ? z : z - 146'096) / 146'097;
    std::int64_t doe = z - era * 146'097;
    std::int64_t yoe = (doe - doe / 1460 + doe / 36'524 - doe / 146'096) / 365;
    std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    std::int64_t mp = (5 * doy + 2) / 153;
    Day = int(doy - (153 * mp + 2) / 5 + 1);
    Month = int(mp < 10 ? mp + 3 : mp - 9);
    Year = int(yoe + era * 400 + (Month <= 2 ? 1 : 0));
}
bool IsValidDate(int Year, int Month, int Day);

// Reads YYYY-MM-DD, YYYYMMDD or MM/DD/YYYY; nothing for anything else or an impossible date.
std::optional<TDate> ParseDate(std::string_view Text);

constexpr std::int64_t MillisecondsPerDay = 86'400'000;

} // namespace engine
