/*
 * Checks how a parsed SELECT is bound to a field list and then answered row by row. Bound parses
 * and binds a statement; Query then filters the four fixed rows with Matches and sorts the hits
 * with CompareForOrder, reading values through a callback by field index. The remaining tests
 * cover the selected column numbers, the errors Bind gives, and LIKE matching by itself. Expected
 * results are row numbers, so the order and the nulls of the fixed rows matter to nearly all query
 * cases.
 */
#include "engine/sql/sql.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace engine::sql {
namespace {

// Name has to fit into szName with its terminating zero, as strcpy checks no length.
FLDDesc Field(const char* Name, std::uint16_t Type) {
    FLDDesc f;
    std::strcpy(f.szName, Name);
    f.iFldType = Type;
    return f;
}

// The order must match the values in Rows, because a bound field is read by its index here.
const std::vector<FLDDesc> Fields = {Field("NAME", fldZSTRING), Field("AMT", fldFLOAT),
                                     Field("BORN", fldDATE), Field("QTY", fldINT32), Field("NOTES", fldBLOB)};

using TRow = std::vector<TValue>;

// The nulls are placed on purpose for the cases below: AMT in row 2, BORN in row 3, NAME in row 4,
// and NOTES everywhere but in row 2. Rows 1 and 3 share QTY 3 to give a tie.
const std::vector<TRow> Rows = {
    {TValue("Smith"), TValue(12.5), TValue(DateFromParts(1996, 5, 4)), TValue(std::int64_t{3}), TValue()},
    {TValue("Adams"), TValue(), TValue(DateFromParts(2001, 1, 1)), TValue(std::int64_t{7}),
     TValue(TBytes{1})},
    {TValue("smythe"), TValue(-1.0), TValue(), TValue(std::int64_t{3}), TValue()},
    {TValue(), TValue(99.0), TValue(DateFromParts(1980, 12, 31)), TValue(std::int64_t{0}), TValue()},
};

// The reader keeps a reference, so the row must outlive it. Elements of the constant Rows do.
index::TFieldReader Reader(const TRow& Row) {
    return [&Row](std::size_t I) { return Row[I]; };
}

// A failed Bind is recorded with its message, but the statement is still returned.
TSelect Bound(const std::string& Sql) {
    TSelect s = std::get<TSelect>(ParseStatement(Sql));
    std::string message;
    EXPECT_EQ(Bind(s, Fields, message), DBIERR_NONE) << Sql << ": " << message;
    return s;
}

// Row numbers (1-based) that pass the WHERE, in ORDER BY order.
std::vector<int> Query(const std::string& Sql) {
    TSelect s = Bound(Sql);
    std::vector<int> rows;
    for (std::size_t i = 0; i < Rows.size(); ++i)
        if (Matches(s, Reader(Rows[i]))) rows.push_back(int(i) + 1);
    // Row numbers start at 1, hence the - 1. The stable sort keeps rows that compare equal in
    // table order.
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
        return CompareForOrder(s, Reader(Rows[a - 1]), Reader(Rows[b - 1])) < 0;
    });
    return rows;
}

TEST(SqlSelectTest, WhereAndOrderBy) {
    struct TCase {
        const char* Where;
        std::vector<int> Expected;
    };
    // A comparison with null is unknown and the row is left out, yet unknown OR true is true: row
    // 2 has no AMT but passes by its name Adams. Nulls sort first, and DESC puts them last. Text
    // compares by case, so smythe comes after Smith and 'Sm%' misses it. ORDER BY QTY, NAME DESC
    // gives 4, 3, 1, 2: QTY 0 first, then the tie at 3 with smythe ahead of Smith, then 7.
    const TCase cases[] = {
        {"", {1, 2, 3, 4}},
        {"WHERE QTY = 3", {1, 3}},
        {"WHERE QTY <> 3", {2, 4}},
        {"WHERE QTY != 3 AND AMT > 0", {4}},
        {"WHERE AMT >= 12.5", {1, 4}},
        {"WHERE AMT < 100 OR NAME = 'Adams'", {1, 2, 3, 4}},
        {"WHERE NOT AMT < 0", {1, 4}},                  // null AMT: unknown, and NOT unknown is still unknown
        {"WHERE NOT (AMT < 0 AND QTY = 3)", {1, 2, 4}}, // unknown AND false is false
        {"WHERE AMT IS NULL", {2}},
        {"WHERE AMT IS NOT NULL AND NAME IS NOT NULL", {1, 3}},
        {"WHERE NOTES IS NOT NULL", {2}},
        {"WHERE NAME LIKE 'Sm%'", {1}},
        {"WHERE NAME LIKE 'sm_th_'", {3}},
        {"WHERE NAME NOT LIKE '%a%'", {1, 3}},
        {"WHERE BORN < '2000-01-01'", {1, 4}},
        {"WHERE BORN = DATE '1996-05-04'", {1}},
        {"WHERE QTY = 3 AND (NAME = 'Smith' OR AMT = -1)", {1, 3}},
        {"WHERE AMT = QTY", {}},
        {"WHERE QTY > AMT", {3}},
        {"WHERE qty > -1 ORDER BY AMT", {2, 3, 1, 4}},
        {"ORDER BY NAME DESC", {3, 1, 2, 4}},
        {"ORDER BY QTY, NAME DESC", {4, 3, 1, 2}},
        {"ORDER BY BORN ASC", {3, 4, 1, 2}},
    };
    for (const TCase& c : cases) {
        std::string sql = std::string("SELECT * FROM t ") + c.Where;
        EXPECT_EQ(Query(sql), c.Expected) << sql;
    }
}

TEST(SqlSelectTest, SelectedFieldsFollowTheColumnList) {
    // The indexes follow the SELECT list, not the table, and names ignore case: qty is field 3 and
    // Name field 0.
    EXPECT_EQ(SelectedFields(Bound("SELECT qty, Name FROM t"), Fields.size()),
              (std::vector<std::size_t>{3, 0}));
    // For an asterisk the count passed in decides, so 3 gives the first three fields although the
    // table has five.
    EXPECT_EQ(SelectedFields(Bound("SELECT * FROM t"), 3), (std::vector<std::size_t>{0, 1, 2}));
}

TEST(SqlSelectTest, BindRefusesWhatTheTableCannotAnswer) {
    struct TCase {
        const char* Sql;
        DBIResult Expected;
        const char* Message;
    };
    // These statements all parse; it takes the field types to refuse them. The position points at
    // the part at fault: the name for an unknown field, the operator at 28 for types that do not
    // compare, and the literal at 30 for a bad date.
    const TCase cases[] = {
        {"SELECT NOPE FROM t", DBIERR_INVALIDFIELDNAME, "Unknown field 'NOPE' at position 8"},
        {"SELECT * FROM t ORDER BY NOPE", DBIERR_INVALIDFIELDNAME, "at position 26"},
        {"SELECT * FROM t WHERE NAME = 1", DBIERR_SQLSYNTAX, "cannot be compared at position 28"},
        {"SELECT * FROM t WHERE BORN = 'soon'", DBIERR_SQLSYNTAX,
         "Date expected (YYYY-MM-DD) at position 30"},
        {"SELECT * FROM t WHERE NOTES = 'x'", DBIERR_SQLSYNTAX, "cannot be compared"},
        {"SELECT * FROM t WHERE AMT LIKE '1%'", DBIERR_SQLSYNTAX, "LIKE needs a text field at position 27"},
        {"SELECT * FROM t WHERE 'a' LIKE 'a'", DBIERR_SQLSYNTAX, "LIKE needs a text field"},
    };
    for (const TCase& c : cases) {
        TSelect s = std::get<TSelect>(ParseStatement(c.Sql));
        std::string message;
        EXPECT_EQ(Bind(s, Fields, message), c.Expected) << c.Sql;
        EXPECT_NE(message.find(c.Message), std::string::npos) << c.Sql << ": " << message;
    }
}

TEST(SqlSelectTest, LikePatterns) {
    struct TCase {
        const char* Text;
        const char* Pattern;
        bool Expected;
    };
    // Trailing blanks in the text do not count, so "abc  " matches abc. An underscore stands for
    // one character, not one byte: the two-byte UTF-8 letter before x matches it. For abab and %ab
    // the first ab is not at the end, so the match has to be tried again further on. The pattern
    // a%a%a%a needs four letters and fails on three.
    const TCase cases[] = {
        {"", "", true},
        {"", "%", true},
        {"a", "", false},
        {"abc", "a%", true},
        {"abc", "%c", true},
        {"abc", "%b%", true},
        {"abc", "a_c", true},
        {"abc", "a_", false},
        {"abc  ", "abc", true},
        {"abc", "ABC", false},
        {"aXbXc", "a%b%c", true},
        {"ab", "a%b%c", false},
        {"mississippi", "%iss%ppi", true},
        {"\xC3\xA4x", "_x", true},
        {"100%", "100%", true},
        {"abab", "%ab", true},
        {"aaa", "a%a%a%a", false},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Like(c.Text, c.Pattern), c.Expected) << c.Text << " LIKE " << c.Pattern;
}

} // namespace
} // namespace engine::sql
