/*
 * Cuts SQL text into tokens in one pass over an index::TScanner, which holds the position.
 * Tokenize looks at the next one or two characters, takes a whole token and notes where it began;
 * IsKeyword then lets the parser test names for keywords.
 */
#include "engine/sql/lexer.h"

#include "engine/index/scanner.h"
#include "engine/value.h"

namespace engine::sql {

bool TToken::IsKeyword(std::string_view Word) const {
    // Only an unquoted name can be a keyword, so "select" in quotes stays a plain name.
    return Kind == tkName && SameText(Text, Word);
}

std::vector<TToken> Tokenize(std::string_view Text) {
    using index::TScanner;
    std::vector<TToken> tokens;
    TScanner scan(Text);
    while (scan.NextToken()) {
        const std::size_t at = scan.Start();
        const char c = scan.Peek();
        const char next = scan.Peek(1);
        if (scan.AtNameStart()) {
            tokens.push_back({tkName, std::string(scan.TakeName()), at});
        } else if (scan.AtNumberStart()) {
            tokens.push_back({tkNumber, std::string(scan.TakeNumber(true)), at});
        } else if (c == '?' || (c == ':' && TScanner::IsNameStart(next))) {
            scan.Take(1);
            tokens.push_back({tkParam, c == ':' ? std::string(scan.TakeName()) : std::string(), at});
        } else if (c == '"') {
            tokens.push_back({tkQuotedName, scan.TakeQuoted('"', true, "quoted name"), at});
        } else if (c == '\'') {
            tokens.push_back({tkString, scan.TakeQuoted('\'', true, "string"), at});
        } else if ((c == '<' && (next == '>' || next == '=')) || (c == '>' && next == '=') ||
                   (c == '!' && next == '=')) {
            // Tested before the single symbols, or <= would come out as < and =.
            tokens.push_back({tkSymbol, std::string(scan.Take(2)), at});
        } else if (std::string_view("(),.*;=<>-+").find(c) != std::string_view::npos) {
            tokens.push_back({tkSymbol, std::string(scan.Take(1)), at});
        } else {
            scan.Unexpected();
        }
    }
    // The parser reads ahead without checking bounds and relies on this closing token.
    tokens.push_back({tkEnd, {}, Text.size()});
    return tokens;
}

} // namespace engine::sql
