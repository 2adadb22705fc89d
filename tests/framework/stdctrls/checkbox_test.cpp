/*
 * Clicks, keys and property changes are played on a check box through the headless driver, and the
 * tests compare the state it ends in with the clicks it raised. The fixture puts one box on a
 * shown form and logs each click with the state's ordinal, so Events gives both the order and the
 * state at that moment. A test that runs in stages clears the log in between. The last test does
 * the same for radio buttons, whose siblings are decided by their parent.
 */
#include "framework/core/reader.h"
#include "framework/stdctrls/check_box.h"
#include "framework/stdctrls/radio_button.h"

#include "framework/stdctrls/group_box.h"

#include "../controls/ui_fixture.h"
#include "../graphics/probe.h"

namespace fw::test {
namespace {

class CheckBoxTest : public UiTest {
protected:
    CheckBoxTest() {
        Box = Add<TCheckBox>("Box", Form, Bounds(10, 10, 120, 17));
        Box->SetCaption("&Bold");
        // The state is read inside the handler, so the log also shows that it has changed before
        // the event is raised.
        Box->OnClick = [this](TObject*) { Log("click " + std::to_string(Box->State())); };
        Form->Show();
        Driver.ProcessMessages();
    }
    TCheckBox* Box;
};

TEST_F(CheckBoxTest, StateOrdinalsAreTheClassicOnes) {
    EXPECT_EQ(0, cbUnchecked);
    EXPECT_EQ(1, cbChecked);
    EXPECT_EQ(2, cbGrayed);
}

TEST_F(CheckBoxTest, TheUnCheckedSpellingNamesTheSameState) {
    static_assert(std::is_same_v<decltype(cbUnChecked), const TCheckBoxState>);
    Box->SetState(cbChecked);
    // With no root passed in, the reader creates the form itself, and the test has to free it.
    TComponent* read = ReadComponentFromText(
        "object F: TForm\n  object B: TCheckBox\n    State = cbUnChecked\n  end\nend\n", nullptr);
    EXPECT_EQ(cbUnChecked, static_cast<TCheckBox*>(read->FindComponent("B"))->State());
    read->Free();
}

TEST_F(CheckBoxTest, ClicksCycleThroughTheStatesGrayedOnlyWhenAllowed) {
    Driver.Click(Box);
    Driver.Click(Box);
    EXPECT_EQ((Strings{"click 1", "click 0"}), Events);
    Events.clear();
    Box->SetAllowGrayed(true);
    Driver.Click(Box);
    Driver.Click(Box);
    Driver.Click(Box);
    // With gray allowed the cycle is 1, 2, 0; without it, as above, 1 and 0.
    EXPECT_EQ((Strings{"click 1", "click 2", "click 0"}), Events);
}

TEST_F(CheckBoxTest, CodeThatChangesTheStateRaisesClickOnlyOnAChange) {
    Box->SetChecked(true);
    // Repeats the state the box already has, so no event follows.
    Box->SetChecked(true);
    Box->SetState(cbGrayed);
    EXPECT_EQ((Strings{"click 1", "click 2"}), Events);
    // Gray does not count as checked.
    EXPECT_FALSE(Box->Checked());
}

TEST_F(CheckBoxTest, SpaceAndTheAcceleratorToggleAndAReleaseOutsideDoesNot) {
    // The letter comes from the ampersand in the caption "&Bold".
    Driver.PressKey(Form, 'B', {ssAlt});
    EXPECT_TRUE(Box->Checked());
    Driver.PressKey(Form, VK_SPACE);
    EXPECT_FALSE(Box->Checked());
    Driver.MouseDown(Box, 5, 8);
    // The box is 120 pixels wide, so 300 is outside, and the release there leaves both state and
    // log as they were.
    Driver.MouseMove(Box, 300, 8);
    Driver.MouseUp(Box, 300, 8);
    EXPECT_FALSE(Box->Checked());
    EXPECT_EQ((Strings{"click 1", "click 0"}), Events);
}

TEST_F(CheckBoxTest, TheTickIsDrawnInTheBox) {
    const TSurface before = Form->Screenshot();
    Box->SetChecked(true);
    const TSurface after = Form->Screenshot();
    // The tick's centre, inside the 13-pixel box at the left of the control.
    const TPoint tick = Box->ClientToTopLevel({6, 8});
    EXPECT_EQ(ColorToRGB(clWindow), At(before, tick.X, tick.Y));
    EXPECT_EQ(ColorToRGB(clWindowText), At(after, tick.X, tick.Y));
    Keep(after, "checkbox");
}

TEST_F(CheckBoxTest, CheckingARadioButtonUnchecksItsSiblingsOnly) {
    auto* a = Add<TRadioButton>("A", Form, Bounds(10, 40, 100, 17));
    auto* b = Add<TRadioButton>("B", Form, Bounds(10, 60, 100, 17));
    auto* group = Add<TGroupBox>("Group", Form, Bounds(200, 40, 150, 60));
    // The group box is the parent of C, so checking A or B on the form leaves it alone.
    auto* c = Add<TRadioButton>("C", group, Bounds(8, 20, 100, 17));
    c->SetChecked(true);
    b->OnClick = [this](TObject*) { Log("b"); };
    a->SetChecked(true);
    Driver.Click(b);
    // B is already checked: a second click neither clears it nor raises another event.
    Driver.Click(b);
    EXPECT_FALSE(a->Checked());
    EXPECT_TRUE(b->Checked());
    EXPECT_TRUE(c->Checked());
    EXPECT_EQ((Strings{"b"}), Events);
    Keep(Form->Screenshot(), "radiobutton");
}

} // namespace
} // namespace fw::test
