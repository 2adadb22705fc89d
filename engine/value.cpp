/*
 * Orders field values, converts them to numbers and text, and does the calendar arithmetic for
 * dates. Compare first sorts values by the rank of their kind and looks at the contents only when
 * the ranks agree; text then goes through trimming and, unless the collation is exact, case
 * folding. Dates are day counts: DateFromParts makes them from a calendar date that the caller has
 * already checked, and ParseDate does that check itself with IsValidDate. The functions share no
 * state.
 */
#include "engine/value.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace engine {

namespace {

// Kinds that compare with each other share a rank; the rank orders values of unrelated kinds.
int Rank(const TValue& V) {
    // The numbers must agree with the switch in Compare. Whatever is not tested here falls to rank
    // 6, which Compare reads as TBytes, so a new kind needs its own line in both places.
    const auto& d = V.Data();
    if (std::holds_alternative<std::monostate>(d)) return 0;
    if (std::holds_alternative<bool>(d)) return 1;
    if (std::holds_alternative<std::int64_t>(d) || std::holds_alternative<double>(d)) return 2;
    if (std::holds_alternative<std::string>(d)) return 3;
    if (std::holds_alternative<TDate>(d) || std::holds_alternative<TTimestamp>(d)) return 4;
    if (std::holds_alternative<TTime>(d)) return 5;
    return 6;
}

template <class T> int Order(const T& A, const T& B) {
    return A < B ? -1 : (B < A ? 1 : 0);
}

// Puts dates and timestamps on one millisecond scale, so a date equals the timestamp at its own
// midnight. Only values of rank 4 may come here.
double Instant(const TValue& V) {
    if (V.Holds<TDate>()) return double(V.Get<TDate>().Days) * double(MillisecondsPerDay);
    return V.Get<TTimestamp>().Milliseconds;
}

// Only spaces are dropped, not tabs or other blanks. The result still points into the caller's
// characters.
std::string_view TrimRight(std::string_view S) {
    while (!S.empty() && S.back() == ' ') S.remove_suffix(1);
    return S;
}

int CompareText(std::string_view A, std::string_view B, TCollation Collation) {
    A = TrimRight(A);
    B = TrimRight(B);
    if (Collation == coExact) {
        int c = A.compare(B);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    // FoldCase changes its argument in place, so it works on copies. Folding goes to upper case,
    // which also decides where punctuation lands: '_' (0x5F) sorts after the letters, not before
    // them.
    std::string a(A), b(B);
    FoldCase(a);
    FoldCase(b);
    int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

} // namespace

// Two empty values are not comparable, although Compare calls them equal.
bool Comparable(const TValue& A, const TValue& B) {
    int r = Rank(A);
    return r != 0 && r == Rank(B);
}

int Compare(const TValue& A, const TValue& B, TCollation Collation) {
    int ra = Rank(A), rb = Rank(B);
    // Unrelated kinds still get a fixed order, so mixed values can be sorted: empty values come
    // first, and any bool precedes any number.
    if (ra != rb) return ra < rb ? -1 : 1;
    switch (ra) {
    case 0:
        return 0;
    case 1:
        return Order(A.Get<bool>(), B.Get<bool>());
    case 2:
        // Two integers are compared as they are, since a double can't tell 9007199254740993 from
        // 9007199254740992.
        if (A.Holds<std::int64_t>() && B.Holds<std::int64_t>())
            return Order(A.Get<std::int64_t>(), B.Get<std::int64_t>());
        // Rank 2 holds only integers and doubles, so ToNumber always has a result to dereference
        // here.
        return Order(*ToNumber(A), *ToNumber(B));
    case 3:
        return CompareText(A.Get<std::string>(), B.Get<std::string>(), Collation);
    case 4:
        return Order(Instant(A), Instant(B));
    case 5:
        return Order(A.Get<TTime>().Milliseconds, B.Get<TTime>().Milliseconds);
    default:
        return Order(A.Get<TBytes>(), B.Get<TBytes>());
    }
}

// Works on UTF-8 bytes and never changes the length: "é" is C3 A9 and becomes C3 89. Letters
// beyond ASCII and this Latin-1 range stay as they are.
void FoldCase(std::string& Text) {
    for (std::size_t i = 0; i < Text.size(); ++i) {
        auto c = static_cast<unsigned char>(Text[i]);
        if (c >= 'a' && c <= 'z') {
            Text[i] = char(c - 32);
        } else if (c == 0xC3 && i + 1 < Text.size()) {
            // U+00E0..U+00FE (except the division sign U+00F7) are the lower-case Latin-1 letters.
            auto n = static_cast<unsigned char>(Text[i + 1]);
            if (n >= 0xA0 && n <= 0xBE && n != 0xB7) Text[i + 1] = char(n - 0x20);
            ++i;
        }
    }
}

// Folds ASCII letters only, unlike FoldCase, and trailing spaces count because the sizes must
// match.
bool SameText(std::string_view A, std::string_view B) {
    auto upper = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; };
    return A.size() == B.size() &&
           std::equal(A.begin(), A.end(), B.begin(), [&](char a, char b) { return upper(a) == upper(b); });
}

// Text is not parsed: strings, dates, times, bytes and empty values all give nullopt.
std::optional<double> ToNumber(const TValue& Value) {
    if (Value.Holds<std::int64_t>()) return double(Value.Get<std::int64_t>());
    if (Value.Holds<double>()) return Value.Get<double>();
    if (Value.Holds<bool>()) return Value.Get<bool>() ? 1.0 : 0.0;
    return std::nullopt;
}

std::string ToText(const TValue& Value) {
    const auto& d = Value.Data();
    char buf[64];
    if (auto* s = std::get_if<std::string>(&d)) return *s;
    if (auto* i = std::get_if<std::int64_t>(&d)) return std::to_string(*i);
    if (auto* f = std::get_if<double>(&d)) {
        // to_chars writes the shortest digits that read back as the same double, and no NUL, so
        // the end comes from r.ptr.
        auto r = std::to_chars(buf, buf + sizeof buf, *f);
        return std::string(buf, r.ptr);
    }
    if (auto* b = std::get_if<bool>(&d)) return *b ? "T" : "F";
    if (auto* date = std::get_if<TDate>(&d)) {
        int y, m, dd;
        DateToParts(*date, y, m, dd);
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, dd);
        return buf;
    }
    // Milliseconds appear only when they are not zero: 3723004 gives "01:02:03.004" and 3723000
    // gives "01:02:03".
    auto clock = [&](std::int64_t ms) {
        int len = std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", int(ms / 3'600'000), int(ms / 60'000 % 60),
                                int(ms / 1000 % 60));
        if (ms % 1000) std::snprintf(buf + len, sizeof buf - len, ".%03d", int(ms % 1000));
        return std::string(buf);
    };
    if (auto* t = std::get_if<TTime>(&d)) return clock(t->Milliseconds);
    if (auto* ts = std::get_if<TTimestamp>(&d)) {
        auto ms = std::int64_t(ts->Milliseconds);
        auto days = ms / MillisecondsPerDay;
        return ToText(TDate{std::int32_t(days)}) + " " + clock(ms - days * MillisecondsPerDay);
    }
    if (auto* bytes = std::get_if<TBytes>(&d)) return std::string(bytes->begin(), bytes->end());
    return {};
}

TDate DateFromParts(int Year, int Month, int Day) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day falls at the year's end. The 399 makes the division round down for negative years.
    std::int64_t y = Year - (Month <= 2 ? 1 : 0);
    std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    std::int64_t yoe = y - era * 400;
    // Gives the day within the March-based year: March 1 is 0 and January 1 is 306.
    std::int64_t doy = (153 * (Month + (Month > 2 ? -3 : 9)) + 2) / 5 + Day - 1;
    std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // A 400-year era has 146097 days. For 1970-01-01, era 4 and doe 135080 add up to 719468, so
    // Days is exactly DayOneOffset.
    return TDate{std::int32_t(era * 146'097 + doe - 719'468 + DayOneOffset)};
}

bool IsValidDate(int Year, int Month, int Day) {
    if (Year < 1 || Year > 9999 || Month < 1 || Month > 12 || Day < 1) return false;
    static constexpr int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // 2000 is a leap year, 1900 is not.
    bool leap = (Year % 4 == 0 && Year % 100 != 0) || Year % 400 == 0;
    return Day <= lengths[Month - 1] + (Month == 2 && leap ? 1 : 0);
}

std::optional<TDate> ParseDate(std::string_view Text) {
    auto number = [&](std::size_t at, std::size_t len) -> int {
        int v = 0;
        for (std::size_t i = at; i < at + len; ++i) {
            if (Text[i] < '0' || Text[i] > '9') return -1;
            v = v * 10 + (Text[i] - '0');
        }
        return v;
    };
    // The accepted forms are "2024-02-29", "20240229" and "02/29/2024", month first in the last.
    // An unknown form leaves -1 in place, and number gives -1 for a non-digit, so IsValidDate
    // turns down both.
    int y = -1, m = -1, d = -1;
    if (Text.size() == 10 && Text[4] == '-' && Text[7] == '-') {
        y = number(0, 4), m = number(5, 2), d = number(8, 2);
    } else if (Text.size() == 8) {
        y = number(0, 4), m = number(4, 2), d = number(6, 2);
    } else if (Text.size() == 10 && Text[2] == '/' && Text[5] == '/') {
        m = number(0, 2), d = number(3, 2), y = number(6, 4);
    }
    if (!IsValidDate(y, m, d)) return std::nullopt;
    return DateFromParts(y, m, d);
}

} // namespace engine
