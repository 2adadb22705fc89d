// The data-aware radio group: button values, matching the field's text, re-reading on new items,
// Esc, and binding in the designer.
#include "vantic/controls/db_radio_group.h"

#include "framework/core/keys.h"
#include "framework/stdctrls/radio_button.h"
#include "tests/vantic/controls/data_fixture.h"

namespace vantic::test {
namespace {

// The group is bound to NAME, and Changes counts its OnChange events. Binding happens after the
// handler is set, so tests compare the counter with an earlier reading and not with zero.
class RadioGroupTest : public ControlTest {
protected:
    RadioGroupTest() {
        Group = Place<TxkDBRadioGroup>("Group", fw::Rect(10, 10, 160, 110));
        Group->Items()->SetCommaText("A,B,C");
        // The empty second value makes that button stand for its caption, so the values in effect
        // are "1", "B" and "3".
        Group->Values()->SetCommaText("1,\"\",3");
        Group->OnChange = [this](fw::TObject*) { ++Changes; };
        Group->SetDataSource(Source);
        Group->SetDataField("NAME");
    }
    TxkDBRadioGroup* Group;
    int Changes = 0;
};

TEST_F(RadioGroupTest, TheFirstButtonWhoseValueIsTheFieldsTextIsChecked) {
    // A button with a value no longer answers to its caption, so "A" and "C" check nothing. The
    // comparison minds case, and an empty text does not match the empty second value, which stands
    // for "B".
    const struct {
        const char* Text;
        int Index;
    } cases[] = {
        {"1", 0}, {"B", 1}, {"3", 2}, {"A", -1}, {"2", -1}, {"b", -1}, {"", -1}, {"C", -1},
    };
    for (const auto& c : cases) {
        const int before = Changes;
        SetName(c.Text);
        EXPECT_EQ(Group->ItemIndex(), c.Index) << "'" << c.Text << "'";
        // The event comes once for each new text, even when the index stays at -1, as from "A" to
        // "2".
        EXPECT_EQ(Changes, before + 1) << "'" << c.Text << "'";
    }
    Group->Values()->SetCommaText("1,B,B");
    // A text that matches nothing unchecks the group first, so the index 1 below comes from a
    // fresh search among the two buttons with value "B".
    SetName("X");
    SetName("B");
    EXPECT_EQ(Group->ItemIndex(), 1);
}

TEST_F(RadioGroupTest, NewItemsOrValuesCheckTheButtonOfTheValueAgain) {
    SetName("B");
    auto* items = new fw::TStringList;
    items->SetCommaText("X,B");
    // The values are still "1", "" and "3", so the second button again stands for its caption, now
    // the B of the new items.
    Group->SetItems(items);
    EXPECT_EQ(Group->ItemIndex(), 1);
    items->SetCommaText("Y,Z");
    Group->SetValues(items);
    EXPECT_EQ(Group->ItemIndex(), -1);
    items->SetCommaText("B");
    // Now the first button has the value "B", while the second has none and falls back to its
    // caption B. Both match and the first wins. The group does not own the list passed in, so the
    // test reuses it and deletes it.
    Group->SetValues(items);
    EXPECT_EQ(Group->ItemIndex(), 0);
    delete items;
}

TEST_F(RadioGroupTest, AClickEditsTheRecordAndEscPutsTheFieldBack) {
    SetName("1");
    Driver.Click(Group->Buttons(2));
    EXPECT_EQ(People->State(), fw::dsEdit);
    EXPECT_EQ(Group->Value(), "3");
    // Esc drops the pending choice, and the button of the stored "1" is checked again.
    Driver.PressKey(Form, fw::VK_ESCAPE);
    EXPECT_EQ(Group->ItemIndex(), 0);
    // The second button has an empty value, so posting writes its caption "B" to the field.
    Driver.Click(Group->Buttons(1));
    People->Post();
    EXPECT_EQ(People->FieldByName("NAME")->AsString(), "B");
}

TEST_F(RadioGroupTest, AReadOnlyLinkKeepsTheButton) {
    SetName("1");
    Group->SetReadOnly(true);
    Driver.Click(Group->Buttons(2));
    // The refused click must leave both the checked button and the browsing record as they were.
    EXPECT_EQ(Group->ItemIndex(), 0);
    EXPECT_EQ(People->State(), fw::dsBrowse);
}

TEST_F(RadioGroupTest, TheCaptionIsDrawnOnceWithTsNormalAlsoWhenDisabled) {
    Group->SetCaption("Grade");
    Group->SetTextStyle(tsNormal);
    Group->SetEnabled(false);
    Driver.ProcessMessages();
    const fw::TSurface shot = Form->Screenshot();
    // Below the frame line, which runs behind the caption.
    const fw::TRect caption =
        fw::Rect(Group->Left() + 8, Group->Top() + 8, Group->Left() + 60, Group->Top() + 14);
    EXPECT_FALSE(InkOf(shot, caption, Group->Font()->Color()).empty());
    // Grey ink here would mean the disabled caption was drawn in the greyed style as well. With
    // tsRaised the disabled caption does contain grey, which shows that this rectangle can catch
    // it.
    EXPECT_TRUE(InkOf(shot, caption, fw::clGrayText).empty());
    Group->SetTextStyle(tsRaised);
    Driver.ProcessMessages();
    const fw::TSurface raised = Form->Screenshot();
    EXPECT_FALSE(InkOf(raised, caption, fw::clGrayText).empty());
}

TEST_F(RadioGroupTest, InTheDesignerTakesTheFormsFirstDataSourceAndNoField) {
    auto* form = new fw::TForm(nullptr);
    auto* first = new fw::TDataSource(form);
    new fw::TDataSource(form);
    form->SetDesigning(true);
    auto* group = new TxkDBRadioGroup(form);
    EXPECT_EQ(group->DataSource(), first);
    EXPECT_EQ(group->DataField(), "");
    form->Free();
}

} // namespace
} // namespace vantic::test
