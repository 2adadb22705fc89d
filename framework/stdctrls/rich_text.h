// Rich text as the rich edit keeps it, and its RTF form. The text holds "\r\n" between
// paragraphs; each character has an index into a table of character attributes, whose first
// entry is the default. ReadRtf understands the font and colour tables, \fs, \b, \i, \ul,
// \strike, \cf, \f, \plain, \par, \line, \tab, escaped characters and \u with its fallback; other
// destinations are skipped. It never fails: malformed input gives what could be read.
#pragma once

#include "framework/graphics/font.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

struct TRichAttributes {
    std::string Name = "MS Sans Serif";
    TColor Color = clWindowText;
    int Size = 8; // points
    TFontPitch Pitch = fpDefault;
    TFontStyles Style;
    bool operator==(const TRichAttributes&) const = default;
};

struct TRichText {
    std::string Text;
    std::vector<TRichAttributes> Attributes{TRichAttributes{}};
    std::vector<std::uint16_t> CharAttributes; // one per character of Text

    // The index of Value in the table, added when new.
    std::uint16_t Intern(const TRichAttributes& Value);
};

// Whether Data starts as an RTF document does.
bool IsRtf(std::string_view Data);
// Reads RTF; Default is the first attribute entry and the attributes of text that sets none.
TRichText ReadRtf(std::string_view Rtf, const TRichAttributes& Default);
std::string WriteRtf(const TRichText& Text);

} // namespace fw
