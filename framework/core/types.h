// Fixed-width names the framework uses throughout. Text is std::string of one-byte characters
// (codes 0 to 255, Windows-1252 when shown); a Char is one of those bytes.
#pragma once

#include <cstdint>
#include <string>

namespace fw {

using Byte = std::uint8_t;
using Word = std::uint16_t;
using SmallInt = std::int16_t;
using Integer = std::int32_t;
using Cardinal = std::uint32_t;
using LongInt = std::int32_t;
using Int64 = std::int64_t;
using Char = char;
using String = std::string;

} // namespace fw
