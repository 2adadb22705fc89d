// Sections: locale settings; integers; float text (decimal digits, then the fixed, general,
// scientific and money layouts); Format; strings; file names and files; rounding.
#include "framework/core/sysutils.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <dirent.h>
#include <limits>
#include <sys/stat.h>
#include <type_traits>
#include <unistd.h>
#include <vector>

namespace fw {

// --- Locale settings -----------------------------------------------------------------------------

TFormatSettings& FormatSettings() {
    // Built on the first call, so code running during static initialisation can use it. Callers
    // share this one object: a changed DecimalSeparator affects FloatToStr, StrToFloat and Format
    // alike.
    static TFormatSettings settings;
    return settings;
}

// --- Integers ------------------------------------------------------------------------------------

namespace {

bool IsBlank(char c) {
    // Compared as unsigned, so that accented letters (0x80 and up) are not taken for blanks.
    return static_cast<unsigned char>(c) <= ' ';
}

EConvertError NotAnInteger(std::string_view S) {
    return EConvertError("'" + String(S) + "' is not a valid integer value");
}

// Magnitude and sign of integer text: blanks before, a sign, decimal digits or hexadecimal after "$"
// or "0x". False for anything else or a magnitude beyond 64 bits.
bool ParseInteger(std::string_view S, bool& Negative, bool& Hex, std::uint64_t& Magnitude) {
    size_t i = 0;
    while (i < S.size() && IsBlank(S[i])) ++i;
    Negative = false;
    // One sign at most is taken here. from_chars accepts no sign for an unsigned type, so "--5"
    // and "+-5" fail below.
    if (i < S.size() && (S[i] == '-' || S[i] == '+')) Negative = S[i++] == '-';
    int base = 10;
    if (i < S.size() && S[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < S.size() && S[i] == '0' && (S[i + 1] == 'x' || S[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // A sign or prefix with no digits after it, such as "-" or "$", is no number.
    if (i == S.size()) return false;
    const char* first = S.data() + i;
    const char* last = S.data() + S.size();
    auto [end, ec] = std::from_chars(first, last, Magnitude, base);
    Hex = base == 16;
    // The digits must run to the very end, so trailing blanks fail although leading ones are
    // skipped.
    return ec == std::errc() && end == last;
}

template <class T> bool TryStrToSigned(std::string_view S, T& Value) {
    bool negative, hex;
    std::uint64_t magnitude;
    // Value is written only on success; negative, hex and magnitude hold results only when
    // ParseInteger returns true.
    if (!ParseInteger(S, negative, hex, magnitude)) return false;
    using U = std::make_unsigned_t<T>;
    if (hex) {
        // Hexadecimal is a bit pattern: "$FFFFFFFF" is -1 as a 32-bit integer.
        if (magnitude > std::numeric_limits<U>::max()) return false;
        // A sign negates the bit pattern, so "-$1" is -1 as well.
        const U bits = static_cast<U>(negative ? 0 - magnitude : magnitude);
        Value = static_cast<T>(bits);
        return true;
    }
    const auto limit = static_cast<std::uint64_t>(std::numeric_limits<T>::max());
    // The negative range reaches one further: for 32 bits "-2147483648" is accepted and
    // "2147483648" is not.
    if (magnitude > limit + (negative ? 1 : 0)) return false;
    // Negated while unsigned, since the lowest value has no positive counterpart in T and negating
    // it there would overflow.
    Value = negative ? static_cast<T>(0 - magnitude) : static_cast<T>(magnitude);
    return true;
}

} // namespace

String IntToStr(Int64 Value) {
    return std::to_string(Value);
}

bool TryStrToInt(std::string_view S, Integer& Value) {
    return TryStrToSigned(S, Value);
}

bool TryStrToInt64(std::string_view S, Int64& Value) {
    return TryStrToSigned(S, Value);
}

Integer StrToInt(std::string_view S) {
    Integer value;
    if (!TryStrToInt(S, value)) throw NotAnInteger(S);
    return value;
}

Int64 StrToInt64(std::string_view S) {
    Int64 value;
    if (!TryStrToInt64(S, value)) throw NotAnInteger(S);
    return value;
}

Integer StrToIntDef(std::string_view S, Integer Default) {
    Integer value;
    return TryStrToInt(S, value) ? value : Default;
}

Int64 StrToInt64Def(std::string_view S, Int64 Default) {
    Int64 value;
    return TryStrToInt64(S, value) ? value : Default;
}

// --- Float text ----------------------------------------------------------------------------------

namespace {

// Up to 17 significant digits, held in place: formatting a number allocates nothing for them.
class TDigits {
public:
    bool empty() const { return FSize == 0; }
    int size() const { return FSize; }
    // Needs at least one digit, as pop_back does; DropTrailingZeros tests empty() first.
    char back() const { return FData[FSize - 1]; }
    void pop_back() { --FSize; }
    void clear() { FSize = 0; }
    // Keeps the first Count digits (never more than there are).
    void resize(int Count) { FSize = std::min(Count, FSize); }
    void assign(std::string_view Text) {
        // Text beyond the 17 places is cut off, not rounded.
        FSize = static_cast<int>(std::min(Text.size(), sizeof FData));
        std::copy_n(Text.data(), FSize, FData);
    }
    char& operator[](int Index) { return FData[Index]; }
    char operator[](int Index) const { return FData[Index]; }

private:
    // Only the first FSize characters mean anything; the rest are uninitialised, and there is no
    // terminating zero.
    char FData[17];
    int FSize = 0;
};

// A finite value as decimal digits: |value| = 0.Digits x 10^Exponent. Zero has no digits.
struct TDecimal {
    bool Negative = false;
    TDigits Digits;
    // 123.45 has the digits 12345 and Exponent 3; 0.001 has the digit 1 and Exponent -2. When
    // positive, it is the number of digits before the point.
    int Exponent = 0;
};

TDecimal ToDecimal(double Value) {
    TDecimal d;
    // signbit is also true for -0.0; the text functions leave out the sign when no digits remain.
    d.Negative = std::signbit(Value);
    // NaN and infinities must not get here, because their text has no 'e' to find. FloatToStr and
    // the formatter turn them into SpecialValue first.
    if (Value == 0) return d;
    // 17 significant digits hold every double exactly enough for decimal rounding.
    char buf[40];
    auto [end, ec] =
        std::to_chars(buf, buf + sizeof buf, std::fabs(Value), std::chars_format::scientific, 16);
    // d.ddddddddddddddde+XX: the point dropped, the digits close up.
    char* e = std::find(buf, end, 'e');
    // The leading digit is copied over the point, which makes all 17 digits adjacent from buf + 1.
    // For 123.45 the text 1.2345000000000000e+02 yields 12345000000000000.
    buf[1] = buf[0];
    d.Digits.assign(std::string_view(buf + 1, e - buf - 1));
    // from_chars rejects a plus sign, so it is stepped over; a minus is read as part of the
    // number.
    const char* exponent = e + 1 + (e[1] == '+');
    std::from_chars(exponent, end, d.Exponent);
    // The point moves from behind the first digit to in front of it, which raises the exponent by
    // one: 2 becomes 3 for 123.45.
    ++d.Exponent;
    return d;
}

// Brings zero to a single form, no digits and Exponent 0, so Digits.empty() is the test for zero
// everywhere else.
void DropTrailingZeros(TDecimal& D) {
    while (!D.Digits.empty() && D.Digits.back() == '0') D.Digits.pop_back();
    if (D.Digits.empty()) D.Exponent = 0;
}

// Keeps Count significant digits, rounding halves away from zero as the framework does.
void RoundDigits(TDecimal& D, int Count) {
    if (Count < 0) Count = 0;
    if (static_cast<int>(D.Digits.size()) > Count) {
        // The first dropped digit alone decides. It is read before resize, which puts it out of
        // range.
        const bool up = D.Digits[Count] >= '5';
        D.Digits.resize(Count);
        if (up) {
            // The carry runs left through nines: 12996 cut to four digits becomes 1299, then 1300,
            // and ends as 13 once the zeros are dropped. With Count 0 the loop is skipped and the
            // value becomes a single 1.
            int i = Count - 1;
            while (i >= 0 && D.Digits[i] == '9') D.Digits[i--] = '0';
            if (i >= 0) {
                ++D.Digits[i];
            } else {
                // All nines: the value rounds up to the next power of ten.
                D.Digits.assign("1");
                // For 9.99 at two digits, 99 rounds up to the digit 1 with Exponent 2, which is
                // 10.
                ++D.Exponent;
            }
        }
    }
    DropTrailingZeros(D);
}

void RoundDecimals(TDecimal& D, int Decimals) {
    if (D.Digits.empty()) return;
    // Below zero the value is under a tenth of the last decimal's unit, so it rounds to nothing.
    // At exactly zero the first digit still decides: 0.07 at one decimal becomes 0.1.
    if (D.Exponent + Decimals < 0) {
        D.Digits.clear();
        D.Exponent = 0;
        return;
    }
    // Exponent digits stand before the point, so the sum is the number of significant digits to
    // keep. 123.456 at two decimals keeps 3 + 2 = 5 and gives 123.46.
    RoundDigits(D, D.Exponent + Decimals);
}

// The digit at position Index of 0.Digits (0 = first after the point), '0' past the end.
char DigitAt(const TDecimal& D, int Index) {
    return Index >= 0 && Index < static_cast<int>(D.Digits.size()) ? D.Digits[Index] : '0';
}

String IntegerPart(const TDecimal& D, char Thousands) {
    String out;
    // At least one place, so that values below 1 start with "0".
    const int count = std::max(D.Exponent, 1);
    for (int i = 0; i < count; ++i) {
        // A separator goes wherever a multiple of three places remains: with seven digits that is
        // before the second and the fifth, as in 1,234,567. A zero Thousands turns grouping off.
        if (Thousands && i > 0 && (count - i) % 3 == 0) out += Thousands;
        // With Exponent 1 or more the index is just i. Otherwise it is negative and DigitAt
        // answers '0'.
        out += DigitAt(D, i - (count - D.Exponent));
    }
    return out;
}

String SpecialValue(double Value) {
    if (std::isnan(Value)) return "NAN";
    return Value < 0 ? "-INF" : "INF";
}

// Fixed point with exactly Decimals decimals; the sign only when something non-zero remains.
String FixedText(double Value, int Decimals, char Thousands) {
    TDecimal d = ToDecimal(Value);
    // Rounding comes before any text is made, as a carry can lengthen the integer part: 9.996 at
    // two decimals becomes 10.00.
    RoundDecimals(d, Decimals);
    String out = d.Negative && !d.Digits.empty() ? "-" : "";
    out += IntegerPart(d, Thousands);
    if (Decimals > 0) {
        out += FormatSettings().DecimalSeparator;
        // A negative index supplies the zeros right after the point: 0.05 has Exponent -1, so the
        // first decimal is '0' and the second is '5'.
        for (int i = 0; i < Decimals; ++i) out += DigitAt(d, d.Exponent + i);
    }
    return out;
}

// "d.dddE+ddd": Precision significant digits, the exponent signed and of at least ExponentDigits.
String ScientificText(const TDecimal& D, int Precision, bool PadMantissa, bool PlusSign, int ExponentDigits) {
    String out = D.Negative && !D.Digits.empty() ? "-" : "";
    out += DigitAt(D, 0);
    // Padding fills the mantissa with zeros up to Precision; otherwise only the digits left after
    // rounding are shown.
    const int shown = PadMantissa ? Precision : static_cast<int>(D.Digits.size());
    if (shown > 1) out += FormatSettings().DecimalSeparator;
    for (int i = 1; i < shown; ++i) out += DigitAt(D, i);
    // One digit stands before the point, so the exponent is one less than in TDecimal. Zero is
    // given exponent 0 instead of -1.
    const int exponent = D.Digits.empty() ? 0 : D.Exponent - 1;
    out += 'E';
    if (exponent < 0)
        out += '-';
    else if (PlusSign)
        out += '+';
    // The sign is already written, so only the magnitude is padded.
    String digits = std::to_string(std::abs(exponent));
    if (static_cast<int>(digits.size()) < ExponentDigits)
        digits.insert(0, ExponentDigits - digits.size(), '0');
    return out + digits;
}

String ExponentText(double Value, int Precision) {
    // One digit is the least a mantissa can have, and 17 is all that TDigits holds.
    Precision = std::clamp(Precision, 1, 17);
    TDecimal d = ToDecimal(Value);
    RoundDigits(d, Precision);
    // 123.45 with Precision 4 gives 1.235E+002.
    return ScientificText(d, Precision, true, true, 3);
}

// The shorter layout: fixed unless the value needs more than Precision integer digits or is below
// 0.0001, trailing zeros dropped.
String GeneralText(double Value, int Precision) {
    Precision = std::clamp(Precision, 1, 17);
    TDecimal d = ToDecimal(Value);
    // Rounded before the layout is chosen, because a carry can raise Exponent past the limit
    // tested below.
    RoundDigits(d, Precision);
    if (d.Digits.empty()) return "0";
    // 0.0001 has Exponent -3 and stays fixed, while 0.00001 has -4 and becomes 1E-5. At Precision
    // 15, 1E14 is written out in full and 1E15 is not.
    if (d.Exponent > Precision || d.Exponent < -3) return ScientificText(d, Precision, false, false, 0);
    String out = d.Negative ? "-" : "";
    out += IntegerPart(d, 0);
    // The digits left over after the integer part. For 1200, digits 12 with Exponent 4, this is -2
    // and no point is written; for 0.05 it is 1 + 1 = 2.
    const int decimals = static_cast<int>(d.Digits.size()) - d.Exponent;
    if (decimals > 0) {
        out += FormatSettings().DecimalSeparator;
        for (int i = 0; i < decimals; ++i) out += DigitAt(d, d.Exponent + i);
    }
    return out;
}

String MoneyText(double Value) {
    // In these patterns '$' stands for the currency string and '1' for the amount; other
    // characters are copied as they are. CurrencyFormat and NegCurrFormat index the tables, so the
    // order of the entries matters.
    static const char* const positive[] = {"$1", "1$", "$ 1", "1 $"};
    static const char* const negative[] = {"($1)", "-$1",  "$-1",  "$1-",  "(1$)", "-1$",  "1-$",   "1$-",
                                           "-1 $", "-$ 1", "1 $-", "$ 1-", "$ -1", "1- $", "($ 1)", "(1 $)"};
    const TFormatSettings& fs = FormatSettings();
    String amount = FixedText(Value, fs.CurrencyDecimals, fs.ThousandSeparator);
    // The sign is taken from the rounded text, so an amount that rounds to zero uses a positive
    // pattern. It is then cut off, because the negative pattern brings its own sign or brackets.
    const bool isNegative = amount[0] == '-';
    if (isNegative) amount.erase(0, 1);
    String out;
    for (char ch :
         std::string_view(isNegative ? negative[fs.NegCurrFormat % 16] : positive[fs.CurrencyFormat % 4]))
        out += ch == '$' ? fs.CurrencyString : ch == '1' ? amount : String(1, ch);
    return out;
}

} // namespace

String FloatToStr(double Value) {
    if (!std::isfinite(Value)) return SpecialValue(Value);
    // Fifteen digits hide binary noise: 0.1 + 0.2 shows as 0.3. The price is that reading the text
    // back may give a slightly different double.
    return GeneralText(Value, 15);
}

bool TryStrToFloat(std::string_view S, double& Value) {
    const char separator = FormatSettings().DecimalSeparator;
    String text;
    for (char c : Trim(S)) {
        // Only the configured separator becomes the point from_chars expects, so "1.5" is refused
        // while the separator is a comma. The narrow character set also keeps out words such as
        // "inf" and "nan", which from_chars would accept.
        if (c == separator)
            text += '.';
        else if ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == 'e' || c == 'E')
            text += c;
        else
            return false;
    }
    if (text.empty()) return false;
    size_t start = 0;
    if (text[0] == '+') {
        // from_chars takes no plus sign; one is allowed, a second sign is not.
        if (text.size() == 1 || text[1] == '+' || text[1] == '-') return false;
        start = 1;
    }
    const char* last = text.data() + text.size();
    auto [end, ec] = std::from_chars(text.data() + start, last, Value);
    // Text left over, as in "1-2", and values out of range, as in "1e400", both fail. Value counts
    // only when the result is true.
    return ec == std::errc() && end == last;
}

double StrToFloat(std::string_view S) {
    double value;
    if (!TryStrToFloat(S, value))
        throw EConvertError("'" + String(S) + "' is not a valid floating point value");
    return value;
}

// --- Format --------------------------------------------------------------------------------------

namespace {

class TFormatter {
public:
    // Format text and arguments are viewed, not copied, so both must outlive the formatter.
    TFormatter(std::string_view Fmt, std::span<const TVarRec> Args) : FFmt(Fmt), FArgs(Args) {}

    String Run() {
        String out;
        size_t i = 0;
        while (i < FFmt.size()) {
            const size_t percent = FFmt.find('%', i);
            if (percent == std::string_view::npos) {
                out += FFmt.substr(i);
                break;
            }
            out += FFmt.substr(i, percent - i);
            // Directive appends its result and returns the index just past itself, where the
            // copying of plain text resumes.
            i = Directive(percent + 1, out);
        }
        return out;
    }

private:
    std::string_view FFmt;
    std::span<const TVarRec> FArgs;
    size_t FNext = 0; // the argument the next directive takes

    EConvertError Invalid() const {
        return EConvertError("Format '" + String(FFmt) + "' invalid or incompatible with argument");
    }

    const TVarRec& TakeArgument() {
        if (FNext >= FArgs.size()) throw EConvertError("No argument for format '" + String(FFmt) + "'");
        // Arguments are taken in order by a shared counter, which an index such as "%0:" resets.
        return FArgs[FNext++];
    }

    // A number or "*" at I; -1 when there is neither.
    int Number(size_t& I) {
        if (I < FFmt.size() && FFmt[I] == '*') {
            ++I;
            // A "*" uses up an argument ahead of the value: "%*d" with 5 and 42 gives 42 padded to
            // five characters.
            const TVarRec& arg = TakeArgument();
            if (arg.Kind() != TVarRec::vkInteger) throw Invalid();
            // A negative argument becomes 0, so it cannot be confused with the -1 that means no
            // number was given.
            return static_cast<int>(std::clamp<Int64>(arg.AsInteger(), 0, 1 << 20));
        }
        if (I >= FFmt.size() || FFmt[I] < '0' || FFmt[I] > '9') return -1;
        int value = 0;
        while (I < FFmt.size() && FFmt[I] >= '0' && FFmt[I] <= '9') {
            // Capping at each digit keeps the next multiplication by ten within int, however long
            // the number is.
            value = std::min(value * 10 + (FFmt[I] - '0'), 1 << 20);
            ++I;
        }
        return value;
    }

    size_t Directive(size_t I, String& Out) {
        if (I < FFmt.size() && FFmt[I] == '%') {
            Out += '%';
            return I + 1;
        }
        // This number is an argument index if ':' follows and the width otherwise. "%1:-8.3f"
        // reads 1 as the index, then left alignment, width 8 and precision 3.
        int width = Number(I);
        if (I < FFmt.size() && FFmt[I] == ':') {
            if (width < 0) throw Invalid();
            // The index counts from zero, and later directives go on from it: "%1:s %s" takes
            // arguments 1 and 2.
            FNext = static_cast<size_t>(width);
            width = -1;
            ++I;
        }
        bool left = false;
        if (I < FFmt.size() && FFmt[I] == '-') {
            left = true;
            ++I;
        }
        if (width < 0) width = Number(I);
        int precision = -1;
        if (I < FFmt.size() && FFmt[I] == '.') {
            ++I;
            // A point with no number after it means precision 0, which differs from -1, no
            // precision at all.
            precision = std::max(Number(I), 0);
        }
        if (I >= FFmt.size()) throw Invalid();
        // Setting this bit lowers ASCII letters, so "%D" and "%d" are the same.
        const char type = static_cast<char>(FFmt[I] | 0x20);
        String text = Convert(type, precision, TakeArgument());
        // Width only pads; longer text is never cut.
        if (static_cast<int>(text.size()) < width)
            text.insert(left ? text.end() : text.begin(), width - text.size(), ' ');
        Out += text;
        return I + 1;
    }

    String Convert(char Type, int Precision, const TVarRec& Arg) {
        switch (Type) {
        case 'd':
            return IntegerText(Arg, Precision, false, false);
        case 'u':
            return IntegerText(Arg, Precision, true, false);
        case 'x':
            return IntegerText(Arg, Precision, true, true);
        case 's': {
            String text;
            if (Arg.Kind() == TVarRec::vkString)
                text = Arg.AsString();
            else if (Arg.Kind() == TVarRec::vkChar)
                text = String(1, Arg.AsChar());
            else
                throw Invalid();
            // For strings the precision is a maximum length: "%.3s" of "abcdef" gives abc.
            if (Precision >= 0 && static_cast<int>(text.size()) > Precision) text.resize(Precision);
            return text;
        }
        case 'f':
        case 'n':
        case 'm':
        case 'e':
        case 'g': {
            // Integers are not converted, so passing one to "%f" raises.
            if (Arg.Kind() != TVarRec::vkExtended) throw Invalid();
            const double v = Arg.AsFloat();
            if (!std::isfinite(v)) return SpecialValue(v);
            if (Type == 'f') return FixedText(v, Precision < 0 ? 2 : std::min(Precision, 18), 0);
            if (Type == 'n')
                return FixedText(v, Precision < 0 ? 2 : std::min(Precision, 18),
                                 FormatSettings().ThousandSeparator);
            // Money ignores the precision; the number of decimals comes from the format settings.
            if (Type == 'm') return MoneyText(v);
            if (Type == 'e') return ExponentText(v, Precision < 0 ? 15 : Precision);
            return GeneralText(v, Precision < 0 ? 15 : Precision);
        }
        default:
            throw Invalid();
        }
    }

    String IntegerText(const TVarRec& Arg, int Precision, bool Unsigned, bool Hex) {
        if (Arg.Kind() != TVarRec::vkInteger) throw Invalid();
        const Int64 v = Arg.AsInteger();
        bool negative = false;
        std::uint64_t magnitude;
        if (Unsigned || Arg.IsUnsigned()) {
            // A 32-bit -1 gives FFFFFFFF with "%x" and 4294967295 with "%u", while a 64-bit -1
            // keeps all sixteen hexadecimal digits.
            magnitude = static_cast<std::uint64_t>(v);
            // A negative value of a narrow type shows its own bits, as the framework's 32-bit integers do.
            if (v < 0 && !Arg.IsUnsigned() && Arg.Bytes() <= 4) magnitude &= 0xFFFFFFFFu;
        } else {
            negative = v < 0;
            // Subtracting as unsigned gives the right magnitude even for the lowest Int64, which
            // cannot be negated as a signed value.
            magnitude = negative ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
        }
        // The longest result, 2^64 - 1 in decimal, has 20 digits.
        char buf[24];
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, magnitude, Hex ? 16 : 10);
        String digits(buf, end);
        if (Hex) digits = UpperCase(digits);
        // Zeros are added before the sign is, so "%.3d" of -7 gives -007.
        if (static_cast<int>(digits.size()) < Precision) digits.insert(0, Precision - digits.size(), '0');
        return negative ? "-" + digits : digits;
    }
};

} // namespace

String FormatV(std::string_view Fmt, std::span<const TVarRec> Args) {
    return TFormatter(Fmt, Args).Run();
}

// --- Strings -------------------------------------------------------------------------------------

String Trim(std::string_view S) {
    return TrimRight(TrimLeft(S));
}

String TrimLeft(std::string_view S) {
    size_t i = 0;
    while (i < S.size() && IsBlank(S[i])) ++i;
    return String(S.substr(i));
}

String TrimRight(std::string_view S) {
    size_t n = S.size();
    while (n > 0 && IsBlank(S[n - 1])) --n;
    return String(S.substr(0, n));
}

namespace {

unsigned char AsciiUpper(unsigned char c) {
    // Bytes from 0x80 up pass unchanged, whatever the process locale is.
    return c >= 'a' && c <= 'z' ? c - 32 : c;
}

unsigned char AsciiLower(unsigned char c) {
    return c >= 'A' && c <= 'Z' ? c + 32 : c;
}

// Windows-1252: the accented letters at 0xC0-0xDE / 0xE0-0xFE (except the signs at 0xD7 and 0xF7),
// and the pairs S/s, OE/oe, Z/z and Y/y with caron or diaeresis.
unsigned char AnsiUpper(unsigned char c) {
    // 0xFF is left to the switch because its capital is 0x9F, not 0xDF. 0xDF itself has no partner
    // and stays as it is in both directions.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    switch (c) {
    case 0x9A:
        return 0x8A;
    case 0x9C:
        return 0x8C;
    case 0x9E:
        return 0x8E;
    case 0xFF:
        return 0x9F;
    default:
        return AsciiUpper(c);
    }
}

unsigned char AnsiLower(unsigned char c) {
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    switch (c) {
    case 0x8A:
        return 0x9A;
    case 0x8C:
        return 0x9C;
    case 0x8E:
        return 0x9E;
    case 0x9F:
        return 0xFF;
    default:
        return AsciiLower(c);
    }
}

// Maps byte by byte, so the length never changes. The fold must see unsigned values, or its tests
// for 0x80 and above would fail.
template <class Fold> String Mapped(std::string_view S, Fold F) {
    String out(S);
    for (char& c : out) c = static_cast<char>(F(static_cast<unsigned char>(c)));
    return out;
}

template <class Fold> int Compared(std::string_view S1, std::string_view S2, Fold F) {
    const size_t n = std::min(S1.size(), S2.size());
    for (size_t i = 0; i < n; ++i) {
        const int a = F(static_cast<unsigned char>(S1[i]));
        const int b = F(static_cast<unsigned char>(S2[i]));
        // Only the sign of the result has a meaning; its size is the distance between the two
        // folded bytes.
        if (a != b) return a - b;
    }
    // With equal beginnings the shorter string sorts first: "ab" before "abc".
    return S1.size() < S2.size() ? -1 : S1.size() > S2.size() ? 1 : 0;
}

} // namespace

String UpperCase(std::string_view S) {
    return Mapped(S, AsciiUpper);
}

String LowerCase(std::string_view S) {
    return Mapped(S, AsciiLower);
}

String AnsiUpperCase(std::string_view S) {
    return Mapped(S, AnsiUpper);
}

String AnsiLowerCase(std::string_view S) {
    return Mapped(S, AnsiLower);
}

int CompareText(std::string_view S1, std::string_view S2) {
    return Compared(S1, S2, AsciiUpper);
}

bool SameText(std::string_view S1, std::string_view S2) {
    // Folding keeps lengths, so strings of different length can be ruled out without comparing
    // them.
    return S1.size() == S2.size() && CompareText(S1, S2) == 0;
}

int CompareStr(std::string_view S1, std::string_view S2) {
    return Compared(S1, S2, [](unsigned char c) { return c; });
}

int AnsiCompareText(std::string_view S1, std::string_view S2) {
    // Folds to lower case where CompareText folds to upper, which matters for characters between
    // the two alphabets: "_" (0x5F) sorts before letters here and after them in CompareText.
    return Compared(S1, S2, AnsiLower);
}

bool AnsiSameText(std::string_view S1, std::string_view S2) {
    return S1.size() == S2.size() && AnsiCompareText(S1, S2) == 0;
}

int Pos(std::string_view Substr, std::string_view S) {
    // Positions count from 1 and 0 means not found. find would place an empty Substr at the start,
    // so it is answered separately.
    if (Substr.empty()) return 0;
    const size_t at = S.find(Substr);
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

String Copy(std::string_view S, int Index, int Count) {
    // A start before the string moves to 1 without shortening Count: Copy("abc", -1, 2) gives
    // "ab".
    if (Index < 1) Index = 1;
    if (Count <= 0 || static_cast<size_t>(Index) > S.size()) return String();
    // substr stops at the end by itself: Copy("hello", 4, 10) gives "lo".
    return String(S.substr(Index - 1, static_cast<size_t>(Count)));
}

String QuotedStr(std::string_view S) {
    String out = "'";
    for (char c : S) {
        out += c;
        // Inner quotes are doubled, so it's becomes 'it''s'.
        if (c == '\'') out += c;
    }
    return out + "'";
}

bool IsValidIdent(std::string_view Ident) {
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (Ident.empty() || !letter(Ident[0])) return false;
    // Digits are allowed from the second character on. Accented letters and dots are refused, so a
    // dotted name is not one identifier.
    return std::all_of(Ident.begin() + 1, Ident.end(),
                       [&](char c) { return letter(c) || (c >= '0' && c <= '9'); });
}

String AdjustLineBreaks(std::string_view S, TTextLineBreakStyle Style) {
    const char* lineBreak = Style == tlbsCRLF ? "\r\n" : "\n";
    String out;
    out.reserve(S.size());
    for (size_t i = 0; i < S.size(); ++i) {
        const char c = S[i];
        if (c != '\r' && c != '\n') {
            out += c;
            continue;
        }
        out += lineBreak;
        // A pair counts as one break in either order, CR LF or LF CR, while two equal characters
        // are two breaks.
        const char partner = c == '\r' ? '\n' : '\r';
        if (i + 1 < S.size() && S[i + 1] == partner) ++i;
    }
    return out;
}

String ExtractFieldName(std::string_view Fields, int& Pos) {
    const int start = std::max(Pos, 1);
    int i = start;
    // Pos counts from 1. For "A; B" the first call returns A and sets Pos to 3, the second returns
    // B and sets it to 5, past the end, which is how SplitFieldNames knows to stop.
    const int length = static_cast<int>(Fields.size());
    while (i <= length && Fields[i - 1] != ';') ++i;
    // The min keeps substr from throwing when Pos is already beyond the end; the result is then
    // empty.
    String result = Trim(Fields.substr(std::min(start - 1, length), i - start));
    if (i <= length) ++i;
    Pos = i;
    return result;
}

std::vector<String> SplitFieldNames(std::string_view Fields) {
    std::vector<String> names;
    int pos = 1;
    while (pos <= static_cast<int>(Fields.size()))
        if (String name = ExtractFieldName(Fields, pos); !name.empty()) names.push_back(std::move(name));
    return names;
}

char* StrPLCopy(char* Dest, std::string_view Source, size_t MaxLen) {
    // Dest needs room for MaxLen + 1 characters, as the terminator is written beyond the copied
    // ones.
    const size_t n = std::min(Source.size(), MaxLen);
    std::copy_n(Source.data(), n, Dest);
    Dest[n] = '\0';
    return Dest;
}

String StrPas(const char* Source) {
    return Source ? String(Source) : String();
}

String ShortStringToStr(const Byte* Buffer) {
    // The first byte is the length and the text follows without a terminator, so zero bytes inside
    // it survive.
    return String(reinterpret_cast<const char*>(Buffer + 1), Buffer[0]);
}

void StrToShortString(std::string_view Source, Byte* Buffer) {
    // One length byte can count to 255, and longer text is cut there. Buffer needs n + 1 bytes, at
    // most 256.
    const size_t n = std::min<size_t>(Source.size(), 255);
    Buffer[0] = static_cast<Byte>(n);
    std::copy_n(Source.data(), n, reinterpret_cast<char*>(Buffer + 1));
}

// --- File names and files ------------------------------------------------------------------------

namespace {

// Index of the dot that starts the extension of the name part, or npos.
size_t ExtensionDot(std::string_view FileName) {
    // Whichever comes last decides: if it is the path delimiter, the dot belongs to a directory,
    // as in "/a.b/c", and there is no extension.
    const size_t at = FileName.find_last_of(String(1, '.') + PathDelim);
    return at != std::string_view::npos && FileName[at] == '.' ? at : std::string_view::npos;
}

size_t NameStart(std::string_view FileName) {
    const size_t at = FileName.rfind(PathDelim);
    return at == std::string_view::npos ? 0 : at + 1;
}

} // namespace

String ExtractFileExt(std::string_view FileName) {
    const size_t dot = ExtensionDot(FileName);
    return dot == std::string_view::npos ? String() : String(FileName.substr(dot));
}

String ExtractFilePath(std::string_view FileName) {
    // The trailing delimiter stays, so this path followed by ExtractFileName gives the original
    // name again.
    return String(FileName.substr(0, NameStart(FileName)));
}

String ExtractFileDir(std::string_view FileName) {
    size_t end = NameStart(FileName);
    // The delimiter is dropped except when it is the whole path: "/usr/lib" gives "/usr", but
    // "/etc" gives "/".
    if (end > 1) --end;
    return String(FileName.substr(0, end));
}

String ExtractFileName(std::string_view FileName) {
    return String(FileName.substr(NameStart(FileName)));
}

String ChangeFileExt(std::string_view FileName, std::string_view Extension) {
    const size_t dot = ExtensionDot(FileName);
    // Extension brings its own dot, and an empty one removes the old extension.
    return String(FileName.substr(0, dot == std::string_view::npos ? FileName.size() : dot)) +
           String(Extension);
}

String IncludeTrailingPathDelimiter(std::string_view S) {
    String out(S);
    // An empty string becomes the bare delimiter, which names the root and not the current
    // directory.
    if (out.empty() || out.back() != PathDelim) out += PathDelim;
    return out;
}

String ExcludeTrailingPathDelimiter(std::string_view S) {
    String out(S);
    // A lone delimiter is kept, since removing it would turn the root into an empty name.
    if (out.size() > 1 && out.back() == PathDelim) out.pop_back();
    return out;
}

String ExpandFileName(std::string_view FileName) {
    String full(FileName);
    if (full.empty() || full[0] != PathDelim) {
        std::vector<char> buf(4096);
        while (!getcwd(buf.data(), buf.size())) {
            // ERANGE means the buffer was too small and is tried again at double size; on another
            // error the name is returned unexpanded.
            if (errno != ERANGE) return full;
            buf.resize(buf.size() * 2);
        }
        full = IncludeTrailingPathDelimiter(buf.data()) + full;
    }
    // The parts point into full, which must not change from here on.
    std::vector<std::string_view> parts;
    const std::string_view view(full);
    for (size_t i = 0; i <= view.size();) {
        size_t end = view.find(PathDelim, i);
        if (end == std::string_view::npos) end = view.size();
        const std::string_view part = view.substr(i, end - i);
        if (part == "..") {
            // A ".." at the root has nothing to remove and is dropped. This works on the text
            // alone: symbolic links are not followed and nothing has to exist.
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        i = end + 1;
    }
    String out;
    for (std::string_view part : parts) out += PathDelim + String(part);
    // A trailing delimiter is kept: from /srv/app, "../x/./y/" becomes "/srv/x/y/". A path whose
    // parts all cancel out becomes the root.
    if (out.empty() || (view.size() > 1 && view.back() == PathDelim)) out += PathDelim;
    return out;
}

bool FileExists(const String& FileName) {
    struct stat st;
    // stat follows symbolic links, so a link counts as what it points to, and a dangling one does
    // not exist.
    return !FileName.empty() && stat(FileName.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const String& Directory) {
    struct stat st;
    return !Directory.empty() && stat(Directory.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool DeleteFile(const String& FileName) {
    return FileExists(FileName) && unlink(FileName.c_str()) == 0;
}

bool RenameFile(const String& OldName, const String& NewName) {
    // lstat looks at the link itself, so even a dangling link under NewName blocks the rename.
    struct stat st;
    // The framework's rename never replaces an existing file.
    if (lstat(NewName.c_str(), &st) == 0) return false;
    return std::rename(OldName.c_str(), NewName.c_str()) == 0;
}

String FindFileCaseInsensitive(const String& Directory, std::string_view Name) {
    // Without this an empty Directory would turn into the root when the delimiter is added.
    const String dir = Directory.empty() ? String(".") : Directory;
    const String exact = IncludeTrailingPathDelimiter(dir) + String(Name);
    struct stat st;
    // The exact spelling wins over other matches and saves reading the directory.
    if (stat(exact.c_str(), &st) == 0) return exact;
    DIR* d = opendir(dir.c_str());
    if (!d) return String();
    String found;
    while (dirent* entry = readdir(d)) {
        // Only ASCII letters are matched without regard to case. Among several candidates the
        // first one readdir delivers is taken, in no fixed order.
        if (SameText(entry->d_name, Name)) {
            // Uses the spelling found on disk, so the result can be opened as it is.
            found = IncludeTrailingPathDelimiter(dir) + entry->d_name;
            break;
        }
    }
    closedir(d);
    return found;
}

// --- Rounding ------------------------------------------------------------------------------------

namespace {

// Must run before the cast to Int64, which is undefined for values out of range. The negated test
// also catches NaN, for which both comparisons are false.
void CheckIntegral(double Value) {
    // 2^63 is the first double beyond Int64.
    if (!(Value >= -9223372036854775808.0 && Value < 9223372036854775808.0))
        throw EConvertError("Invalid floating point operation");
}

} // namespace

Int64 Round(double Value) {
    // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2, as floor is -3,
    // which is odd. The text functions round halves away from zero instead, so "%.0f" shows 2.5 as
    // 3.
    double whole = std::floor(Value);
    const double fraction = Value - whole;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0)) whole += 1;
    CheckIntegral(whole);
    return static_cast<Int64>(whole);
}

Int64 Trunc(double Value) {
    // Cuts toward zero, so -2.7 gives -2 where floor would give -3.
    const double whole = std::trunc(Value);
    CheckIntegral(whole);
    return static_cast<Int64>(whole);
}

} // namespace fw
