/*
 * Drives the typed grid's cell editors by simulated keys, clicks and clock steps, then compares
 * what they show with what reaches the table's fields. A test gives a column its type, makes that
 * column current with Enter or EditText, and acts on the editor that the grid's TxkEditorSelector
 * has active: a check box, a memo, or the selector itself as text editor with a drop-down list.
 * The column type has to be set before the column is entered, since entering is what brings up the
 * matching editor.
 */
#include "tests/vantic/grid/grid_fixture.h"

#include "framework/core/keys.h"

namespace vantic::test {
namespace {

// Enter subtracts 1 because ColumnOfField counts the indicator as column 0 while SelectedIndex
// starts at the first data column.
class Editors : public GridTest {
protected:
    // Makes the field's column current (entering it, as the user's keys would).
    void Enter(const std::string& FieldName) { Grid->SetSelectedIndex(ColumnOfField(FieldName) - 1); }
    // Shows the text editor on a column of the current record.
    TxkEditorSelector* EditText(const std::string& FieldName) {
        Enter(FieldName);
        Press(fw::VK_F2);
        TxkEditorSelector* editor = Grid->EditorSelector();
        EXPECT_TRUE(editor && editor->Visible());
        return editor;
    }
    void ClickControl(fw::TControl* Control) {
        // Moving the clock past the double-click time makes successive calls count as separate
        // single clicks.
        Driver.Advance(fw::GetDoubleClickTime() + 1);
        Driver.MouseDown(Control, 4, 4);
        Driver.MouseUp(Control, 4, 4);
    }
    std::string Flag() const { return Table->FieldByName("FLAG")->AsString(); }
    bool Active() const { return Table->FieldByName("ACTIVE")->AsBoolean(); }
};

TEST_P(Editors, EnteringACheckColumnShowsTheCheckBoxWhichWritesTheFirstValue) {
    TVanticColumn* flag = Typed("FLAG");
    flag->SetColType(ctCheckBox);
    // Each list holds the values that match its state, separated by semicolons. The first is the
    // one written, so checking stores "Y" and unchecking stores "N", never "T" or "F".
    flag->SetCheckOnValue("Y;T");
    flag->SetCheckOffValue("N;F");
    Enter("FLAG");
    Driver.ProcessMessages();
    TxkEditorSelector* selector = Grid->EditorSelector();
    ASSERT_TRUE(selector);
    TxkGridCheckBox* box = selector->CheckBox();
    EXPECT_EQ(selector->ActiveEditor(), box);
    EXPECT_TRUE(box->Visible());
    // The selector only points to the check box here; its own text editor stays hidden.
    EXPECT_FALSE(selector->Visible());
    EXPECT_EQ(box->BoundsRect(), CellOf("FLAG", 0));
    EXPECT_TRUE(box->Checked()); // "Y"
    ClickControl(box);
    EXPECT_FALSE(box->Checked());
    EXPECT_EQ(Flag(), "N");
    ClickControl(box);
    EXPECT_EQ(Flag(), "Y");
    // On the next record the box shows that record's value ("n" matches the off list).
    Press(fw::VK_DOWN);
    EXPECT_EQ(Table->FieldByName("ID")->AsInteger(), 2);
    EXPECT_TRUE(box->Visible());
    EXPECT_FALSE(box->Checked());
    // A read-only grid keeps the value.
    Grid->SetReadOnly(true);
    ClickControl(box);
    // Record 2 holds "n". Had the click gone through, the unchecked box would have become checked
    // and stored "Y".
    EXPECT_EQ(Flag(), "n");
}

TEST_P(Editors, ABooleanCheckCellIsToggledByClicksAndTakesNoTyping) {
    Typed("ACTIVE")->SetColType(ctCheckBox);
    const bool before = Active();
    Enter("ACTIVE");
    Driver.ProcessMessages();
    TxkGridCheckBox* box = Grid->EditorSelector()->CheckBox();
    ClickControl(box);
    EXPECT_EQ(Active(), !before);
    ClickControl(box);
    EXPECT_EQ(Active(), before);
    // Without the check box (the editor hidden) a click on the current cell inverts the field.
    Press(fw::VK_ESCAPE);
    EXPECT_FALSE(box->Visible());
    // ClickCell doesn't move the clock itself, so without this step the click could pair with the
    // previous one as a double click.
    Driver.Advance(fw::GetDoubleClickTime() + 1);
    ClickCell(ColumnOfField("ACTIVE"), 1);
    EXPECT_EQ(Active(), !before);
    EXPECT_FALSE(Grid->EditorSelector()->Visible());
    Press(fw::VK_ESCAPE);
    // Typing opens no text editor over it.
    Driver.TypeText(Form, "f");
    EXPECT_FALSE(Grid->EditorSelector()->Visible());
}

TEST_P(Editors, TheToggleHonoursTheGridsEditingRules) {
    Typed("ACTIVE")->SetColType(ctCheckBox);
    Typed("FLAG")->SetColType(ctCheckBox);
    struct Case {
        const char* Name;
        std::function<void()> Setup;
    } cases[] = {
        {"read-only grid", [&] { Grid->SetReadOnly(true); }},
        {"no editing", [&] { Grid->SetOptions(Grid->Options() - fw::dgEditing); }},
        {"read-only field", [&] { Table->FieldByName("ACTIVE")->SetReadOnly(true); }},
        {"read-only column", [&] { Grid->Columns()->Items(ColumnOfField("ACTIVE") - 1)->SetReadOnly(true); }},
    };
    const bool before = Active();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Editing is blocked at a different level in each case: the grid, its options, the field
        // or the column.
        c.Setup();
        // Going to ID first makes ACTIVE be entered afresh under the case's setting.
        Enter("ID");
        Enter("ACTIVE");
        Driver.Advance(fw::GetDoubleClickTime() + 1);
        ClickCell(ColumnOfField("ACTIVE"), 1);
        // There may be no selector, for example when editing is off, and then the grid itself
        // takes the second click.
        ClickControl(Grid->EditorSelector() ? Grid->EditorSelector()->CheckBox()
                                            : static_cast<fw::TControl*>(Grid));
        EXPECT_EQ(Active(), before);
        // Undoes whatever any of the cases set, so that the next one is tested on its own.
        Grid->SetReadOnly(false);
        Grid->SetOptions(Grid->Options() + fw::dgEditing);
        Table->FieldByName("ACTIVE")->SetReadOnly(false);
        Grid->Columns()->Items(ColumnOfField("ACTIVE") - 1)->RestoreDefaults();
    }
}

TEST_P(Editors, ABooleanFieldOfAStandardColumnTakesTypingBesideACheckColumn) {
    Typed("FLAG")->SetColType(ctCheckBox);
    Enter("ACTIVE");
    Driver.TypeText(Form, "T");
    EXPECT_TRUE(Grid->EditorSelector() && Grid->EditorSelector()->Visible());
    // For text the selector is its own active editor, where a check column would give the check
    // box.
    EXPECT_EQ(Grid->EditorSelector()->ActiveEditor(), Grid->EditorSelector());
}

TEST_P(Editors, TheMemoEditorLoadsAndWritesTheMemo) {
    TVanticColumn* notes = Typed("NOTES");
    notes->SetColType(ctMemo);
    // Record 2 has the one-word memo "short"; record 1 holds 400 characters.
    Table->Next();
    Enter("NOTES");
    Driver.ProcessMessages();
    TxkGridMemo* memo = Grid->EditorSelector()->Memo();
    EXPECT_EQ(Grid->EditorSelector()->ActiveEditor(), memo);
    EXPECT_EQ(memo->Text(), "short");
    EXPECT_TRUE(memo->Focused());
    // The caret starts before the loaded text, so typing "er" gives "ershort".
    Driver.TypeText(Form, "er");
    // Leaving the cell writes the text into the field.
    Press(fw::VK_UP);
    EXPECT_EQ(Table->FieldByName("ID")->AsInteger(), 1);
    Table->Next();
    EXPECT_EQ(Table->FieldByName("NOTES")->AsString(), "ershort");
    // Tab goes to the grid unless the column wants it.
    Table->First();
    Enter("NOTES");
    Press(fw::VK_TAB);
    EXPECT_NE(Grid->SelectedField()->FieldName(), "NOTES");
}

TEST_P(Editors, APickListColumnOffersItsPickValues) {
    TVanticColumn* kind = Typed("KIND");
    kind->SetColType(ctPickList);
    kind->PickValues()->SetText("fruit\nnut\n");
    TxkEditorSelector* editor = EditText("KIND");
    EXPECT_EQ(editor->EditStyle(), fw::esPickList);
    Press(fw::VK_DOWN, {fw::ssAlt});
    fw::TDBGridPickList* list = editor->PickList();
    ASSERT_TRUE(editor->ListVisible());
    EXPECT_EQ(list->Items()->Count(), 2);
    EXPECT_EQ(list->Height(), 2 * list->ItemHeight() + 4);
    // KIND is "fruit" in the records, which is the first pick value, so the list opens on index 0.
    EXPECT_EQ(list->ItemIndex(), 0);
    // Incremental search, with its pause on the clock.
    Driver.TypeText(Form, "f");
    // The pause ends the search for "f", so "n" starts a new one and finds "nut"; typed at once it
    // would extend the search to "fn".
    Driver.Advance(3000);
    Driver.TypeText(Form, "n");
    EXPECT_EQ(list->ItemIndex(), 1);
    Press(fw::VK_RETURN);
    EXPECT_EQ(Table->FieldByName("KIND")->AsString(), "nut");
}

TEST_P(Editors, ALookupColumnListsTheNamedDataSource) {
    TVanticColumn* team = Typed("TEAM");
    team->SetColType(ctLookup);
    // The source is found by its component name, which the fixture sets. TEAM is the key that gets
    // stored and TITLE the text listed for it.
    team->SetLookupSource("TeamSource");
    team->SetLookupField("TEAM");
    team->SetLookupDisplay("TITLE");
    TxkEditorSelector* editor = EditText("TEAM");
    EXPECT_EQ(editor->EditStyle(), fw::esDataList);
    Press(fw::VK_DOWN, {fw::ssAlt});
    ASSERT_TRUE(editor->ListVisible());
    Press(fw::VK_DOWN);
    Press(fw::VK_RETURN);
    // Record 1 starts with team 1; one step down the list and Return store the key 2, not the
    // title.
    EXPECT_EQ(Table->FieldByName("TEAM")->AsInteger(), 2);
    // A source that is not on the form gives a plain editor.
    Press(fw::VK_ESCAPE);
    team->SetLookupSource("Nowhere");
    EXPECT_EQ(EditText("TEAM")->EditStyle(), fw::esSimple);
}

// The parameter is the table's file extension, so the tests run once on a dBASE table and once on
// a Paradox one.
INSTANTIATE_TEST_SUITE_P(Kinds, Editors, ::testing::Values(".dbf", ".db"), KindName);

} // namespace
} // namespace vantic::test
