// Field encodings: each case is a value, the bytes it is stored as, and the value read back.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/paradox/px_codec.h"
#include "engine/paradox/px_error.h"
#include "engine/value.h"

using namespace engine;
using namespace engine::paradox;

namespace {

// Bytes is the exact stored form and is used in both directions: as the expected output of
// PxEncode and as the input of PxDecode.
struct TCase {
    const char* Name;
    TPxFieldType Type;
    unsigned Size;
    unsigned Decimals;
    TValue Value;
    std::vector<std::uint8_t> Bytes;
};

TPxField FieldOf(const TCase& C) {
    TPxField f;
    f.Name = C.Name;
    f.Type = C.Type;
    f.Size = C.Size;
    f.Decimals = C.Decimals;
    return f;
}

std::vector<std::uint8_t> Zeros(unsigned N) {
    return std::vector<std::uint8_t>(N, 0);
}
// Builds a 17-byte BCD field: the head byte, then the tail aligned to the right, with Fill in the
// gap. Negative numbers need 0xFF as fill because their digits are stored inverted, so a leading
// zero becomes 0xF.
std::vector<std::uint8_t> Bcd(std::uint8_t Head, std::vector<std::uint8_t> Tail, std::uint8_t Fill = 0) {
    std::vector<std::uint8_t> b(17, Fill);
    b[0] = Head;
    std::copy(Tail.begin(), Tail.end(), b.end() - static_cast<std::ptrdiff_t>(Tail.size()));
    return b;
}

// Dates are stored as their day number in the same form as a long: 1 January 100 is day 36'160, or
// 0x8D40, giving 80 00 8D 40. Times are milliseconds since midnight in that form too.
const std::vector<TCase>& Cases() {
    // Integers are big-endian with the sign bit flipped: 1 becomes 80 01 and -1, FF FF, becomes 7F
    // FF. Positive doubles get their sign bit set, while negative ones have every bit inverted, so
    // -1.0, BF F0 00..., becomes 40 0F FF.... A BCD head of 0xC2 means positive with two decimals;
    // the negative form is 0x42 with inverted digits, 01 23 45 turning into FE DC BA. For the
    // types with a blank case, all zero bytes mean blank.
    static const std::vector<TCase> cases = {
        {"alpha", pftAlpha, 5, 0, TValue("abc"), {'a', 'b', 'c', 0, 0}},
        {"alpha full", pftAlpha, 3, 0, TValue("xyz"), {'x', 'y', 'z'}},
        {"alpha blank", pftAlpha, 3, 0, TValue(), Zeros(3)},
        {"short one", pftShort, 2, 0, TValue(1), {0x80, 0x01}},
        {"short minus one", pftShort, 2, 0, TValue(-1), {0x7F, 0xFF}},
        {"short zero", pftShort, 2, 0, TValue(0), {0x80, 0x00}},
        {"short max", pftShort, 2, 0, TValue(32767), {0xFF, 0xFF}},
        {"short min", pftShort, 2, 0, TValue(-32767), {0x00, 0x01}},
        {"short blank", pftShort, 2, 0, TValue(), Zeros(2)},
        {"long", pftLong, 4, 0, TValue(256), {0x80, 0x00, 0x01, 0x00}},
        {"long negative", pftLong, 4, 0, TValue(-256), {0x7F, 0xFF, 0xFF, 0x00}},
        {"autoinc", pftAutoInc, 4, 0, TValue(7), {0x80, 0x00, 0x00, 0x07}},
        {"date 1 Jan 100", pftDate, 4, 0, TValue(DateFromParts(100, 1, 1)), {0x80, 0x00, 0x8D, 0x40}},
        {"date 4 May 1996", pftDate, 4, 0, TValue(DateFromParts(1996, 5, 4)), {0x80, 0x0B, 0x1E, 0xCF}},
        {"date 29 Feb 2000", pftDate, 4, 0, TValue(DateFromParts(2000, 2, 29)), {0x80, 0x0B, 0x24, 0x43}},
        // 1900 is no leap year: 1 March follows 28 February directly.
        {"date 28 Feb 1900", pftDate, 4, 0, TValue(DateFromParts(1900, 2, 28)), {0x80, 0x0A, 0x95, 0x96}},
        {"date 1 Mar 1900", pftDate, 4, 0, TValue(DateFromParts(1900, 3, 1)), {0x80, 0x0A, 0x95, 0x97}},
        {"time", pftTime, 4, 0, TValue(TTime{(13 * 3600 + 45 * 60 + 30) * 1000}), {0x82, 0xF3, 0xC4, 0x90}},
        {"time midnight", pftTime, 4, 0, TValue(TTime{0}), {0x80, 0, 0, 0}},
        {"number one", pftNumber, 8, 0, TValue(1.0), {0xBF, 0xF0, 0, 0, 0, 0, 0, 0}},
        {"number minus one", pftNumber, 8, 0, TValue(-1.0), {0x40, 0x0F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"number zero", pftNumber, 8, 0, TValue(0.0), {0x80, 0, 0, 0, 0, 0, 0, 0}},
        {"number blank", pftNumber, 8, 0, TValue(), Zeros(8)},
        {"currency", pftCurrency, 8, 0, TValue(12.5), {0xC0, 0x29, 0, 0, 0, 0, 0, 0}},
        {"timestamp day one",
         pftTimestamp,
         8,
         0,
         TValue(TTimestamp{86400000.0}),
         {0xC1, 0x94, 0x99, 0x70, 0, 0, 0, 0}},
        {"logical true", pftLogical, 1, 0, TValue(true), {0x81}},
        {"logical false", pftLogical, 1, 0, TValue(false), {0x80}},
        {"logical blank", pftLogical, 1, 0, TValue(), {0x00}},
        {"bcd", pftBcd, 17, 2, TValue("123.45"), Bcd(0xC2, {0x01, 0x23, 0x45})},
        {"bcd negative", pftBcd, 17, 2, TValue("-123.45"), Bcd(0x42, {0xFE, 0xDC, 0xBA}, 0xFF)},
        {"bcd zero", pftBcd, 17, 0, TValue("0"), Bcd(0xC0, {})},
        {"bcd blank", pftBcd, 17, 2, TValue(), Zeros(17)},
        {"bytes", pftBytes, 3, 0, TValue(TBytes{0, 1, 2}), {0, 1, 2}},
    };
    return cases;
}

} // namespace

TEST(ParadoxCodec, EncodesAndDecodesEveryType) {
    for (const TCase& c : Cases()) {
        SCOPED_TRACE(c.Name);
        const TPxField f = FieldOf(c);
        // The filler 0xEE shows up any byte PxEncode leaves unwritten, such as the padding behind
        // "abc" or the zeros of a blank.
        std::vector<std::uint8_t> bytes(c.Size, 0xEE);
        PxEncode(f, c.Value, bytes.data());
        EXPECT_EQ(bytes, c.Bytes);
        // Decoding starts from the table's bytes and not from the encoder's output, so an error
        // shared by both directions cannot cancel itself out.
        EXPECT_EQ(PxDecode(f, c.Bytes.data()), c.Value);
    }
}

TEST(ParadoxCodec, RefusesWhatAFieldCannotHold) {
    struct TBad {
        const char* Name;
        TPxFieldType Type;
        unsigned Size;
        TValue Value;
    };
    // The smallest short and long would be stored as all zeros, which reads as blank. The NUL case
    // passes its length, since a plain literal would end at the NUL. A time may reach 86'399'999,
    // one below the value here, and the 16 bytes behind a BCD head hold 32 digits, one fewer than
    // the 33 given.
    const TBad bad[] = {
        {"short -32768 would read as blank", pftShort, 2, TValue(-32768)},
        {"short overflow", pftShort, 2, TValue(32768)},
        {"long minimum", pftLong, 4, TValue(std::int64_t{-2147483648LL})},
        {"alpha too long", pftAlpha, 3, TValue("abcd")},
        {"alpha with NUL", pftAlpha, 5, TValue(std::string("a\0b", 3))},
        {"date before year 1", pftDate, 4, TValue(TDate{0})},
        {"time past midnight", pftTime, 4, TValue(TTime{86400000})},
        {"text for a number", pftNumber, 8, TValue("12")},
        {"bcd 33 digits", pftBcd, 17, TValue("123456789012345678901234567890123")},
        {"bcd not a number", pftBcd, 17, TValue("1e5")},
        {"bytes too long", pftBytes, 2, TValue(TBytes{1, 2, 3})},
    };
    for (const TBad& b : bad) {
        SCOPED_TRACE(b.Name);
        TPxField f;
        f.Name = "F";
        f.Type = b.Type;
        f.Size = b.Size;
        std::vector<std::uint8_t> bytes(b.Size);
        EXPECT_THROW(PxEncode(f, b.Value, bytes.data()), EParadoxError);
    }
}

TEST(ParadoxCodec, BcdRoundsToTheFieldsDecimals) {
    std::uint8_t b[17];
    // Rounding works on the decimal text. The double nearest to 1.005 lies slightly below it and
    // would round down to 1.00.
    PxBcdFromText("1.005", 2, b);
    EXPECT_EQ(PxBcdToText(b), "1.01");
    // The carry runs through all the nines and adds a digit in front.
    PxBcdFromText("-9.999", 2, b);
    EXPECT_EQ(PxBcdToText(b), "-10.00");
    // A negative number that rounds to zero loses its sign, so there is one zero and not two.
    PxBcdFromText("-0.001", 2, b);
    EXPECT_EQ(PxBcdToText(b), "0.00");
    TPxField f;
    f.Name = "B";
    f.Type = pftBcd;
    f.Size = 17;
    f.Decimals = 4;
    // A double is accepted as well and is padded to the field's four decimals.
    PxEncode(f, TValue(-2.5), b);
    EXPECT_EQ(PxBcdToText(b), "-2.5000");
}

TEST(ParadoxCodec, NumbersSortAsTheirBytes) {
    TPxField n;
    n.Name = "N";
    n.Type = pftNumber;
    n.Size = 8;
    // Listed in rising order. The sign handling of the encoding is what makes a plain comparison
    // of unsigned bytes agree with this order, including across zero and among the negative
    // numbers.
    const double values[] = {-1e300, -2.5, -1.0, -1e-300, 0.0, 1e-300, 1.0, 2.5, 1e300};
    std::vector<std::vector<std::uint8_t>> encoded;
    for (double v : values) {
        encoded.emplace_back(8);
        PxEncode(n, TValue(v), encoded.back().data());
    }
    EXPECT_TRUE(std::is_sorted(encoded.begin(), encoded.end()));
}
