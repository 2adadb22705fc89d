// TScanner: the character level both expression languages of the engine share (dBASE key
// expressions here, local SQL in engine/sql): white space, names, numbers and quoted runs, each
// token's offset, and the error for a character neither language knows. What the tokens mean
// stays with each language's own tokenizer.
#pragma once

#include "engine/index/syntax.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::index {

class TScanner {
public:
    explicit TScanner(std::string_view Text) : FText(Text) {}

    // Skips white space and starts the next token there; false at the end of the text.
    bool NextToken();
    // Where the current token starts.
    std::size_t Start() const { return FStart; }
    std::size_t Position() const { return FPosition; }
    // The character Ahead places after the position; '\0' past the end.
    char Peek(std::size_t Ahead = 0) const;
    bool AtNameStart() const { return IsNameStart(Peek()); }
    // A digit, or a point before one.
    bool AtNumberStart() const { return IsDigit(Peek()) || (Peek() == '.' && IsDigit(Peek(1))); }

    // Takes Count characters.
    std::string_view Take(std::size_t Count);
    // Takes a letter or underscore and the letters, digits and underscores after it.
    std::string_view TakeName();
    // Takes digits, a point and digits (either run may be empty, not both), and with Exponent an
    // exponent: e or E, an optional sign and digits (left alone without digits).
    std::string_view TakeNumber(bool Exponent);
    // Takes the text from the opening quote at the position to Close (not included in the
    // result), which must come; a doubled Close stands for one when Doubling. What names the run
    // in the error for a missing close ("string").
    std::string TakeQuoted(char Close, bool Doubling, const char* What);
    // Raises the error for the character at the position.
    [[noreturn]] void Unexpected() const;

    static bool IsNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    static bool IsNameChar(char c) { return IsNameStart(c) || IsDigit(c); }

private:
    void SkipDigits();

    std::string_view FText;
    std::size_t FPosition = 0;
    std::size_t FStart = 0;
};

} // namespace engine::index
