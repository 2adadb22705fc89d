// Tokens of local SQL. Keywords are names compared without regard to case; "..." is a name that
// may hold anything ("" stands for one quote); '...' is a string ('' stands for one quote).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::sql {

enum TTokenKind : std::uint8_t {
    tkEnd,
    tkName,       // unquoted: Text is as written
    tkQuotedName, // Text without the quotes
    tkString,
    tkNumber, // Text is the digits as written
    tkSymbol, // Text is the symbol: ( ) , . * ; = <> != < <= > >= -
    tkParam,  // a placeholder, ? or :name; Text is the name ("" for ?)
};

struct TToken {
    TTokenKind Kind = tkEnd;
    std::string Text;
    std::size_t Offset = 0;

    bool IsKeyword(std::string_view Word) const; // an unquoted name, any case
    bool IsSymbol(std::string_view Symbol) const { return Kind == tkSymbol && Text == Symbol; }
};

// Throws index::TSyntaxError for an unterminated quote or a character SQL has no use for.
std::vector<TToken> Tokenize(std::string_view Text);

} // namespace engine::sql
