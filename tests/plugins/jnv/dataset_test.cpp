// TJnvTable, the dataset over a work area, with the binding the library's components use on it,
// and the engine's filter dialog driven by name.
#include "tests/plugins/jnv/fixture.h"

#include "framework/core/settings.h"
#include "framework/data/data.h"
#include "framework/dialogs/dialogs.h"
#include "framework/forms/headless_driver.h"
#include "framework/stdctrls/combo_box.h"
#include "framework/stdctrls/edit.h"
#include "framework/stdctrls/list_box.h"
#include "plugins/jnv/jnv_table.h"
#include "vantic/foundation/jnv_binding.h"
#include "vantic/foundation/table_helpers.h"

#include <memory>

using namespace jnvtest;
using namespace vantic;

namespace {

// Each test starts with a closed people.dbf that has two orders, and opens it through datasets
// that the fixture owns.
class TJnvDataSetTest : public TWorkAreaTest {
protected:
    void SetUp() override {
        TWorkAreaTest::SetUp();
        fw::SetPluginDirectory(VANTIC_PLUGIN_DIR);
        // The ages follow the list: Dora 10, Alan 20, Cleo 30, Bert 40. Age order therefore equals
        // record order, while name order differs from it. BYAGE is order 1 and BYNAME order 2, as
        // created, and the tests rely on those numbers.
        MakePeople({"Dora", "Alan", "Cleo", "Bert"});
        ASSERT_NE(jn_IndexOn("BYAGE", "AGE", 0), 0);
        ASSERT_NE(jn_IndexOn("BYNAME", "NAME", 0), 0);
        // The work area is given back so that the first dataset opened gets number 1.
        jn_Close();
    }
    void TearDown() override {
        // The datasets go first, while their work areas still exist; the base class then closes
        // whatever is left.
        Tables.clear();
        TWorkAreaTest::TearDown();
    }

    // The table has no owner component, so Tables holds it and ends it through Free(). The pointer
    // answered stays valid until TearDown, and a test may close and reopen the table but must not
    // free it.
    jnv::TJnvTable* Open(const std::string& Name = "people.dbf") {
        auto* Table = new jnv::TJnvTable(nullptr);
        Tables.emplace_back(Table, [](jnv::TJnvTable* T) { T->Free(); });
        Table->SetDatabaseName(Directory);
        Table->SetTableName(Name);
        Table->Open();
        return Table;
    }

    // Walks the whole set in its present order and under its present filter, and leaves it at the
    // end. A test that needs a certain record afterwards has to move there again.
    std::vector<std::string> Names(fw::TDataSet* Set) {
        std::vector<std::string> List;
        for (Set->First(); !Set->Eof(); Set->Next()) List.push_back(Set->FieldByName("NAME")->AsString());
        return List;
    }

    std::vector<std::unique_ptr<jnv::TJnvTable, void (*)(jnv::TJnvTable*)>> Tables;
};

} // namespace

TEST_F(TJnvDataSetTest, ItsHandleIsTheWorkAreaAndItEditsThroughTheDatasetLayer) {
    jnv::TJnvTable* Table = Open();
    EXPECT_EQ(Table->Handle(), 1u);
    EXPECT_TRUE(xkIsBrimex(Table));
    EXPECT_EQ(Table->TableType(), fw::ttClipper);
    EXPECT_TRUE(isJNVLoaded()) << "the dataset loaded the engine";
    EXPECT_EQ(xkAlias(1), "PEOPLE");
    EXPECT_EQ(Names(Table), (std::vector<std::string>{"Dora", "Alan", "Cleo", "Bert"}));

    Table->First();
    Table->Edit();
    Table->FieldByName("NAME")->SetAsString("Dana");
    Table->FieldByName("NOTES")->SetAsString("a longer note");
    Table->Post();
    Table->Append();
    Table->FieldByName("NAME")->SetAsString("Eve");
    Table->FieldByName("AGE")->SetAsInteger(50);
    Table->Post();
    // The bookmark is taken before the table closes and used after it reopens, so it must identify
    // the record independently of the open cursor.
    const fw::TBookmark Eve = Table->GetBookmark();
    Table->Close();
    Table->Open();
    EXPECT_EQ(Names(Table), (std::vector<std::string>{"Dana", "Alan", "Cleo", "Bert", "Eve"}));
    Table->First();
    EXPECT_EQ(Table->FieldByName("NOTES")->AsString(), "a longer note");
    Table->GotoBookmark(Eve);
    EXPECT_EQ(Table->FieldByName("NAME")->AsString(), "Eve");

    Table->SetIndexName("BYNAME");
    EXPECT_EQ(Names(Table), (std::vector<std::string>{"Alan", "Bert", "Cleo", "Dana", "Eve"}));
    EXPECT_EQ(xkIndexOrd(), 2) << "the dataset's order is the work area's";
    Table->Close();
    EXPECT_EQ(xkSysProp(jnPropIsWorkArea, 1), 0) << "closing gives the work area back";
}

TEST_F(TJnvDataSetTest, TheWorkAreaHelperRestoresTheWorkAreaThatWasCurrent) {
    jnv::TJnvTable* First = Open();
    jnv::TJnvTable* Second = Open();
    EXPECT_EQ(Second->Handle(), 2u);
    xkSelect(2);
    {
        // Two datasets on one file hold work areas 1 and 2. The helper remembers 2, which
        // WorkArea() answers, and selects 1 for the length of the block; its destructor selects 2
        // again.
        TJNVWorkArea Area(First);
        EXPECT_FALSE(Area.NotEngine());
        EXPECT_EQ(Area.WorkArea(), 2);
        EXPECT_EQ(xkWorkArea(), 1);
    }
    EXPECT_EQ(xkWorkArea(), 2);

    // A plain TTable has an engine cursor and no work area, so the helper must leave the selection
    // at 2 both inside the block and after it.
    auto* Plain = new fw::TTable(nullptr);
    std::unique_ptr<fw::TTable, void (*)(fw::TTable*)> Owned(Plain, [](fw::TTable* T) { T->Free(); });
    Plain->SetDatabaseName(Directory);
    Plain->SetTableName("people.dbf");
    Plain->Open();
    {
        TJNVWorkArea Area(Plain);
        EXPECT_TRUE(Area.NotEngine()) << "an engine cursor is no work area";
        EXPECT_EQ(xkWorkArea(), 2);
    }
    EXPECT_EQ(xkWorkArea(), 2);
}

TEST_F(TJnvDataSetTest, FindingAnOrderForAFieldLeavesTheOrderAsItWas) {
    jnv::TJnvTable* Table = Open();
    Table->SetIndexName("BYAGE");
    // The field name matches without regard to case: "name" finds BYNAME, order 2. No order has
    // BORN as its key, which answers 0. The current order must still be BYAGE, number 1, after
    // both searches.
    EXPECT_EQ(xkFindIndexForField(Table, "name"), 2);
    EXPECT_EQ(xkFindIndexForField(Table, "BORN"), 0);
    EXPECT_EQ(xkIndexOrd(), 1);
    EXPECT_EQ(Names(Table), (std::vector<std::string>{"Dora", "Alan", "Cleo", "Bert"}));
}

TEST_F(TJnvDataSetTest, GoingToARecordOrAPlaceMovesTheDataset) {
    jnv::TJnvTable* Table = Open();
    Table->SetIndexName("BYNAME");
    Table->First();
    // The number is a record number, not a place in the order: record 3 is Cleo, whatever the
    // index. The positions that follow do use the order, where 1 is the last name, Dora, and 0 the
    // first, Alan.
    xkTableGo(Table, 3);
    EXPECT_EQ(Table->FieldByName("NAME")->AsString(), "Cleo");
    xkTableOrderPosSet(Table, 1);
    EXPECT_EQ(Table->FieldByName("NAME")->AsString(), "Dora");
    xkTableOrderPosSet(Table, 0);
    EXPECT_EQ(Table->FieldByName("NAME")->AsString(), "Alan");
    EXPECT_TRUE(xkTableCopyStructureExtended(Table, PathOf("struct.dbf")));
}

TEST_F(TJnvDataSetTest, TheFilterDialogSetsTheWorkAreasFilter) {
    fw::THeadlessDriver Driver;
    jnv::TJnvTable* Table = Open();
    std::string Typed, Error;
    bool Cancel = false;
    fw::TCustomForm* Dialog = nullptr;
    // The responder serves two forms. For the filter dialog it types the text and presses a
    // button. For a message box, which opens on top of the dialog, it closes the box and then
    // cancels the dialog remembered in Dialog; without that second click the refused dialog would
    // stay open. Typed and Cancel are captured by reference, so each call below sets them
    // beforehand.
    fw::TModalResponder Previous = fw::SetModalResponder([&](fw::TCustomForm* Form) {
        if (Form->Name() == "MessageDialog") {
            // The refusal, then the user gives up.
            Error = fw::THeadlessDriver::Find(Form, "Message")->Caption();
            Driver.PostClick(fw::THeadlessDriver::Find(Form, "OK"));
            Driver.PostClick(fw::THeadlessDriver::Find(Dialog, "Cancel"));
            return;
        }
        Dialog = Form;
        EXPECT_NE(fw::THeadlessDriver::Find(Form, "IndexList"), nullptr);
        fw::THeadlessDriver::Find<fw::TEdit>(Form, "ExpressionEdit")->SetText(Typed);
        Driver.PostClick(fw::THeadlessDriver::Find(Form, Cancel ? "Cancel" : "OK"));
    });

    Typed = "AGE >= 20 .AND. AGE <= 30";
    EXPECT_STREQ(jn_FilterDlg(0, "", "People", 1), "AGE >= 20 .AND. AGE <= 30");
    // The filter was set on the work area and not through the dataset, so the dataset has to
    // refresh before it shows the change. Alan at 20 and Cleo at 30 pass, as both limits are
    // inclusive.
    Table->Refresh();
    EXPECT_EQ(Names(Table), (std::vector<std::string>{"Alan", "Cleo"}));

    Cancel = true;
    Typed = "AGE > 0";
    // A cancelled dialog answers an empty text, even though one was passed in and typed. The
    // filter in force is therefore read with jn_Filter, not from this answer.
    EXPECT_STREQ(jn_FilterDlg(0, "AGE > 0", "People", 1), "");
    EXPECT_STREQ(jn_Filter(), "AGE >= 20 .AND. AGE <= 30") << "Cancel changes nothing";

    Cancel = false;
    Typed = "AGE >";
    EXPECT_STREQ(jn_FilterDlg(0, "", "People", 1), "") << "refused, then the dialog closed";
    EXPECT_NE(Error.find("position"), std::string::npos) << Error;
    EXPECT_STREQ(jn_Filter(), "AGE >= 20 .AND. AGE <= 30");
    fw::SetModalResponder(Previous);
}

TEST_F(TJnvDataSetTest, AFlippedOrderShowsBackwardsAfterARefresh) {
    jnv::TJnvTable* Table = Open();
    Table->SetIndexName("BYNAME");
    {
        // The helper makes the table's work area current, so the flip applies to this table's
        // order. The dataset shows the new direction only once it is refreshed.
        TJNVWorkArea Area(Table);
        Area.IndexFlip();
    }
    Table->Refresh();
    EXPECT_EQ(Names(Table), (std::vector<std::string>{"Dora", "Cleo", "Bert", "Alan"}));
    Table->First();
    {
        TJNVWorkArea Area(Table);
        EXPECT_DOUBLE_EQ(xkOrderPosGet(), 0.0) << "the first record shown is the start of the flipped order";
        // A second flip undoes the first, and the names run forwards again.
        Area.IndexFlip();
    }
    Table->Refresh();
    EXPECT_EQ(Names(Table), (std::vector<std::string>{"Alan", "Bert", "Cleo", "Dora"}));
}

TEST_F(TJnvDataSetTest, TheFilterDialogBuildsTermsFromFieldsComparisonsAndValues) {
    fw::THeadlessDriver Driver;
    jnv::TJnvTable* Table = Open();
    fw::TModalResponder Previous = fw::SetModalResponder([&](fw::TCustomForm* Form) {
        // Items are chosen by their text, so the test does not depend on their places in the
        // lists.
        const auto Pick = [&](const char* Box, const char* Item) {
            auto* Combo = fw::THeadlessDriver::Find<fw::TComboBox>(Form, Box);
            Combo->SetItemIndex(Combo->Items()->IndexOf(Item));
        };
        Pick("FieldBox", "AGE");
        Pick("OperatorBox", ">");
        fw::THeadlessDriver::Find<fw::TEdit>(Form, "ValueEdit")->SetText("25");
        Driver.Click(Form, "AddButton");
        // The join is picked before the second term is added and stands in front of it; the first
        // term has none.
        Pick("JoinBox", "OR");
        Pick("FieldBox", "NAME");
        Pick("OperatorBox", "=");
        fw::THeadlessDriver::Find<fw::TEdit>(Form, "ValueEdit")->SetText("Alan");
        Driver.Click(Form, "AddButton");
        Driver.PostClick(fw::THeadlessDriver::Find(Form, "OK"));
    });
    // The field's type shapes each term: the number 25 stays bare, while the name is quoted and
    // compared with the trimmed field.
    EXPECT_STREQ(jn_FilterDlg(0, "", "", 0), "AGE > 25 .OR. TRIM(NAME) = 'Alan'");
    Table->Refresh();
    // Cleo at 30 and Bert at 40 pass by age, and Alan at 20 passes by name. Dora at 10 fails both
    // terms. No index is set, so record order holds.
    EXPECT_EQ(Names(Table), (std::vector<std::string>{"Alan", "Cleo", "Bert"})) << "ages 20, 30 and 40";
    fw::SetModalResponder(Previous);
}
