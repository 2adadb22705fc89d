/*
 * Converts text through a table of the 128 characters a code page puts at bytes 0x80 to 0xFF;
 * lower bytes are ASCII and pass unchanged. Decoding indexes the table and cannot fail, while
 * encoding searches it backwards from the character and gives up at the first one it cannot place.
 * A second small table pairs language-driver bytes with code pages.
 */
#include "engine/codepage.h"
#include "engine/codepage_tables.h"

namespace engine {

namespace {

const std::uint16_t* UpperHalf(std::uint16_t CodePage) {
    if (CodePage == 0) CodePage = 1252;
    for (const codepages::TCodePageTable& Table : codepages::Tables)
        if (Table.CodePage == CodePage) return Table.Upper;
    return nullptr;
}

void AppendUtf8(std::uint32_t C, std::string& Out) {
    if (C < 0x80)
        Out += char(C);
    else if (C < 0x800)
        Out += char(0xC0 | (C >> 6)), Out += char(0x80 | (C & 0x3F));
    else {
        // Three bytes are enough, because code points come from 16-bit table entries or single
        // bytes.
        Out += char(0xE0 | (C >> 12));
        Out += char(0x80 | ((C >> 6) & 0x3F));
        Out += char(0x80 | (C & 0x3F));
    }
}

// The next code point of UTF-8 text, or false at malformed input. Only the Basic Multilingual
// Plane matters here: no single-byte code page holds anything beyond it.
bool NextCodePoint(const std::string& Text, std::size_t& I, std::uint32_t& C) {
    auto Byte = [&](std::size_t K) { return std::uint8_t(Text[K]); };
    std::uint8_t B = Byte(I);
    if (B < 0x80) return C = B, ++I, true;
    int Extra = (B & 0xE0) == 0xC0 ? 1 : (B & 0xF0) == 0xE0 ? 2 : (B & 0xF8) == 0xF0 ? 3 : -1;
    if (Extra < 0) return false;
    // Keeps the payload bits of the lead byte: 0xC3 0xA9 gives 3, then 3 << 6 | 0x29 = 0xE9.
    C = B & (0x3F >> Extra);
    for (int K = 1; K <= Extra; ++K) {
        // The length test comes first so that a sequence cut off by the end of the text is never
        // read past it.
        if (I + K >= Text.size() || (Byte(I + K) & 0xC0) != 0x80) return false;
        C = (C << 6) | (Byte(I + K) & 0x3F);
    }
    I += std::size_t(Extra) + 1;
    return true;
}

struct TLanguageDriver {
    std::uint8_t Id;
    std::uint16_t CodePage;
};

// The first entry for a code page is the one written.
constexpr TLanguageDriver LanguageDrivers[] = {
    {0x57, 1252}, {0x01, 437}, {0x02, 850}, {0x03, 1252}, {0x58, 1252},
    {0x59, 1252}, {0x64, 852}, {0x1F, 852}, {0x22, 852},  {0x23, 852},
    {0x65, 866},  {0x26, 866}, {0x66, 865}, {0xC8, 1250}, {0xC9, 1251},
};

} // namespace

bool CodePageSupported(std::uint16_t CodePage) {
    return UpperHalf(CodePage) != nullptr;
}

void DecodeText(std::uint16_t CodePage, const char* Text, std::size_t Length, std::string& Out) {
    // Without a table, a high byte becomes the code point of the same value.
    const std::uint16_t* Upper = UpperHalf(CodePage);
    for (std::size_t I = 0; I < Length; ++I) {
        std::uint8_t B = std::uint8_t(Text[I]);
        AppendUtf8(B < 0x80 || !Upper ? B : Upper[B - 0x80], Out);
    }
}

// Out is cleared before Utf8 is read, so they must be different strings. On failure Out keeps the
// part already converted.
bool EncodeText(std::uint16_t CodePage, const std::string& Utf8, std::string& Out) {
    const std::uint16_t* Upper = UpperHalf(CodePage);
    Out.clear();
    for (std::size_t I = 0; I < Utf8.size();) {
        std::uint32_t C;
        if (!NextCodePoint(Utf8, I, C)) return false;
        if (C < 0x80) {
            Out += char(C);
            continue;
        }
        int Found = -1;
        // Without a table the loop does not run, so text beyond ASCII fails.
        for (int K = 0; Upper && K < 128 && Found < 0; ++K)
            if (Upper[K] == C) Found = K;
        if (Found < 0) return false;
        Out += char(0x80 + Found);
    }
    return true;
}

std::uint16_t CodePageOfLanguageDriver(std::uint8_t Id) {
    for (const TLanguageDriver& Entry : LanguageDrivers)
        if (Entry.Id == Id) return Entry.CodePage;
    return 0;
}

// Several bytes can name one page: 852 is written as 0x64, though 0x1F also reads as 852.
std::uint8_t LanguageDriverOfCodePage(std::uint16_t CodePage) {
    for (const TLanguageDriver& Entry : LanguageDrivers)
        if (Entry.CodePage == CodePage) return Entry.Id;
    return 0;
}

} // namespace engine
