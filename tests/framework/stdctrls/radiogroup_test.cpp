/*
 * Drives a radio group through code, simulated mouse clicks, changes to its item list and text
 * streaming, and checks that its index, its buttons and its click events agree. Each fixture test
 * starts from a shown group with three items and no item chosen. The click handler writes the
 * index into the shared Events log, so one comparison checks both how often the event came and
 * which index was already in place.
 */
#include "framework/stdctrls/radio_button.h"
#include "framework/stdctrls/radio_group.h"

#include "framework/core/reader.h"
#include "framework/core/writer.h"

#include "../controls/ui_fixture.h"
#include "../graphics/probe.h"

namespace fw::test {
namespace {

// A group whose CanModify answer the test chooses.
class TGuardedGroup : public TRadioGroup {
public:
    using TRadioGroup::TRadioGroup;
    bool Allow = true;

protected:
    bool CanModify() override { return Allow; }
};

class RadioGroupTest : public UiTest {
protected:
    RadioGroupTest() {
        Group = Add<TGuardedGroup>("Group", Form, Bounds(10, 10, 200, 90));
        Group->SetCaption("Kind");
        Group->Items()->SetText("Paradox\ndBASE\nOther\n");
        Group->OnClick = [this](TObject*) { Log("click " + std::to_string(Group->ItemIndex())); };
        Form->Show();
        Driver.ProcessMessages();
    }
    TGuardedGroup* Group;
};

TEST_F(RadioGroupTest, ItemIndexSetByCodeRaisesClick) {
    Group->SetItemIndex(1);
    // Setting the index it already has must raise no second event, so the log holds a single
    // "click 1".
    Group->SetItemIndex(1);
    EXPECT_EQ((Strings{"click 1"}), Events);
    EXPECT_TRUE(Group->Buttons(1)->Checked());
    // -1 means no item: the button that was checked is cleared too.
    Group->SetItemIndex(-1);
    EXPECT_FALSE(Group->Buttons(1)->Checked());
    EXPECT_EQ(-1, Group->ItemIndex());
}

TEST_F(RadioGroupTest, AUserClickChangesTheItemUnlessCanModifyRefuses) {
    Driver.Click(Group->Buttons(2));
    EXPECT_EQ(2, Group->ItemIndex());
    Group->Allow = false;
    // A refused click must leave three things as they were: the index, the checked button and the
    // event log.
    Driver.Click(Group->Buttons(0));
    EXPECT_EQ(2, Group->ItemIndex());
    EXPECT_TRUE(Group->Buttons(2)->Checked());
    EXPECT_FALSE(Group->Buttons(0)->Checked());
    EXPECT_EQ((Strings{"click 2"}), Events);
}

TEST_F(RadioGroupTest, ButtonsFollowTheItemsAndTheColumns) {
    Group->SetItemIndex(2);
    // The chosen item is the last one, so deleting it moves the index from 2 to 1, the new last
    // item.
    Group->Items()->Delete(2);
    EXPECT_EQ(2, Group->ButtonCount());
    EXPECT_EQ(1, Group->ItemIndex());
    EXPECT_EQ("dBASE", Group->Buttons(1)->Caption());
    Group->Items()->Add("Text");
    Group->SetColumns(2);
    // Three items in two columns fill downwards: 0 and 1 on the left, 2 at the top of the right
    // column.
    EXPECT_EQ(Group->Buttons(0)->Top(), Group->Buttons(2)->Top());
    EXPECT_GT(Group->Buttons(2)->Left(), Group->Buttons(0)->BoundsRect().Right - 1);
    Keep(Form->Screenshot(), "radiogroup");
}

TEST_F(RadioGroupTest, StreamsItsItemsAndIndexButNotItsButtons) {
    auto* group = new TRadioGroup(nullptr);
    group->SetName("Kinds");
    group->Items()->SetText("One\nTwo\n");
    group->SetItemIndex(1);
    const std::string text = WriteComponentToText(group);
    // The original is gone before the text is read, so the copy can draw on nothing but the text.
    group->Free();
    EXPECT_EQ(std::string::npos, text.find("TRadioButton")) << text;
    auto* read = As<TRadioGroup>(ReadComponentFromText(text, nullptr));
    ASSERT_NE(nullptr, read);
    EXPECT_EQ(2, read->ButtonCount());
    EXPECT_EQ(1, read->ItemIndex());
    EXPECT_TRUE(read->Buttons(1)->Checked());
    read->Free();
}

} // namespace
} // namespace fw::test
