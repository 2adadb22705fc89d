// Text conversion between a table's single-byte code page and the engine's UTF-8, and the dBASE
// language-driver bytes that name code pages. Supported: 437, 850, 852, 865, 866, 1250, 1251, 1252;
// code page 0 means plain ASCII with bytes above 127 read as Windows-1252 (the usual legacy intent).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

bool CodePageSupported(std::uint16_t CodePage);

// Appends the UTF-8 form of Length bytes of code-page text to Out.
void DecodeText(std::uint16_t CodePage, const char* Text, std::size_t Length, std::string& Out);

// The code-page form of UTF-8 text; false when the text is not valid UTF-8 or holds a character
// the code page cannot represent.
bool EncodeText(std::uint16_t CodePage, const std::string& Utf8, std::string& Out);

// dBASE header byte 29: the code page it names (0 for 0 or an unknown byte), and the byte to
// write for a code page (0 when none names it).
std::uint16_t CodePageOfLanguageDriver(std::uint8_t Id);
std::uint8_t LanguageDriverOfCodePage(std::uint16_t CodePage);

} // namespace engine
