/*
 * Converts text between Windows-1252 and UTF-8, going through Unicode code points one character at
 * a time. Outside 0x80..0x9F a byte and its code point are the same number; inside that range the
 * table decides, by index one way and by search the other. Towards UTF-8 every byte has a result.
 * Towards Windows-1252, malformed bytes are dropped and characters without a counterpart become
 * question marks.
 */
#include "framework/core/codepage.h"

namespace fw {

namespace {

// 0x80..0x9F, where Windows-1252 differs from Latin-1.
constexpr char32_t HighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The lead byte tells the length and holds the top bits; each following byte carries six more
// under the mark 0x80. U+20AC takes the three-byte branch and gives E2 82 AC.
void AppendUtf8(std::string& Out, char32_t C) {
    if (C < 0x80) {
        Out += static_cast<char>(C);
    } else if (C < 0x800) {
        Out += static_cast<char>(0xC0 | (C >> 6));
        Out += static_cast<char>(0x80 | (C & 0x3F));
    } else if (C < 0x10000) {
        Out += static_cast<char>(0xE0 | (C >> 12));
        Out += static_cast<char>(0x80 | ((C >> 6) & 0x3F));
        Out += static_cast<char>(0x80 | (C & 0x3F));
    } else {
        Out += static_cast<char>(0xF0 | (C >> 18));
        Out += static_cast<char>(0x80 | ((C >> 12) & 0x3F));
        Out += static_cast<char>(0x80 | ((C >> 6) & 0x3F));
        Out += static_cast<char>(0x80 | (C & 0x3F));
    }
}

} // namespace

char32_t Cp1252ToUnicode(unsigned char Byte) {
    return Byte >= 0x80 && Byte < 0xA0 ? HighControls[Byte - 0x80] : Byte;
}

unsigned char UnicodeToCp1252(char32_t CodePoint) {
    if (CodePoint < 0x80 || (CodePoint >= 0xA0 && CodePoint < 0x100))
        return static_cast<unsigned char>(CodePoint);
    for (int i = 0; i < 32; ++i)
        if (HighControls[i] == CodePoint) return static_cast<unsigned char>(0x80 + i);
    // 0 means no counterpart, but U+0000 also gives 0 above, so a caller has to tell the two apart
    // by the code point.
    return 0;
}

std::string Cp1252ToUtf8(std::string_view Text) {
    std::string out;
    out.reserve(Text.size());
    for (const char c : Text) AppendUtf8(out, Cp1252ToUnicode(static_cast<unsigned char>(c)));
    return out;
}

std::string Utf8ToCp1252(std::string_view Text) {
    // Field text is mostly ASCII, which both encodings spell alike.
    std::size_t i = 0;
    while (i < Text.size() && static_cast<unsigned char>(Text[i]) < 0x80) ++i;
    std::string out(Text.substr(0, i));
    if (i == Text.size()) return out;
    // Enough for the whole result, since each byte written uses up at least one byte read.
    out.reserve(Text.size());
    while (i < Text.size()) {
        const auto lead = static_cast<unsigned char>(Text[i]);
        // The high bits of the lead byte give the number of bytes that follow, and -1 marks a byte
        // that cannot start a character.
        const int extra = lead < 0x80         ? 0
                          : (lead >> 5) == 6  ? 1
                          : (lead >> 4) == 14 ? 2
                          : (lead >> 3) == 30 ? 3
                                              : -1;
        if (extra < 0 || i + extra >= Text.size()) {
            ++i; // a stray continuation byte or a truncated sequence
            continue;
        }
        // The mask keeps only the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three
        // following bytes. For E2 82 AC, c starts as 2, becomes 0x82 and ends as 0x20AC, which is
        // written as byte 0x80.
        char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(Text[i + k]);
            if ((next & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            c = (c << 6) | (next & 0x3F);
        }
        if (!valid) {
            // Only the lead byte is skipped, so the byte that broke the sequence is read afresh:
            // C3 41 loses C3 but keeps the letter A.
            ++i;
            continue;
        }
        i += extra + 1;
        const unsigned char b = UnicodeToCp1252(c);
        // A genuine NUL is kept as a zero byte; any other zero means there was no counterpart.
        out += b || c == 0 ? static_cast<char>(b) : '?';
    }
    return out;
}

} // namespace fw
