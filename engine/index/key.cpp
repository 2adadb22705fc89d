/*
 * Encodes a typed value as a kind byte followed by bytes whose unsigned order is the order of the
 * values. AppendKey picks the encoding by type and can be called repeatedly on one string to build
 * a compound key; AppendTextPrefix shares its text path but leaves the part open for prefix
 * searches.
 */
#include "engine/index/key.h"

#include <bit>
#include <cstdint>

namespace engine::index {

namespace {

// These values rank the types against each other when one key position holds different ones: null,
// logical, number, text, instant, time, bytes.
enum TKeyKind : char {
    kkNull = 0x00,
    kkBool = 0x10,
    kkNumber = 0x20,
    kkText = 0x30,
    kkInstant = 0x40,
    kkTime = 0x50,
    kkBytes = 0x60,
};

void AppendBigEndian(std::string& Key, std::uint64_t Bits, int Bytes) {
    for (int i = Bytes - 1; i >= 0; --i) Key.push_back(char(Bits >> (8 * i)));
}

// Positive doubles get their sign bit set, negative ones every bit inverted: the bytes then sort
// as the numbers do.
void AppendDouble(std::string& Key, double Value) {
    if (Value == 0) Value = 0; // -0.0 and 0.0 are one key
    auto bits = std::bit_cast<std::uint64_t>(Value);
    // 1.0 goes from 3FF0... to BFF0... and -1.0 from BFF0... to 400F..., so -1.0 sorts below 1.0.
    bits = (bits >> 63) ? ~bits : bits | (std::uint64_t{1} << 63);
    AppendBigEndian(Key, bits, 8);
}

// NUL bytes are escaped as 00 FF so that the 00 00 terminator stays below every continuation.
void AppendEscaped(std::string& Key, std::string_view Bytes) {
    for (char c : Bytes) {
        Key.push_back(c);
        if (c == '\0') Key.push_back(char(0xFF));
    }
}

std::string_view TrimBlanks(std::string_view S) {
    while (!S.empty() && S.back() == ' ') S.remove_suffix(1);
    return S;
}

void AppendText(std::string& Key, std::string_view Text, TCollation Collation) {
    Text = TrimBlanks(Text);
    if (Collation == coCaseInsensitive) {
        // Folded in a copy, because FoldCase works in place and Text is only a view of the
        // caller's value.
        std::string folded(Text);
        FoldCase(folded);
        AppendEscaped(Key, folded);
    } else {
        AppendEscaped(Key, Text);
    }
}

} // namespace

void AppendKey(std::string& Key, const TValue& Value, TCollation Collation) {
    const auto& d = Value.Data();
    if (auto* s = std::get_if<std::string>(&d)) {
        Key.push_back(kkText);
        AppendText(Key, *s, Collation);
        Key.append(2, '\0');
    } else if (auto* b = std::get_if<TBytes>(&d)) {
        Key.push_back(kkBytes);
        AppendEscaped(Key, std::string_view(reinterpret_cast<const char*>(b->data()), b->size()));
        Key.append(2, '\0');
    } else if (auto* flag = std::get_if<bool>(&d)) {
        Key.push_back(kkBool);
        Key.push_back(*flag ? 1 : 0);
    } else if (auto number = ToNumber(Value)) {
        Key.push_back(kkNumber);
        AppendDouble(Key, *number);
    } else if (Value.Holds<TDate>()) {
        Key.push_back(kkInstant);
        // Scaled to milliseconds so that a date and a timestamp of the same instant give identical
        // bytes.
        AppendDouble(Key, double(Value.Get<TDate>().Days) * double(MillisecondsPerDay));
    } else if (Value.Holds<TTimestamp>()) {
        Key.push_back(kkInstant);
        AppendDouble(Key, Value.Get<TTimestamp>().Milliseconds);
    } else if (Value.Holds<TTime>()) {
        Key.push_back(kkTime);
        // Flipping the sign bit puts negative values below positive ones: 0 becomes 80 00 00 00
        // and -1 becomes 7F FF FF FF.
        AppendBigEndian(Key, std::uint32_t(Value.Get<TTime>().Milliseconds) ^ 0x8000'0000u, 4);
    } else {
        Key.push_back(kkNull);
    }
}

void AppendTextPrefix(std::string& Key, std::string_view Prefix, TCollation Collation) {
    Key.push_back(kkText);
    // The prefix "AB " gives 30 41 42, which starts the stored keys of both "AB" and "ABC".
    AppendText(Key, Prefix, Collation);
}

} // namespace engine::index
