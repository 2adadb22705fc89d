#include "engine/sql/lexer.h"

#include "engine/index/syntax.h"
#include "engine/value.h"

namespace engine::sql {

namespace {

bool IsNameStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads a quoted run starting at Text[At] (the opening quote); a doubled quote stands for one.
std::string Quoted(std::string_view Text, std::size_t& At, const char* What) {
    char quote = Text[At];
    std::string out;
    for (std::size_t i = At + 1; i < Text.size(); ++i) {
        if (Text[i] != quote) {
            out += Text[i];
        } else if (i + 1 < Text.size() && Text[i + 1] == quote) {
            out += quote;
            ++i;
        } else {
            At = i + 1;
            return out;
        }
    }
    throw index::TSyntaxError(At, std::string("Unterminated ") + What);
}

} // namespace

bool TToken::IsKeyword(std::string_view Word) const {
    return Kind == tkName && SameText(Text, Word);
}

std::vector<TToken> Tokenize(std::string_view Text) {
    std::vector<TToken> tokens;
    std::size_t i = 0;
    while (true) {
        while (i < Text.size() && (Text[i] == ' ' || Text[i] == '\t' || Text[i] == '\r' || Text[i] == '\n'))
            ++i;
        if (i >= Text.size()) break;
        std::size_t at = i;
        char c = Text[i];
        char next = i + 1 < Text.size() ? Text[i + 1] : '\0';
        if (IsNameStart(c)) {
            while (i < Text.size() && (IsNameStart(Text[i]) || IsDigit(Text[i]))) ++i;
            tokens.push_back({tkName, std::string(Text.substr(at, i - at)), at});
        } else if (IsDigit(c) || (c == '.' && IsDigit(next))) {
            while (i < Text.size() && IsDigit(Text[i])) ++i;
            if (i < Text.size() && Text[i] == '.') ++i;
            while (i < Text.size() && IsDigit(Text[i])) ++i;
            if (i < Text.size() && (Text[i] == 'e' || Text[i] == 'E')) {
                std::size_t e = i + 1;
                if (e < Text.size() && (Text[e] == '+' || Text[e] == '-')) ++e;
                if (e < Text.size() && IsDigit(Text[e])) {
                    i = e;
                    while (i < Text.size() && IsDigit(Text[i])) ++i;
                }
            }
            tokens.push_back({tkNumber, std::string(Text.substr(at, i - at)), at});
        } else if (c == '?' || (c == ':' && IsNameStart(next))) {
            std::size_t end = i + 1;
            while (c == ':' && end < Text.size() && (IsNameStart(Text[end]) || IsDigit(Text[end]))) ++end;
            tokens.push_back({tkParam, std::string(Text.substr(i + 1, end - i - 1)), at});
            i = end;
        } else if (c == '"') {
            std::string name = Quoted(Text, i, "quoted name");
            tokens.push_back({tkQuotedName, std::move(name), at});
        } else if (c == '\'') {
            std::string s = Quoted(Text, i, "string");
            tokens.push_back({tkString, std::move(s), at});
        } else if ((c == '<' && (next == '>' || next == '=')) || (c == '>' && next == '=') ||
                   (c == '!' && next == '=')) {
            tokens.push_back({tkSymbol, std::string(Text.substr(at, 2)), at});
            i += 2;
        } else if (std::string_view("(),.*;=<>-+").find(c) != std::string_view::npos) {
            tokens.push_back({tkSymbol, std::string(1, c), at});
            ++i;
        } else {
            throw index::TSyntaxError(at, std::string("Unexpected character '") + c + "'");
        }
    }
    tokens.push_back({tkEnd, {}, Text.size()});
    return tokens;
}

} // namespace engine::sql
