// Field values in Paradox records: big-endian with the top bit flipped (integers, dates, times),
// the double convention (Number, Currency, Timestamp) and packed BCD, chosen so that record bytes
// sort in value order. All-zero bytes are the blank (null) value, distinct from a stored zero.
// Blob fields are not values here: the table reads and writes them through the .mb file.
#pragma once

#include <bit>
#include <cstdint>
#include <string>

#include "engine/paradox/px_bytes.h"
#include "engine/paradox/px_field.h"
#include "engine/value.h"

namespace engine::paradox {

// The integer kinds, dates and times: big-endian, top bit flipped.
inline std::int64_t PxDecodeFlipped(const std::uint8_t* Data, unsigned Bytes) {
    const std::uint64_t top = std::uint64_t{1} << (8 * Bytes - 1);
    const std::uint64_t raw = PxGetBE(Data, Bytes) ^ top;
    return static_cast<std::int64_t>(raw ^ top) - static_cast<std::int64_t>(top);
}
// Number, Currency and Timestamp: the sign bit set for positive values, every bit flipped for
// negative ones.
inline double PxDecodeDouble(const std::uint8_t* Data) {
    std::uint64_t raw = PxGetBE(Data, 8);
    if (raw & (std::uint64_t{1} << 63))
        raw &= ~(std::uint64_t{1} << 63);
    else
        raw = ~raw;
    return std::bit_cast<double>(raw);
}

// Decodes a non-blob field. Alpha gives the stored bytes up to the first NUL (no code-page
// conversion), BCD its exact decimal text.
TValue PxDecode(const TPxField& Field, const std::uint8_t* Data);
// Encodes a non-blob field; a null value stores the blank. Raises pxeValue for a value the field
// cannot hold (out of range, too long, wrong kind).
void PxEncode(const TPxField& Field, const TValue& Value, std::uint8_t* Data);

// Exact BCD: "-123.45" style text (no exponent), with the field's decimals; "" for blank.
std::string PxBcdToText(const std::uint8_t* Data);
void PxBcdFromText(const std::string& Text, unsigned Decimals, std::uint8_t* Data);

} // namespace engine::paradox
