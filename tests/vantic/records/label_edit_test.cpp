// The labelled edit: where its label goes, where the caption comes from, and the label following
// the edit through moves, drags, state changes and the edit's end.
#include "vantic/records/label_edit.h"

#include "framework/controls/system_metrics.h"
#include "framework/core/reader.h"
#include "framework/core/writer.h"
#include "framework/stdctrls/panel.h"
#include "tests/vantic/records/records_fixture.h"

namespace vantic::test {
namespace {

using LabelEdit = RecordsTest;

TEST_F(LabelEdit, LabelPositionsByPlaceAndAdjustment) {
    auto* edit = Place<TxkDBLabelEdit>("Edit", fw::Rect(120, 40, 220, 61));
    TxkText* label = edit->StickyLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Parent(), Form);
    EXPECT_EQ(edit->LabelCaption(), "DisplayLabel");
    const int w = label->Width();
    const int h = label->Height();
    // lpLeft: right edge LabelXAdjust left of the edit, top LabelYAdjust below it (the defaults
    // 5 and -3: 5 pixels left, 3 pixels down); lpTop: on the edit's top edge, flush left.
    const struct {
        TLabelPosition Position;
        int XAdjust, YAdjust;
        int Left, Top;
        fw::TAlignment Alignment;
    } cases[] = {
        {lpLeft, 5, -3, 120 - 5 - w, 40 + 3, fw::taRightJustify},
        {lpLeft, 12, 4, 120 - 12 - w, 40 - 4, fw::taRightJustify},
        {lpTop, 0, 0, 120, 40 - h, fw::taLeftJustify},
        {lpTop, 7, -2, 120 - 7, 40 - h + 2, fw::taLeftJustify},
    };
    for (const auto& c : cases) {
        edit->SetStickyLabelPosition(c.Position);
        edit->SetXAdjust(c.XAdjust);
        edit->SetYAdjust(c.YAdjust);
        edit->AdjustStickyLabelPosition(edit->Left(), edit->Top());
        EXPECT_EQ(label->Left(), c.Left) << c.Position << " " << c.XAdjust;
        EXPECT_EQ(label->Top(), c.Top) << c.Position << " " << c.YAdjust;
        EXPECT_EQ(label->Alignment(), c.Alignment);
    }
}

TEST_F(LabelEdit, SwitchingThePositionResetsTheAdjustments) {
    auto* edit = Place<TxkDBLabelEdit>("Edit", fw::Rect(120, 40, 220, 61));
    edit->SetXAdjust(9);
    edit->SetYAdjust(9);
    edit->SetStickyLabelPosition(lpTop);
    EXPECT_EQ(edit->LabelXAdjust(), 0);
    EXPECT_EQ(edit->LabelYAdjust(), 0);
    edit->SetXAdjust(4);
    edit->SetStickyLabelPosition(lpLeft);
    EXPECT_EQ(edit->LabelXAdjust(), 5);
    EXPECT_EQ(edit->LabelYAdjust(), -3);
}

TEST_F(LabelEdit, TheLabelFollowsEveryMoveFromTheClientOrigin) {
    auto* edit = Place<TxkDBLabelEdit>("Edit", fw::Rect(120, 40, 220, 61));
    TxkText* label = edit->StickyLabel();
    // A bordered edit's client area starts inside its three-dimensional edge.
    const int edge = fw::GetSystemMetrics(fw::SM_CXEDGE);
    edit->SetBounds(150, 80, 100, 21);
    EXPECT_EQ(label->Left(), 150 + edge - 5 - label->Width());
    EXPECT_EQ(label->Top(), 80 + edge + 3);
    // A drag moves the edit by the pointer, and the label with it.
    edit->SetAllowDrag(true);
    Drag({160, 90}, {{170, 95}, {180, 100}});
    EXPECT_EQ(edit->Left(), 170);
    EXPECT_EQ(edit->Top(), 90);
    EXPECT_EQ(label->Left(), 170 + edge - 5 - label->Width());
    EXPECT_EQ(label->Top(), 90 + edge + 3);
}

TEST_F(LabelEdit, TheCaptionComesFromTheField) {
    auto* edit = Place<TxkDBLabelEdit>("Edit", fw::Rect(120, 40, 220, 61));
    People->FieldByName("NAME")->SetDisplayLabel("Full name");
    edit->SetDataSource(Source);
    edit->SetDataField("NAME");
    EXPECT_EQ(edit->LabelCaption(), "Full name");
    EXPECT_EQ(edit->Text(), "Carol");
    // The label's right edge stays put while it grows to the new caption.
    TxkText* label = edit->StickyLabel();
    EXPECT_EQ(label->Left() + label->Width(), 120 - 5);
    EXPECT_THROW(edit->SetDataField("NICKNAME"), fw::Exception);
    People->Close();
    edit->SetDataField("AMOUNT");
    EXPECT_EQ(edit->LabelCaption(), "AMOUNT");
    edit->SetKeepCaption(true);
    edit->SetDataField("ID");
    EXPECT_EQ(edit->LabelCaption(), "AMOUNT");
}

TEST_F(LabelEdit, EnabledStateReachesTheLabel) {
    auto* edit = Place<TxkDBLabelEdit>("Edit", fw::Rect(120, 40, 220, 61));
    edit->SetEnabled(false);
    EXPECT_FALSE(edit->Enabled());
    EXPECT_FALSE(edit->StickyLabel()->Enabled());
    fw::SetPropText(edit, "Enabled", "True");
    EXPECT_TRUE(edit->StickyLabel()->Enabled());
    EXPECT_EQ(edit->StickyLabel()->FocusControl(), edit);
}

TEST_F(LabelEdit, AnEditFreedBeforeItsParentTakesItsLabel) {
    const int before = Form->ControlCount();
    auto* edit = Place<TxkDBLabelEdit>("Edit", fw::Rect(120, 40, 220, 61));
    EXPECT_EQ(Form->ControlCount(), before + 2);
    edit->Free();
    EXPECT_EQ(Form->ControlCount(), before);
    // Freed with the parent, edit and label go without touching each other twice.
    auto* panel = Place<fw::TPanel>("Panel", fw::Rect(0, 0, 200, 100));
    auto* inner = new TxkDBLabelEdit(Form);
    inner->SetParent(panel);
    EXPECT_EQ(panel->ControlCount(), 2);
    panel->Free();
    EXPECT_EQ(Form->ControlCount(), before);
}

TEST_F(LabelEdit, AStreamedEditKeepsItsLabelSettingsAndNotItsLabel) {
    auto* edit = Place<TxkDBLabelEdit>("Edit", fw::Rect(120, 40, 220, 61));
    edit->SetStickyLabelCaption("Customer No.");
    edit->SetStickyLabelPosition(lpTop);
    edit->SetXAdjust(2);
    edit->SetLabelTextStyle(tsShadow);
    edit->SetAllowDrag(true);
    const std::string text = fw::WriteComponentToText(Form);
    EXPECT_NE(text.find("LabelCaption = 'Customer No.'"), std::string::npos) << text;
    EXPECT_EQ(text.find("TxkText"), std::string::npos) << text;
    fw::TComponent* copy = fw::ReadComponentFromText(text, nullptr);
    auto* read = static_cast<TxkDBLabelEdit*>(copy->FindComponent("Edit"));
    EXPECT_EQ(read->LabelCaption(), "Customer No.");
    EXPECT_EQ(read->LabelPosition(), lpTop);
    EXPECT_EQ(read->LabelXAdjust(), 2);
    EXPECT_EQ(read->LabelTextStyle(), tsShadow);
    EXPECT_TRUE(read->AllowDrag());
    copy->Free();
}

TEST_F(LabelEdit, AGripPressResizesAndDragsTheEditTogether) {
    auto* edit = Place<TxkDBEdit>("Edit", fw::Rect(40, 40, 140, 61));
    edit->SetAllowDrag(true);
    edit->SetAllowResize(true);
    int positions = 0;
    edit->OnComponentPositionChanged = [&](fw::TObject*) { ++positions; };
    // Into the grip (bottom-right 9 x 9), press, and move 10 right and 5 down.
    Driver.MouseMove(Form, 135, 57);
    ASSERT_EQ(edit->Cursor(), fw::crSizeNWSE);
    Drag({135, 57}, {{145, 62}});
    // Resized by the pointer's move, then moved by its offset from the press point.
    EXPECT_EQ(edit->Width(), 110);
    EXPECT_EQ(edit->Height(), 26);
    EXPECT_EQ(edit->Left(), 50);
    EXPECT_EQ(edit->Top(), 45);
    EXPECT_EQ(positions, 1);
}

TEST(DBEdit, BindsToTheFormsFirstDataSourceAtDesignTime) {
    auto* form = new fw::TForm(nullptr);
    auto* first = new fw::TDataSource(form);
    new fw::TDataSource(form);
    form->SetDesigning(true);
    EXPECT_EQ((new TxkDBEdit(form))->DataSource(), first);
    form->SetDesigning(false);
    EXPECT_EQ((new TxkDBEdit(form))->DataSource(), nullptr);
    form->Free();
}

} // namespace
} // namespace vantic::test
