// Local SQL SELECT through a query cursor on every table kind: WHERE, ORDER BY, column lists,
// parameters, blobs, read-only results and errors.
#include "tests/engine/core/scratch.h"

using namespace engine;
using enginetest::Field;
using enginetest::TRecord;
using enginetest::TScratchDatabase;

namespace {

// Each test starts from a freshly built table with the same four live rows, once per table kind.
// SetUp fills the table through an ordinary cursor and closes it, so the queries read stored
// records. Most checks go through Rows, which turns a result into strings that can be compared in
// one step; the tests of cursor properties and of errors call DbiQExecDirect themselves because
// they need the handle or the message.
class QueryTest : public testing::TestWithParam<const char*> {
protected:
    TScratchDatabase Db;
    // The parameter is the file extension, giving people.dbf or people.db. The dot in the name is
    // why the statements put the table in double quotes.
    std::string Table = std::string("people") + GetParam();

    void SetUp() override {
        ASSERT_EQ(Db.Create(Table, {Field("NAME", fldZSTRING, 20), Field("AGE", fldFLOAT, 5, 0),
                                    Field("NOTES", fldBLOB, 0, 0, fldstMEMO)}),
                  0);
        hDBICur Cursor = Db.Open(Table);
        const std::pair<const char*, int> Rows[] = {
            {"Miller", 40}, {"Adams", 25}, {"Baker", 61}, {"Young", 25}, {"Clark", 33}};
        for (auto [Name, Age] : Rows) {
            // A new record for each row starts from an initialised buffer, so nothing carries over
            // from the row before.
            TRecord R(Cursor);
            R.Set(1, Name);
            R.Set(2, double(Age));
            // The blob is written into the record buffer first, and the insert then stores the
            // record together with its memo.
            ASSERT_EQ(R.PutBlob(3, std::string("about ") + Name), 0);
            ASSERT_EQ(DbiInsertRecord(Cursor, dbiNOLOCK, R.Data()), 0);
        }
        // A deleted record never shows in a result.
        ASSERT_EQ(DbiSetToSeqNo(Cursor, 5), 0);
        // Record 5 is Clark, 33, the last one inserted. His age would pass several of the filters
        // below, so a deleted row that leaked through would change their results.
        ASSERT_EQ(DbiDeleteRecord(Cursor, nullptr), 0);
        DbiCloseCursor(Cursor);
    }

    // Every row of a query as "v1|v2|..." (blob fields by their text).
    std::vector<std::string> Rows(const std::string& Sql, const std::vector<TValue>& Params = {}) {
        hDBICur Query = 0;
        std::string Message;
        EXPECT_EQ(DbiQExecDirect(Db.Db, Sql.c_str(), Params, Query, Message), 0) << Message;
        std::vector<std::string> Out;
        // EXPECT does not stop the function, so a failed statement gets here with a zero handle
        // and gives an empty list.
        if (!Query) return Out;
        TRecord R(Query);
        while (DbiGetNextRecord(Query, dbiNOLOCK, R.Data(), nullptr) == 0) {
            std::string Row;
            for (std::size_t F = 0; F < R.Fields.size(); ++F) {
                if (F) Row += "|";
                Row += R.Fields[F].iFldType == fldBLOB ? R.Blob(int(F + 1)) : ToText(R.Get(int(F + 1)));
            }
            Out.push_back(Row);
        }
        DbiCloseCursor(Query);
        return Out;
    }
};

TEST_P(QueryTest, WhereAndOrderBy) {
    std::string From = " FROM \"" + Table + "\"";
    // Adams and Young are both 25, so the second sort key decides their order. Clark at 33 would
    // stand between Miller and Adams if he were still there.
    EXPECT_EQ(Rows("SELECT NAME, AGE" + From + " WHERE AGE < 50 ORDER BY AGE DESC, NAME"),
              (std::vector<std::string>{"Miller|40", "Adams|25", "Young|25"}));
    // Baker meets both sides of the OR, by the final r and by the age of 61, yet comes out once.
    // Without ORDER BY the rows keep table order, so Miller precedes Baker.
    EXPECT_EQ(Rows("SELECT NAME" + From + " WHERE NAME LIKE '%r' OR NOT (AGE <> 61)"),
              (std::vector<std::string>{"Miller", "Baker"}));
    EXPECT_EQ(Rows("SELECT *" + From + " WHERE NAME = 'Adams'"),
              std::vector<std::string>{"Adams|25|about Adams"});
    // SetUp gave every row a memo, so none of them is null.
    EXPECT_EQ(Rows("SELECT AGE, NAME" + From + " WHERE NOTES IS NULL").size(), 0u);
}

TEST_P(QueryTest, ResultCursorCountsAndIsReadOnly) {
    hDBICur Query = 0;
    std::string Message;
    std::string Sql = "SELECT NAME FROM \"" + Table + "\" ORDER BY NAME";
    ASSERT_EQ(DbiQExecDirect(Db.Db, Sql.c_str(), {}, Query, Message), 0) << Message;
    CURProps Props;
    ASSERT_EQ(DbiGetCursorProps(Query, Props), 0);
    EXPECT_EQ(Props.iFields, 1);
    EXPECT_EQ(Props.eOpenMode, dbiREADONLY);
    EXPECT_EQ(Props.iSeqNums, 1);
    std::uint32_t Count = 0;
    ASSERT_EQ(DbiGetRecordCount(Query, Count), 0);
    EXPECT_EQ(Count, 4u);
    // Sequence numbers count the sorted result and not the table: Adams, Baker, Miller, Young
    // makes Miller number 3, though he was inserted first.
    ASSERT_EQ(DbiSetToSeqNo(Query, 3), 0);
    TRecord R(Query);
    ASSERT_EQ(DbiGetRecord(Query, dbiNOLOCK, R.Data(), nullptr), 0);
    EXPECT_EQ(R.Get(1).Get<std::string>(), "Miller");
    // The buffer holds a valid record just read from this cursor, so the refusals come from the
    // cursor being read-only and not from bad data.
    EXPECT_EQ(DbiModifyRecord(Query, R.Data(), true), DBIERR_TABLEREADONLY);
    EXPECT_EQ(DbiInsertRecord(Query, dbiNOLOCK, R.Data()), DBIERR_TABLEREADONLY);
    EXPECT_EQ(DbiDeleteRecord(Query, nullptr), DBIERR_TABLEREADONLY);
    DbiCloseCursor(Query);
}

TEST_P(QueryTest, ParametersAreValuesNeverSql) {
    std::string Sql = "SELECT NAME FROM \"" + Table + "\" WHERE AGE >= :low AND NAME <> ? ORDER BY NAME";
    // Values bind in order of appearance, whether the marker is named or a question mark: 30 goes
    // to :low and Baker to the second. Only Miller at 40 and Baker at 61 reach 30, and Baker is
    // excluded.
    EXPECT_EQ(Rows(Sql, {30, "Baker"}), std::vector<std::string>{"Miller"});
    std::string ByName = "SELECT NAME FROM \"" + Table + "\" WHERE NAME = ?";
    // Pasted into the text, this value would make the condition true for every row. Bound as a
    // value it is just a name that no row has.
    EXPECT_TRUE(Rows(ByName, {"x' OR '1'='1"}).empty());
    EXPECT_EQ(Rows(ByName, {"Young"}), std::vector<std::string>{"Young"});
}

TEST_P(QueryTest, BadStatementsNameTheFault) {
    // The message must contain MessagePart. For the two parameter cases that is the number of
    // markers in the statement, not the number of values passed.
    struct TCase {
        std::string Sql;
        std::vector<TValue> Params;
        DBIResult Result;
        const char* MessagePart;
    } Cases[] = {
        {"SELECT NAME FROM \"" + Table + "\" WHERE", {}, DBIERR_SQLSYNTAX, "position"},
        {"SELECT NOPE FROM \"" + Table + "\"", {}, DBIERR_INVALIDFIELDNAME, "NOPE"},
        {"SELECT NAME FROM \"" + Table + "\" WHERE AGE = ?", {}, DBIERR_INVALIDPARAM, "1 parameters"},
        {"SELECT NAME FROM \"" + Table + "\"", {1}, DBIERR_INVALIDPARAM, "0 parameters"},
        {"SELECT NAME FROM \"missing" + std::string(GetParam()) + "\"", {}, DBIERR_NOSUCHTABLE, ""},
        {"DROP TABLE \"" + Table + "\"", {}, DBIERR_SQLUNSUPPORTED, "SELECT"},
    };
    for (const TCase& C : Cases) {
        hDBICur Query = 0;
        std::string Message;
        EXPECT_EQ(DbiQExecDirect(Db.Db, C.Sql.c_str(), C.Params, Query, Message), C.Result) << C.Sql;
        EXPECT_NE(Message.find(C.MessagePart), std::string::npos) << C.Sql << ": " << Message;
        // A failed statement must leave the handle at zero, so there is no cursor to close.
        EXPECT_EQ(Query, 0u);
    }
    // The refused DROP TABLE must not have touched the file.
    EXPECT_TRUE(std::filesystem::exists(Db.PathOf(Table)));
}

// Test names may not contain a dot, so the first character of the extension is skipped: ".dbf"
// becomes "dbf".
INSTANTIATE_TEST_SUITE_P(Kinds, QueryTest, testing::Values(".dbf", ".db"),
                         [](const auto& Info) { return std::string(Info.param + 1); });

} // namespace
