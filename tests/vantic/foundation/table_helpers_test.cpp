/*
 * Checks the table helpers on dBASE and Paradox tables created in a scratch directory, and the
 * search for data sources on forms and data modules. Tests on EngineReads run once for each file
 * extension and open their table through the fixture, because record numbers and memo text are
 * read from the engine through an open cursor. The kind and path tests work mostly on closed
 * tables, where only the properties can answer. The data source tests need no table at all.
 */
#include "vantic/foundation/data_sources.h"
#include "vantic/foundation/table_helpers.h"

#include "framework/dbctrls/db_navigator.h"
#include "framework/forms/data_module.h"
#include "framework/forms/form.h"
#include "tests/framework/data/fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantic::test {
namespace {

using datatest::TOwned;

TEST(TableKinds, AreToldByTypeNameAndHandle) {
    const std::string dir = datatest::ScratchDirectory();
    datatest::MakePeople(dir, ".dbf");
    datatest::MakePeople(dir, ".db");
    struct Case {
        const char* Database;
        const char* Table;
        fw::TTableType Type;
        bool Open;
        bool Paradox, Dbase, Brimex;
    };
    // A closed table is judged by its properties: people.db counts as Paradox only with a database
    // name set, and the .dbf extension alone does not make a table dBASE. With the default type
    // both closed files answer as Brimex. Once a table is open its handle decides, and exactly one
    // of the first two answers is true.
    const Case cases[] = {
        {"x", "people.db", fw::ttDefault, false, true, false, true},
        {"x", "PEOPLE.DBF", fw::ttDefault, false, false, false, true},
        {"x", "people", fw::ttParadox, false, true, false, false},
        {"x", "people", fw::ttDBase, false, false, true, false},
        {"", "people.db", fw::ttDefault, false, false, false, true},
        {"x", "", fw::ttParadox, false, false, false, false},
        {"", "people.dbf", fw::ttDefault, true, false, true, false},
        {"", "people.db", fw::ttDefault, true, true, false, false},
    };
    for (const Case& k : cases) {
        TOwned<fw::TTable> table(new fw::TTable(nullptr));
        // Rows marked Open use the scratch directory, where both files were made, in place of
        // their Database value.
        table->SetDatabaseName(k.Open ? dir : k.Database);
        table->SetTableName(k.Table);
        table->SetTableType(k.Type);
        if (k.Open) table->Open();
        const std::string what = std::string(k.Database) + "|" + k.Table;
        EXPECT_EQ(xkIsParadox(table.get()), k.Paradox) << what;
        EXPECT_EQ(xkIsDbase(table.get()), k.Dbase) << what;
        EXPECT_EQ(xkIsBrimex(table.get()), k.Brimex) << what;
    }
    EXPECT_FALSE(xkIsParadox(nullptr));
    EXPECT_FALSE(xkIsDbase(nullptr));
    EXPECT_FALSE(xkIsBrimex(nullptr));
    TOwned<fw::TTable> extended(new fw::TTable(nullptr));
    // Neither a name nor a handle is set here, so the answer comes from the type number alone.
    extended->SetTableType(static_cast<fw::TTableType>(4));
    EXPECT_TRUE(xkIsBrimex(extended.get()));
}

// The parameter is the file extension, which selects the kind of table MakePeople writes.
class EngineReads : public ::testing::TestWithParam<const char*> {
protected:
    // The people table of the kind under test, open on its first record.
    fw::TTable* OpenPeople() {
        const std::string dir = datatest::ScratchDirectory();
        // The table has no owner, so the caller must free it; the tests wrap it in TOwned.
        auto* table = new fw::TTable(nullptr);
        table->SetDatabaseName(dir);
        table->SetTableName(datatest::MakePeople(dir, GetParam()));
        table->Open();
        return table;
    }
};

TEST_P(EngineReads, RecordNumberAndCountFollowTheCursor) {
    TOwned<fw::TTable> table(OpenPeople());
    EXPECT_EQ(xkRecordCount(table.get()), 5);
    EXPECT_EQ(xkGetRecNo(table.get()), 1);
    table->Next();
    table->Next();
    EXPECT_EQ(xkGetRecNo(table.get()), 3);
    table->Last();
    // Stepping past the last record sets Eof but leaves the cursor on record 5, so the number does
    // not become 6.
    table->Next();
    ASSERT_TRUE(table->Eof());
    EXPECT_EQ(xkGetRecNo(table.get()), 5);
    table->Close();
    // The two helpers differ on a closed table: the count is 0, while asking for the record number
    // raises the engine's error.
    EXPECT_EQ(xkRecordCount(table.get()), 0);
    EXPECT_THROW(xkGetRecNo(table.get()), fw::EDBEngineError);
}

// Under a secondary index the two numbers part: Paradox answers the record's place in the index
// order, dBASE the record's place in the file. Two copies of the people (IDs 1 to 5 and 101 to
// 105) make the name order differ from the key order as well as from the file's.
TEST_P(EngineReads, RecordNumberUnderASecondaryIndex) {
    const std::string dir = datatest::ScratchDirectory();
    TOwned<fw::TTable> table(datatest::TableOn(dir, datatest::MakePeople(dir, GetParam(), 2)));
    table->AddIndex("BYNAME", "NAME", {});
    table->SetIndexName("BYNAME");
    table->Open();
    const bool paradox = xkIsParadox(table.get());
    // Where each person was appended in a copy of the list (3 1 5 2 4).
    const int appended[] = {0, 2, 4, 1, 5, 3};
    std::vector<int> got, expected;
    for (int place = 1; !table->Eof(); ++place, table->Next()) {
        const int id = table->FieldByName("ID")->AsInteger();
        // The call must leave the cursor in place, as the loop goes on from it with Next.
        got.push_back(xkGetRecNo(table.get()));
        // In the second copy ID 102 is person 2, appended fourth, and the five records of the
        // first copy come before it: 5 + 4 = 9.
        expected.push_back(paradox ? place : (id > 100 ? 5 : 0) + appended[id % 100]);
    }
    EXPECT_EQ(got, expected);
    // Guards against a walk over no records, where two empty lists would also be equal.
    EXPECT_EQ(got.size(), 10u);
    EXPECT_EQ(table->FieldByName("NAME")->AsString(), "Eve"); // the cursor is where it was
}

TEST_P(EngineReads, MemoDisplayIsTheFirst255CharactersOfThePostedMemo) {
    TOwned<fw::TTable> table(OpenPeople());
    fw::TField* notes = table->FieldByName("NOTES");
    EXPECT_EQ(xkGetMemoDisplay(notes), "Notes of " + table->FieldByName("NAME")->AsString());

    struct Case {
        std::string Memo;
        std::string Shown;
    };
    const std::string thousand(1000, 'm');
    // 254 plain characters, then a two-byte one, then more: the 255th character is kept whole.
    const std::string accented = std::string(254, 'a').append("\xC3\xA9"
                                                              "zz");
    const std::string emptyMemo;
    // The accented case expects 256 bytes: 254 letters and both bytes of the 255th character. The
    // empty memo has to come last, since the check after the loop relies on it.
    for (const Case& k : {Case{thousand, thousand.substr(0, 255)}, Case{accented, accented.substr(0, 256)},
                          Case{emptyMemo, emptyMemo}}) {
        table->Edit();
        notes->SetAsString(k.Memo);
        // The helper reads what is posted, so the change is posted before the comparison.
        table->Post();
        EXPECT_EQ(xkGetMemoDisplay(notes), k.Shown);
    }
    // While editing, the engine still holds the posted text.
    table->Edit();
    notes->SetAsString("unposted");
    // The last posted memo was empty; reading the field's own buffer would give "unposted"
    // instead.
    EXPECT_EQ(xkGetMemoDisplay(notes), "");
    table->Cancel();
}

// Test names may hold only letters, digits and underscores, so the extension with its dot cannot
// serve as one.
INSTANTIATE_TEST_SUITE_P(Kinds, EngineReads, ::testing::Values(".dbf", ".db"), [](const auto& Info) {
    return std::string(Info.param) == ".db" ? "Paradox" : "dBASE";
});

TEST(TablePaths, DirectoriesAliasesAndBareNames) {
    const std::string dir = datatest::ScratchDirectory();
    TOwned<fw::TTable> table(new fw::TTable(nullptr));
    table->SetTableName("people.db");
    EXPECT_EQ(GetTablePath(table.get()), "");
    EXPECT_EQ(GetFullTableName(table.get()), "people.db");
    // Trailing slashes are dropped, so that the joined name has a single separator.
    table->SetDatabaseName(dir + "//");
    EXPECT_EQ(GetTablePath(table.get()), dir);
    EXPECT_EQ(GetFullTableName(table.get()), dir + "/people.db");
    // A drive without a directory is taken as a path and not looked up as an alias.
    table->SetDatabaseName("C:");
    EXPECT_EQ(GetFullTableName(table.get()), "C:/people.db");
    // This is neither a path nor a known alias, and the lookup raises an exception instead of
    // returning an empty path.
    table->SetDatabaseName("NoSuchAlias");
    EXPECT_THROW(GetTablePath(table.get()), fw::Exception);
}

TEST(TablePaths, AliasPathDropsThePathKey) {
    const std::string dir = datatest::ScratchDirectory();
    fw::Session()->Open();
    // The later lines need the alias, so a failure to add it ends the test here.
    ASSERT_EQ(engine::DbiAddAlias("VanticPaths", "STANDARD", {"PATH=" + dir}), 0);
    EXPECT_EQ(GetAliasPath("VanticPaths"), dir);
    TOwned<fw::TTable> table(new fw::TTable(nullptr));
    table->SetDatabaseName("VanticPaths");
    table->SetTableName("people.dbf");
    EXPECT_EQ(GetFullTableName(table.get()), dir + "/people.dbf");
}

TEST(DataSources, FormFirstThenTheScreensDataModules) {
    auto* form = new fw::TForm(nullptr);
    auto* module = new fw::TDataModule(nullptr);
    EXPECT_EQ(xkFirstDataSource(form), nullptr);
    EXPECT_EQ(xkNextDataSource(form, 3), nullptr);
    auto* inModule = new fw::TDataSource(module);
    EXPECT_EQ(xkFirstDataSource(form), inModule);
    // A component of another class on the form must be passed over without taking up an index.
    new fw::TComponent(form);
    auto* onForm = new fw::TDataSource(form);
    auto* second = new fw::TDataSource(module);
    struct Case {
        int Index;
        fw::TDataSource* Expected;
    };
    // Indexes count the form's sources first and then the module's, although inModule was created
    // before onForm. An index past the end gives the last source, so 9 answers like 2.
    for (const Case& k : {Case{0, onForm}, Case{1, inModule}, Case{2, second}, Case{9, second}})
        EXPECT_EQ(xkNextDataSource(form, k.Index), k.Expected) << k.Index;
    EXPECT_EQ(xkFirstDataSource(module), nullptr); // not a form
    EXPECT_EQ(xkFirstDataSource(nullptr), nullptr);
    // The module's sources go with it, which leaves onForm as the answer for each index.
    module->Free();
    for (int index : {0, 1, 5}) EXPECT_EQ(xkNextDataSource(form, index), onForm);
    form->Free();
}

TEST(DataSources, AKindTakesTheFirstSourceNoneOfItsOthersUses) {
    auto* form = new fw::TForm(nullptr);
    auto* self = new fw::TDBNavigator(form);
    EXPECT_EQ(xkUnusedDataSource(form, self), nullptr); // no source at all
    fw::TDataSource* sources[3];
    for (auto*& source : sources) source = new fw::TDataSource(form);
    auto* other = new fw::TDBNavigator(form);
    new fw::TDBNavigator(form);      // unbound: uses none
    self->SetDataSource(sources[0]); // its own use does not count
    struct Case {
        fw::TDataSource* OtherUses;
        fw::TDataSource* Expected;
    };
    // The comma expression binds the other navigator first and then asks. In the last case
    // sources[0] is free although self is bound to it.
    for (const Case& k :
         {Case{nullptr, sources[0]}, Case{sources[0], sources[1]}, Case{sources[1], sources[0]}})
        EXPECT_EQ((other->SetDataSource(k.OtherUses), xkUnusedDataSource(form, self)), k.Expected);
    // All in use: the last one, shared.
    const auto allUsed = [&](fw::TDataSource*) { return true; };
    // This overload takes a test for "in use" in place of a component, which makes it easy to
    // claim that no source is free.
    EXPECT_EQ(xkUnusedDataSource(form, allUsed), sources[2]);
    EXPECT_EQ(xkUnusedDataSource(nullptr, allUsed), nullptr);
    form->Free();
}

} // namespace
} // namespace vantic::test
