// The field-definition rules as tables: kind x type -> size, decimals and enabling; size and
// decimals bounds; the name keys each kind takes; the statement text and the checks on rows.
#include "vantic/tables/create_table_statement.h"
#include "vantic/tables/field_rules.h"

#include "tests/framework/data/fixture.h"

#include <gtest/gtest.h>

namespace vantic::test {
namespace {

// Vectors are compared whole, so the order of the types is checked along with their names. For
// Paradox just the count is checked.
TEST(FieldRules, EachKindOffersItsTypes) {
    EXPECT_EQ(FieldTypesFor("Paradox").size(), 17u);
    EXPECT_EQ(FieldTypesFor("dBASE"), (std::vector<std::string>{"Character", "Float", "Number", "Date",
                                                                "Logical", "Memo", "OLE", "Binary"}));
    for (const char* kind : {"Clipper", "FoxPro", "Klonda"})
        EXPECT_EQ(FieldTypesFor(kind),
                  (std::vector<std::string>{"Character", "Date", "Logical", "Memo", "Number"}));
}

// A type that the kind does not offer, such as Float for Klonda, comes back with Known false, no
// fixed size and both boxes disabled.
TEST(FieldRules, TypesFixOrFreeTheSizeAndDecimals) {
    struct Case {
        const char* Kind;
        const char* Type;
        // Empty means the type fixes no size, not that the user may enter one: Paradox Currency
        // has neither a fixed size nor an enabled size box.
        std::optional<int> Size;
        bool SizeEnabled, DecimalsEnabled, Known;
    } cases[] = {
        {"Paradox", "Date", 8, false, false, true},      {"Paradox", "Logical", 1, false, false, true},
        {"Paradox", "Alpha", {}, true, false, true},     {"Paradox", "Number", {}, true, false, true},
        {"Paradox", "Currency", {}, false, false, true}, {"Paradox", "Memo", {}, false, false, true},
        {"Paradox", "Bytes", {}, true, false, true},     {"Paradox", "Character", {}, false, false, false},
        {"dBASE", "Date", 8, false, false, true},        {"dBASE", "Memo", 10, false, false, true},
        {"dBASE", "Binary", 10, false, false, true},     {"dBASE", "Logical", 1, false, false, true},
        {"dBASE", "Float", 20, false, false, true},      {"dBASE", "Character", {}, true, false, true},
        {"dBASE", "Number", {}, true, true, true},       {"dBASE", "OLE", {}, false, false, true},
        {"dBASE", "", {}, false, false, false},          {"dBASE", "Alpha", {}, false, false, false},
        {"FoxPro", "Number", {}, true, true, true},      {"Klonda", "Float", {}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Kind) + " " + c.Type);
        const TxkTypeRule rule = TypeRuleFor(c.Kind, c.Type);
        EXPECT_EQ(rule.FixedSize, c.Size);
        EXPECT_EQ(rule.SizeEnabled, c.SizeEnabled);
        EXPECT_EQ(rule.DecimalsEnabled, c.DecimalsEnabled);
        EXPECT_EQ(rule.Known, c.Known);
    }
}

// The decimals limit is the size less 2 and never under 0: size 10 gives 8, size 2 gives 0, and
// size 1 would give -1 but is raised to 0.
TEST(FieldRules, SizeAndDecimalsBounds) {
    EXPECT_EQ(SizeBoundsFor("Number").Max, 20);
    EXPECT_EQ(SizeBoundsFor("Alpha").Max, 254);
    EXPECT_EQ(SizeBoundsFor("Character").Max, 254);
    EXPECT_EQ(SizeBoundsFor("Number").Min, 1);
    EXPECT_EQ(SizeHint(SizeBoundsFor("Number")), "Specify a field size from 1 to 20.");
    EXPECT_EQ(DecimalsBoundsFor(10).Max, 8);
    EXPECT_EQ(DecimalsBoundsFor(2).Max, 0);
    EXPECT_EQ(DecimalsBoundsFor(1).Max, 0) << "never below the minimum";
}

TEST(FieldRules, NameKeysPerKind) {
    // Replays keys one at a time, passing the name typed so far because the length limit depends
    // on it. The filter answers 0 to drop a key, 8 (backspace) to delete the last character, or
    // the character to append, which may differ from the key.
    auto typed = [](const std::string& Kind, const std::string& Keys) {
        std::string name;
        for (char key : Keys) {
            const fw::Char taken = FilterNameKey(Kind, name, key);
            // A backspace on an empty name fails this test and is also excluded from the branch
            // below, so nothing happens.
            if (taken == 8 && !name.empty())
                name.pop_back();
            else if (taken && taken != 8)
                name += taken;
        }
        return name;
    };
    EXPECT_EQ(typed("dBASE", "cust_no"), "CUST_NO");
    EXPECT_EQ(typed("dBASE", "a-b c"), "ABC");
    // The escapes are octal: 3, 26 and 30 are the codes 3, 22 and 24, which Ctrl+C, Ctrl+V and
    // Ctrl+X produce. They are dropped and the letters around them kept.
    EXPECT_EQ(typed("FoxPro", std::string("a\3b\26c\30")), "ABC") << "clipboard keys do nothing";
    EXPECT_EQ(typed("dBASE", "abcdefghijk"), "ABCDEFGHIJ");
    // The k is refused because ten characters are already there. The backspace then removes J,
    // which makes room for Z.
    EXPECT_EQ(typed("dBASE", "abcdefghijk\bz"), "ABCDEFGHIZ");
    EXPECT_EQ(typed("Paradox", "Cust No-1"), "Cust No-1");
    // Paradox keeps case, blanks and hyphens and stops at 25 characters instead of 10.
    EXPECT_EQ(typed("Paradox", std::string(30, 'x')), std::string(25, 'x'));
}

TEST(CreateTableStatement, QuotesEveryNameAndKeepsTheClauses) {
    // Two blanks follow each name because the clause brings a leading blank of its own, as the
    // table of clauses below shows.
    EXPECT_EQ(CreateTableStatement("CUST.DBF", {{"NAME", "Character", 20, 0}, {"AMT", "Number", 10, 2}}),
              "CREATE TABLE \"CUST.DBF\" ( \"NAME\"  CHAR(20), \"AMT\"  NUMERIC(10,2))");
    // A quote inside a name is doubled, so "best" cannot end the quoted file name early. Short
    // ignores its size of 1.
    EXPECT_EQ(CreateTableStatement("my \"best\".db", {{"Cust No", "Alpha", 5, 0}, {"Select", "Short", 1, 0}}),
              "CREATE TABLE \"my \"\"best\"\".db\" ( \"Cust No\"  CHAR(5), \"Select\"  SMALLINT)");
    struct Case {
        const char* Type;
        const char* Clause;
    } cases[] = {{"Auto Inc", " AUTOINC"},
                 {"Binary", " BLOB(10,2)"},
                 {"BCD", " BCD(12,0)"},
                 {"Logical", " BOOLEAN"},
                 {"Bytes", " BYTES(12)"},
                 {"Currency", " CURRENCY"},
                 {"Date", " DATE"},
                 {"Float", " FLOAT(12,0)"},
                 {"Fmt. Memo", " BLOB(10,3)"},
                 {"Graphic", " BLOB(10,5)"},
                 {"Long Integer", " INTEGER"},
                 {"Memo", " BLOB(10,1)"},
                 {"OLE", " BLOB(10,4)"},
                 {"Short", " SMALLINT"},
                 {"Time", " TIME"},
                 {"TimeStamp", " TIMESTAMP"},
                 {"", ""}};
    // Every type is given size 12 and decimals 0, so a 12 in a clause comes from the field, while
    // the numbers in the BLOB clauses are fixed by the type. An empty type yields an empty clause
    // and no error; FieldSpecError is what reports it.
    for (const Case& c : cases) EXPECT_EQ(TypeClause({"F", c.Type, 12, 0}), c.Clause) << c.Type;
}

// Runs the statement for real: without the quotes, the blank in "Cust No" and the keyword Select
// would break the SQL.
TEST(CreateTableStatement, NamesWithBlanksAndKeywordsReachTheTable) {
    const std::string dir = datatest::ScratchDirectory();
    auto* query = new fw::TQuery(nullptr);
    // The directory serves as the database, so the bare name odd.db in the statement is created
    // where TableOn looks for it.
    query->SetDatabaseName(dir);
    query->SQL()->Add(
        CreateTableStatement("odd.db", {{"Cust No", "Alpha", 5, 0}, {"Select", "Short", 1, 0}}));
    query->ExecSQL();
    // The query was created without an owner, so it has to be freed by hand.
    query->Free();
    fw::TTable* table = datatest::TableOn(dir, "odd.db");
    table->Open();
    EXPECT_EQ(table->FieldCount(), 2);
    EXPECT_EQ(table->Fields(0)->FieldName(), "Cust No");
    EXPECT_EQ(table->Fields(1)->FieldName(), "Select");
    table->Free();
}

// An empty error means the row is accepted. Number with size 10 allows 8 decimals, so 9 is
// refused; with size 1 the limit is 0, so 0 still passes.
TEST(CreateTableStatement, RowsAreCheckedBeforeAnythingIsCreated) {
    struct Case {
        const char* Kind;
        TxkFieldSpec Field;
        const char* Error;
    } cases[] = {
        {"dBASE", {"NAME", "Character", 20, 0}, ""},
        {"dBASE", {"", "Character", 20, 0}, "Field #2 has no name."},
        {"dBASE", {"NAME", "", 20, 0}, "Unrecognised Field Type: "},
        {"dBASE", {"NAME", "Alpha", 20, 0}, "Unrecognised Field Type: Alpha"},
        {"dBASE", {"AMT", "Number", 21, 0}, "Field #2: the size must be from 1 to 20."},
        {"dBASE", {"AMT", "Number", 10, 9}, "Field #2: the decimals must be from 0 to 8."},
        {"dBASE", {"AMT", "Number", 1, 0}, ""},
        {"Paradox", {"Memo", "Memo", 1, 0}, ""},
        {"FoxPro", {"AMT", "Float", 20, 0}, "Unrecognised Field Type: Float"},
        {"Klonda", {"WHEN", "Date", 8, 0}, ""},
    };
    // The 2 is the row number, which reappears in the messages as "Field #2".
    for (const Case& c : cases)
        EXPECT_EQ(FieldSpecError(c.Kind, 2, c.Field), c.Error) << c.Kind << " " << c.Field.Type;
    EXPECT_EQ(EngineTypeLetter("Number"), "N");
    // Float has no letter, in line with the FoxPro, Clipper and Klonda lists, which do not offer
    // it.
    EXPECT_EQ(EngineTypeLetter("Float"), "");
}

} // namespace
} // namespace vantic::test
