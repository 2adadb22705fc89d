// The record editor: the layouts it generates from fields and settings, what it keeps, what it
// rebuilds, and its labels through removal and scrolling.
#include "vantic/records/label_edit.h"
#include "vantic/records/record_edit.h"

#include "framework/stdctrls/paint_box.h"
#include "tests/vantic/records/records_fixture.h"

namespace vantic::test {
namespace {

// Attaching a data source to the editor makes it generate one labelled edit for each visible
// field, and these tests check where the edits land and when they are replaced. Most tests choose
// the visible fields with Fields, set the source, then change something and look at Edits() again.
// Whether a change kept the edits or rebuilt them is told by hints: MarkEdits writes one on the
// present edits and MarkedEdits counts the survivors. Since a rebuild replaces the edit objects,
// pointers taken before it must not be used after it.
class RecordEdit : public RecordsTest {
protected:
    RecordEdit() {
        Editor = Place<TxkDBRecordEdit>("Editor", fw::Rect(0, 0, 600, 400));
        // An edit's height on the editor, before the editor's font reaches it.
        auto* probe = new TxkDBLabelEdit(nullptr);
        // The height is taken with the editor as parent, since that is where the generated edits
        // live. The probe has no owner and is freed here, so it does not disturb the control
        // counts the tests compare.
        probe->SetParent(Editor);
        EditHeight = probe->Height();
        probe->Free();
    }
    // Shows only the named fields (in the table's order), with these display widths.
    void Fields(const std::vector<std::pair<std::string, int>>& Shown) {
        // Everything is hidden first, so a field left out of the list cannot stay visible from an
        // earlier call. Callers list the fields in table order, because the layout test compares
        // Shown[k] with the k-th edit.
        for (int i = 0; i < People->FieldCount(); ++i) People->Fields(i)->SetVisible(false);
        for (const auto& [name, width] : Shown) {
            People->FieldByName(name)->SetVisible(true);
            People->FieldByName(name)->SetDisplayWidth(width);
        }
    }
    // Marks the edits there are now, to tell them from ones made later.
    void MarkEdits() {
        for (TxkDBLabelEdit* edit : Editor->Edits()) edit->SetHint("old");
    }
    int MarkedEdits() const {
        int marked = 0;
        for (TxkDBLabelEdit* edit : Editor->Edits()) marked += edit->Hint() == "old";
        return marked;
    }
    std::vector<fw::TRect> Bounds() const {
        std::vector<fw::TRect> bounds;
        for (TxkDBLabelEdit* edit : Editor->Edits()) bounds.push_back(edit->BoundsRect());
        return bounds;
    }

    TxkDBRecordEdit* Editor;
    int EditHeight = 0;
};

TEST_F(RecordEdit, LayoutsByFieldsAndSettings) {
    struct Case {
        const char* Name;
        std::vector<std::pair<std::string, int>> Shown;
        int EditBoxLeft, FirstBoxTop, VerticalInterval, CharWidth, MaxWidth;
        // The members from here on are expected results; those above are the input.
        int Left;
        std::vector<int> Widths;
        int FirstTop;
    };
    // Widths are characters times CharWidth: ID at 3 gives 3 * 2 * 10 = 60, NOTES at 80 is cut to
    // 40 and gives 400, and NAME at 20 with MaxWidth 15 and CharWidth 7 gives 105. A FirstBoxTop
    // of -1 puts the first edit two intervals down (6 for 3, 16 for 8); otherwise it is
    // FirstBoxTop plus one interval, 50 + 3 = 53. An EditBoxLeft of -1 gives 100 here, while 0 is
    // taken as a real position.
    const Case cases[] = {
        // Display widths up to 3 count twice, beyond MaxWidth are cut to it.
        {"defaults", {{"ID", 3}, {"NAME", 30}, {"NOTES", 80}}, -1, -1, 3, 10, 40, 100, {60, 300, 400}, 6},
        {"first box top",
         {{"ID", 3}, {"NAME", 30}, {"NOTES", 80}},
         -1,
         50,
         3,
         10,
         40,
         100,
         {60, 300, 400},
         53},
        {"left and interval", {{"ID", 1}, {"AMOUNT", 4}}, 20, -1, 8, 10, 40, 20, {20, 40}, 16},
        {"char and max width", {{"NAME", 20}, {"AMOUNT", 12}}, -1, 0, 3, 7, 15, 100, {105, 84}, 3},
        {"one field", {{"BORN", 10}}, 0, -1, 3, 10, 40, 0, {100}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Editor->SetDataSource(nullptr);
        Editor->Free();
        // A new editor for each case, so that no setting or edit of the previous case carries
        // over.
        Editor = Place<TxkDBRecordEdit>("Editor", fw::Rect(0, 0, 600, 400));
        Editor->SetEditBoxLeft(c.EditBoxLeft);
        Editor->SetFirstBoxTop(c.FirstBoxTop);
        Editor->SetVerticalInterval(c.VerticalInterval);
        Editor->SetCharWidth(c.CharWidth);
        Editor->SetMaxWidth(c.MaxWidth);
        Fields(c.Shown);
        // The source comes last: the edits are generated once, with all settings in place. Setting
        // it earlier would turn the later setters into rebuilds, which measure the label column
        // instead of using 100.
        Editor->SetDataSource(Source);
        const std::vector<fw::TRect> bounds = Bounds();
        ASSERT_EQ(bounds.size(), c.Shown.size());
        for (std::size_t k = 0; k < bounds.size(); ++k) {
            EXPECT_EQ(bounds[k].Left, c.Left) << k;
            EXPECT_EQ(bounds[k].Top, c.FirstTop + int(k) * (EditHeight + c.VerticalInterval)) << k;
            EXPECT_EQ(bounds[k].Width(), c.Widths[k]) << k;
            EXPECT_EQ(Editor->Edits()[k]->DataField(), c.Shown[k].first);
        }
    }
}

TEST_F(RecordEdit, EditsFollowTheirFieldsAndShowTheDisplayLabels) {
    Fields({{"NAME", 20}, {"AMOUNT", 10}});
    People->FieldByName("NAME")->SetDisplayLabel("Customer");
    Editor->SetDataSource(Source);
    // The edits are still the same objects after the record moves below; only their text changes.
    const std::vector<TxkDBLabelEdit*> edits = Editor->Edits();
    ASSERT_EQ(edits.size(), 2u);
    EXPECT_EQ(edits[0]->LabelCaption(), "Customer");
    EXPECT_EQ(edits[1]->LabelCaption(), "AMOUNT");
    EXPECT_EQ(edits[0]->Text(), "Carol");
    EXPECT_EQ(edits[0]->Owner(), Form);
    EXPECT_EQ(edits[1]->Tag(), 1);
    People->Next();
    EXPECT_EQ(edits[0]->Text(), "Alice");
    // Each edit with its label on the editor, nothing else.
    EXPECT_EQ(Editor->ControlCount(), 4);
}

TEST_F(RecordEdit, ARebuildMeasuresTheLabelColumn) {
    Fields({{"NAME", 20}, {"AMOUNT", 10}});
    People->FieldByName("AMOUNT")->SetDisplayLabel("Amount outstanding");
    Editor->SetDataSource(Source);
    // The first build uses the fixed column of 100, however long the labels are. The font change
    // that follows forces the rebuild that measures them.
    EXPECT_EQ(Editor->Edits()[0]->Left(), 100);
    Editor->LabelFont()->SetSize(14);
    // Measures the longest caption in the label font itself, so the expected value does not depend
    // on the fonts installed.
    auto* box = new fw::TPaintBox(nullptr);
    box->SetParent(Editor);
    box->Canvas()->SetFont(Editor->LabelFont());
    const int widest = box->Canvas()->TextWidth("Amount outstanding");
    box->Free();
    ASSERT_EQ(Editor->Edits().size(), 2u);
    // The column is the widest label plus 10 pixels.
    EXPECT_EQ(Editor->Edits()[0]->Left(), widest + 10);
    EXPECT_EQ(Editor->Edits()[0]->LabelFont()->Size(), 14);
}

TEST_F(RecordEdit, OnlyAChangedSettingRebuilds) {
    Fields({{"ID", 3}, {"NAME", 20}, {"AMOUNT", 10}});
    Editor->SetDataSource(Source);
    MarkEdits();
    Editor->SetCharWidth(10);
    Editor->SetLabelTextStyle(tsRaised);
    // All three marks are still there, so neither call above caused a rebuild; the change to 6
    // then removes every one.
    EXPECT_EQ(MarkedEdits(), 3);
    Editor->SetCharWidth(6);
    ASSERT_EQ(Editor->Edits().size(), 3u);
    EXPECT_EQ(MarkedEdits(), 0);
    // NAME is 20 characters wide: 20 * 6 = 120.
    EXPECT_EQ(Editor->Edits()[1]->Width(), 120);
    // The old edits took their labels with them.
    EXPECT_EQ(Editor->ControlCount(), 6);
    Editor->SetLabelTextStyle(tsShadow);
    EXPECT_EQ(Editor->Edits()[0]->LabelTextStyle(), tsShadow);
}

TEST_F(RecordEdit, ReopeningKeepsTheEditsTheUserMoved) {
    Fields({{"NAME", 20}, {"AMOUNT", 10}});
    Editor->SetDataSource(Source);
    TxkDBLabelEdit* name = Editor->Edits()[0];
    // A place and size the layout would not give, so that a rebuild could not restore it by
    // chance.
    name->SetBoundsRect(fw::Rect(250, 150, 330, 171));
    MarkEdits();
    People->Close();
    EXPECT_EQ(Editor->Edits().size(), 2u); // closing keeps them
    // Reopened, every field is visible again: the two edits stay and the others join them.
    People->Open();
    // Two edits kept and four added for the table's other fields.
    ASSERT_EQ(Editor->Edits().size(), 6u);
    EXPECT_EQ(MarkedEdits(), 2);
    EXPECT_EQ(name->BoundsRect(), fw::Rect(250, 150, 330, 171));
}

TEST_F(RecordEdit, ASecondSourceReplacesEveryEdit) {
    Fields({{"NAME", 20}, {"AMOUNT", 10}});
    Editor->SetDataSource(Source);
    MarkEdits();
    auto* other = new fw::TDataSource(Form);
    // The same table with the same visible fields: the new source alone is reason enough to
    // replace the edits, while reopening under one source keeps them.
    other->SetDataSet(People);
    Editor->SetDataSource(other);
    ASSERT_EQ(Editor->Edits().size(), 2u);
    EXPECT_EQ(MarkedEdits(), 0);
    for (TxkDBLabelEdit* edit : Editor->Edits()) EXPECT_EQ(edit->DataSource(), other);
    EXPECT_EQ(Editor->ControlCount(), 4);
    // The message result carries the link as a plain integer, hence the cast. The editor's own
    // link has to move to the new source along with the edits.
    EXPECT_EQ(reinterpret_cast<fw::TDataLink*>(Editor->Perform(fw::CM_GETDATALINK))->DataSource(), other);
}

TEST_F(RecordEdit, ScrollingKeepsEachLabelBesideItsEdit) {
    Fields({{"ID", 4}, {"NAME", 20}, {"AMOUNT", 10}, {"BORN", 10}, {"ACTIVE", 5}, {"NOTES", 30}});
    // Too low for six rows, so the editor has something to scroll.
    Editor->SetBoundsRect(fw::Rect(0, 0, 300, 60));
    Editor->SetDataSource(Source);
    Driver.ProcessMessages();
    Editor->Perform(fw::WM_VSCROLL, fw::SB_LINEDOWN);
    Editor->Perform(fw::WM_HSCROLL, fw::SB_LINEDOWN);
    // If nothing had scrolled, the loop below would only confirm the first placement.
    ASSERT_GT(Editor->VertScrollBar()->Position(), 0);
    // Each label placed anew from its edit's bounds after the scroll.
    for (TxkDBLabelEdit* edit : Editor->Edits()) {
        TxkText* label = edit->StickyLabel();
        // The default offsets of a label on the left: its right edge 5 pixels before the edit, its
        // top 3 pixels below the edit's.
        EXPECT_EQ(label->Left() + label->Width() + 5, edit->Left()) << edit->DataField();
        EXPECT_EQ(label->Top() - 3, edit->Top()) << edit->DataField();
    }
}

TEST_F(RecordEdit, HandsItsLayoutSettingsToTheEdits) {
    Fields({{"NAME", 20}});
    // Set before the source, so the edits receive these values as they are generated.
    Editor->SetAllowDrag(true);
    Editor->SetIniFileName("records");
    Editor->SetIniAutoSave(true);
    Editor->Font()->SetName("Arial");
    Editor->SetDataSource(Source);
    TxkDBLabelEdit* edit = Editor->Edits().at(0);
    EXPECT_TRUE(edit->AllowDrag());
    EXPECT_FALSE(edit->AllowResize());
    // The editor was given the bare name; the extension is added on the way.
    EXPECT_EQ(edit->IniFileName(), "records.INI");
    EXPECT_TRUE(edit->IniAutoSave());
    EXPECT_EQ(edit->Font()->Name(), "Arial");
    // Auto-save is off again before the fixture tears the editor down.
    Editor->SetIniAutoSave(false);
}

TEST(RecordEditDesign, EachEditorTakesASourceNoOtherEditorUses) {
    auto* form = new fw::TForm(nullptr);
    auto* first = new fw::TDataSource(form);
    auto* second = new fw::TDataSource(form);
    form->SetDesigning(true);
    // Three editors for two sources: the first two take one each, and the third, finding none
    // free, ends up on the second. The editors stay on the form, so each one counts when the next
    // looks for a source.
    fw::TDataSource* const expected[] = {first, second, second};
    for (fw::TDataSource* source : expected) EXPECT_EQ((new TxkDBRecordEdit(form))->DataSource(), source);
    form->Free();
}

} // namespace
} // namespace vantic::test
