/*
 * Checks the SQL parser by the structures it builds and by the errors it reports. CREATE TABLE
 * tests go through ParseCreate and often on through FormatCreateTable and back, so the formatter
 * and the parser must agree on types and quoting. DROP and SELECT are read with ParseStatement and
 * their parts inspected. Bad statements go to Parse, which returns a code and a message with a
 * position, and the last test sets limits on nested and very long conditions.
 */
#include "engine/sql/sql.h"

#include <gtest/gtest.h>

namespace engine::sql {
namespace {

// Parses text that must be a CREATE TABLE. On another statement the EXPECT records the text first,
// then std::get throws std::bad_variant_access and ends the test.
TCreateTable ParseCreate(const std::string& Text) {
    TStatement s = ParseStatement(Text);
    EXPECT_TRUE(std::holds_alternative<TCreateTable>(s)) << Text;
    return std::get<TCreateTable>(s);
}

// The expected result of one clause. For a blob the second number of the clause becomes Blob, and
// Decimals stays 0.
TEST(SqlParserTest, EveryTypeClause) {
    struct TCase {
        const char* Clause;
        TSqlType Type;
        int Size, Decimals;
        TBlobKind Blob;
    };
    // Sizes are taken as written, without the limits of a table kind: a bare NUMERIC gives 0 and
    // 0, and BLOB(0,5) passes. Those limits are applied later, by ToTableShape.
    const TCase cases[] = {
        {"CHAR(20)", stChar, 20, 0, bkNone},      {"NUMERIC(10,2)", stNumeric, 10, 2, bkNone},
        {"numeric(7)", stNumeric, 7, 0, bkNone},  {"NUMERIC", stNumeric, 0, 0, bkNone},
        {"FLOAT(20,0)", stFloat, 20, 0, bkNone},  {"BOOLEAN", stBoolean, 0, 0, bkNone},
        {"DATE", stDate, 0, 0, bkNone},           {"TIME", stTime, 0, 0, bkNone},
        {"TIMESTAMP", stTimestamp, 0, 0, bkNone}, {"SMALLINT", stSmallint, 0, 0, bkNone},
        {"INTEGER", stInteger, 0, 0, bkNone},     {"CURRENCY", stCurrency, 0, 0, bkNone},
        {"AUTOINC", stAutoinc, 0, 0, bkNone},     {"BCD(32,4)", stBcd, 32, 4, bkNone},
        {"BYTES(16)", stBytes, 16, 0, bkNone},    {"BLOB(10,1)", stBlob, 10, 0, bkMemo},
        {"BLOB(10,2)", stBlob, 10, 0, bkBinary},  {"BLOB(10,3)", stBlob, 10, 0, bkFormattedMemo},
        {"BLOB(10,4)", stBlob, 10, 0, bkOle},     {"BLOB(0,5)", stBlob, 0, 0, bkGraphic},
    };
    for (const TCase& c : cases) {
        TCreateTable create = ParseCreate(std::string("CREATE TABLE \"t.db\" (F ") + c.Clause + ")");
        // ASSERT, because the next line takes the first column and must not run on an empty list.
        ASSERT_EQ(create.Columns.size(), 1u) << c.Clause;
        const TColumnDef& col = create.Columns[0];
        EXPECT_EQ(col.Name, "F");
        EXPECT_EQ(col.Type, c.Type) << c.Clause;
        EXPECT_EQ(col.Size, c.Size) << c.Clause;
        EXPECT_EQ(col.Decimals, c.Decimals) << c.Clause;
        EXPECT_EQ(col.Blob, c.Blob) << c.Clause;
        // Writes the statement out and parses it again, which shows that the formatter gives each
        // type in a form the parser accepts.
        EXPECT_EQ(ParseCreate(FormatCreateTable(create)).Columns[0].Type, c.Type)
            << FormatCreateTable(create);
    }
}

TEST(SqlParserTest, TheCreateFormsStatementShape) {
    // One blank before each name, two after it, and the extension inside the quotes.
    TCreateTable create = ParseCreate("CREATE TABLE \"CUST.DBF\" ( NAME  CHAR(20), AMT  NUMERIC(10,2))");
    EXPECT_EQ(create.Table, "CUST.DBF");
    ASSERT_EQ(create.Columns.size(), 2u);
    EXPECT_EQ(create.Columns[1].Name, "AMT");
    // Offset counts from 0, while positions in messages count from 1. The name AMT has 42
    // characters before it: 13 for the keywords, 10 for the quoted name, and 19 up to the A.
    EXPECT_EQ(create.Columns[1].Offset, 42u);
}

TEST(SqlParserTest, QuotedNamesWithEscapedQuotesRoundTrip) {
    // Inside a quoted name two quotes stand for one, and blanks and dots are ordinary characters.
    // Lower-case keywords and a closing semicolon are accepted too.
    TCreateTable create =
        ParseCreate("create table \"my \"\"odd\"\" table.db\" (\"fi\"\"eld\" char(5), \"two words\" integer, "
                    "primary key (\"fi\"\"eld\"));");
    EXPECT_EQ(create.Table, "my \"odd\" table.db");
    EXPECT_EQ(create.Columns[0].Name, "fi\"eld");
    EXPECT_EQ(create.Columns[1].Name, "two words");
    EXPECT_EQ(create.PrimaryKey, std::vector<std::string>{"fi\"eld"});
    std::string text = FormatCreateTable(create);
    // The formatter writes one fixed form: upper-case keywords and types, names in quotes with
    // inner quotes doubled, and no semicolon.
    EXPECT_EQ(text, "CREATE TABLE \"my \"\"odd\"\" table.db\" (\"fi\"\"eld\" CHAR(5), \"two words\" INTEGER, "
                    "PRIMARY KEY (\"fi\"\"eld\"))");
    // Parsing the formatted text must give the same names, so nothing is lost or doubled twice on
    // the way.
    TCreateTable again = ParseCreate(text);
    EXPECT_EQ(again.Table, create.Table);
    EXPECT_EQ(again.Columns[0].Name, create.Columns[0].Name);
    EXPECT_EQ(again.PrimaryKey, create.PrimaryKey);
}

// Names may come from elsewhere and contain text that looks like SQL. The formatter doubles their
// quotes, so such text stays within the name.
TEST(SqlParserTest, QuotingKeepsOutsideNamesFromChangingTheStatement) {
    TCreateTable create;
    create.Table = "x.dbf\" (A CHAR(1)); DROP TABLE \"y";
    // Filled in by member order: name, type, size, decimals, blob kind, offset. If the quote in
    // the name ended it early, the text after the comma would parse as a second column, which the
    // count below rules out.
    create.Columns.push_back({"NAME\" CHAR(1), EVIL", stChar, 3, 0, bkNone, 0});
    TCreateTable parsed = ParseCreate(FormatCreateTable(create));
    EXPECT_EQ(parsed.Table, create.Table);
    ASSERT_EQ(parsed.Columns.size(), 1u);
    EXPECT_EQ(parsed.Columns[0].Name, create.Columns[0].Name);
}

TEST(SqlParserTest, DropAndSelect) {
    EXPECT_EQ(std::get<TDropTable>(ParseStatement("DROP TABLE \"old.db\"")).Table, "old.db");
    // An unquoted table name may include its extension.
    EXPECT_EQ(std::get<TDropTable>(ParseStatement("drop table cust.dbf")).Table, "cust.dbf");
    TSelect all = std::get<TSelect>(ParseStatement("SELECT * FROM \"cust.dbf\""));
    // An empty column list stands for the asterisk.
    EXPECT_TRUE(all.Columns.empty());
    EXPECT_FALSE(all.HasWhere);
    // Mixes the operators so that the tree shows their binding: NOT covers just the parentheses,
    // and AND joins that with the date comparison, giving And(Not(Or(AMT, NAME)), BORN).
    TSelect s = std::get<TSelect>(ParseStatement("select NAME, \"Date\" from cust where not (AMT > -1.5e2 or "
                                                 "NAME like 'S%') and BORN >= DATE '1996-05-04' "
                                                 "order by NAME desc, \"Date\" asc, AMT"));
    ASSERT_EQ(s.Columns.size(), 2u);
    EXPECT_EQ(s.Columns[1].Name, "Date");
    EXPECT_EQ(s.Table, "cust");
    // The operator is asserted before Args is indexed, since a different node might have fewer
    // arguments.
    ASSERT_EQ(s.Where.Op, poAnd);
    const TPredicate& negated = s.Where.Args[0];
    ASSERT_EQ(negated.Op, poNot);
    EXPECT_EQ(negated.Args[0].Op, poOr);
    // The sign and the exponent belong to the literal, so -1.5e2 arrives as the single value -150.
    EXPECT_EQ(negated.Args[0].Args[0].Right.Literal, TValue(-150.0));
    EXPECT_EQ(negated.Args[0].Args[1].Op, poLike);
    EXPECT_EQ(s.Where.Args[1].Right.Literal, TValue(DateFromParts(1996, 5, 4)));
    ASSERT_EQ(s.OrderBy.size(), 3u);
    EXPECT_TRUE(s.OrderBy[0].Descending);
    // The direction belongs to its own field: desc on NAME does not carry over to the next one.
    EXPECT_FALSE(s.OrderBy[1].Descending);
}

// Position counts from 1 and Problem is a part of the message, so the rest of the wording may
// change.
struct TBadCase {
    const char* Sql;
    std::size_t Position;
    const char* Problem;
};

TEST(SqlParserTest, BadSqlNamesThePosition) {
    // The position is normally where the unexpected token starts. Missing text is reported one
    // past the end, so DROP TABLE, 10 characters long, gives 11, and trailing blanks count. An
    // unclosed quote is reported where it opens, as at 14, and a wrong blob type at the word BLOB.
    // 1996-02-30 has the right form but is no calendar date.
    const TBadCase cases[] = {
        {"", 1, "CREATE, DROP or SELECT expected"},
        {"UPDATE t SET a = 1", 1, "CREATE, DROP or SELECT expected"},
        {"CREATE t", 8, "TABLE expected"},
        {"CREATE TABLE \"t.db (A CHAR(1))", 14, "Unterminated quoted name"},
        {"CREATE TABLE \"\" (A CHAR(1))", 14, "Table name expected"},
        {"CREATE TABLE t.db A CHAR(1)", 19, "'(' expected"},
        {"CREATE TABLE t (A VARCHAR(1))", 19, "Unknown type 'VARCHAR'"},
        {"CREATE TABLE t (A CHAR)", 23, "'(' expected"},
        {"CREATE TABLE t (A CHAR(x))", 24, "Whole number expected"},
        {"CREATE TABLE t (A CHAR(1.5))", 24, "Whole number expected"},
        {"CREATE TABLE t (A CHAR(99999))", 24, "Whole number expected"},
        {"CREATE TABLE t (A BLOB(10))", 26, "',' expected"},
        {"CREATE TABLE t (A BLOB(10,6))", 19, "Blob type must be 1 to 5"},
        {"CREATE TABLE t (A CHAR(1),)", 27, "Field name expected"},
        {"CREATE TABLE t (A CHAR(1)", 26, "')' expected"},
        {"CREATE TABLE t (A CHAR(1)) x", 28, "Unexpected text after the statement"},
        {"CREATE TABLE t (PRIMARY KEY (A))", 17, "Field definition expected"},
        {"DROP TABLE", 11, "Table name expected"},
        {"SELECT FROM t", 8, "Field name expected"},
        {"SELECT * t", 10, "FROM expected"},
        {"SELECT * FROM t WHERE", 22, "Field name or value expected"},
        {"SELECT * FROM t WHERE A", 24, "Comparison, LIKE or IS expected"},
        {"SELECT * FROM t WHERE A = ", 27, "Field name or value expected"},
        {"SELECT * FROM t WHERE A LIKE 5", 30, "Pattern string expected"},
        {"SELECT * FROM t WHERE A IS NOT 5", 32, "NULL expected"},
        {"SELECT * FROM t WHERE (A = 1", 29, "')' expected"},
        {"SELECT * FROM t WHERE A = 'x", 27, "Unterminated string"},
        {"SELECT * FROM t WHERE A = DATE '1996-02-30'", 32, "Date expected"},
        {"SELECT * FROM t WHERE A = - 'x'", 29, "Number expected"},
        {"SELECT * FROM t WHERE A = 1 ORDER NAME", 35, "BY expected"},
        {"SELECT * FROM t WHERE A # 1", 25, "Unexpected character '#'"},
        {"SELECT * FROM t ORDER BY A, ", 29, "Field name expected"},
    };
    for (const TBadCase& c : cases) {
        TStatement statement;
        std::string message;
        EXPECT_EQ(Parse(c.Sql, statement, message), DBIERR_SQLSYNTAX) << c.Sql;
        EXPECT_NE(message.find(c.Problem), std::string::npos) << c.Sql << ": " << message;
        EXPECT_NE(message.find("at position " + std::to_string(c.Position)), std::string::npos)
            << c.Sql << ": " << message;
    }
}

TEST(SqlParserTest, DeepNestingIsAnErrorNotACrash) {
    // The parentheses are never closed, but the depth limit must stop the parser long before it
    // gets to the end. Recursion without a limit could exhaust the stack.
    std::string sql = "SELECT * FROM t WHERE " + std::string(100'000, '(') + "A = 1";
    TStatement statement;
    std::string message;
    EXPECT_EQ(Parse(sql, statement, message), DBIERR_SQLSYNTAX);
    EXPECT_NE(message.find("nested too deeply"), std::string::npos);
    std::string nots = "SELECT * FROM t WHERE ";
    // NOT nests without any parentheses, so it needs a limit as well.
    for (int i = 0; i < 50'000; ++i) nots += "NOT ";
    EXPECT_EQ(Parse(nots + "A = 1", statement, message), DBIERR_SQLSYNTAX);
    std::string chain = "SELECT * FROM t WHERE A = 1";
    // A flat chain of 5,001 comparisons opens no parentheses, yet it is refused too, with a
    // message of its own.
    for (int i = 0; i < 5'000; ++i) chain += " AND A = 1";
    EXPECT_EQ(Parse(chain, statement, message), DBIERR_SQLSYNTAX);
    EXPECT_NE(message.find("Condition too long"), std::string::npos) << message;
}

} // namespace
} // namespace engine::sql
