// Sections: the reader (a tokenizer and a state per group), the writer.
#include "framework/stdctrls/rich_text.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace fw {

// Searches the table in order, so equal attributes share one index. New values are only appended,
// so indices handed out earlier stay valid, up to 65535 entries with 65534 as the last index.
std::uint16_t TRichText::Intern(const TRichAttributes& Value) {
    const auto it = std::find(Attributes.begin(), Attributes.end(), Value);
    if (it != Attributes.end()) return static_cast<std::uint16_t>(it - Attributes.begin());
    // A text with more distinct attributes than the index holds shares the last entry.
    if (Attributes.size() > std::numeric_limits<std::uint16_t>::max() - 1u)
        return static_cast<std::uint16_t>(Attributes.size() - 1);
    Attributes.push_back(Value);
    return static_cast<std::uint16_t>(Attributes.size() - 1);
}

bool IsRtf(std::string_view Data) {
    return Data.substr(0, 5) == "{\\rtf";
}

// ---- the reader --------------------------------------------------------------------------------

namespace {

enum TDestination : Byte {
    dText,
    dFontTable,
    dColorTable,
    dSkip,
};

// What an opening brace saves and a closing one restores: whatever a group sets, its destination
// included, ends with it. The font and colour lists and the output belong to the reader and
// outlive the group.
struct TGroupState {
    TRichAttributes Attributes;
    TDestination Destination = dText;
    int FontNumber = -1; // the font being defined in the font table
    int UnicodeSkip = 1; // fallback characters after \u
};

struct TFontEntry {
    int Number;
    std::string Name;
    TFontPitch Pitch;
};

// Makes a single pass over FIn. Read sends a backslash to ControlWord, which goes on to Apply or
// ControlSymbol; characters end in Character, which files them by the current destination. Fonts
// and colours are looked up when their word is read, so the tables must come before the text that
// uses them.
class TRtfReader {
public:
    TRtfReader(std::string_view Rtf, const TRichAttributes& Default) : FIn(Rtf) {
        FOut.Attributes[0] = Default;
        FState.Attributes = Default;
        FDefault = Default;
    }

    TRichText Read() {
        while (FAt < FIn.size()) {
            const char c = FIn[FAt++];
            if (c == '{') {
                // Groups deeper than the limit keep the state of the one around them, so no
                // input can make the stack grow without bound.
                if (++FDepth <= MaxDepth) FStack.push_back(FState);
            } else if (c == '}') {
                if (FDepth == 0) continue; // unbalanced: ignored
                // Compares the depth before lowering it, so only a brace whose partner saved a
                // state restores one: at 257 nothing was pushed and nothing is popped, at 256 the
                // entry is popped.
                if (FDepth-- <= MaxDepth) {
                    // Must run before the state is restored, while FState still holds the font
                    // number and destination of the closing group.
                    EndGroup();
                    FState = FStack.back();
                    FStack.pop_back();
                }
            } else if (c == '\\') {
                ControlWord();
            } else if (c != '\r' && c != '\n') {
                Character(c);
            }
        }
        return std::move(FOut);
    }

private:
    static constexpr std::size_t MaxDepth = 256;

    void EndGroup() {
        // Catches a font entry that ends without a semicolon. One that had it has already cleared
        // FFontName, so it is not added twice.
        if (FState.Destination == dFontTable && FState.FontNumber >= 0 && !FFontName.empty()) AddFont();
    }

    void AddFont() {
        std::string name = FFontName;
        while (!name.empty() && (name.back() == ';' || name.back() == ' ')) name.pop_back();
        FFonts.push_back({FState.FontNumber, name, FFontPitch});
        // Name and pitch gather outside the group state, so closing a group does not reset them;
        // left in place they would leak into the next font.
        FFontName.clear();
        FFontPitch = fpDefault;
    }

    void Character(char C) {
        switch (FState.Destination) {
        case dText:
            FOut.Text += C;
            FOut.CharAttributes.push_back(FOut.Intern(FState.Attributes));
            break;
        case dFontTable:
            if (C == ';') {
                if (FState.FontNumber >= 0) AddFont();
            } else {
                FFontName += C;
            }
            break;
        case dColorTable:
            if (C == ';') {
                // A semicolon closes an entry even when no component was given, so an empty first
                // entry takes index 0 as clDefault and the later colours keep their numbers.
                // Components not named count as 0.
                FColors.push_back(FColorSet ? RGB(FRed, FGreen, FBlue) : clDefault);
                FRed = FGreen = FBlue = 0;
                FColorSet = false;
            }
            break;
        case dSkip:
            break;
        }
    }

    void ControlWord() {
        if (FAt >= FIn.size()) return;
        const char first = FIn[FAt];
        if (!std::isalpha(static_cast<unsigned char>(first))) {
            ++FAt;
            ControlSymbol(first);
            return;
        }
        std::string word;
        while (FAt < FIn.size() && std::isalpha(static_cast<unsigned char>(FIn[FAt])) && word.size() < 32)
            word += FIn[FAt++];
        bool hasParam = false;
        long param = 0;
        bool negative = false;
        if (FAt < FIn.size() && FIn[FAt] == '-') {
            negative = true;
            ++FAt;
        }
        while (FAt < FIn.size() && std::isdigit(static_cast<unsigned char>(FIn[FAt]))) {
            hasParam = true;
            // Capped at each digit, so a long run of digits cannot overflow: the largest value
            // before the cap is 1000000 * 10 + 9.
            param = std::min(param * 10 + (FIn[FAt++] - '0'), 1'000'000L);
        }
        if (negative) param = -param;
        if (FAt < FIn.size() && FIn[FAt] == ' ') ++FAt;
        Apply(word, hasParam, static_cast<int>(param));
    }

    void ControlSymbol(char C) {
        switch (C) {
        case '\\':
        case '{':
        case '}':
            Character(C);
            break;
        case '~':
            Character(' ');
            break;
        case '\'': {
            const auto hex = [](char H) -> int {
                if (H >= '0' && H <= '9') return H - '0';
                const int lower = std::tolower(static_cast<unsigned char>(H));
                return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
            };
            // Both digits must be present and valid before either is used: "e9" gives 14 * 16 + 9
            // = 233. Otherwise only the quote is consumed and what follows is read as ordinary
            // input.
            if (FAt + 1 < FIn.size() && hex(FIn[FAt]) >= 0 && hex(FIn[FAt + 1]) >= 0) {
                Character(static_cast<char>(hex(FIn[FAt]) * 16 + hex(FIn[FAt + 1])));
                FAt += 2;
            }
            break;
        }
        case '*':
            FState.Destination = dSkip;
            break;
        case '\r':
        case '\n':
            Paragraph();
            break;
        default:
            break;
        }
    }

    void Paragraph() {
        // Without this test a break inside the font table would add CR and LF to the font name
        // being gathered.
        if (FState.Destination != dText) return;
        Character('\r');
        Character('\n');
    }

    void Apply(const std::string& Word, bool HasParam, int Param) {
        // A style word without a number turns the style on, as does any number but 0: \b and \b1
        // set bold, \b0 clears it.
        const bool on = !HasParam || Param != 0;
        TRichAttributes& a = FState.Attributes;
        const auto style = [&](TFontStyle S) {
            if (on)
                a.Style.Include(S);
            else
                a.Style.Exclude(S);
        };
        if (Word == "par" || Word == "line") {
            Paragraph();
        } else if (Word == "tab") {
            Character('\t');
        } else if (Word == "b") {
            style(fsBold);
        } else if (Word == "i") {
            style(fsItalic);
        } else if (Word == "ul") {
            style(fsUnderline);
        } else if (Word == "ulnone") {
            a.Style.Exclude(fsUnderline);
        } else if (Word == "strike") {
            style(fsStrikeOut);
        } else if (Word == "fs") {
            // The parameter counts half points: \fs17 gives 8, and \fs1 is raised from 0 to 1. A
            // missing, zero or negative value leaves the size alone.
            if (HasParam && Param > 0) a.Size = std::clamp(Param / 2, 1, 1638);
        } else if (Word == "plain") {
            a = FDefault;
        } else if (Word == "cf") {
            // An index into the colour table; an entry without components is the automatic colour.
            if (HasParam && Param >= 0 && static_cast<std::size_t>(Param) < FColors.size()) {
                const TColor color = FColors[static_cast<std::size_t>(Param)];
                a.Color = color == clDefault ? FDefault.Color : color;
            }
        } else if (Word == "f") {
            if (FState.Destination == dFontTable) {
                // A new number inside the table ends the previous entry, so a name still waiting
                // is stored first, while FontNumber is still its own.
                if (FState.FontNumber >= 0 && !FFontName.empty()) AddFont();
                FState.FontNumber = Param;
            } else {
                // Runs through the whole list, so the last definition of a repeated number wins;
                // an unknown number keeps the current font.
                for (const TFontEntry& f : FFonts)
                    if (f.Number == Param) {
                        a.Name = f.Name;
                        a.Pitch = f.Pitch;
                    }
            }
        } else if (Word == "fprq") {
            FFontPitch = Param == 1 ? fpFixed : Param == 2 ? fpVariable : fpDefault;
        } else if (Word == "fonttbl") {
            FState.Destination = dFontTable;
        } else if (Word == "colortbl") {
            FState.Destination = dColorTable;
            FColors.clear();
        } else if (Word == "red" || Word == "green" || Word == "blue") {
            const int v = std::clamp(Param, 0, 255);
            (Word == "red" ? FRed : Word == "green" ? FGreen : FBlue) = v;
            FColorSet = true;
        } else if (Word == "uc") {
            FState.UnicodeSkip = std::clamp(Param, 0, 8);
        } else if (Word == "u") {
            // A character beyond the code page: '?' in place of it, its fallback skipped.
            Character(Param >= 0 && Param < 128 ? static_cast<char>(Param) : '?');
            SkipFallback();
        } else if (Word == "info" || Word == "stylesheet" || Word == "pict" || Word == "object" ||
                   Word == "header" || Word == "footer" || Word == "footnote" || Word == "field" ||
                   Word == "fldinst" || Word == "listtable" || Word == "listoverridetable" ||
                   Word == "themedata" || Word == "colorschememapping" || Word == "latentstyles" ||
                   Word == "datastore" || Word == "generator") {
            FState.Destination = dSkip;
        }
    }

    void SkipFallback() {
        for (int n = 0; n < FState.UnicodeSkip && FAt < FIn.size(); ++n) {
            // A brace is left for Read, as swallowing it would upset the group depth.
            if (FIn[FAt] == '{' || FIn[FAt] == '}') return;
            if (FIn[FAt] == '\\') {
                // An escaped character counts as one; a control word ends the fallback.
                if (FAt + 1 < FIn.size() && FIn[FAt + 1] == '\'') {
                    // Passes the backslash, the quote and two digits as one character; the minimum
                    // keeps FAt inside input that is cut off midway.
                    FAt = std::min(FIn.size(), FAt + 4);
                    continue;
                }
                return;
            }
            ++FAt;
        }
    }

    std::string_view FIn;
    std::size_t FAt = 0;
    std::size_t FDepth = 0;
    TRichText FOut;
    TRichAttributes FDefault;
    TGroupState FState;
    std::vector<TGroupState> FStack;
    std::vector<TFontEntry> FFonts;
    std::string FFontName;
    TFontPitch FFontPitch = fpDefault;
    std::vector<TColor> FColors;
    int FRed = 0;
    int FGreen = 0;
    int FBlue = 0;
    bool FColorSet = false;
};

} // namespace

TRichText ReadRtf(std::string_view Rtf, const TRichAttributes& Default) {
    return TRtfReader(Rtf, Default).Read();
}

// ---- the writer --------------------------------------------------------------------------------

namespace {

// A character as RTF text: the group and escape characters escaped, others outside printable
// ASCII as hexadecimal.
void AppendEscaped(std::string& Out, char C) {
    // The shift below needs the unsigned value: a negative char would give an index outside Hex.
    // Byte 0xE9 is written as \'e9.
    const auto u = static_cast<unsigned char>(C);
    if (C == '\\' || C == '{' || C == '}') {
        Out += '\\';
        Out += C;
    } else if (u >= 128 || u < 32) {
        static constexpr char Hex[] = "0123456789abcdef";
        Out += "\\'";
        Out += Hex[u >> 4];
        Out += Hex[u & 15];
    } else {
        Out += C;
    }
}

} // namespace

// Works in two passes. The first collects the fonts and colours, because their tables must precede
// the text; the second walks the characters and writes attributes only where the index changes.
std::string WriteRtf(const TRichText& Text) {
    // A font entry per name and pitch.
    std::vector<std::pair<std::string, TFontPitch>> fonts;
    std::vector<TColor> colors;
    const auto indexOf = [](auto& List, const auto& Value) {
        const auto it = std::find(List.begin(), List.end(), Value);
        if (it != List.end()) return static_cast<int>(it - List.begin());
        List.push_back(Value);
        return static_cast<int>(List.size() - 1);
    };
    // Covers table entries that no character uses as well. The lookups in the text loop then find
    // their value and add nothing once the tables have been written.
    for (const TRichAttributes& a : Text.Attributes) {
        indexOf(fonts, std::pair{a.Name, a.Pitch});
        indexOf(colors, ColorToRGB(a.Color));
    }
    std::string out = "{\\rtf1\\ansi\\deff0{\\fonttbl";
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        const TFontPitch pitch = fonts[i].second;
        const int prq = pitch == fpFixed ? 1 : pitch == fpVariable ? 2 : 0;
        out += "{\\f" + std::to_string(i) + "\\fnil\\fprq" + std::to_string(prq) + ' ';
        // A semicolon would end the name.
        for (char c : fonts[i].first) AppendEscaped(out, c == ';' ? ' ' : c);
        out += ";}";
    }
    // The empty entry before the first semicolon takes index 0, hence the + 1 on colours below:
    // colors[0] is written as \cf1.
    out += "}{\\colortbl ;";
    for (TColor c : colors)
        out += "\\red" + std::to_string(GetRValue(c)) + "\\green" + std::to_string(GetGValue(c)) + "\\blue" +
               std::to_string(GetBValue(c)) + ';';
    out += "}\r\n\\pard";
    int current = -1;
    for (std::size_t i = 0; i < Text.Text.size(); ++i) {
        const int index = i < Text.CharAttributes.size() ? Text.CharAttributes[i] : 0;
        if (index != current) {
            const TRichAttributes& a = Text.Attributes[static_cast<std::size_t>(index)];
            // \plain undoes the run before, so styles that went off need no word of their own.
            // Size 8 is written as \fs16, which Apply halves again.
            out += "\\plain\\f" + std::to_string(indexOf(fonts, std::pair{a.Name, a.Pitch})) + "\\fs" +
                   std::to_string(a.Size * 2) + "\\cf" +
                   std::to_string(indexOf(colors, ColorToRGB(a.Color)) + 1);
            if (a.Style.Contains(fsBold)) out += "\\b";
            if (a.Style.Contains(fsItalic)) out += "\\i";
            if (a.Style.Contains(fsUnderline)) out += "\\ul";
            if (a.Style.Contains(fsStrikeOut)) out += "\\strike";
            // The space ends the last control word; without it a run starting with a letter or
            // digit would be read as part of that word. The reader drops just this one, so a space
            // that begins the run survives.
            out += ' ';
            current = index;
        }
        const char c = Text.Text[i];
        // The pair becomes one \par, and Read ignores the raw line break written after it. A CR on
        // its own goes to AppendEscaped and comes out as \'0d.
        if (c == '\r' && i + 1 < Text.Text.size() && Text.Text[i + 1] == '\n') {
            out += "\\par\r\n";
            ++i;
        } else if (c == '\t') {
            out += "\\tab ";
        } else {
            AppendEscaped(out, c);
        }
    }
    out += "}";
    return out;
}

} // namespace fw
