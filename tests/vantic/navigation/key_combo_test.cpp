// The index selector: its entries on dBASE and Paradox tables, the selection of the current index,
// switching by picking an entry, the shared switching flag, and the refusal of other datasets.
#include "vantic/navigation/key_combo.h"

#include "framework/core/keys.h"
#include "framework/data/query.h"
#include "framework/dialogs/dialogs.h"
#include "framework/forms/modal_responder.h"
#include "tests/framework/data/fixture.h"
#include "tests/vantic/base/layout_fixture.h"

namespace vantic::test {
namespace {

// Covers the index selector from first fill to refusal, with each test calling Open for a fresh
// people table and an unconnected combo. The test then connects the combo, by SetDataSource or
// through its data link, and compares the list, the selected entry and the table's current index
// name. The form owns the data sources, while the fixture owns the table and frees it in its
// destructor. Tests that loop over table kinds therefore free both combo and table themselves and
// null Table before calling Open again.
class KeyCombo : public LayoutTest {
protected:
    // People of a kind (".dbf" or ".db", the Paradox one keyed by ID), with two more indexes.
    void Open(const std::string& Extension, bool Indexed = true) {
        const std::string dir = datatest::ScratchDirectory();
        Table = datatest::TableOn(dir, datatest::MakePeople(dir, Extension));
        if (Indexed) {
            // Both indexes are added before the table is opened. Their order matters to the tests:
            // entry 0 is "(None)" or the primary index, BYNAME is entry 1 and BYAMOUNT is entry 2.
            Table->AddIndex("BYNAME", "NAME", {fw::ixCaseInsensitive});
            Table->AddIndex("BYAMOUNT", "AMOUNT", {fw::ixUnique, fw::ixDescending});
        }
        Table->Open();
        Source = new fw::TDataSource(Form);
        Source->SetDataSet(Table);
        Combo = Place<TxkDBKeyCombo>("Keys", fw::Rect(10, 10, 250, 31));
    }
    ~KeyCombo() override {
        // A test's responder may capture its local variables, which are gone by now, so it must
        // not stay installed.
        fw::SetModalResponder(nullptr);
        if (Table) Table->Free();
    }
    std::vector<std::string> Entries() const {
        std::vector<std::string> list;
        for (int i = 0; i < Combo->Items()->Count(); ++i) list.push_back(Combo->Items()->Strings(i));
        return list;
    }

    fw::TTable* Table = nullptr;
    fw::TDataSource* Source = nullptr;
    TxkDBKeyCombo* Combo = nullptr;
};

TEST_F(KeyCombo, ListsEachKindsIndexesWithTheirDetails) {
    // A dBASE table starts with "(None)", a Paradox table with its primary index in the same
    // place. Index options turn into bracketed marks, so ixUnique with ixDescending reads
    // "[Unique][Descend]".
    struct Case {
        const char* Extension;
        bool Indexed;
        std::vector<std::string> Entries;
    } cases[] = {
        {".dbf", false, {"(None)"}},
        {".dbf", true, {"(None)", "BYNAME : NAME : [Case]", "BYAMOUNT : AMOUNT : [Unique][Descend]"}},
        {".db",
         true,
         {"Primary Index : ID : [Unique]", "BYNAME : NAME : [Case]",
          "BYAMOUNT : AMOUNT : [Unique][Descend]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Extension) + (c.Indexed ? " indexed" : ""));
        Open(c.Extension, c.Indexed);
        EXPECT_TRUE(Entries().empty()) << "filled lazily";
        Combo->SetDataSource(Source);
        EXPECT_EQ(Entries(), c.Entries);
        EXPECT_EQ(Combo->ItemIndex(), 0);
        // The next pass places another control named Keys, so this one goes first.
        Combo->Free();
        Table->Free();
        Table = nullptr;
    }
}

TEST_F(KeyCombo, FillsOnTheFirstPaintAndSelectsTheCurrentIndex) {
    Open(".dbf");
    Table->SetIndexName("BYAMOUNT");
    // Connecting through the link leaves the list empty until a paint, whereas SetDataSource in
    // the other tests fills it at once.
    Combo->DataLink()->SetDataSource(Source);
    EXPECT_TRUE(Entries().empty());
    Combo->Invalidate();
    Driver.ProcessMessages();
    ASSERT_EQ(Entries().size(), 3u);
    EXPECT_EQ(Combo->ItemIndex(), 2);

    // Without details the current index is not recognised.
    Combo->SetShowDetails({});
    Combo->Refresh();
    EXPECT_EQ(Entries(), (std::vector<std::string>{"(None)", "BYNAME", "BYAMOUNT"}));
    EXPECT_EQ(Combo->ItemIndex(), 0);
}

TEST_F(KeyCombo, PickingAnEntrySwitchesTheIndex) {
    for (const char* extension : {".dbf", ".db"}) {
        SCOPED_TRACE(extension);
        Open(extension);
        Combo->SetDataSource(Source);
        // The starting point for the keys: Down goes from entry 1 to entry 2, BYAMOUNT, and Home
        // goes back to entry 0.
        Combo->SetItemIndex(1);
        // The user's pick goes through Change: the keyboard.
        Combo->SetFocus();
        Driver.PressKey(Form, fw::VK_DOWN);
        EXPECT_EQ(Table->IndexName(), "BYAMOUNT");
        Table->First();
        EXPECT_EQ(Table->FieldByName("AMOUNT")->AsFloat(), 50) << "re-sorted, largest first";
        Driver.PressKey(Form, fw::VK_HOME);
        EXPECT_EQ(Table->IndexName(), "") << "(None) and the primary index clear it";
        Combo->Free();
        Table->Free();
        Table = nullptr;
    }
}

TEST_F(KeyCombo, ASwitchInOneSelectorDoesNotRebuildTheOther) {
    Open(".dbf");
    Combo->SetDataSource(Source);
    // Both selectors listen to one source, so the switch made in the first is also announced to
    // the second.
    auto* other = Place<TxkDBKeyCombo>("Other", fw::Rect(10, 40, 250, 61));
    other->SetDataSource(Source);
    Combo->SetFocus();
    Driver.PressKey(Form, fw::VK_DOWN);
    ASSERT_EQ(Table->IndexName(), "BYNAME");
    EXPECT_EQ(other->ItemIndex(), 0) << "notified while the shared flag was set";
    Table->Next(); // a later change rebuilds it
    EXPECT_EQ(other->ItemIndex(), 1);
}

TEST_F(KeyCombo, ADatasetThatIsNoTableIsRefused) {
    Open(".dbf");
    Combo->SetDataSource(Source);
    auto* query = new fw::TQuery(Form);
    auto* querySource = new fw::TDataSource(Form);
    // The query has no SQL and is never opened; its class alone is enough for the refusal.
    querySource->SetDataSet(query);
    std::string warned;
    // The refusal opens a modal dialog that must be answered before SetDataSource returns. The
    // text is read before the click on OK closes it.
    fw::SetModalResponder([&](fw::TCustomForm* Dialog) {
        warned = fw::THeadlessDriver::Find(Dialog, "Message")->Caption();
        Driver.PostClick(fw::THeadlessDriver::Find(Dialog, "OK"));
    });
    Combo->SetDataSource(querySource);
    EXPECT_EQ(warned, "Can only be used with TTable objects.");
    EXPECT_EQ(Combo->DataSource(), Source);

    Source->Free();
    // Freeing the source must clear the combo's reference to it. The selection becomes -1, no
    // entry at all, which differs from 0 for "(None)".
    EXPECT_EQ(Combo->DataSource(), nullptr);
    EXPECT_TRUE(Entries().empty());
    EXPECT_EQ(Combo->ItemIndex(), -1);
}

} // namespace
} // namespace vantic::test
