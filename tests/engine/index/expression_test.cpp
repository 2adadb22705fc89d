/*
 * Compiles expression text against the field list from PeopleFields, evaluates it on a row and
 * compares the result, or the thrown TSyntaxError, with a table of expected outcomes. Field names
 * are resolved and operand types checked at compile time, so the error tests need no row. Evaluate
 * does both steps for one-off checks, while the condition test compiles once and tests two rows.
 * Values reach an expression only through the reader, by zero-based field position.
 */
#include "engine/index/expression.h"

#include "tests/engine/index/fields.h"

#include <gtest/gtest.h>

namespace engine::index {
namespace {

using testing::PeopleFields;
using testing::Reader;
using testing::TRow;

// The values stand in the order of PeopleFields, because the reader finds them by position alone.
// The last one, for NOTES, is left empty.
TRow Smith() {
    return {TValue("Smith"),
            TValue("John"),
            TValue(12.5),
            TValue(std::int64_t{3}),
            TValue(DateFromParts(1996, 5, 4)),
            TValue(true),
            TValue()};
}

TValue Evaluate(const std::string& Text, const TRow& Row) {
    return TExpression::Compile(Text, PeopleFields()).Evaluate(Reader(Row));
}

struct TCase {
    const char* Expression;
    TValue Expected;
};

TEST(ExpressionTest, EvaluatesWhatDBaseUsersWrite) {
    // Text fields come out padded to their declared width, which explains many of the blanks. NAME
    // - FIRST moves the blanks of the left operand to the end: "Smith" has 5 and "John" has 4, so
    // 9 follow "SmithJohn" and the total stays 10 + 8. A plain = accepts a right side that is only
    // the start of the left, while == wants the whole text apart from trailing blanks. STR fills
    // the width with asterisks when the number does not fit.
    const TCase cases[] = {
        {"NAME", TValue("Smith     ")},
        {"name+First", TValue("Smith     John    ")},
        {"UPPER(NAME)", TValue("SMITH     ")},
        {"lower(FIRST)", TValue("john    ")},
        {"DTOS(BORN)", TValue("19960504")},
        {"DTOC(BORN)", TValue("05/04/96")},
        {"STR(AMT)", TValue("        13")},
        {"STR(AMT,8,2)", TValue("   12.50")},
        {"STR(-AMT,5,1)", TValue("-12.5")},
        {"STR(QTY,3)", TValue("  3")},
        {"STR(12345,3)", TValue("***")},
        {"SUBSTR(NAME,2,3)", TValue("mit")},
        {"SUBSTR(NAME,4)", TValue("th     ")},
        {"SUBSTR(NAME,40)", TValue("")},
        {"LEFT(NAME,2)", TValue("Sm")},
        {"RIGHT(TRIM(NAME),3)", TValue("ith")},
        {"RTRIM(NAME)+'!'", TValue("Smith!")},
        {"LTRIM('  x ')", TValue("x ")},
        {"ALLTRIM(' a ')", TValue("a")},
        {"VAL('  -12.5abc')", TValue(-12.5)},
        {"VAL('abc')", TValue(0.0)},
        {"IIF(OK, 'Y', 'N')", TValue("Y")},
        {"IIF(QTY > 5, AMT, 0)", TValue(0.0)},
        {"NAME - FIRST", TValue("SmithJohn         ")},
        {"BORN + 1", TValue(DateFromParts(1996, 5, 5))},
        {"30 + BORN", TValue(DateFromParts(1996, 6, 3))},
        {"BORN - BORN", TValue(0.0)},
        {"QTY * 2 + AMT / 5", TValue(8.5)},
        {"(QTY + 1) * 2", TValue(8.0)},
        {"-QTY", TValue(-3.0)},
        {"NAME = 'Sm'", TValue(true)},
        {"NAME == 'Sm'", TValue(false)},
        {"NAME == 'Smith'", TValue(true)},
        {"NAME <> 'Sm'", TValue(false)},
        {"'mit' $ NAME", TValue(true)},
        {".NOT. OK .OR. QTY >= 3 .AND. AMT < 12", TValue(false)},
        {"!OK .or. .t.", TValue(true)},
        {"QTY # 3", TValue(false)},
        {"QTY != 4", TValue(true)},
        {"BORN < BORN + 1", TValue(true)},
        {"[br]+\"ack\"", TValue("brack")},
        {".5 + 1", TValue(1.5)},
    };
    for (const TCase& c : cases) EXPECT_EQ(Evaluate(c.Expression, Smith()), c.Expected) << c.Expression;
}

TEST(ExpressionTest, BlankFieldsReadAsTheBlankOfTheirType) {
    // Seven empty values, one for each field, since the reader indexes the row without a bounds
    // check. The type of each blank can come only from the field descriptions.
    TRow blank(7);
    const TCase cases[] = {
        {"NAME", TValue(std::string(10, ' '))},
        {"AMT", TValue(0.0)},
        {"OK", TValue(false)},
        {"DTOS(BORN)", TValue("        ")},
        {"DTOC(BORN)", TValue("  /  /  ")},
        {"QTY + 1", TValue(1.0)},
    };
    for (const TCase& c : cases) EXPECT_EQ(Evaluate(c.Expression, blank), c.Expected) << c.Expression;
}

TEST(ExpressionTest, MultibyteTextCountsCharacters) {
    TRow row = Smith();
    // The second letter takes two bytes, so the name is 6 characters in 7 bytes. Padding to width
    // 10 must therefore add 4 blanks, where counting bytes would add 3.
    row[0] = TValue("M\xC3\xBCller");
    EXPECT_EQ(Evaluate("NAME", row), TValue("M\xC3\xBCller    "));
    EXPECT_EQ(Evaluate("SUBSTR(NAME,2,2)", row), TValue("\xC3\xBCl"));
    EXPECT_EQ(Evaluate("UPPER(LEFT(NAME,2))", row), TValue("M\xC3\x9C"));
}

struct TErrorCase {
    std::string Expression;
    std::size_t Position;
    const char* Problem;
};

TEST(ExpressionTest, BadExpressionsNameThePositionOfTheFault) {
    // Positions count from 1 and include leading blanks. Text that ends too early is reported one
    // past its end, so the 6 characters of "NAME +" give 7. A type clash between operands points
    // at the operator, a bad function argument at the argument itself. The last case is refused at
    // its 101st parenthesis, long before the closing ones are read.
    const TErrorCase cases[] = {
        {"", 1, "Expression expected"},
        {"NAME +", 7, "Operand expected"},
        {"FOO", 1, "Unknown field 'FOO'"},
        {"NAME + AMT", 6, "Cannot add number to text"},
        {"BORN - 'x'", 6, "Cannot subtract text from date"},
        {"UPPER(AMT)", 7, "Argument must be text, not number"},
        {"STR(AMT, 'x')", 10, "Argument must be number"},
        {"STR(AMT", 8, "')' expected"},
        {"'abc", 1, "Unterminated string"},
        {"NOTES", 1, "Field 'NOTES' cannot be used"},
        {"NAME .XOR. NAME", 6, "Unknown operator"},
        {"FOO(1)", 1, "Unknown function 'FOO'"},
        {"LEFT(NAME)", 10, "Wrong number of arguments to LEFT"},
        {"NAME NAME", 6, "Unexpected text"},
        {"NAME = 1", 6, "Cannot compare text with number"},
        {"IIF(OK, 1, 'a')", 12, "IIF branch must be number"},
        {"OK .AND. QTY", 4, ".AND. operand must be logical"},
        {"  @", 3, "Unexpected character '@'"},
        {"1 + )", 5, "Unexpected symbol"},
        {std::string(5000, '(').append("1").append(5000, ')'), 101, "nested too deeply"},
    };
    for (const TErrorCase& c : cases) {
        try {
            TExpression::Compile(c.Expression, PeopleFields());
            ADD_FAILURE() << c.Expression << " compiled";
        } catch (const TSyntaxError& e) {
            EXPECT_EQ(e.Position(), c.Position) << c.Expression << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find(c.Problem), std::string::npos)
                << c.Expression << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find("position " + std::to_string(c.Position)),
                      std::string::npos);
        }
    }
}

TEST(ExpressionTest, LongChainsAreRefusedBeforeEvaluationCouldExhaustTheStack) {
    std::string chain = "QTY";
    for (int i = 0; i < 5'000; ++i) chain += "+QTY";
    EXPECT_THROW(TExpression::Compile(chain, PeopleFields()), TSyntaxError);
    // A chain of 500 additions must still compile: 501 operands of 3 make 1503.
    std::string fits = "QTY";
    for (int i = 0; i < 500; ++i) fits += "+QTY";
    EXPECT_EQ(Evaluate(fits, Smith()), TValue(1503.0));
}

TEST(ExpressionTest, ArithmeticOutOfRangeStaysDefined) {
    // BORN is day 728'783. Subtracting a huge number takes away just 4'000'000 days, giving
    // -3'271'217, while adding one stops at day 4'000'000 itself and not at 4'728'783.
    EXPECT_EQ(Evaluate("BORN - 99999999999999999999", Smith()), TValue(TDate{728'783 - 4'000'000}));
    EXPECT_EQ(Evaluate("BORN + 99999999999999999999", Smith()), TValue(TDate{4'000'000}));
    EXPECT_EQ(Evaluate("STR(1/0, 5)", Smith()), TValue("*****"));
    EXPECT_EQ(Evaluate("STR(99999999999 * 99999999999, 5)", Smith()), TValue("*****"));
}

TEST(ExpressionTest, ConditionsMustBeLogical) {
    auto fields = PeopleFields();
    EXPECT_THROW(TExpression::CompileCondition("NAME", fields), TSyntaxError);
    // One compiled condition serves several rows, as the row is supplied at Test. The second row
    // has QTY 2, which fails the strict comparison.
    TExpression condition = TExpression::CompileCondition("QTY > 2 .AND. NAME = 'S'", fields);
    EXPECT_TRUE(condition.Test(Reader(Smith())));
    TRow other = Smith();
    other[3] = TValue(std::int64_t{2});
    EXPECT_FALSE(condition.Test(Reader(other)));
}

} // namespace
} // namespace engine::index
