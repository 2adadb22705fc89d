/*
 * Converts field values between their fixed-width record bytes and TValue, with PxEncode and
 * PxDecode choosing the format by field type. A field of all zero bytes is null, so the numeric,
 * date, time and logical formats keep their real values away from that pattern. Numbers are stored
 * big-endian with the sign bit turned over, so that comparing the bytes in order compares the
 * values. BCD fields go through decimal text in both directions.
 */
#include "engine/paradox/px_codec.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/paradox/px_bytes.h"
#include "engine/paradox/px_error.h"

namespace engine::paradox {

namespace {

[[noreturn]] void BadValue(const TPxField& Field, const std::string& Why) {
    PxFail(pxeValue, "field \"" + Field.Name + "\": " + Why);
}

// In 2 bytes, 5 becomes 80 05 and -5 becomes 7F FB, so negatives sort first.
void EncodeFlipped(const TPxField& Field, std::int64_t Value, std::uint8_t* Data) {
    const unsigned bits = 8 * Field.Size - 1;
    const std::int64_t limit = (std::int64_t{1} << bits) - 1;
    // The most negative value would be all zero bytes, which is the blank.
    if (Value < -limit || Value > limit)
        BadValue(Field, std::to_string(Value) + " is outside " + std::to_string(-limit) + ".." +
                            std::to_string(limit));
    // Eight bytes are handled apart because shifting a 64-bit value by 64 is undefined.
    const std::uint64_t mask =
        Field.Size == 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * Field.Size)) - 1;
    PxPutBE(Data, Field.Size, (static_cast<std::uint64_t>(Value) & mask) ^ (std::uint64_t{1} << bits));
}

void EncodeDouble(double Value, std::uint8_t* Data) {
    std::uint64_t raw = std::bit_cast<std::uint64_t>(Value);
    // Setting the top bit puts positives above negatives, and inverting all bits of a negative
    // makes larger magnitudes sort lower. 1.0 starts with BF F0 and -1.0 with 40 0F. Negative zero
    // passes the >= 0 test and is stored as plain zero.
    raw = Value >= 0 ? raw | std::uint64_t{1} << 63 : ~raw;
    PxPutBE(Data, 8, raw);
}

std::int64_t IntegerOf(const TPxField& Field, const TValue& Value) {
    if (Value.Holds<std::int64_t>()) return Value.Get<std::int64_t>();
    if (Value.Holds<double>()) {
        double d = Value.Get<double>();
        // The bound lies just under 2^63, so the cast cannot overflow; it also stops infinities,
        // while NaN fails the comparison with itself.
        if (std::nearbyint(d) == d && std::fabs(d) < 9.2e18) return static_cast<std::int64_t>(d);
        BadValue(Field, "needs a whole number");
    }
    if (Value.Holds<bool>()) return Value.Get<bool>() ? 1 : 0;
    BadValue(Field, "needs a number");
}

double DoubleOf(const TPxField& Field, const TValue& Value) {
    if (Value.Holds<double>()) return Value.Get<double>();
    if (Value.Holds<std::int64_t>()) return static_cast<double>(Value.Get<std::int64_t>());
    BadValue(Field, "needs a number");
}

// The result refers into Value and is valid only as long as Value is.
template <class T> const T& Expect(const TPxField& Field, const TValue& Value, const char* Kind) {
    if (!Value.Holds<T>()) BadValue(Field, std::string("needs a ") + Kind);
    return Value.Get<T>();
}

// Too many bytes are an error, not cut off. Fewer leave the zeros PxEncode put there as padding.
void EncodeRawBytes(const TPxField& Field, const std::uint8_t* Bytes, std::size_t Count, std::uint8_t* Data) {
    if (Count > Field.Size)
        BadValue(Field, std::to_string(Count) + " bytes do not fit in " + std::to_string(Field.Size));
    if (Count) std::memcpy(Data, Bytes, Count);
}

} // namespace

TValue PxDecode(const TPxField& Field, const std::uint8_t* Data) {
    if (PxAllZero(Data, Field.Size)) return {};
    switch (Field.Type) {
    case pftAlpha: {
        // Text that fills the field has no terminator, so the search is bounded by the field size.
        const void* end = std::memchr(Data, 0, Field.Size);
        std::size_t n =
            end ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(end) - Data) : Field.Size;
        if (n == 0) return {};
        return std::string(reinterpret_cast<const char*>(Data), n);
    }
    case pftShort:
    case pftLong:
    case pftAutoInc:
        return PxDecodeFlipped(Data, Field.Size);
    case pftDate:
        return TDate{static_cast<std::int32_t>(PxDecodeFlipped(Data, 4))};
    case pftTime:
        return TTime{static_cast<std::int32_t>(PxDecodeFlipped(Data, 4))};
    case pftNumber:
    case pftCurrency:
        return PxDecodeDouble(Data);
    case pftTimestamp:
        return TTimestamp{PxDecodeDouble(Data)};
    case pftLogical:
        // False is stored as 0x80, not 0, because 0 is the blank.
        return Data[0] != 0x80;
    case pftBcd:
        return PxBcdToText(Data);
    case pftBytes:
        // The length given to PxEncode is not stored, so a shorter byte string comes back padded
        // with zeros to the full width.
        return TBytes(Data, Data + Field.Size);
    default:
        PxFail(pxeUnsupported, "field \"" + Field.Name + "\" is a blob, not a value");
    }
}

void PxEncode(const TPxField& Field, const TValue& Value, std::uint8_t* Data) {
    // Clearing first makes null the default result and supplies the padding for short text and
    // bytes.
    std::memset(Data, 0, Field.Size);
    if (Value.IsNull()) return;
    switch (Field.Type) {
    case pftAlpha: {
        const std::string& s = Expect<std::string>(Field, Value, "text");
        if (s.find('\0') != std::string::npos) BadValue(Field, "text cannot hold a NUL character");
        EncodeRawBytes(Field, reinterpret_cast<const std::uint8_t*>(s.data()), s.size(), Data);
        return;
    }
    case pftShort:
    case pftLong:
    case pftAutoInc:
        EncodeFlipped(Field, IntegerOf(Field, Value), Data);
        return;
    case pftDate: {
        std::int32_t days = Expect<TDate>(Field, Value, "date").Days;
        if (days < 1) BadValue(Field, "dates start at 1 January of year 1");
        EncodeFlipped(Field, days, Data);
        return;
    }
    case pftTime: {
        std::int32_t ms = Expect<TTime>(Field, Value, "time").Milliseconds;
        if (ms < 0 || ms >= 86400000) BadValue(Field, "a time of day is 0 to 86,399,999 ms");
        // Midnight becomes 80 00 00 00, which stays distinct from a blank time.
        EncodeFlipped(Field, ms, Data);
        return;
    }
    case pftNumber:
    case pftCurrency:
        EncodeDouble(DoubleOf(Field, Value), Data);
        return;
    case pftTimestamp:
        EncodeDouble(Expect<TTimestamp>(Field, Value, "timestamp").Milliseconds, Data);
        return;
    case pftLogical:
        Data[0] = Expect<bool>(Field, Value, "logical value") ? 0x81 : 0x80;
        return;
    case pftBcd: {
        if (Value.Holds<std::string>()) {
            PxBcdFromText(Value.Get<std::string>(), Field.Decimals, Data);
            return;
        }
        double d = DoubleOf(Field, Value);
        if (!std::isfinite(d)) BadValue(Field, "needs a finite number");
        // The largest double has 309 digits before the point, so the buffer also has room for
        // sign, point and over 80 decimals. Values with too many digits for the field are then
        // refused by PxBcdFromText.
        char text[400];
        std::snprintf(text, sizeof text, "%.*f", static_cast<int>(Field.Decimals), d);
        PxBcdFromText(text, Field.Decimals, Data);
        return;
    }
    case pftBytes:
        if (Value.Holds<std::string>()) {
            const std::string& s = Value.Get<std::string>();
            EncodeRawBytes(Field, reinterpret_cast<const std::uint8_t*>(s.data()), s.size(), Data);
        } else {
            const TBytes& b = Expect<TBytes>(Field, Value, "byte string");
            EncodeRawBytes(Field, b.data(), b.size(), Data);
        }
        return;
    default:
        PxFail(pxeUnsupported, "field \"" + Field.Name + "\" is a blob, not a value");
    }
}

// The first byte holds the sign in its top bit and the number of decimals in its low six; 32
// digits follow, two to a byte, inverted for negatives. Trailing zeros are kept, so 12.5 with two
// decimals reads as 12.50.
std::string PxBcdToText(const std::uint8_t* Data) {
    if (PxAllZero(Data, PxBcdSize)) return {};
    const bool positive = Data[0] & 0x80;
    const unsigned decimals = Data[0] & 0x3F;
    const unsigned flip = positive ? 0 : 0xF;
    std::string digits;
    for (unsigned i = 0; i < 32; ++i) {
        unsigned nibble = (i % 2 ? Data[1 + i / 2] & 0xF : Data[1 + i / 2] >> 4) ^ flip;
        // Nibbles above 9 are not digits and are shown as 9, so damaged data still gives a
        // readable number.
        digits += static_cast<char>('0' + (nibble > 9 ? 9 : nibble));
    }
    const unsigned whole = decimals > 32 ? 0 : 32 - decimals;
    std::string integer = digits.substr(0, whole);
    std::string fraction = digits.substr(whole);
    std::size_t first = integer.find_first_not_of('0');
    integer = first == std::string::npos ? "0" : integer.substr(first);
    std::string text = fraction.empty() ? integer : integer + "." + fraction;
    bool zero = digits.find_first_not_of('0') == std::string::npos;
    // A zero gets no minus sign, whatever its sign bit says.
    return positive || zero ? text : "-" + text;
}

void PxBcdFromText(const std::string& Text, unsigned Decimals, std::uint8_t* Data) {
    const std::string bad = "\"" + Text + "\" is not a decimal number";
    std::size_t i = 0;
    bool negative = false;
    if (i < Text.size() && (Text[i] == '-' || Text[i] == '+')) negative = Text[i++] == '-';
    std::string integer, fraction;
    while (i < Text.size() && std::isdigit(static_cast<unsigned char>(Text[i]))) integer += Text[i++];
    if (i < Text.size() && Text[i] == '.') {
        ++i;
        while (i < Text.size() && std::isdigit(static_cast<unsigned char>(Text[i]))) fraction += Text[i++];
    }
    // At least one digit is needed, on either side of the point, and nothing may follow the
    // number: .5 and 5. pass, while a lone sign, spaces or an exponent fail.
    if (i != Text.size() || (integer.empty() && fraction.empty())) PxFail(pxeValue, bad);
    // Round to the field's decimals, half away from zero, as the text would be displayed.
    bool roundUp = fraction.size() > Decimals && fraction[Decimals] >= '5';
    fraction.resize(Decimals, '0');
    std::string digits = integer + fraction;
    // Carries leftwards through nines: 1.995 with two decimals starts as 199 and ends as 200, that
    // is 2.00.
    for (std::size_t k = digits.size(); roundUp && k-- > 0;) {
        roundUp = digits[k] == '9';
        digits[k] = roundUp ? '0' : static_cast<char>(digits[k] + 1);
    }
    // A carry out of the first digit adds one in front, as when 9.995 becomes 10.00.
    if (roundUp) digits.insert(digits.begin(), '1');
    std::size_t first = digits.find_first_not_of('0');
    // Leading zeros do not count towards the 32 digits, so the cut to 32 further down drops only
    // zeros.
    if (first != std::string::npos && digits.size() - first > 32)
        PxFail(pxeValue,
               "\"" + Text + "\" has more than 32 digits with " + std::to_string(Decimals) + " decimals");
    // Tested after rounding, so -0.004 with two decimals is stored as positive zero.
    if (first == std::string::npos) negative = false;
    digits = std::string(32 - std::min<std::size_t>(32, digits.size()), '0') +
             digits.substr(digits.size() > 32 ? digits.size() - 32 : 0);
    const unsigned flip = negative ? 0xF : 0;
    // Bit 0x40 is set for both signs, so a stored zero is never the all-zero blank. -12.5 with two
    // decimals starts with 42 and ends in ED AF, the inverted digits of 12 50.
    Data[0] = static_cast<std::uint8_t>((negative ? 0x40 : 0xC0) | Decimals);
    for (unsigned k = 0; k < 16; ++k) {
        unsigned hi = static_cast<unsigned>(digits[2 * k] - '0') ^ flip;
        unsigned lo = static_cast<unsigned>(digits[2 * k + 1] - '0') ^ flip;
        Data[1 + k] = static_cast<std::uint8_t>(hi << 4 | lo);
    }
}

} // namespace engine::paradox
