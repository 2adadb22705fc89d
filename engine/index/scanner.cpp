/*
 * Cuts tokens out of a text with one forward-moving position. NextToken skips white space and
 * marks the start; the caller then looks ahead with Peek and calls the Take method that fits. Past
 * the end Peek gives '\0', which is neither digit nor name character, so the scanning loops stop
 * there.
 */
#include "engine/index/scanner.h"

namespace engine::index {

bool TScanner::NextToken() {
    while (FPosition < FText.size() && (FText[FPosition] == ' ' || FText[FPosition] == '\t' ||
                                        FText[FPosition] == '\r' || FText[FPosition] == '\n'))
        ++FPosition;
    FStart = FPosition;
    return FPosition < FText.size();
}

char TScanner::Peek(std::size_t Ahead) const {
    return FPosition + Ahead < FText.size() ? FText[FPosition + Ahead] : '\0';
}

std::string_view TScanner::Take(std::size_t Count) {
    // substr clips Count at the end of the text, so the position advances by what was really
    // taken.
    const std::string_view taken = FText.substr(FPosition, Count);
    FPosition += taken.size();
    return taken;
}

void TScanner::SkipDigits() {
    while (IsDigit(Peek())) ++FPosition;
}

std::string_view TScanner::TakeName() {
    const std::size_t from = FPosition;
    while (IsNameChar(Peek())) ++FPosition;
    return FText.substr(from, FPosition - from);
}

std::string_view TScanner::TakeNumber(bool Exponent) {
    const std::size_t from = FPosition;
    SkipDigits();
    if (Peek() == '.') ++FPosition;
    SkipDigits();
    if (Exponent && (Peek() == 'e' || Peek() == 'E')) {
        // Looks past the e before moving: "12e+5" is taken whole, but "12e+" gives "12" and leaves
        // the e for the next token.
        const std::size_t sign = Peek(1) == '+' || Peek(1) == '-' ? 1 : 0;
        if (IsDigit(Peek(1 + sign))) {
            FPosition += 1 + sign;
            SkipDigits();
        }
    }
    return FText.substr(from, FPosition - from);
}

std::string TScanner::TakeQuoted(char Close, bool Doubling, const char* What) {
    const std::size_t open = FPosition;
    std::string out;
    for (std::size_t i = open + 1; i < FText.size(); ++i) {
        if (FText[i] != Close) {
            out += FText[i];
        } else if (Doubling && i + 1 < FText.size() && FText[i + 1] == Close) {
            out += Close;
            // Steps over the second quote so that it cannot end the run.
            ++i;
        } else {
            FPosition = i + 1;
            return out;
        }
    }
    // The position has not moved, and the error points at the opening quote.
    throw TSyntaxError(open, std::string("Unterminated ") + What);
}

void TScanner::Unexpected() const {
    throw TSyntaxError(FPosition, std::string("Unexpected character '") + Peek() + "'");
}

} // namespace engine::index
