// The scanner both expression languages read their text with: token starts, numbers with and
// without exponents, quoted runs and the errors they report.
#include "engine/index/scanner.h"

#include <gtest/gtest.h>

#include <string>

namespace engine::index {
namespace {

TEST(Scanner, NumbersStopWhereTheLanguageStops) {
    struct Case {
        const char* Text;
        bool Exponent;
        const char* Taken;
    };
    // An exponent is taken only when the caller allows it and a digit follows: "1e5" without
    // exponents leaves "e5" unread, and "3e+" yields "3" because no digit comes after the sign.
    const Case cases[] = {
        {"12.5x", false, "12.5"}, {".5", false, ".5"},     {"7.", false, "7."}, {"1e5", false, "1"},
        {"1e5", true, "1e5"},     {"2E-3+", true, "2E-3"}, {"3e+", true, "3"},  {"4ex", true, "4"},
    };
    for (const Case& k : cases) {
        TScanner scan(k.Text);
        ASSERT_TRUE(scan.NextToken() && scan.AtNumberStart()) << k.Text;
        EXPECT_EQ(scan.TakeNumber(k.Exponent), k.Taken) << k.Text;
    }
    // A dot counts as the start of a number only with a digit behind it.
    EXPECT_FALSE(TScanner(".x").AtNumberStart());
}

TEST(Scanner, TokensStartAfterWhiteSpaceAndNamesRunOverDigits) {
    const std::string text = " \t\r\n_ab9 c";
    TScanner scan(text);
    ASSERT_TRUE(scan.NextToken());
    // Offsets 0 to 3 are the four white-space characters, so the name starts at 4.
    EXPECT_EQ(scan.Start(), 4u);
    EXPECT_EQ(scan.TakeName(), "_ab9");
    ASSERT_TRUE(scan.NextToken());
    EXPECT_EQ(scan.TakeName(), "c");
    EXPECT_FALSE(scan.NextToken());
    EXPECT_EQ(scan.Start(), text.size());
}

TEST(Scanner, QuotedRunsAndErrorsCountFromTheirStart) {
    TScanner doubling("x 'it''s' y");
    doubling.NextToken();
    doubling.TakeName();
    doubling.NextToken();
    EXPECT_EQ(doubling.TakeQuoted('\'', true, "string"), "it's");
    // The opening quote is at offset 2 and the closing one at 8. The doubled quote takes two
    // characters of the text but gives one in the result.
    EXPECT_EQ(doubling.Position(), 9u);
    TScanner plain("[a]]");
    plain.NextToken();
    // Without doubling, the first closing bracket ends the run even though another follows
    // directly.
    EXPECT_EQ(plain.TakeQuoted(']', false, "string"), "a");
    try {
        TScanner open("  'abc");
        open.NextToken();
        open.TakeQuoted('\'', true, "string");
        FAIL();
    } catch (const TSyntaxError& e) {
        // The quote sits at offset 2, but the message counts from one, unlike Start() and
        // Position().
        EXPECT_EQ(std::string(e.what()), "Unterminated string at position 3");
    }
    TScanner odd("a @");
    odd.NextToken();
    odd.TakeName();
    odd.NextToken();
    EXPECT_THROW(odd.Unexpected(), TSyntaxError);
}

} // namespace
} // namespace engine::index
