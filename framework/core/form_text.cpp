// Sections: the lexer, the parser, the printer.
#include "framework/core/form_text.h"

#include "framework/core/exceptions.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace fw {

namespace {

// Objects, lists and collections nest; beyond this depth the text is refused rather than risking
// the stack of the parser, the reader and the printer.
constexpr int MaxDepth = 64;

// ---- lexer ------------------------------------------------------------------------------------

enum TTokenKind : Byte {
    tkEnd,
    tkIdentifier,
    tkStringToken,
    tkIntegerToken,
    tkFloatToken,
    tkSymbol,
};

// Kind decides which of Text, Integer and Float holds the value; the others keep their defaults.
// Line and Column give the token's first character.
struct TToken {
    TTokenKind Kind = tkEnd;
    std::string Text; // identifier, string value, or the symbol
    Int64 Integer = 0;
    double Float = 0;
    int Line = 1;
    int Column = 1;
};

bool IsIdentStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
bool IsIdentChar(char c) {
    return IsIdentStart(c) || std::isdigit(static_cast<unsigned char>(c));
}
bool IsDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// Splits the text into tokens with one token of lookahead, kept in FToken. Start must run once
// before the first Peek, or the default tkEnd token is seen. The text is held by reference and has
// to outlive the lexer.
class TLexer {
public:
    explicit TLexer(const std::string& Text) : FText(Text) {}

    // The reference is to the one lookahead token, so Next and ReadBinary change what it shows;
    // copy whatever is needed later.
    const TToken& Peek() { return FToken; }
    TToken Next() {
        TToken t = FToken;
        Scan();
        return t;
    }
    void Start() { Scan(); }

    [[noreturn]] void Fail(const std::string& What, int Line, int Column) const {
        throw EParserError(What, Line, Column);
    }
    // Scan sets the position before it reads a token, so an error raised while scanning points at
    // the start of the bad token, and one raised by the parser at the token ahead.
    [[noreturn]] void Fail(const std::string& What) const { Fail(What, FToken.Line, FToken.Column); }

    // Binary data: hex digit pairs and blanks up to '}', read right after the '{' token.
    std::string ReadBinary() {
        std::string bytes;
        // The first digit of a pair waits here, -1 meaning none. For "4A" the 4 is kept, then 4 *
        // 16 + 10 gives byte 74. Blanks leave it untouched, so a pair may be split across lines.
        int high = -1;
        while (true) {
            if (FPos >= FText.size()) Fail("'}' expected", FLine, FColumn);
            const char c = FText[FPos];
            if (c == '}') {
                if (high >= 0) Fail("Odd number of hex digits", FLine, FColumn);
                Advance();
                break;
            }
            if (c == '\n' || c == '\r' || c == ' ' || c == '\t') {
                Advance();
                continue;
            }
            const int digit = HexDigit(c);
            if (digit < 0) Fail("Invalid binary value", FLine, FColumn);
            if (high < 0)
                high = digit;
            else {
                bytes += static_cast<char>(high * 16 + digit);
                high = -1;
            }
            Advance();
        }
        // The lookahead is still the '{' up to here; this moves it to the token after the '}'.
        Scan();
        return bytes;
    }

private:
    static int HexDigit(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    // The position moves only through here, which keeps line and column in step with it. The
    // caller must have checked that a character is left. Columns count bytes, a tab being one.
    void Advance() {
        if (FText[FPos] == '\n') {
            ++FLine;
            FColumn = 1;
        } else
            ++FColumn;
        ++FPos;
    }

    void Scan() {
        while (FPos < FText.size() &&
               (FText[FPos] == ' ' || FText[FPos] == '\t' || FText[FPos] == '\r' || FText[FPos] == '\n'))
            Advance();
        // The scanners append to Text, so the old token must be cleared first. The fresh token is
        // a tkEnd, which is what remains at the end of the text, however often Scan is called
        // there.
        FToken = TToken();
        FToken.Line = FLine;
        FToken.Column = FColumn;
        if (FPos >= FText.size()) return;
        const char c = FText[FPos];
        // A minus directly before a letter starts an identifier, so that the "-INF" written by
        // FloatToFormText can be read back.
        if (IsIdentStart(c) || (c == '-' && FPos + 1 < FText.size() && IsIdentStart(FText[FPos + 1])))
            ScanIdentifier();
        else if (IsDigit(c) || c == '$' ||
                 (c == '-' && FPos + 1 < FText.size() &&
                  (IsDigit(FText[FPos + 1]) || FText[FPos + 1] == '$')))
            ScanNumber();
        else if (c == '\'' || c == '#')
            ScanString();
        else if (std::string("=:[](),<>{}+").find(c) != std::string::npos) {
            FToken.Kind = tkSymbol;
            FToken.Text = std::string(1, c);
            Advance();
        } else
            Fail("Invalid character #" + std::to_string(static_cast<unsigned char>(c)));
    }

    void ScanIdentifier() {
        FToken.Kind = tkIdentifier;
        if (FText[FPos] == '-') {
            FToken.Text += '-';
            Advance();
        }
        while (true) {
            while (FPos < FText.size() && IsIdentChar(FText[FPos])) {
                FToken.Text += FText[FPos];
                Advance();
            }
            // A dot belongs to the identifier only when another name part follows: "Form1.Button2"
            // is one token, while in "Form1." the dot is left behind and the next Scan refuses it.
            if (FPos + 1 < FText.size() && FText[FPos] == '.' && IsIdentStart(FText[FPos + 1])) {
                FToken.Text += '.';
                Advance();
                continue;
            }
            break;
        }
    }

    void ScanNumber() {
        const std::size_t start = FPos;
        bool negative = false;
        if (FText[FPos] == '-') {
            negative = true;
            Advance();
        }
        if (FPos < FText.size() && FText[FPos] == '$') {
            Advance();
            const std::size_t digits = FPos;
            while (FPos < FText.size() && HexDigit(FText[FPos]) >= 0) Advance();
            if (FPos == digits) Fail("Number expected");
            // Sixteen digits fill the value, so "$FFFFFFFFFFFFFFFF" reads as -1 and a seventeenth
            // significant digit is out of range. "-$10" gives -16.
            std::uint64_t value = 0;
            auto [ptr, ec] = std::from_chars(FText.data() + digits, FText.data() + FPos, value, 16);
            if (ec != std::errc()) Fail("Number out of range");
            FToken.Kind = tkIntegerToken;
            // Hex digits are a bit pattern: 64-bit wrap-around is intended.
            FToken.Integer = static_cast<Int64>(negative ? 0 - value : value);
            return;
        }
        bool isFloat = false;
        while (FPos < FText.size() && IsDigit(FText[FPos])) Advance();
        // The dot is taken only with a digit after it; "1." ends the number before the dot.
        if (FPos + 1 < FText.size() && FText[FPos] == '.' && IsDigit(FText[FPos + 1])) {
            isFloat = true;
            Advance();
            while (FPos < FText.size() && IsDigit(FText[FPos])) Advance();
        }
        if (FPos < FText.size() && (FText[FPos] == 'e' || FText[FPos] == 'E')) {
            // Looks ahead without moving, because an 'e' is an exponent only if digits follow.
            // "1e5" becomes a float; in "1e" the position stays on the 'e' and the check below
            // rejects it.
            std::size_t p = FPos + 1;
            if (p < FText.size() && (FText[p] == '+' || FText[p] == '-')) ++p;
            if (p < FText.size() && IsDigit(FText[p])) {
                isFloat = true;
                while (FPos < p) Advance();
                while (FPos < FText.size() && IsDigit(FText[FPos])) Advance();
            }
        }
        // Without this, "12abc" would fall apart into the number 12 and the identifier abc.
        if (FPos < FText.size() && IsIdentChar(FText[FPos])) Fail("Invalid number");
        const char* first = FText.data() + start;
        const char* last = FText.data() + FPos;
        if (isFloat) {
            FToken.Kind = tkFloatToken;
            // from_chars takes the leading minus itself and ignores the locale, so the decimal
            // sign is a dot everywhere.
            auto [ptr, ec] = std::from_chars(first, last, FToken.Float);
            if (ec != std::errc() || ptr != last) Fail("Number out of range");
        } else {
            FToken.Kind = tkIntegerToken;
            // An integer too large for 64 bits is an error; it does not turn into a float.
            auto [ptr, ec] = std::from_chars(first, last, FToken.Integer);
            if (ec != std::errc() || ptr != last) Fail("Number out of range");
        }
    }

    // Quoted parts and character codes that touch form one token: 'It''s'#13#10 yields It's
    // followed by a carriage return and a line feed. A blank between parts ends the token, and the
    // parser then needs a '+' to join them.
    void ScanString() {
        FToken.Kind = tkStringToken;
        while (FPos < FText.size() && (FText[FPos] == '\'' || FText[FPos] == '#')) {
            if (FText[FPos] == '\'') {
                Advance();
                while (true) {
                    // A quoted part cannot run over a line end, so a forgotten quote is reported
                    // on its own line instead of swallowing the lines below.
                    if (FPos >= FText.size() || FText[FPos] == '\n' || FText[FPos] == '\r')
                        Fail("Unterminated string", FLine, FColumn);
                    if (FText[FPos] == '\'') {
                        if (FPos + 1 < FText.size() && FText[FPos + 1] == '\'') {
                            FToken.Text += '\'';
                            Advance();
                            Advance();
                            continue;
                        }
                        Advance();
                        break;
                    }
                    FToken.Text += FText[FPos];
                    Advance();
                }
            } else {
                // The digits are consumed before the code is judged, so the place of the '#' is
                // kept for the message.
                const int line = FLine, column = FColumn;
                Advance();
                int base = 10;
                if (FPos < FText.size() && FText[FPos] == '$') {
                    base = 16;
                    Advance();
                }
                const std::size_t digits = FPos;
                while (FPos < FText.size() &&
                       (base == 16 ? HexDigit(FText[FPos]) >= 0 : IsDigit(FText[FPos])))
                    Advance();
                unsigned code = 0;
                // A code stands for one byte: "#65" and "#$41" both give 'A', while "#256" and a
                // '#' without digits are refused.
                auto [ptr, ec] = std::from_chars(FText.data() + digits, FText.data() + FPos, code, base);
                if (FPos == digits || ec != std::errc() || code > 255)
                    Fail("Invalid character code", line, column);
                FToken.Text += static_cast<char>(code);
            }
        }
    }

    const std::string& FText;
    std::size_t FPos = 0;
    int FLine = 1;
    int FColumn = 1;
    // The token ahead; the position is just past it, where binary data starts after a '{'.
    TToken FToken;
};

// ---- parser -----------------------------------------------------------------------------------

bool IsKeyword(const TToken& Token, const char* Keyword) {
    // Only the token is lowered, so Keyword must be given in lower case. Testing the kind keeps
    // the string 'end' from counting as the keyword.
    if (Token.Kind != tkIdentifier) return false;
    const std::string k = Keyword;
    if (Token.Text.size() != k.size()) return false;
    for (std::size_t i = 0; i < k.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(Token.Text[i])) != k[i]) return false;
    return true;
}

// The kind is tested first because Text is empty in a tkEnd token.
bool IsSymbol(const TToken& Token, char Symbol) {
    return Token.Kind == tkSymbol && Token.Text[0] == Symbol;
}

// Recursive descent with one method per construct. Each starts with its first token ahead and
// returns with the token after its last one ahead. Fail throws, so the first fault ends the parse
// and no partial tree gets out.
class TParser {
public:
    explicit TParser(const std::string& Text) : FLexer(Text) {}

    TFormObject Parse() {
        FLexer.Start();
        TFormObject object = ParseObject(0);
        // The text holds exactly one root object; anything but blanks after its "end" is an error.
        if (FLexer.Peek().Kind != tkEnd) FLexer.Fail("End of text expected");
        return object;
    }

private:
    // The root has depth 0, a child object or a property's value one more than its owner, and a
    // list element one more than the list. A value inside a collection item lies two below the
    // collection, one for the item and one for the property. Depth 64 still passes, 65 fails.
    void Enter(int Depth) {
        if (Depth > MaxDepth) FLexer.Fail("Nesting too deep");
    }

    std::string ExpectIdentifier() {
        // The lexer lets identifiers begin with a minus for the sake of values; names, classes and
        // set members may not.
        if (FLexer.Peek().Kind != tkIdentifier || FLexer.Peek().Text[0] == '-')
            FLexer.Fail("Identifier expected");
        return FLexer.Next().Text;
    }

    void ExpectSymbol(char Symbol) {
        if (!IsSymbol(FLexer.Peek(), Symbol)) FLexer.Fail(std::string("'") + Symbol + "' expected");
        FLexer.Next();
    }

    TFormObject ParseObject(int Depth) {
        Enter(Depth);
        TFormObject object;
        object.Line = FLexer.Peek().Line;
        object.Column = FLexer.Peek().Column;
        if (!IsKeyword(FLexer.Peek(), "object")) FLexer.Fail("'object' expected");
        FLexer.Next();
        // Whether this is the name or the class shows only at the next token: "object Button1:
        // TButton" has both, "object TButton" has a class and an empty name.
        std::string first = ExpectIdentifier();
        if (IsSymbol(FLexer.Peek(), ':')) {
            FLexer.Next();
            object.Name = std::move(first);
            object.ClassName = ExpectIdentifier();
        } else
            object.ClassName = std::move(first);
        // Properties and child objects may alternate here, but each kind goes into its own list,
        // so their relative order is lost and the printer puts the properties first.
        while (true) {
            const TToken& t = FLexer.Peek();
            if (IsKeyword(t, "end")) {
                FLexer.Next();
                break;
            }
            if (IsKeyword(t, "object"))
                object.Children.push_back(ParseObject(Depth + 1));
            else if (t.Kind == tkEnd)
                FLexer.Fail("'end' expected");
            else
                object.Properties.push_back(ParseProperty(Depth));
        }
        return object;
    }

    TFormProperty ParseProperty(int Depth) {
        TFormProperty property;
        property.Line = FLexer.Peek().Line;
        property.Column = FLexer.Peek().Column;
        property.Name = ExpectIdentifier();
        ExpectSymbol('=');
        property.Value = ParseValue(Depth + 1);
        return property;
    }

    TFormValue ParseValue(int Depth) {
        Enter(Depth);
        TFormValue value;
        const TToken& t = FLexer.Peek();
        value.Line = t.Line;
        value.Column = t.Column;
        switch (t.Kind) {
        case tkIntegerToken:
            value.Kind = fvInteger;
            value.Integer = FLexer.Next().Integer;
            return value;
        case tkFloatToken:
            value.Kind = fvFloat;
            value.Float = FLexer.Next().Float;
            return value;
        case tkIdentifier:
            value.Kind = fvIdent;
            value.Text = FLexer.Next().Text;
            return value;
        case tkStringToken:
            value.Kind = fvString;
            value.Text = FLexer.Next().Text;
            // Joins the pieces into which PrintString cuts a long string.
            while (IsSymbol(FLexer.Peek(), '+')) {
                FLexer.Next();
                if (FLexer.Peek().Kind != tkStringToken) FLexer.Fail("String expected");
                value.Text += FLexer.Next().Text;
            }
            return value;
        case tkSymbol:
            break;
        case tkEnd:
            FLexer.Fail("Value expected");
        }
        // Copied because t refers to the lookahead, which the next call of Next replaces.
        const char symbol = t.Text[0];
        if (symbol == '[') {
            FLexer.Next();
            value.Kind = fvSet;
            // An empty set is allowed, but a comma must be followed by another member, so "[a,]"
            // fails.
            if (!IsSymbol(FLexer.Peek(), ']')) {
                value.Members.push_back(ExpectIdentifier());
                while (IsSymbol(FLexer.Peek(), ',')) {
                    FLexer.Next();
                    value.Members.push_back(ExpectIdentifier());
                }
            }
            ExpectSymbol(']');
        } else if (symbol == '(') {
            FLexer.Next();
            // List elements follow each other without commas. A missing ')' cannot loop forever,
            // since ParseValue fails at the end of the text.
            value.Kind = fvList;
            while (!IsSymbol(FLexer.Peek(), ')')) value.Items.push_back(ParseValue(Depth + 1));
            FLexer.Next();
        } else if (symbol == '<') {
            FLexer.Next();
            value.Kind = fvCollection;
            while (!IsSymbol(FLexer.Peek(), '>')) value.CollectionItems.push_back(ParseItem(Depth + 1));
            FLexer.Next();
        } else if (symbol == '{') {
            // Next must not be called for the '{': it would scan the hex digits as ordinary
            // tokens. The lexer already stands just past the brace, where ReadBinary begins.
            value.Kind = fvBinary;
            value.Text = FLexer.ReadBinary();
        } else
            FLexer.Fail("Value expected");
        return value;
    }

    TFormItem ParseItem(int Depth) {
        TFormItem item;
        item.Line = FLexer.Peek().Line;
        item.Column = FLexer.Peek().Column;
        if (!IsKeyword(FLexer.Peek(), "item")) FLexer.Fail("'item' expected");
        FLexer.Next();
        while (!IsKeyword(FLexer.Peek(), "end")) {
            if (FLexer.Peek().Kind == tkEnd) FLexer.Fail("'end' expected");
            item.Properties.push_back(ParseProperty(Depth));
        }
        FLexer.Next();
        return item;
    }

    TLexer FLexer;
};

// ---- printer ----------------------------------------------------------------------------------

// Long strings are cut into pieces of this many characters joined by +.
constexpr std::size_t StringPiece = 64;
constexpr std::size_t BytesPerLine = 32;

std::string Indent(int Level) {
    return std::string(static_cast<std::size_t>(Level) * 2, ' ');
}

// Switches between quoted text and character codes as the bytes require: an A, a line feed and a B
// give 'A'#10'B'. The bytes are taken as unsigned, so those from 127 up are written as #127 to
// #255, which ScanString accepts.
std::string QuoteString(const std::string& Text) {
    std::string out;
    bool quoted = false;
    for (unsigned char c : Text) {
        const bool printable = c >= 32 && c < 127;
        if (printable != quoted) {
            out += '\'';
            quoted = printable;
        }
        if (!printable)
            out += '#' + std::to_string(c);
        else if (c == '\'')
            out += "''";
        else
            out += static_cast<char>(c);
    }
    if (quoted) out += '\'';
    // An empty string still needs its two quotes, or the property would have no value to parse.
    return out.empty() ? "''" : out;
}

// The limit counts bytes before quoting, so a piece full of codes prints much longer than 64. A
// text of 65 bytes becomes two pieces. A cut inside a multi-byte character does no harm, as the
// parser joins the bytes again.
std::string PrintString(const std::string& Text, int Level) {
    if (Text.size() <= StringPiece) return QuoteString(Text);
    std::string out;
    for (std::size_t i = 0; i < Text.size(); i += StringPiece) {
        if (i > 0) out += " +\n" + Indent(Level);
        out += QuoteString(Text.substr(i, StringPiece));
    }
    return out;
}

// Declared ahead because PrintValue and PrintProperties call each other for collections.
void PrintProperties(std::string& Out, const std::vector<TFormProperty>& Properties, int Level);

// The value starts on the line of its property; Level indents only the lines that follow. Closing
// brackets stay on the line of the last element.
std::string PrintValue(const TFormValue& Value, int Level) {
    static const char* hex = "0123456789ABCDEF";
    switch (Value.Kind) {
    case fvInteger:
        return std::to_string(Value.Integer);
    case fvFloat:
        return FloatToFormText(Value.Float);
    case fvString:
        return PrintString(Value.Text, Level);
    case fvIdent:
        return Value.Text;
    case fvSet: {
        std::string out = "[";
        for (std::size_t i = 0; i < Value.Members.size(); ++i) out += (i ? ", " : "") + Value.Members[i];
        return out + "]";
    }
    case fvList: {
        std::string out = "(";
        for (const TFormValue& item : Value.Items) out += "\n" + Indent(Level) + PrintValue(item, Level + 1);
        return out + ")";
    }
    case fvCollection: {
        std::string out = "<";
        for (const TFormItem& item : Value.CollectionItems) {
            out += "\n" + Indent(Level) + "item\n";
            PrintProperties(out, item.Properties, Level + 1);
            out += Indent(Level) + "end";
        }
        return out + ">";
    }
    case fvBinary: {
        std::string out = "{";
        for (std::size_t i = 0; i < Value.Text.size(); ++i) {
            if (i % BytesPerLine == 0) out += "\n" + Indent(Level);
            // Unsigned, so that the shift gives an index from 0 to 15 for bytes above 127 too:
            // 0xC3 prints as C3.
            const auto b = static_cast<unsigned char>(Value.Text[i]);
            out += hex[b >> 4];
            out += hex[b & 15];
        }
        return out + "}";
    }
    }
    return {};
}

void PrintProperties(std::string& Out, const std::vector<TFormProperty>& Properties, int Level) {
    for (const TFormProperty& p : Properties)
        Out += Indent(Level) + p.Name + " = " + PrintValue(p.Value, Level + 1) + "\n";
}

void PrintObject(std::string& Out, const TFormObject& Object, int Level) {
    Out +=
        Indent(Level) + "object " + (Object.Name.empty() ? "" : Object.Name + ": ") + Object.ClassName + "\n";
    PrintProperties(Out, Object.Properties, Level + 1);
    for (const TFormObject& child : Object.Children) PrintObject(Out, child, Level + 1);
    Out += Indent(Level) + "end\n";
}

} // namespace

TFormObject ParseFormText(const std::string& Text) {
    return TParser(Text).Parse();
}

std::string PrintFormText(const TFormObject& Object) {
    std::string out;
    PrintObject(out, Object, 0);
    return out;
}

// Writes a float so that the lexer does not mistake it for an integer. The infinities and NAN come
// out as words and are parsed back as fvIdent, not fvFloat.
std::string FloatToFormText(double Value) {
    if (std::isnan(Value)) return "NAN";
    if (std::isinf(Value)) return Value > 0 ? "INF" : "-INF";
    char buffer[64];
    // Without a precision to_chars writes the shortest text that reads back as the same double,
    // which fits easily in 64 characters.
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, Value);
    std::string text(buffer, ptr);
    // 3 is written as "3", which would parse as an integer, so it becomes "3.0"; "1e+20" already
    // has its 'e' and stays.
    if (text.find_first_of(".e") == std::string::npos) text += ".0";
    return text;
}

} // namespace fw
