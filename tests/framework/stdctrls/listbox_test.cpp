/*
 * Drives a list box with simulated mouse and keys and checks its selection, scrolling, order,
 * prefix search, owner drawing and popup variant. The fixture fills it with thirty lines, more
 * than its 100 pixels can show, and logs each OnClick with the item index at that moment, so a
 * test can compare a whole sequence of clicks in Events. Tests that need other content replace the
 * lines through Items.
 */
#include "framework/stdctrls/list_box.h"

#include "../controls/ui_fixture.h"
#include "../graphics/probe.h"

namespace fw::test {
namespace {

class ListBoxTest : public UiTest {
protected:
    ListBoxTest() {
        List = Add<TListBox>("List", Form, Bounds(10, 10, 150, 100));
        for (int i = 0; i < 30; ++i) List->Items()->Add("Line " + std::to_string(i));
        List->OnClick = [this](TObject*) { Log("click " + std::to_string(List->ItemIndex())); };
        Form->Show();
        Driver.ProcessMessages();
    }
    // Presses and releases the left button over a line.
    void ClickLine(int Index, TShiftState Shift = {}) {
        // The position comes from the line's current rectangle, so it follows scrolling and item
        // height; the line has to be in view for the press to land on it.
        const TRect r = List->ItemRect(Index);
        Driver.MouseDown(List, r.Left + 5, r.Top + 2, mbLeft, Shift);
        Driver.MouseUp(List, r.Left + 5, r.Top + 2, mbLeft, Shift);
    }
    TListBox* List;
};

TEST_F(ListBoxTest, UserSelectionRaisesClickAndCodeDoesNot) {
    List->SetItemIndex(3);
    EXPECT_TRUE(Events.empty());
    ClickLine(5);
    Driver.PressKey(Form, VK_DOWN);
    Driver.PressKey(Form, VK_HOME);
    Driver.PressKey(Form, VK_HOME);
    EXPECT_EQ((Strings{"click 5", "click 6", "click 0"}), Events);
    EXPECT_TRUE(List->Selected(0));
    EXPECT_FALSE(List->Selected(6));
}

TEST_F(ListBoxTest, KeysScrollTheSelectionIntoViewAndTheBarScrolls) {
    const int rows = List->VisibleItemCount();
    // The 4 is a two-pixel border at the top and at the bottom. The division drops a line that is
    // only partly in view.
    EXPECT_EQ(rows, (List->Height() - 4) / List->ItemHeight());
    Driver.PressKey(Form, VK_END);
    EXPECT_EQ(29, List->ItemIndex());
    // The last line becomes the lowest full row, so the first row is 30 less the number of rows.
    EXPECT_EQ(30 - rows, List->TopIndex());
    EXPECT_EQ(29, List->ItemAtPos({20, List->ItemRect(29).Top + 1}, true));
    // The down arrow of the bar at the bottom right, then the page above the thumb.
    List->SetTopIndex(0);
    Driver.MouseDown(List, List->Width() - 8, List->Height() - 8);
    Driver.MouseUp(List, List->Width() - 8, List->Height() - 8);
    EXPECT_EQ(1, List->TopIndex());
    List->Perform(WM_VSCROLL, SB_BOTTOM);
    EXPECT_EQ(30 - rows, List->TopIndex());
    List->Perform(WM_VSCROLL, SB_PAGEUP);
    // A page is as many lines as are in view, so one page up from 30 - rows gives 30 - 2 * rows.
    EXPECT_EQ(30 - 2 * rows, List->TopIndex());
    Keep(Form->Screenshot(), "listbox");
}

TEST_F(ListBoxTest, PastTheLastLineThereIsNoLine) {
    List->Items()->SetText("a\nb\n");
    EXPECT_EQ(-1, List->ItemAtPos({20, 90}, true));
    // Without the request for an existing item, a point below the two lines answers the count, 2,
    // in place of -1.
    EXPECT_EQ(2, List->ItemAtPos({20, 90}, false));
    EXPECT_EQ(1, List->ItemAtPos({20, List->ItemRect(1).Top}, true));
}

TEST_F(ListBoxTest, IntegralHeightShowsWholeLinesOnly) {
    const int line = List->ItemHeight();
    // Room for five and a half lines. The half stays while IntegralHeight is off and is cut off
    // once it is turned on.
    List->SetHeight(4 + 5 * line + line / 2);
    EXPECT_EQ(4 + 5 * line + line / 2, List->Height());
    List->SetIntegralHeight(true);
    EXPECT_EQ(4 + 5 * line, List->Height());
}

TEST_F(ListBoxTest, SortedKeepsTheLinesInOrder) {
    List->Items()->SetText("pear\nApple\nfig\n");
    List->SetSorted(true);
    List->Items()->Add("banana");
    // Sorting reorders the lines already there, and a later Add goes to its place: banana comes
    // last but lands second.
    EXPECT_EQ("Apple\nbanana\nfig\npear\n", List->Items()->Text());
}

TEST_F(ListBoxTest, MultiSelectWithCtrlAndShift) {
    List->SetMultiSelect(true);
    ClickLine(2);
    ClickLine(4, {ssCtrl});
    EXPECT_EQ(2, List->SelCount());
    ClickLine(6, {ssShift});
    EXPECT_EQ(3, List->SelCount());
    for (int i : {4, 5, 6}) EXPECT_TRUE(List->Selected(i)) << i;
    EXPECT_FALSE(List->Selected(2));
    ClickLine(1);
    EXPECT_EQ(1, List->SelCount());
}

TEST_F(ListBoxTest, TypingSelectsByPrefixWithinTheSearchTime) {
    List->Items()->SetText("alpha\nbeta\nbetter\nbob\ngamma\n");
    List->SetFocus();
    Driver.TypeText(Form, "b");
    EXPECT_EQ(1, List->ItemIndex());
    // The letters join the earlier "b" into "bett", which beta no longer matches, so the selection
    // moves on to better.
    Driver.TypeText(Form, "ett");
    EXPECT_EQ(2, List->ItemIndex());
    // Moves the driver's clock past the search time, so the next letter starts a new prefix. That
    // search goes on from the line after better and finds bob, not beta again.
    Driver.Advance(IncrementalSearchTime + 1);
    Driver.TypeText(Form, "b");
    EXPECT_EQ(3, List->ItemIndex());
}

TEST_F(ListBoxTest, OwnerDrawnLinesAreMeasuredAndDrawnWithTheirState) {
    List->Items()->SetText("a\nb\nc\n");
    List->SetStyle(lbOwnerDrawVariable);
    List->OnMeasureItem = [](TWinControl*, int Index, int& Height) { Height = 10 + 10 * Index; };
    std::vector<std::string> drawn;
    List->OnDrawItem = [&](TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State) {
        // Records index, selected mark and height, as in "1s:20". The comparison below also fails
        // if a line is drawn twice or out of order.
        drawn.push_back(std::to_string(Index) + (State.Contains(odSelected) ? "s" : "") + ":" +
                        std::to_string(Rect.Height()));
        As<TListBox>(Control)->Canvas()->FillRect(Rect);
    };
    EXPECT_EQ(2 + 10 + 20, List->ItemRect(2).Top);
    EXPECT_EQ(1, List->ItemAtPos({20, 2 + 15}, true));
    List->SetItemIndex(1);
    Form->Screenshot();
    EXPECT_EQ((Strings{"0:10", "1s:20", "2:30"}), drawn);
}

TEST_F(ListBoxTest, ThePopupVariantPicksInItsOwnWindow) {
    auto* popup = new TPopupListBox(Form);
    popup->Items()->SetText("one\ntwo\nthree\n");
    std::string picked;
    popup->OnPicked = [&](TObject*) { picked = popup->Items()->Strings(popup->ItemIndex()); };
    popup->Popup({300, 300}, 100, 8);
    Driver.ProcessMessages();
    ASSERT_TRUE(popup->PoppedUp());
    EXPECT_NE(Form->WindowId(), popup->TopLevel()->WindowId());
    // The popup has a window of its own, yet the form's window stays the active one.
    EXPECT_EQ(Form->WindowId(), Driver.Backend().ActiveWindow());
    const TRect r = popup->ItemRect(1);
    Driver.MouseMove(popup, r.Left + 4, r.Top + 2);
    Driver.MouseDown(popup, r.Left + 4, r.Top + 2);
    Driver.MouseUp(popup, r.Left + 4, r.Top + 2);
    // Once the button is up, OnPicked has run with the new item index and the list has closed
    // itself.
    EXPECT_EQ("two", picked);
    EXPECT_FALSE(popup->PoppedUp());
}

} // namespace
} // namespace fw::test
