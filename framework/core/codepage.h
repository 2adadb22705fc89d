// Text is kept as one-byte Windows-1252 characters; the outside world (fonts, clipboards, file
// names from the system) speaks Unicode. These convert between the two.
#pragma once

#include "framework/core/types.h"

#include <string>
#include <string_view>

namespace fw {

// The Unicode code point of a Windows-1252 byte (the five unassigned bytes map to themselves).
char32_t Cp1252ToUnicode(unsigned char Byte);
// The Windows-1252 byte of a code point, or 0 when it has none.
unsigned char UnicodeToCp1252(char32_t CodePoint);

std::string Cp1252ToUtf8(std::string_view Text);
// Characters without a Windows-1252 byte become '?'; malformed UTF-8 bytes are dropped.
std::string Utf8ToCp1252(std::string_view Text);

} // namespace fw
