// The record edit dialog: its window configured from the properties, modal and modeless, opened
// and released by the navigator's edit-dialog button, and switched to another data source.
#include "vantic/records/edit_dialog.h"
#include "vantic/records/label_edit.h"
#include "vantic/records/record_edit_form.h"

#include "framework/forms/modal_responder.h"
#include "tests/vantic/records/records_fixture.h"

namespace vantic::test {
namespace {

// The record edit dialog is driven here as a program would drive it: properties are set first,
// Execute builds and shows a TfrmRecordEdit, and Form() hands that window back for inspection. A
// modeless window is still there after Execute, so the tests read it directly. A modal one is gone
// by then, so CloseOnOpen copies what it needs into ShownCaption and ShownEdits while the window
// is up. The last test reaches the same window through a navigator's button instead of through
// Dialog.
class EditDialog : public RecordsTest {
protected:
    EditDialog() { Dialog = new TxkDBEditDialog(Form); }
    // Closes a modal window as soon as it is shown, noting what it showed.
    void CloseOnOpen() {
        // The responder captures the fixture and stays installed after this method returns, so a
        // test that calls it sets the responder back to nullptr before it ends.
        fw::SetModalResponder([this](fw::TCustomForm* Shown) {
            auto* window = fw::As<TfrmRecordEdit>(Shown);
            ShownCaption = window->Caption();
            ShownEdits = int(window->EditWindow->Edits().size());
            window->SetModalResult(fw::mrCancel);
        });
    }

    TxkDBEditDialog* Dialog;
    std::string ShownCaption;
    // No editor can have -1 edits, so a responder that never ran cannot pass for an empty editor.
    int ShownEdits = -1;
};

TEST_F(EditDialog, TheWindowTakesTheProperties) {
    EXPECT_EQ(Dialog->Caption(), "Record Edit Dialog");
    // The window's navigator gets the default buttons less the one that would open a further edit
    // dialog.
    EXPECT_EQ(Dialog->GetVisibleButtons(), xkDefaultVisibleButtons - bEditDialog);
    Dialog->SetDataSource(Source);
    Dialog->SetShowModal(false);
    Dialog->SetCaption("People");
    Dialog->SetDialogWidth(520);
    Dialog->SetDialogHeight(410);
    Dialog->SetNavFlat(true);
    Dialog->SetVisibleButtons({bFirst, bLast});
    Dialog->NavButtonHints()->Add("Go to the first person");
    Dialog->SetCharWidth(6);
    Dialog->SetEditLabelTextStyle(tsShadow);
    Dialog->SetTableNameTextStyle(tsNormal);
    Dialog->Execute(nullptr);
    TfrmRecordEdit* window = Dialog->Form();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->Visible());
    EXPECT_EQ(window->Caption(), "People");
    EXPECT_EQ(window->Width(), 520);
    EXPECT_EQ(window->Height(), 410);
    EXPECT_TRUE(window->Navigator->Flat());
    EXPECT_EQ(window->Navigator->GetVisibleButts(), (TxkButtons{bFirst, bLast}));
    EXPECT_EQ(window->Navigator->Hints()->Strings(0), "Go to the first person");
    EXPECT_EQ(window->Navigator->DataSource(), Source);
    EXPECT_EQ(window->StatusBar->DataSource(), Source);
    EXPECT_EQ(window->StatusBar->TextStyle(), tsNormal);
    TxkDBRecordEdit* editor = window->EditWindow;
    EXPECT_EQ(editor->CharWidth(), 6);
    ASSERT_EQ(editor->Edits().size(), size_t(People->FieldCount()));
    EXPECT_EQ(editor->Edits()[1]->LabelTextStyle(), tsShadow);
    // The second edit is the NAME field's; Carol is the record the table stands on after opening.
    EXPECT_EQ(editor->Edits()[1]->Text(), "Carol");
}

TEST_F(EditDialog, WithoutNavigatorAndStatusBarTheEditorFillsTheWindow) {
    Dialog->SetDataSource(Source);
    Dialog->SetShowModal(false);
    Dialog->SetShowNavigator(false);
    Dialog->SetShowStatusBar(false);
    Dialog->Execute(nullptr);
    Driver.ProcessMessages();
    TfrmRecordEdit* window = Dialog->Form();
    EXPECT_FALSE(window->Navigator->Visible());
    EXPECT_FALSE(window->StatusBar->Visible());
    EXPECT_EQ(window->EditWindow->BoundsRect(), window->ClientRect());
}

TEST_F(EditDialog, AModalWindowLivesOnlyWhileItIsShown) {
    Dialog->SetDataSource(Source);
    CloseOnOpen();
    Dialog->Execute(nullptr);
    EXPECT_EQ(ShownCaption, "Record Edit Dialog");
    EXPECT_EQ(ShownEdits, People->FieldCount());
    // After a modal run the dialog holds no window, unlike the modeless runs, where Form() stays
    // valid after Execute.
    EXPECT_EQ(Dialog->Form(), nullptr);
    fw::SetModalResponder(nullptr);
}

TEST_F(EditDialog, AtDesignTimeExecuteIsModal) {
    auto* designed = new fw::TForm(nullptr);
    auto* source = new fw::TDataSource(designed);
    source->SetDataSet(People);
    // Set before the dialog is constructed, because the dialog takes the form's data source in its
    // constructor, and the source must already exist by then.
    designed->SetDesigning(true);
    auto* dialog = new TxkDBEditDialog(designed);
    EXPECT_EQ(dialog->DataSource(), source);
    // Modeless is asked for, yet the responder still sees the window and Form() is null
    // afterwards: design time overrides the setting.
    dialog->SetShowModal(false);
    CloseOnOpen();
    dialog->Execute(nullptr);
    EXPECT_EQ(ShownEdits, People->FieldCount());
    EXPECT_EQ(dialog->Form(), nullptr);
    fw::SetModalResponder(nullptr);
    // Takes the dialog and the source with it, but not People, which the fixture frees.
    designed->Free();
}

TEST_F(EditDialog, ASecondSourceSwitchesTheOpenWindowAtOnce) {
    Dialog->SetDataSource(Source);
    Dialog->SetShowModal(false);
    Dialog->Execute(nullptr);
    TfrmRecordEdit* window = Dialog->Form();
    auto* other = new fw::TDataSource(Form);
    // Both sources feed the same table, so the texts would look alike; only comparing source
    // pointers shows the switch.
    other->SetDataSet(People);
    Dialog->SetDataSource(other);
    EXPECT_EQ(window->Navigator->DataSource(), other);
    EXPECT_EQ(window->StatusBar->DataSource(), other);
    // Without this check an editor with no edits would pass the loop untested.
    ASSERT_FALSE(window->EditWindow->Edits().empty());
    for (TxkDBLabelEdit* edit : window->EditWindow->Edits()) EXPECT_EQ(edit->DataSource(), other);
}

TEST_F(EditDialog, TheNavigatorButtonOpensAModelessWindowAndIsRaisedWhenItCloses) {
    auto* nav = Place<TxkDBNavigator>("Nav", fw::Rect(0, 0, 290, 25));
    nav->SetVisibleButts({bFirst, bNext, bEditDialog});
    nav->SetDataSource(Source);
    nav->SetRecordEditModal(false);
    nav->SetEditDialogCaption("People");
    fw::TSpeedButton* button = nav->Buttons(bEditDialog);
    ASSERT_TRUE(button->Enabled());
    Driver.Click(button);
    // The navigator's dialog is not at hand here, so the window is looked up among the screen's
    // forms.
    TfrmRecordEdit* window = nullptr;
    for (int i = 0; i < fw::Screen()->FormCount(); ++i)
        if (auto* found = dynamic_cast<TfrmRecordEdit*>(fw::Screen()->Forms(i))) window = found;
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->Visible());
    EXPECT_EQ(window->Caption(), "People");
    EXPECT_FALSE(window->StatusBar->Visible());
    // The window's navigator repeats the opening navigator's buttons except bEditDialog.
    EXPECT_EQ(window->Navigator->GetVisibleButts(), (TxkButtons{bFirst, bNext}));
    EXPECT_TRUE(button->Down());
    EXPECT_EQ(window->Opener(), button);
    // The window's own navigator moves the shared record.
    Driver.Click(window->Navigator->Buttons(bNext));
    EXPECT_EQ(People->FieldByName("NAME")->AsString(), "Alice");
    EXPECT_EQ(window->EditWindow->Edits()[1]->Text(), "Alice");
    // Closing only hides it, and raises the button.
    window->Close();
    Driver.ProcessMessages();
    EXPECT_FALSE(window->Visible());
    EXPECT_FALSE(button->Down());
    // Opened again, the same window comes back; the button going up hides it.
    Driver.Click(button);
    EXPECT_TRUE(window->Visible());
    EXPECT_TRUE(button->Down());
    // The button works as a toggle: this click finds it down, so it goes up and hides the window.
    Driver.Click(button);
    EXPECT_FALSE(window->Visible());
    EXPECT_FALSE(button->Down());
    // The navigator's dialog goes with the navigator, and its window with it.
    const int forms = fw::Screen()->FormCount();
    nav->Free();
    // The hidden window still counted among the screen's forms, so its release shows as exactly
    // one form fewer.
    EXPECT_EQ(fw::Screen()->FormCount(), forms - 1);
}

} // namespace
} // namespace vantic::test
