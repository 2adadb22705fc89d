// Sessions, databases and aliases; index definitions of a table.
#include "framework/core/strings.h"
#include "tests/framework/data/fixture.h"

using namespace fw;
using namespace datatest;

TEST(Sessions, DefaultSessionKnowsAliasesAndDrivers) {
    std::string Directory = ScratchDirectory();
    TSession* Default = Session();
    EXPECT_EQ(Default->SessionName(), "Default");
    EXPECT_TRUE(Default->Active());
    EXPECT_EQ(Sessions().FindSession(""), Default);
    EXPECT_GE(Sessions().Count(), 1);
    // The alias is added straight through the engine, where 0 means success. It is an ASSERT
    // because everything below depends on the alias.
    ASSERT_EQ(engine::DbiAddAlias("PEOPLEDATA", "DBASE", {"PATH=" + Directory}), 0);

    TOwned<TStringList> Lines(new TStringList);
    Default->GetAliasParams("PEOPLEDATA", Lines.get());
    ASSERT_GE(Lines->Count(), 1);
    // "PATH=" is five characters long, so the parameter is split at index 5 into its key and the
    // directory.
    EXPECT_EQ(Lines->Strings(0).substr(5), Directory);
    EXPECT_EQ(Lines->Strings(0).substr(0, 5), "PATH=");
    Default->GetAliasNames(Lines.get());
    EXPECT_GE(Lines->IndexOf("PEOPLEDATA"), 0);
    EXPECT_THROW(Default->GetAliasParams("NO_SUCH_ALIAS", Lines.get()), EDBEngineError);
    Default->GetDriverNames(Lines.get());
    EXPECT_GE(Lines->Count(), 2);
    Default->GetDriverParams(Lines->Strings(0), Lines.get());

    // A table opened through the alias.
    MakePeople(Directory, ".dbf");
    TOwned<TTable> Table(new TTable(nullptr));
    Table->SetDatabaseName("PEOPLEDATA");
    // The name has no extension; the alias, added with the DBASE driver, has to lead to the dBASE
    // file made just above.
    Table->SetTableName("people");
    Table->Open();
    EXPECT_EQ(Table->RecordCount(), 5);
    EXPECT_NE(Table->DBHandle(), 0u);
    EXPECT_GT(Table->Handle() & 0xFFFF, 255u);
    // The test creates no TDatabase, so this one came into being when the table opened. That is
    // why it is Temporary, lists the table as its one dataset, and is found in the session under
    // the alias name.
    TDatabase* Database = Table->Database();
    ASSERT_NE(Database, nullptr);
    EXPECT_TRUE(Database->Temporary());
    EXPECT_TRUE(Database->Connected());
    EXPECT_EQ(Database->DataSetCount(), 1);
    EXPECT_EQ(Database->DataSets(0), Table.get());
    EXPECT_FALSE(Database->IsSQLBased());
    EXPECT_EQ(Default->FindDatabase("PEOPLEDATA"), Database);
}

TEST(Sessions, DatabaseComponentsGiveTheirDirectoryAndCloseTheirDatasets) {
    std::string Directory = ScratchDirectory();
    MakePeople(Directory, ".db");
    // Declared before the table, so the table is destroyed first and never outlives the database
    // it uses.
    TOwned<TDatabase> Database(new TDatabase(nullptr));
    // "Office" is no alias but the name that ties the table to this component; the PATH parameter
    // supplies the directory.
    Database->SetDatabaseName("Office");
    Database->Params()->Add("PATH=" + Directory);
    EXPECT_EQ(Database->Session(), Session());
    EXPECT_FALSE(Database->Temporary());
    TOwned<TTable> Table(new TTable(nullptr));
    Table->SetDatabaseName("Office");
    Table->SetTableName("people.db");
    // Nobody opens the database explicitly: opening the first table on it connects it.
    Table->Open();
    EXPECT_EQ(Table->Database(), Database.get());
    EXPECT_TRUE(Database->Connected());
    EXPECT_FALSE(Database->Directory().empty());
    EXPECT_EQ(Database->TransIsolation(), tiReadCommitted);
    // Closing the database takes its open datasets along, so the table becomes inactive without a
    // Close of its own.
    Database->Close();
    EXPECT_FALSE(Table->Active());
    // The name stays taken while the first component exists, even though that one is now closed.
    // Twin is owned inside the block, so it is released when the setter throws.
    EXPECT_THROW(
        {
            TOwned<TDatabase> Twin(new TDatabase(nullptr));
            Twin->SetDatabaseName("Office");
        },
        EDatabaseError);
}

// Local transactions take dirty read only; a rollback undoes the posts to both kinds of table and
// the datasets show the tables as they are again; a commit keeps them.
TEST(Sessions, DatabaseTransactionsOverBothKinds) {
    std::string Directory = ScratchDirectory();
    TOwned<TDatabase> Database(new TDatabase(nullptr));
    Database->SetDatabaseName("Ledger");
    Database->Params()->Add("PATH=" + Directory);
    TOwned<TTable> Dbf(new TTable(nullptr)), Px(new TTable(nullptr));
    // Plain pointers for the loops; Dbf and Px keep the ownership.
    TTable* Tables[] = {Dbf.get(), Px.get()};
    for (TTable* Table : Tables) {
        const std::string Name = MakePeople(Directory, Table == Dbf.get() ? ".dbf" : ".db");
        Table->SetDatabaseName("Ledger");
        Table->SetTableName(Name);
        Table->Open();
    }
    // The isolation level is still the default, tiReadCommitted, which these local tables do not
    // accept, so no transaction begins.
    EXPECT_THROW(Database->StartTransaction(), EDatabaseError); // tiReadCommitted
    Database->SetTransIsolation(tiDirtyRead);
    // The rollback round must come first: it goes from 5 records to 6 and back to 5, so the commit
    // round also starts at 5 and the count of 6 after each Post holds in both.
    for (bool Keep : {false, true}) {
        Database->StartTransaction();
        EXPECT_TRUE(Database->InTransaction());
        // A second start inside a running transaction is refused, and the first one must survive
        // that, since the posts below rely on it.
        EXPECT_THROW(Database->StartTransaction(), EDBEngineError);
        for (TTable* Table : Tables) {
            Table->Append();
            // Each round has its own ID, 6 for the record that is undone and 7 for the one that is
            // kept, so the two never post the same key.
            Table->FieldByName("ID")->SetAsInteger(Keep ? 7 : 6);
            Table->FieldByName("NAME")->SetAsString("Frank");
            Table->Post();
            EXPECT_EQ(Table->RecordCount(), 6);
        }
        Keep ? Database->Commit() : Database->Rollback();
        EXPECT_FALSE(Database->InTransaction());
        for (TTable* Table : Tables) {
            // !Keep counts as 1 after a rollback, giving 5, and as 0 after a commit, giving 6. The
            // count is checked on the table still open and again after a reopen, so both the live
            // view and the stored table must agree.
            EXPECT_EQ(Table->RecordCount(), 6 - !Keep) << Table->TableName();
            Table->Close();
            Table->Open();
            EXPECT_EQ(Table->RecordCount(), 6 - !Keep) << Table->TableName();
        }
    }
    // Both rounds have ended their transaction, so there is nothing left to commit.
    EXPECT_THROW(Database->Commit(), EDBEngineError);
}

TEST(Sessions, AFailedOpenLetsGoOfItsDatabase) {
    const std::string Directory = ScratchDirectory();
    TOwned<TTable> Table(new TTable(nullptr));
    Table->SetDatabaseName(Directory);
    Table->SetTableName("missing");
    // The second attempt shows that the first failure left nothing behind that changes the
    // outcome. The database name here is the directory itself, with no alias or component.
    for (int Attempt = 0; Attempt < 2; ++Attempt) EXPECT_THROW(Table->Open(), EDBEngineError);
    EXPECT_EQ(Table->Database(), nullptr);
    // The session may keep the connection, but nothing holds it any more.
    if (TDatabase* Kept = Session()->FindDatabase(Directory)) {
        EXPECT_EQ(Kept->DataSetCount(), 0);
    }
}

TEST(Sessions, NamedSessionsAreListed) {
    TOwned<TSession> Mine(new TSession(nullptr));
    Mine->SetSessionName("Worker");
    Mine->Open();
    // Session names are matched without regard to case: "worker" finds the session named "Worker".
    EXPECT_EQ(Sessions().FindSession("worker"), Mine.get());
    EXPECT_NE(Mine->Handle(), Session()->Handle());
    EXPECT_TRUE(Mine->KeepConnections());
}

TEST(IndexDefs, PrimaryIndexOfAParadoxTable) {
    std::string Directory = ScratchDirectory();
    TOwned<TTable> Table(TableOn(Directory, MakePeople(Directory, ".db")));
    // Nothing is read until Update is asked for.
    EXPECT_EQ(Table->IndexDefs()->Count(), 0);
    // The definitions can be read while the table is closed; Open comes only later in this test.
    Table->IndexDefs()->Update();
    ASSERT_EQ(Table->IndexDefs()->Count(), 1);
    const TIndexDef& Primary = Table->IndexDefs()->Items(0);
    EXPECT_EQ(Primary.Name, "");
    EXPECT_EQ(Primary.Fields, "ID");
    EXPECT_TRUE(Primary.Options.Contains(ixPrimary));
    EXPECT_TRUE(Primary.Options.Contains(ixUnique));
    // Comparing addresses shows that the search returns the listed definition itself and not a
    // copy. The lower-case "id" also shows that field names match in any case.
    EXPECT_EQ(&Table->IndexDefs()->FindIndexForFields("id"), &Primary);
    // Written as a try block because the message is checked as well as the type. FAIL is reached
    // only if no exception comes.
    try {
        Table->IndexDefs()->FindIndexForFields("NAME");
        FAIL();
    } catch (const EDatabaseError& E) {
        EXPECT_EQ(E.Message(), "No index for fields 'NAME'");
    }
    Table->Open();
    EXPECT_TRUE(Table->FieldByName("ID")->IsIndexField());

    // The dBASE people table is made without an index, so even after Update its list stays empty.
    TOwned<TTable> Plain(TableOn(Directory, MakePeople(Directory, ".dbf")));
    Plain->IndexDefs()->Update();
    EXPECT_EQ(Plain->IndexDefs()->Count(), 0);
}

TEST(IndexDefs, AddedIndexesAreListedSwitchedToAndDeleted) {
    std::string Directory = ScratchDirectory();
    TOwned<TTable> Table(TableOn(Directory, MakePeople(Directory, ".dbf")));
    // Update has to follow AddIndex here, as the checks read the list that it fills.
    Table->AddIndex("BYNAME", "NAME", {ixCaseInsensitive});
    Table->IndexDefs()->Update();
    ASSERT_EQ(Table->IndexDefs()->Count(), 1);
    EXPECT_EQ(Table->IndexDefs()->Items(0).Name, "BYNAME");
    EXPECT_EQ(Table->IndexDefs()->Items(0).Fields, "NAME");
    EXPECT_TRUE(Table->IndexDefs()->Items(0).Options.Contains(ixCaseInsensitive));
    EXPECT_EQ(Table->IndexDefs()->FindIndexForFields("NAME").Name, "BYNAME");
    Table->Open();
    TOwned<TDataSource> Source(new TDataSource(nullptr));
    Source->SetDataSet(Table.get());
    std::vector<String> Heard;
    // The handler reads the table while the change is being announced, so an entry proves that a
    // record was readable at that moment.
    Source->OnDataChange = [&](TObject*, TField*) {
        Heard.push_back(Table->FieldByName("NAME")->AsString());
    };
    Table->SetIndexName("BYNAME");
    // The links heard of the new order before the setter returned.
    EXPECT_FALSE(Heard.empty());
    Table->First();
    EXPECT_EQ(Table->FieldByName("NAME")->AsString(), "Alice");
    Table->Last();
    EXPECT_EQ(Table->FieldByName("NAME")->AsString(), "Eve");
    // NAME counts as an index field because BYNAME is now the active index.
    EXPECT_TRUE(Table->FieldByName("NAME")->IsIndexField());
    // The table is closed before its active index is deleted. IndexName is left as it is, which
    // makes the last Open fail.
    Table->Close();
    Table->DeleteIndex("BYNAME");
    Table->IndexDefs()->Update();
    EXPECT_EQ(Table->IndexDefs()->Count(), 0);
    EXPECT_THROW(Table->Open(), EDBEngineError) << "IndexName still names the deleted index";
}

TEST(TableOperations, EmptyTableAndExclusiveOpens) {
    std::string Directory = ScratchDirectory();
    TOwned<TTable> Table(TableOn(Directory, MakePeople(Directory, ".db")));
    Table->SetExclusive(true);
    Table->Open();
    // Exclusive cannot change while the table is open; the value set before Open is the one that
    // holds.
    EXPECT_THROW(Table->SetExclusive(false), EDatabaseError);
    TOwned<TTable> Other(TableOn(Directory, "people.db"));
    // The exclusive open keeps out a second table component on the same file, even within this
    // program.
    EXPECT_THROW(Other->Open(), EDBEngineError);
    // The table stays open while it is emptied, so the same cursor must report no records straight
    // away.
    Table->EmptyTable();
    EXPECT_TRUE(Table->IsEmpty());
    EXPECT_EQ(Table->RecordCount(), 0);
    // The table is closed before it is deleted. The failing Open that follows shows that the file
    // is really gone.
    Table->Close();
    Table->DeleteTable();
    EXPECT_THROW(Table->Open(), EDBEngineError);
}
