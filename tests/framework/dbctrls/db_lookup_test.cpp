// The lookup list and combo over a people list and an orders table whose PERSON field holds a
// person's ID: the key shown for the data record, a choice by mouse or key writing the key into
// the data field, several list fields, the drop-down and its closing, a list without a data
// side, typed searches, the pointer tracked in the dropped list and a lookup field as the data
// field — on both table kinds.
#include "framework/dbctrls/db_lookup.h"

#include "tests/framework/controls/ui_fixture.h"
#include "tests/framework/data/fixture.h"
#include "tests/framework/dbctrls/person_lookup.h"

namespace fw::test {
namespace {

using datatest::ScratchDirectory;

// Orders 1 to 3, for people 2, 5 and 9 (no such person).
std::string MakeOrders(const std::string& Directory, const std::string& Extension) {
    // The extension picks the table kind: ".db" makes Paradox, ".dbf" makes dBASE. The returned
    // name carries it too, so the caller can open the same file through a table object of its own.
    const std::string name = "orders" + Extension;
    TTable* table = datatest::TableOn(Directory, name);
    table->FieldDefs()->Add("ORDERNO", ftInteger, 0, true);
    table->FieldDefs()->Add("PERSON", ftInteger);
    // The unnamed primary index is for Paradox alone; a dBASE table has no primary key, so there
    // the records simply stay in the order they were appended.
    if (Extension == ".db") table->IndexDefs()->Add("", "ORDERNO", {ixPrimary});
    table->CreateTable();
    table->Open();
    const int people[] = {2, 5, 9};
    for (int i = 0; i < 3; ++i) {
        table->Append();
        table->FieldByName("ORDERNO")->SetAsInteger(i + 1);
        table->FieldByName("PERSON")->SetAsInteger(people[i]);
        table->Post();
    }
    // This object serves to create and fill the file. The fixture opens the orders again by name
    // after this one has gone.
    table->Free();
    return name;
}

// Fixture with both tables open in one scratch directory and a data source over each. Orders
// starts on order 1, so PERSON is 2 and a bound control starts on Bob, which is what most
// expectations below build on. GetParam() is the file extension.
class Lookup : public UiTest, public testing::WithParamInterface<const char*> {
protected:
    Lookup() {
        const std::string directory = ScratchDirectory();
        People = datatest::TableOn(directory, datatest::MakePeople(directory, GetParam()));
        Orders = datatest::TableOn(directory, MakeOrders(directory, GetParam()));
        People->Open();
        Orders->Open();
        PeopleSource = new TDataSource(Form);
        PeopleSource->SetDataSet(People);
        OrderSource = new TDataSource(Form);
        OrderSource->SetDataSet(Orders);
    }
    // The form goes first, taking its controls and the data sources it owns while the tables they
    // refer to still exist. The tables do not belong to the form and are freed here by hand.
    ~Lookup() override {
        Form->Free();
        Driver.ProcessMessages();
        Orders->Free();
        People->Free();
    }
    // Creates a control bound on both sides: PERSON of the current order as the data field, ID as
    // the key and NAME and AMOUNT as list columns 0 and 1. With WithData false the data side stays
    // unset and the control holds its key itself. The form is shown here, so a test can send input
    // as soon as this returns.
    template <class T> T* Bind(const std::string& Name, TRect Bounds, bool WithData = true) {
        T* c = Add<T>(Name, Form, Bounds);
        if (WithData) {
            c->SetDataSource(OrderSource);
            c->SetDataField("PERSON");
        }
        c->SetListSource(PeopleSource);
        c->SetKeyField("ID");
        c->SetListField("NAME;AMOUNT");
        Form->Show();
        Driver.ProcessMessages();
        return c;
    }
    // Reads the current order's field buffer, so an edit not yet posted is seen here, and Cancel
    // brings the stored value back.
    engine::TValue Person() const { return Orders->FieldByName("PERSON")->Value(); }
    // The list row showing a person, in the list's current window.
    int RowOf(TDBLookupListBox* List, const std::string& Name) {
        for (int row = 0; row < List->RowCount(); ++row)
            if (List->RowText(row, 0) == Name) return row;
        // A person outside the visible window counts as not found. Callers must check for -1
        // before working out a mouse position from the row.
        return -1;
    }

    // Freed by the destructor. A bound list moves the cursor of People, so tests read the chosen
    // person from this same object.
    TTable* People;
    TTable* Orders;
    TDataSource* PeopleSource;
    TDataSource* OrderSource;
};

// A key as a number: dBASE numbers come back as floating values, Paradox integers as integers.
double Id(const engine::TValue& Key) {
    // A null or non-numeric key becomes -1, which matches none of the IDs used here, so the
    // comparison fails instead of throwing.
    return engine::ToNumber(Key).value_or(-1);
}
// Builds an integer key for both kinds, though a dBASE ID reads back as a floating value. Setting
// Key(3) must still find Carol there.
const engine::TValue Key(int Id) {
    return engine::TValue(std::int64_t{Id});
}

// KeyValue follows the data field, and the cursor of People follows KeyValue as long as the list
// has that key.
TEST_P(Lookup, ListBoxShowsTheListFieldsAndFollowsTheDataRecord) {
    auto* list = Bind<TDBLookupListBox>("List", Rect(10, 10, 200, 200));
    ASSERT_TRUE(list->ListActive());
    ASSERT_EQ(list->ListFields().size(), 2u);
    EXPECT_EQ(Id(list->KeyValue()), 2);
    EXPECT_EQ(People->FieldByName("NAME")->AsString(), "Bob"); // the list source sits on the key
    const int bob = RowOf(list, "Bob");
    ASSERT_GE(bob, 0);
    // The expected text comes from the current record of People, which is right because the check
    // above has shown that it stands on Bob.
    EXPECT_EQ(list->RowText(bob, 1), People->FieldByName("AMOUNT")->DisplayText());
    Orders->Next();
    EXPECT_EQ(Id(list->KeyValue()), 5);
    EXPECT_EQ(People->FieldByName("NAME")->AsString(), "Eve");
    Orders->Next(); // a key the list does not have
    // The key comes from the data field and not from a list row, so 9 is reported although no
    // person has it.
    EXPECT_EQ(Id(list->KeyValue()), 9);
}

// A press and release on a row puts the order into edit state and writes the key there; posting is
// left to the caller.
TEST_P(Lookup, AClickOnARowWritesItsKeyIntoTheDataField) {
    auto* list = Bind<TDBLookupListBox>("List", Rect(10, 10, 200, 200));
    std::vector<std::string> clicks;
    list->OnClick = [&](TObject*) { clicks.push_back("click"); };
    const int dave = RowOf(list, "Dave");
    ASSERT_GE(dave, 0);
    Driver.Click(list); // settle the focus first
    // The focusing click lands on the list too and may choose a row. Cancelling the edit and
    // clearing the log make what follows the work of the second click alone.
    Orders->Cancel();
    clicks.clear();
    // The middle of Dave's row: 2 pixels down to the first row, then whole rows, then half a row.
    // With row 3 and an item height of 16 that is 2 + 48 + 8 = 58.
    const int y = 2 + dave * list->ItemHeight() + list->ItemHeight() / 2;
    Driver.MouseDown(list, 20, y);
    Driver.MouseUp(list, 20, y);
    EXPECT_EQ(Orders->State(), dsEdit);
    EXPECT_EQ(Id(Person()), 4);
    EXPECT_EQ(Id(list->KeyValue()), 4);
    EXPECT_EQ(clicks.size(), 1u);
    Orders->Post();
    Orders->First();
    EXPECT_EQ(Id(Person()), 4);
    EXPECT_TRUE(Errors.empty());
}

// Home, Down and End choose the first, second and last record in table order. The expected IDs are
// read from People rather than written out, so the test does not depend on how a table kind orders
// its records.
TEST_P(Lookup, ArrowKeysChooseTheNeighbouringRecord) {
    auto* list = Bind<TDBLookupListBox>("List", Rect(10, 10, 200, 200));
    list->SetFocus();
    People->First();
    const std::string first = People->FieldByName("NAME")->AsString();
    Driver.PressKey(Form, VK_HOME);
    EXPECT_EQ(People->FieldByName("NAME")->AsString(), first);
    Driver.PressKey(Form, VK_DOWN);
    // Walks to the second record to learn its ID. Moving People directly like this must not write
    // to the order, since PERSON is compared afterwards.
    People->First();
    People->Next();
    EXPECT_EQ(Id(Person()), Id(People->FieldByName("ID")->Value()));
    Driver.PressKey(Form, VK_END);
    People->Last();
    EXPECT_EQ(Id(Person()), Id(People->FieldByName("ID")->Value()));
    // The key presses left their choice in an unposted edit, so cancelling brings back Bob's 2.
    Orders->Cancel();
    EXPECT_EQ(Id(Person()), 2);
}

// Two separate guards are tried with the same key: ReadOnly on the control, then AutoEdit on the
// data source. ReadOnly is switched off before the second try, so that one rests on AutoEdit
// alone.
TEST_P(Lookup, AReadOnlyListOrDataSourceWritesNothing) {
    auto* list = Bind<TDBLookupListBox>("List", Rect(10, 10, 200, 200));
    list->SetReadOnly(true);
    list->SetFocus();
    Driver.PressKey(Form, VK_END);
    EXPECT_EQ(Orders->State(), dsBrowse);
    list->SetReadOnly(false);
    OrderSource->SetAutoEdit(false);
    Driver.PressKey(Form, VK_END);
    EXPECT_EQ(Orders->State(), dsBrowse);
    EXPECT_EQ(Id(Person()), 2);
}

TEST_P(Lookup, ComboShowsTheListFieldOfTheKey) {
    auto* combo = Bind<TDBLookupComboBox>("Combo", Rect(10, 10, 160, 31));
    EXPECT_EQ(combo->Text(), "Bob");
    // The index picks which of the list fields the combo shows: 0 is NAME, 1 is AMOUNT. The key
    // does not change, so People still stands on Bob and supplies the expected text.
    combo->SetListFieldIndex(1);
    EXPECT_EQ(combo->Text(), People->FieldByName("AMOUNT")->DisplayText());
    combo->SetListFieldIndex(0);
    Orders->Next();
    EXPECT_EQ(combo->Text(), "Eve");
    Orders->Next();
    EXPECT_EQ(combo->Text(), ""); // no person 9
    Orders->First();
    EXPECT_EQ(combo->Text(), "Bob");
}

// Moving in the dropped list changes the list's own key and the cursor of People. The order's
// field changes on Enter, while Esc puts People back on Bob.
TEST_P(Lookup, ComboDropsDownAndEnterOrEscCloseIt) {
    auto* combo = Bind<TDBLookupComboBox>("Combo", Rect(10, 10, 160, 31));
    combo->OnDropDown = [this](TObject*) { Log("drop down"); };
    combo->OnCloseUp = [this](TObject*) { Log("close up"); };
    combo->SetFocus();
    People->Locate("NAME", {"Bob"}, {});
    // Needs a record before Bob. The cursor is left off Bob here, and opening the list must bring
    // it back to the combo's key.
    People->Prior(); // Bob's neighbour above, in the list's own order
    const std::string above = People->FieldByName("NAME")->AsString();
    const double aboveId = Id(People->FieldByName("ID")->Value());
    // Esc has to come first. It leaves PERSON at 2 and the order in browse state, so the Enter
    // case starts from the same point; the other way round, the second case would open on the
    // neighbour and fail the check for key 2.
    struct Case {
        Word Close;
        bool Chosen;
    } cases[] = {{VK_ESCAPE, false}, {VK_RETURN, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Close);
        Driver.PressKey(Form, VK_F4);
        ASSERT_TRUE(combo->ListVisible());
        EXPECT_EQ(Id(combo->DataList()->KeyValue()), 2);
        Driver.PressKey(Form, VK_UP);
        EXPECT_EQ(People->FieldByName("NAME")->AsString(), above);
        EXPECT_EQ(Id(Person()), 2); // only the list moved
        Driver.PressKey(Form, c.Close);
        EXPECT_FALSE(combo->ListVisible());
        EXPECT_EQ(Id(Person()), c.Chosen ? aboveId : 2);
        EXPECT_EQ(Orders->State(), c.Chosen ? dsEdit : dsBrowse);
        EXPECT_EQ(combo->Text(), c.Chosen ? above : "Bob");
        EXPECT_EQ(People->FieldByName("NAME")->AsString(), c.Chosen ? above : "Bob");
    }
    EXPECT_EQ(Events, (Strings{"drop down", "close up", "drop down", "close up"}));
}

TEST_P(Lookup, AClickInTheDroppedListChoosesTheRow) {
    auto* combo = Bind<TDBLookupComboBox>("Combo", Rect(10, 10, 160, 31));
    Driver.Click(combo);
    ASSERT_TRUE(combo->ListVisible());
    TPopupDataList* list = combo->DataList();
    // Messages still waiting from the opening click must not close the list again.
    Driver.ProcessMessages();
    ASSERT_TRUE(combo->ListVisible());
    const int dave = RowOf(list, "Dave");
    ASSERT_GE(dave, 0);
    const int y = 2 + dave * list->ItemHeight() + list->ItemHeight() / 2;
    Driver.MouseDown(list, 20, y);
    Driver.MouseUp(list, 20, y);
    EXPECT_FALSE(combo->ListVisible());
    EXPECT_EQ(Id(Person()), 4);
    EXPECT_EQ(combo->Text(), "Dave");
    // The second round starts with PERSON at 4, so closing without a choice has to leave 4 in
    // place.
    Driver.Click(combo);
    EXPECT_TRUE(combo->ListVisible());
    Driver.Click(combo); // a second click closes it unchosen
    EXPECT_FALSE(combo->ListVisible());
    EXPECT_EQ(Id(Person()), 4);
    EXPECT_TRUE(Errors.empty());
}

// With no data field the combo keeps the key itself. A choice from the list changes KeyValue and
// leaves the orders table in browse state.
TEST_P(Lookup, WithoutADataFieldTheChoiceIsTheKeyValue) {
    auto* combo = Bind<TDBLookupComboBox>("Combo", Rect(10, 10, 160, 31), false);
    EXPECT_TRUE(combo->KeyValue().IsNull());
    EXPECT_EQ(combo->Text(), "");
    combo->SetKeyValue(Key(3));
    EXPECT_EQ(combo->Text(), "Carol");
    combo->SetFocus();
    Driver.PressKey(Form, VK_F4);
    Driver.PressKey(Form, VK_END);
    Driver.PressKey(Form, VK_RETURN);
    // Moves People to the record that End should have chosen; the ID and the name expected below
    // are both read from it.
    People->Last();
    EXPECT_EQ(Id(combo->KeyValue()), Id(People->FieldByName("ID")->Value()));
    EXPECT_EQ(combo->Text(), People->FieldByName("NAME")->AsString());
    EXPECT_EQ(Orders->State(), dsBrowse);
}

// An inactive list shows no text and does not drop down. Reopening the table brings Bob back
// without the key being set again, and freeing the list source clears the combo's pointer to it.
TEST_P(Lookup, ClosingTheListSourceEmptiesTheList) {
    auto* combo = Bind<TDBLookupComboBox>("Combo", Rect(10, 10, 160, 31));
    People->Close();
    EXPECT_FALSE(combo->ListActive());
    EXPECT_EQ(combo->Text(), "");
    combo->SetFocus();
    Driver.PressKey(Form, VK_F4);
    EXPECT_FALSE(combo->ListVisible());
    People->Open();
    EXPECT_EQ(combo->Text(), "Bob");
    PeopleSource->Free();
    EXPECT_EQ(combo->ListSource(), nullptr);
    EXPECT_EQ(combo->Text(), "");
}

// Each typed character extends one search text, and a match writes its key to PERSON at once. "d"
// and "da" both give 4, and 3 seconds later "e" starts afresh and gives 5. "ez" matches nobody, so
// 5 stays; Backspace then clears the text, so "c" gives 3 instead of extending what went before.
TEST_P(Lookup, TypingChoosesTheFirstRecordStartingWithTheTextUntilAPause) {
    auto* list = Bind<TDBLookupListBox>("List", Rect(10, 10, 200, 200));
    list->SetFocus();
    struct Step {
        const char* Typed;
        // Milliseconds the test clock moves on before the key is typed; 0 keeps adding to the same
        // search text.
        Int64 PauseBefore;
        int Expected;
    } steps[] = {
        {"d", 0, 4},    {"a", 0, 4}, // "da" is still Dave
        {"e", 3000, 5}, {"z", 0, 5}, // a new text after the pause; one nothing starts with changes nothing
        {"\b", 0, 5},   {"c", 0, 3}, // Backspace starts the text again
        {"A", 3000, 1},              // in any case
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.Typed);
        if (step.PauseBefore) Driver.Advance(step.PauseBefore);
        Driver.TypeText(Form, step.Typed);
        EXPECT_EQ(Id(Person()), step.Expected);
    }
    EXPECT_EQ(Orders->State(), dsEdit);

    // Only a string list field is searched.
    Orders->Cancel();
    list->SetListField("AMOUNT");
    // The pause ends the search begun with "A", so "1" is tried as a text of its own. PERSON
    // staying at 2 then comes from the field type and not from a leftover prefix.
    Driver.Advance(3000);
    Driver.TypeText(Form, "1");
    EXPECT_EQ(Id(Person()), 2);
}

// Pointer and typing both move the key of the dropped list, from 2 to 4 and then to 5, while
// PERSON keeps 2 until Enter writes the 5.
TEST_P(Lookup, TheDroppedListFollowsThePointerAndSearchesAsTyped) {
    auto* combo = Bind<TDBLookupComboBox>("Combo", Rect(10, 10, 160, 31));
    combo->SetFocus();
    Driver.PressKey(Form, VK_F4);
    TPopupDataList* list = combo->DataList();
    const int dave = RowOf(list, "Dave");
    ASSERT_GE(dave, 0);
    // A move with no button pressed is enough to select the row under the pointer.
    Driver.MouseMove(list, 20, 2 + dave * list->ItemHeight() + list->ItemHeight() / 2);
    EXPECT_EQ(Id(list->KeyValue()), 4);
    EXPECT_EQ(Id(Person()), 2); // only the list moved
    Driver.TypeText(Form, "e");
    EXPECT_EQ(Id(list->KeyValue()), 5);
    EXPECT_EQ(Id(Person()), 2);
    Driver.PressKey(Form, VK_RETURN);
    EXPECT_EQ(Id(Person()), 5);
    EXPECT_EQ(combo->Text(), "Eve");
    // With the list up no more, typing chooses at once.
    Driver.Advance(3000);
    // The pause above ends the search that began with "e"; otherwise "c" would extend it and match
    // nobody.
    Driver.TypeText(Form, "c");
    EXPECT_EQ(Id(Person()), 3);
}

TEST_P(Lookup, ALookupDataFieldBringsItsListAndTakesTheKey) {
    // The table is closed while its field objects are built, since fields are added to a dataset
    // before it opens.
    Orders->Close();
    TField* who = AddPersonLookup(Orders, People, {{"ORDERNO", ftInteger}, {"PERSON", ftInteger}});
    Orders->Open();
    auto* list = Add<TDBLookupListBox>("List", Form, Rect(10, 40, 200, 200));
    auto* combo = Add<TDBLookupComboBox>("Combo", Form, Rect(10, 10, 160, 31));
    // Neither control gets a list source, key field or list field. These come from the lookup
    // field WHO, which is all that is set here. The casts give the braced list a single element
    // type.
    for (TDBLookupControl* control :
         {static_cast<TDBLookupControl*>(list), static_cast<TDBLookupControl*>(combo)}) {
        control->SetDataSource(OrderSource);
        control->SetDataField("WHO");
    }
    Form->Show();
    Driver.ProcessMessages();
    EXPECT_TRUE(combo->LookupMode());
    EXPECT_TRUE(combo->ListActive());
    EXPECT_EQ(combo->Field(), who);
    EXPECT_EQ(combo->ListSource(), nullptr); // its own properties stay as they were
    EXPECT_EQ(Id(combo->KeyValue()), 2);
    EXPECT_EQ(combo->Text(), "Bob");
    EXPECT_EQ(Id(list->KeyValue()), 2);

    combo->SetFocus();
    Driver.PressKey(Form, VK_F4);
    // The choice goes into the key field PERSON as 4; WHO is then worked out from it and reads
    // "Dave".
    Driver.TypeText(Form, "d");
    Driver.PressKey(Form, VK_RETURN);
    EXPECT_EQ(Orders->State(), dsEdit);
    EXPECT_EQ(Id(Person()), 4);
    EXPECT_EQ(who->AsString(), "Dave");
    EXPECT_EQ(combo->Text(), "Dave");
    EXPECT_EQ(Id(list->KeyValue()), 4); // the other control follows the key field
    Orders->Post();
    Orders->First();
    EXPECT_EQ(Id(Person()), 4);

    // An ordinary field again gives the control its own list side back.
    combo->SetDataField("PERSON");
    // The combo was given no list source of its own, so leaving lookup mode leaves it without an
    // active list.
    EXPECT_FALSE(combo->LookupMode());
    EXPECT_FALSE(combo->ListActive());
    EXPECT_TRUE(Errors.empty());
}

// The value is used as the file extension, so it decides which kind of table both helper functions
// create.
INSTANTIATE_TEST_SUITE_P(BothKinds, Lookup, testing::Values(".dbf", ".db"));

} // namespace
} // namespace fw::test
