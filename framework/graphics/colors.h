// TColor: 32-bit colour values. 0x00BBGGRR for RGB colours; system colours are negative (the
// system-colour flag 0x80000000 plus an index), so they store as negative integers.
#pragma once

#include <cstdint>

namespace fw {

using TColor = std::int32_t;

} // namespace fw
