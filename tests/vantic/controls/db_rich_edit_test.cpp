// The data-aware rich edit and memo: rich text through a Paradox formatted memo and a dBASE memo,
// the placeholder, the formatting keys and menu, the keyboard rules, and the caret's row and
// column.
#include "vantic/controls/db_memo.h"
#include "vantic/controls/db_rich_edit.h"

#include "framework/core/keys.h"
#include "framework/core/writer.h"
#include "tests/vantic/controls/data_fixture.h"

namespace vantic::test {
namespace {

// A table of notes of a kind: ID and NOTES, a formatted memo in Paradox and a memo in dBASE.
class RichEditTest : public LayoutTest, public ::testing::WithParamInterface<const char*> {
protected:
    // Runs once for each table kind, with the file extension as the parameter. Both records hold
    // plain text, so rich text found later must have been written by the control.
    RichEditTest() {
        const std::string dir = datatest::ScratchDirectory();
        const std::string ext = GetParam();
        Notes = datatest::TableOn(dir, "notes" + ext);
        Notes->FieldDefs()->Add("ID", fw::ftInteger, 0, true);
        // The extension decides the field type, and only the Paradox table gets a primary index.
        Notes->FieldDefs()->Add("NOTES", ext == ".db" ? fw::ftFmtMemo : fw::ftMemo);
        if (ext == ".db") Notes->IndexDefs()->Add("", "ID", {fw::ixPrimary});
        Notes->CreateTable();
        Notes->Open();
        for (int id : {1, 2}) {
            Notes->Append();
            Notes->FieldByName("ID")->SetAsInteger(id);
            Notes->FieldByName("NOTES")->SetAsString(id == 1 ? "plain words" : "second");
            Notes->Post();
        }
        Notes->First();
        Source = new fw::TDataSource(Form);
        Source->SetDataSet(Notes);
        Edit = Place<TxkDBRichEdit>("Rich", fw::Rect(10, 10, 250, 120));
        Edit->SetDataSource(Source);
        Edit->SetDataField("NOTES");
    }
    ~RichEditTest() override {
        // The forms are freed before the table, since the edit and its data source are still
        // attached to it.
        for (int i = fw::Screen()->FormCount() - 1; i >= 0; --i) fw::Screen()->Forms(i)->Free();
        Notes->Free();
    }

    fw::TTable* Notes;
    fw::TDataSource* Source;
    TxkDBRichEdit* Edit;
};

// The parameters start with a dot, which is not allowed in a test name, so each kind gets a
// readable name of its own.
INSTANTIATE_TEST_SUITE_P(Kinds, RichEditTest, ::testing::Values(".db", ".dbf"), [](const auto& Info) {
    return std::string(Info.param) == ".db" ? "Paradox" : "dBASE";
});

TEST_P(RichEditTest, BoldTextRoundTripsThroughTheBlobAsRichText) {
    EXPECT_EQ(Edit->Text(), "plain words"); // a blob that is no RTF loads as plain text
    Edit->SetFocus();
    Edit->SetSelStart(0);
    Edit->SetSelLength(5);
    // The shortcut formats the five selected characters, "plain", and puts the record into edit
    // state without a call to Edit.
    Driver.PressKey(Form, 'B', {fw::ssCtrl});
    EXPECT_EQ(Notes->State(), fw::dsEdit);
    EXPECT_TRUE(Edit->SelAttributes()->Style().Contains(fw::fsBold));
    Notes->Post();
    EXPECT_TRUE(fw::IsRtf(Notes->FieldByName("NOTES")->AsString()));
    // Closing and reopening makes the control load the text from the table again, so the checks
    // below see what was stored and not what was still in the editor.
    Notes->Close();
    Notes->Open();
    EXPECT_EQ(Edit->Text(), "plain words");
    // Position 1 lies inside the bold "plain". Position 7, checked afterwards, lies inside
    // "words", which must have stayed normal.
    Edit->SetSelStart(1);
    Edit->SetSelLength(1);
    EXPECT_TRUE(Edit->SelAttributes()->Style().Contains(fw::fsBold));
    Edit->SetSelStart(7);
    EXPECT_FALSE(Edit->SelAttributes()->Style().Contains(fw::fsBold));
}

TEST_P(RichEditTest, WithoutAutoDisplayTheLabelShowsAndKeysWaitForEnter) {
    Edit->SetAutoDisplay(false);
    Notes->FieldByName("NOTES")->SetDisplayLabel("Notes");
    // AutoDisplay is already off, so moving to the second record shows the field's label in
    // brackets instead of loading its text.
    Notes->Next();
    EXPECT_EQ(Edit->Text(), "(Notes)");
    EXPECT_FALSE(Edit->ContentLoaded());
    Edit->SetFocus();
    // While the label shows, typed characters are dropped. Otherwise they would end up in the
    // label or start an edit of a text that the user has not seen.
    Driver.TypeText(Form, "xy");
    EXPECT_EQ(Edit->Text(), "(Notes)");
    EXPECT_EQ(Notes->State(), fw::dsBrowse);
    Driver.PressKey(Form, fw::VK_RETURN);
    EXPECT_EQ(Edit->Text(), "second");
    // After Enter has loaded the text, the same kind of typing is accepted and starts the edit.
    Driver.TypeText(Form, "z");
    EXPECT_EQ(Notes->State(), fw::dsEdit);
    EXPECT_NE(Edit->Text().find('z'), std::string::npos);
    // Tab must not leave a tab character in the text.
    Driver.PressKey(Form, fw::VK_TAB);
    EXPECT_EQ(Edit->Text().find('\t'), std::string::npos);
}

TEST_P(RichEditTest, TheMenuOfALoadedFormChecksTheSelectionsStyles) {
    auto* plain = new TxkDBRichEdit(Form);
    EXPECT_EQ(plain->FormatMenu(), nullptr); // created in code: no menu
    const std::string text = "object F: TForm\n  object R: TxkDBRichEdit\n  end\nend\n";
    // The format menu appears when the control is read from a form's text, unlike the control
    // built in code above.
    fw::TComponent* form = fw::ReadComponentFromText(text, nullptr);
    auto* read = static_cast<TxkDBRichEdit*>(form->FindComponent("R"));
    ASSERT_NE(read->FormatMenu(), nullptr);
    EXPECT_EQ(read->PopupMenu(), nullptr); // the form's popup menu stays the form's
    // The control moves to the fixture's visible form so that it can take the focus, keys and
    // clicks. It still belongs to the form that was read, and the Free at the end removes it with
    // that form.
    read->SetParent(Form);
    read->SetBounds(10, 130, 200, 60);
    read->SetDataSource(Source);
    read->SetDataField("NOTES");
    read->SetFocus();
    read->SetSelStart(0);
    read->SetSelLength(5);
    // Bold and underline are both set on the first five characters, which should check the menu's
    // items 2 and 5 and no others.
    Driver.PressKey(Form, 'B', {fw::ssCtrl});
    Driver.PressKey(Form, 'U', {fw::ssCtrl});
    fw::TPopupMenu* menu = read->FormatMenu();
    ASSERT_EQ(menu->Items()->Count(), 6);
    EXPECT_EQ(menu->Items()->Items(2)->Caption(), "&Bold\t^B");
    // The right click must open the control's own menu, with one level showing. It is closed again
    // before the checks are read.
    Driver.Click(read, fw::mbRight);
    ASSERT_EQ(menu->LevelCount(), 1);
    menu->CloseMenu();
    const bool checks[] = {false, false, true, false, false, true};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(menu->Items()->Items(i)->Checked(), checks[i]) << i;
    menu->Items()->Items(4)->Click(); // strikeout
    EXPECT_TRUE(read->SelAttributes()->Style().Contains(fw::fsStrikeOut));
    form->Free();
}

TEST_P(RichEditTest, RowAndColumnFollowTheCaret) {
    // Without a parent there is no caret to ask about, so both numbers must simply be 0.
    auto* loose = new TxkDBRichEdit(nullptr);
    EXPECT_EQ(loose->Row(), 0);
    EXPECT_EQ(loose->Column(), 0);
    loose->Free();
    Notes->Edit();
    Notes->FieldByName("NOTES")->SetAsString("one\r\ntwo two\r\nthree");
    // Rows count from 0. "one" and its line break take five characters, so row 1 begins at
    // position 5.
    Edit->SetRow(1);
    EXPECT_EQ(Edit->SelStart(), 5);
    Edit->SetColumn(3);
    EXPECT_EQ(Edit->Column(), 3);
    // A column past the end of the line stops there: "two two" has 7 characters, so 40 becomes 7
    // and the caret does not run on into row 2.
    Edit->SetColumn(40);
    EXPECT_EQ(Edit->Column(), 7);
    EXPECT_EQ(Edit->Row(), 1);
    Notes->Cancel();
}

TEST_P(RichEditTest, WithoutAFieldTheLastTextStays) {
    // Closing the table takes the field away from the control, but the text shown last must not be
    // cleared.
    Notes->Close();
    EXPECT_EQ(Edit->Text(), "plain words");
}

TEST(DBMemo, AddsRowAndColumnAndBindsInTheDesigner) {
    // This test has no fixture, so it brings its own driver, which must exist before the form is
    // created.
    fw::THeadlessDriver driver;
    auto* form = new fw::TForm(nullptr);
    auto* first = new fw::TDataSource(form);
    form->SetDesigning(true);
    auto* memo = new TxkDBMemo(form);
    EXPECT_EQ(memo->DataSource(), first);
    // The memo has no parent yet, and asking for its row must still give 0.
    EXPECT_EQ(memo->Row(), 0);
    form->Free();
}

} // namespace
} // namespace vantic::test
