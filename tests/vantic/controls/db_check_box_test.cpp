// The data-aware check box: its state from the field, clicks, the look per style, and binding in
// the designer.
#include "vantic/controls/db_check_box.h"

#include "tests/vantic/controls/data_fixture.h"

namespace vantic::test {
namespace {

// Checks a data-aware check box over the people table: how a field's value becomes checked,
// unchecked or grayed, and how clicks and SetChecked write back. A bound box takes its state from
// the current record and puts the table into edit state when its value changes. Without Bind the
// box keeps its own state, which the tests of look and caption use. The base fixture opens the
// table and frees the forms before it.
class CheckBoxTest : public ControlTest {
protected:
    CheckBoxTest() { Box = Place<TxkDBCheckBox>("Box", fw::Rect(10, 10, 140, 30)); }
    void Bind(const char* Field) {
        Box->SetDataSource(Source);
        Box->SetDataField(Field);
    }
    TxkDBCheckBox* Box;
};

TEST_F(CheckBoxTest, AStringFieldIsReadByTheBooleanRuleAndOtherTextShowsGrayed) {
    Bind("NAME");
    // Case and surrounding spaces do not count, so "yes", " y " and "TRUE" all check the box.
    // Empty text is false, while "1" is not one of the known words and shows grayed.
    const struct {
        const char* Text;
        TCheckBoxState State;
    } cases[] = {
        {"T", cbChecked},    {"yes", cbChecked},  {" y ", cbChecked}, {"TRUE", cbChecked},
        {"F", cbUnChecked},  {"no", cbUnChecked}, {"", cbUnChecked},  {"False", cbUnChecked},
        {"maybe", cbGrayed}, {"1", cbGrayed},
    };
    for (const auto& c : cases) {
        SetName(c.Text);
        EXPECT_EQ(Box->State(), c.State) << "'" << c.Text << "'";
    }
    // A click on a grayed box writes True.
    Box->SetFocus();
    // The last case left "1" in the field, so the box is grayed here. True is stored as "T", which
    // the table above reads as checked.
    Driver.Click(Box);
    EXPECT_EQ(People->FieldByName("NAME")->AsString(), "T");
    EXPECT_EQ(Box->State(), cbChecked);
}

TEST_F(CheckBoxTest, FollowsABooleanFieldAndANullShowsUnchecked) {
    Bind("ACTIVE");
    EXPECT_TRUE(Box->Checked()); // Carol, id 3
    People->Next();
    EXPECT_TRUE(Box->Checked()); // Alice, id 1
    // Two steps: the record between Alice and Bob is passed over unchecked.
    People->Next();
    People->Next();
    EXPECT_FALSE(Box->Checked()); // Bob, id 2
    People->Edit();
    People->FieldByName("ACTIVE")->Clear();
    // A null in a Boolean field counts as false; the grayed state is for text that cannot be read.
    EXPECT_EQ(Box->State(), cbUnChecked);
    People->Cancel();
}

TEST_F(CheckBoxTest, ALeftClickTogglesTheFieldAndStartsEditing) {
    Bind("ACTIVE");
    Driver.Click(Box); // the first click focuses and toggles
    EXPECT_TRUE(Box->Focused());
    EXPECT_EQ(People->State(), fw::dsEdit);
    // Carol's value was true, so one click gives false. The change is not posted; the second click
    // works in the same edit.
    EXPECT_FALSE(People->FieldByName("ACTIVE")->AsBoolean());
    EXPECT_FALSE(Box->Checked());
    Driver.Click(Box);
    EXPECT_TRUE(People->FieldByName("ACTIVE")->AsBoolean());
}

TEST_F(CheckBoxTest, NeitherARightClickNorAPressThatStartsADragOrResizeToggles) {
    Bind("ACTIVE");
    Driver.Click(Box);
    // Undoes the toggle of the first click, so the box has had its focus click and is checked
    // again before the presses that must not toggle it.
    People->Cancel();
    ASSERT_TRUE(Box->Checked());
    Driver.Click(Box, fw::mbRight);
    EXPECT_TRUE(Box->Checked());
    Box->SetAllowDrag(true);
    // Moving by (10, 2) takes the left edge from 10 to 20, which proves that the drag happened and
    // not merely that the toggle did not.
    Drag({60, 20}, {{70, 22}});
    EXPECT_TRUE(Box->Checked());
    EXPECT_EQ(Box->Left(), 20);
    Box->SetAllowDrag(false);
    Box->SetAllowResize(true);
    // Three pixels inside the bottom right corner, computed from the box's present place because
    // the drag has moved it. The width starts as 140 - 10 = 130, so pulling the grip 10 to the
    // right gives 140.
    const fw::TPoint grip{Box->Left() + Box->Width() - 3, Box->Top() + Box->Height() - 3};
    Driver.MouseMove(Form, grip.X, grip.Y);
    Drag(grip, {{grip.X + 10, grip.Y + 4}});
    EXPECT_TRUE(Box->Checked());
    EXPECT_EQ(Box->Width(), 140);
}

TEST_F(CheckBoxTest, SettingTheCurrentValueNeitherEditsNorRepaints) {
    Bind("ACTIVE");
    // Finishes pending painting, so an invalid region found afterwards could only come from
    // SetChecked.
    Driver.ProcessMessages();
    Box->SetChecked(true);
    EXPECT_EQ(People->State(), fw::dsBrowse);
    EXPECT_FALSE(Form->HasInvalidRegion());
    Box->SetChecked(false);
    EXPECT_EQ(People->State(), fw::dsEdit);
    EXPECT_FALSE(People->FieldByName("ACTIVE")->AsBoolean());
    // Already editing: set True writes True.
    Box->SetChecked(true);
    EXPECT_TRUE(People->FieldByName("ACTIVE")->AsBoolean());
}

TEST_F(CheckBoxTest, WithoutAFieldTheStateIsItsOwn) {
    EXPECT_FALSE(Box->Checked());
    Box->SetChecked(true);
    EXPECT_TRUE(Box->Checked());
    Driver.Click(Box);
    EXPECT_FALSE(Box->Checked());
}

TEST_F(CheckBoxTest, TheImageForEachStyleAndState) {
    const struct {
        TCheckStyle Style;
        bool Checked;
        // The green and red style has a lit image for both states: unchecked shows the red light,
        // not a dark one.
        TxkDBCheckBox::TImageIndex Image;
    } cases[] = {
        {csCheckMark, true, TxkDBCheckBox::iiCheckOn},      {csCheckMark, false, TxkDBCheckBox::iiCheckOff},
        {csGreenLED, true, TxkDBCheckBox::iiLedGreenOn},    {csGreenLED, false, TxkDBCheckBox::iiLedGreenOff},
        {csGreenRedLED, true, TxkDBCheckBox::iiLedGreenOn}, {csGreenRedLED, false, TxkDBCheckBox::iiLedRedOn},
    };
    EXPECT_EQ(Box->Images()->Count(), 6);
    EXPECT_EQ(Box->Images()->Width(), 20);
    for (const auto& c : cases) {
        Box->SetCheckStyle(c.Style);
        Box->SetChecked(c.Checked);
        EXPECT_EQ(Box->ImageIndex(), c.Image);
    }
}

TEST_F(CheckBoxTest, TheImageSitsBesideTheCaptionByTheAlignment) {
    Box->SetColor(fw::clWhite);
    // With no caption, no text can cover the pixels that are probed.
    Box->SetCaption("");
    Driver.ProcessMessages();
    fw::TSurface shot = Form->Screenshot();
    // The check mark's box has a grey frame at the left; the right stays the control's colour.
    auto at = [&](int X, int Y) { return fw::ARGBToColor(shot.Pixel(Box->Left() + X, Box->Top() + Y)); };
    EXPECT_EQ(at(3, 5), fw::ColorToRGB(fw::clBtnShadow));
    EXPECT_EQ(at(Box->Width() - 4, 5), fw::ColorToRGB(fw::clWhite));
    Box->SetCheckBoxAlign(cbaLeftJustify);
    Driver.ProcessMessages();
    shot = Form->Screenshot();
    // The image is 20 wide and now starts at Width - 20, with its frame again 3 pixels in. Left
    // justify refers to the caption, so the box moves to the right.
    EXPECT_EQ(at(Box->Width() - 20 + 3, 5), fw::ColorToRGB(fw::clBtnShadow));
    EXPECT_EQ(at(3, 5), fw::ColorToRGB(fw::clWhite));
}

TEST_F(CheckBoxTest, KeepCaptionDecidesWhetherTheFieldNameBecomesTheCaption) {
    Box->SetCaption("Mine");
    Box->SetDataField("ACTIVE");
    EXPECT_EQ(Box->Caption(), "ACTIVE");
    Box->SetKeepCaption(true);
    Box->SetDataField("NAME");
    // The field is now NAME, but the caption keeps the text it had when KeepCaption was set.
    EXPECT_EQ(Box->Caption(), "ACTIVE");
}

TEST_F(CheckBoxTest, InTheDesignerTakesTheFirstFreeSourceAndItsFirstBooleanField) {
    auto* form = new fw::TForm(nullptr);
    auto* first = new fw::TDataSource(form);
    auto* second = new fw::TDataSource(form);
    second->SetDataSet(People);
    People->FieldByName("ACTIVE")->SetDisplayLabel("Paid");
    form->SetDesigning(true);
    auto* one = new TxkDBCheckBox(form);
    // A source counts as free even without a data set, so the first box takes it and finds no
    // field. The second box skips it because it is in use.
    EXPECT_EQ(one->DataSource(), first);
    EXPECT_EQ(one->DataField(), "");
    auto* two = new TxkDBCheckBox(form);
    EXPECT_EQ(two->DataSource(), second);
    EXPECT_EQ(two->DataField(), "ACTIVE");
    // The field's display label becomes the caption, not its name.
    EXPECT_EQ(two->Caption(), "Paid");
    form->Free();
}

} // namespace
} // namespace vantic::test
