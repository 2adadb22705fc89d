/*
 * A combo box is changed by code, by mouse and by keys in several styles, and each test compares
 * index, text and the order of the events. The fixture supplies four items and logs drop, close,
 * click and change; a second button is there to take the focus away. ClickListLine picks a line
 * the same way whether the list hangs in a popup or sits inside the combo. One rule runs through
 * the tests: index and text set by code raise nothing, while a pick by the user raises click and
 * then change.
 */
#include "framework/stdctrls/combo_box.h"
#include "framework/stdctrls/edit.h"

#include "../controls/ui_fixture.h"
#include "../graphics/probe.h"

namespace fw::test {
namespace {

class ComboBoxTest : public UiTest {
protected:
    ComboBoxTest() {
        Combo = Add<TComboBox>("Combo", Form, Bounds(10, 10, 150, 21));
        // The items get the indices 0 to 3 used throughout; the last line break ends "Brimex" and
        // does not add a fifth.
        Combo->Items()->SetText("Paradox\ndBASE\nASCII\nBrimex\n");
        // Logs the text as it stands during the event, so the entries also prove that it is up to
        // date by then.
        Combo->OnChange = [this](TObject*) { Log("change " + Combo->Text()); };
        Combo->OnClick = [this](TObject*) { Log("click"); };
        Combo->OnDropDown = [this](TObject*) { Log("drop"); };
        Combo->OnCloseUp = [this](TObject*) { Log("close"); };
        Other = Add<TButton>("Other", Form, Bounds(10, 200, 75, 25));
        Form->Show();
        Driver.ProcessMessages();
    }
    // The list has to be on screen first, dropped down or in the simple style. Its rectangle and
    // the mouse positions are both in the list's own coordinates, and the small offsets keep the
    // point inside the line.
    void ClickListLine(int Index) {
        TCustomListBox* list = Combo->ListControl();
        const TRect r = list->ItemRect(Index);
        Driver.MouseMove(list, r.Left + 4, r.Top + 2);
        Driver.MouseDown(list, r.Left + 4, r.Top + 2);
        Driver.MouseUp(list, r.Left + 4, r.Top + 2);
    }
    TComboBox* Combo;
    TButton* Other;
};

TEST_F(ComboBoxTest, CodeSetsIndexAndTextWithoutOnChange) {
    Combo->SetStyle(csDropDownList);
    Combo->SetItemIndex(1);
    EXPECT_EQ("dBASE", Combo->Text());
    // In this style the text can only be one of the items, so setting it selects the match:
    // "ASCII" is index 2. A text that matches nothing clears both index and text.
    Combo->SetText("ASCII");
    EXPECT_EQ(2, Combo->ItemIndex());
    Combo->SetText("");
    EXPECT_EQ(-1, Combo->ItemIndex());
    Combo->SetText("none such");
    EXPECT_EQ(-1, Combo->ItemIndex());
    EXPECT_EQ("", Combo->Text());
    EXPECT_TRUE(Events.empty());
}

TEST_F(ComboBoxTest, PickingFromTheDroppedListIsAUserChange) {
    Combo->SetStyle(csDropDownList);
    Driver.Click(Combo);
    ASSERT_TRUE(Combo->DroppedDown());
    // The dropped list lives in a top-level window of its own, which opens right at the combo's
    // lower edge.
    TWinControl* popup = Combo->ListControl()->TopLevel();
    EXPECT_NE(Form, popup);
    EXPECT_TRUE(Driver.Backend().Window(popup->WindowId())->Visible);
    EXPECT_EQ(Combo->ClientToScreen({0, Combo->Height()}).Y, popup->Top());
    Keep(Driver.Shown(As<TCustomForm>(popup)), "combobox_list");
    ClickListLine(3);
    EXPECT_FALSE(Combo->DroppedDown());
    EXPECT_EQ(3, Combo->ItemIndex());
    // The list is closed before click and change are raised, so handlers run with it gone.
    EXPECT_EQ((Strings{"drop", "close", "click", "change Brimex"}), Events);
    // Using the popup must not take activation from the form or the focus from the combo.
    EXPECT_EQ(Form, Screen()->ActiveForm());
    EXPECT_TRUE(Combo->Focused());
    Keep(Form->Screenshot(), "combobox");
}

TEST_F(ComboBoxTest, KeyboardDropsMovesPicksAndCancels) {
    Combo->SetStyle(csDropDownList);
    Combo->SetItemIndex(0);
    Combo->SetFocus();
    Driver.PressKey(Form, VK_DOWN, {ssAlt});
    EXPECT_TRUE(Combo->DroppedDown());
    Driver.PressKey(Form, VK_DOWN);
    Driver.PressKey(Form, VK_DOWN);
    // The two Downs moved the line in the list to 2; Escape drops that and leaves 0, with neither
    // click nor change.
    Driver.PressKey(Form, VK_ESCAPE);
    EXPECT_FALSE(Combo->DroppedDown());
    EXPECT_EQ(0, Combo->ItemIndex());
    Driver.PressKey(Form, VK_F4);
    // Starts again from index 0, not from the cancelled line, so one Down and Enter give 1.
    Driver.PressKey(Form, VK_DOWN);
    Driver.PressKey(Form, VK_RETURN);
    EXPECT_FALSE(Combo->DroppedDown());
    EXPECT_EQ(1, Combo->ItemIndex());
    EXPECT_EQ((Strings{"drop", "close", "drop", "close", "click", "change dBASE"}), Events);
}

TEST_F(ComboBoxTest, ArrowsAndTypingSelectWhileClosed) {
    Combo->SetStyle(csDropDownList);
    Combo->SetFocus();
    // Nothing is selected at first, so Down leads to 0, then to 1, and Up back to 0. Each step
    // counts as a pick and raises both events.
    Driver.PressKey(Form, VK_DOWN);
    Driver.PressKey(Form, VK_DOWN);
    Driver.PressKey(Form, VK_UP);
    EXPECT_EQ((Strings{"click", "change Paradox", "click", "change dBASE", "click", "change Paradox"}),
              Events);
    Events.clear();
    Driver.TypeText(Form, "b");
    // The search ignores case: "b" finds "Brimex".
    EXPECT_EQ(3, Combo->ItemIndex());
    // Waits until the search has expired; otherwise "a" would be added to the "b" typed before.
    Driver.Advance(IncrementalSearchTime + 1);
    Driver.TypeText(Form, "a");
    EXPECT_EQ(2, Combo->ItemIndex());
}

TEST_F(ComboBoxTest, LeavingTheComboClosesItsList) {
    Combo->SetStyle(csDropDownList);
    Combo->SetFocus();
    Driver.PressKey(Form, VK_F4);
    ASSERT_TRUE(Combo->DroppedDown());
    Driver.Click(Other);
    EXPECT_FALSE(Combo->DroppedDown());
    EXPECT_TRUE(Other->Focused());
}

TEST_F(ComboBoxTest, TypingInTheEditIsAChangeAndCodeIsNot) {
    Combo->SetText("dBASE");
    // The text equals an item, so the index follows even in the style with an edit.
    EXPECT_EQ(1, Combo->ItemIndex());
    EXPECT_EQ("dBASE", Combo->EditControl()->Text());
    Combo->SetFocus();
    // The combo passes the focus on to its inner edit, where the keys then arrive.
    EXPECT_TRUE(Combo->EditControl()->Focused());
    Driver.TypeText(Form, "Pa");
    EXPECT_EQ("Pa", Combo->Text());
    // "Pa" is only the beginning of "Paradox", and the index needs the whole text. The old text is
    // gone because the first letter replaced it.
    EXPECT_EQ(-1, Combo->ItemIndex());
    EXPECT_EQ((Strings{"change P", "change Pa"}), Events);
    Events.clear();
    Driver.PressKey(Form, VK_F4);
    ClickListLine(2);
    EXPECT_EQ("ASCII", Combo->EditControl()->Text());
    EXPECT_EQ((Strings{"drop", "close", "click", "change ASCII"}), Events);
}

TEST_F(ComboBoxTest, SortedItemsAndTheSimpleStyle) {
    Combo->SetSorted(true);
    // Sorting ignores case, which puts "dBASE" after "Brimex" and not behind "Paradox".
    EXPECT_EQ("ASCII\nBrimex\ndBASE\nParadox\n", Combo->Items()->Text());
    Combo->SetStyle(csSimple);
    Combo->SetHeight(100);
    // In the simple style the list is part of the control, so the height is kept as set.
    EXPECT_EQ(100, Combo->Height());
    TCustomListBox* list = Combo->ListControl();
    EXPECT_EQ(Combo, list->Parent());
    ClickListLine(1);
    EXPECT_EQ("Brimex", Combo->Text());
    // The list is never dropped here, so drop and close are absent from the log.
    EXPECT_EQ((Strings{"click", "change Brimex"}), Events);
}

TEST_F(ComboBoxTest, OwnerDrawingCoversTheFieldAndTheList) {
    Combo->SetStyle(csOwnerDrawFixed);
    std::vector<std::string> drawn;
    // The "e" marks a drawing of the combo's own field, so the log tells it from lines of the
    // list. Control is taken as the combo in both cases.
    Combo->OnDrawItem = [&](TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State) {
        drawn.push_back(std::to_string(Index) + (State.Contains(odComboBoxEdit) ? "e" : ""));
        As<TComboBox>(Control)->Canvas()->FillRect(Rect);
    };
    Combo->SetItemIndex(1);
    Form->Screenshot();
    // With the list closed, the selected item is drawn once, in the field.
    EXPECT_EQ((Strings{"1e"}), drawn);
    drawn.clear();
    Combo->SetDroppedDown(true);
    Driver.Shown(As<TCustomForm>(Combo->ListControl()->TopLevel()));
    As<TCustomForm>(Combo->ListControl()->TopLevel())->Screenshot();
    EXPECT_EQ((Strings{"0", "1", "2", "3"}), drawn);
}

} // namespace
} // namespace fw::test
