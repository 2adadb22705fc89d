// Field values in Paradox records: big-endian with the top bit flipped (integers, dates, times),
// the double convention (Number, Currency, Timestamp) and packed BCD, chosen so that record bytes
// sort in value order. All-zero bytes are the blank (null) value, distinct from a stored zero.
// Blob fields are not values here: the table reads and writes them through the .mb file.
#pragma once

#include <cstdint>
#include <string>

#include "engine/paradox/px_field.h"
#include "engine/value.h"

namespace engine::paradox {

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
