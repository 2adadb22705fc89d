// Queries: SELECT with WHERE and ORDER BY, parameters bound as values, ExecSQL, live and constrained
// results.
#include "tests/framework/data/fixture.h"

using namespace fw;
using namespace datatest;

namespace {

// Fixture with a query, not yet opened, whose database is a scratch directory. The file names
// quoted in the SQL are therefore looked up there, and tables that a test creates or changes do
// not reach the next one.
class Queries : public testing::Test {
protected:
    void SetUp() override {
        Directory = ScratchDirectory();
        MakePeople(Directory, ".db");
        Query = new TQuery(nullptr);
        Query->SetDatabaseName(Directory);
    }
    void TearDown() override { Query->Free(); }
    std::vector<String> Names() {
        std::vector<String> List;
        // Starts from the first record wherever the query stands, and leaves it at the end.
        for (Query->First(); !Query->Eof(); Query->Next())
            List.push_back(Query->FieldByName("NAME")->AsString());
        return List;
    }

    std::string Directory;
    TQuery* Query = nullptr;
};

} // namespace

TEST_F(Queries, SelectGivesTheChosenRecordsAndColumns) {
    Query->SQL()->Add("SELECT NAME, AMOUNT FROM \"people.db\" WHERE AMOUNT > 15 ORDER BY AMOUNT DESC");
    Query->Open();
    EXPECT_EQ(Query->FieldCount(), 2);
    EXPECT_EQ(Query->FindField("ID"), nullptr);
    // Alice's 10.25 fails the condition; the rest come by falling amount: 50, 40, 30.5, 20.
    EXPECT_EQ(Names(), (std::vector<String>{"Eve", "Dave", "Carol", "Bob"}));
    EXPECT_EQ(Query->RecordCount(), 4);
    EXPECT_EQ(Query->RowsAffected(), 4);
    EXPECT_FALSE(Query->CanModify());
    EXPECT_TRUE(Query->Prepared());
}

TEST_F(Queries, ParametersAreBoundAsValues) {
    Query->SQL()->Add("SELECT * FROM \"people.db\" WHERE NAME = :Who OR AMOUNT < :Limit");
    EXPECT_EQ(Query->ParamCount(), 2);
    // Parameter names ignore case: "who" finds :Who.
    Query->ParamByName("who").SetAsString("Eve");
    Query->ParamByName("Limit").SetAsFloat(15);
    Query->Open();
    // Alice matches by amount, 10.25 being below 15, and Eve by name.
    EXPECT_EQ(Names(), (std::vector<String>{"Alice", "Eve"}));
    Query->Close();
    // Text that would change the statement if pasted into it is only ever a value.
    Query->ParamByName("Who").SetAsString("x' OR NAME <> 'x");
    // No amount is below 0, so a record could match by name alone.
    Query->ParamByName("Limit").SetAsFloat(0);
    Query->Open();
    EXPECT_TRUE(Names().empty());
    EXPECT_THROW(Query->ParamByName("Missing"), EDatabaseError);
}

TEST_F(Queries, ParamCheckOffLeavesColonsAlone) {
    Query->SetParamCheck(false);
    Query->SQL()->Add("SELECT * FROM \"people.db\" WHERE NAME = 'a:b'");
    // The ":b" inside the literal is not taken for a parameter.
    EXPECT_EQ(Query->ParamCount(), 0);
    Query->Open();
    EXPECT_TRUE(Query->IsEmpty());
}

TEST_F(Queries, ExecSqlCreatesAndDropsTables) {
    Query->SQL()->Add("CREATE TABLE \"made.dbf\" (CODE CHAR(4), QTY INTEGER)");
    Query->ExecSQL();
    EXPECT_EQ(Query->RowsAffected(), 0);
    TOwned<TTable> Made(TableOn(Directory, "made.dbf"));
    Made->Open();
    EXPECT_EQ(Made->FieldCount(), 2);
    // Closed so that the Open after the DROP has to look for the file again.
    Made->Close();
    Query->SQL()->SetText("DROP TABLE \"made.dbf\"");
    Query->ExecSQL();
    EXPECT_THROW(Made->Open(), EDBEngineError);
    Query->SQL()->SetText("CREATE TABLE oops (");
    EXPECT_THROW(Query->ExecSQL(), EDBEngineError);
    // A parameter cannot stand for a column's size.
    Query->SQL()->SetText("CREATE TABLE \"p.dbf\" (A CHAR(:N))");
    EXPECT_THROW(Query->ExecSQL(), EDBEngineError);
}

TEST_F(Queries, LiveAndConstrainedResultsWriteTheTable) {
    Query->SetRequestLive(true);
    Query->SetConstrained(true);
    Query->SQL()->Add("SELECT * FROM \"people.db\" WHERE AMOUNT < 25");
    Query->Open();
    EXPECT_TRUE(Query->CanModify());
    Query->Edit();
    // 99 fails the query's own condition, AMOUNT < 25, so Post raises and the record stays in edit
    // state. The 11 assigned next satisfies it.
    Query->FieldByName("AMOUNT")->SetAsFloat(99);
    EXPECT_THROW(Query->Post(), EDatabaseError);
    EXPECT_EQ(Query->State(), dsEdit);
    Query->FieldByName("AMOUNT")->SetAsFloat(11);
    Query->Post();
    TOwned<TTable> People(TableOn(Directory, "people.db"));
    People->Open();
    // Read through a separate table, so the change is known to have reached the file. The query
    // stood on its first record, Alice, whose 10.25 became 11.
    EXPECT_EQ(engine::ToText(People->Lookup("AMOUNT", {11.0}, "NAME")), "Alice");
}
