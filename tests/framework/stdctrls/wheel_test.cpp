// The mouse wheel: it reaches the window under the pointer, gathers partial turns into notches, goes
// up to the parents when a window does not use it, and each kind of control takes a notch as the
// platform's does.
#include "framework/backends/headless/headless_backend.h"
#include "framework/grids/string_grid.h"
#include "framework/stdctrls/list_box.h"
#include "framework/stdctrls/memo.h"
#include "framework/stdctrls/outline.h"
#include "framework/stdctrls/panel.h"
#include "framework/stdctrls/scroll_box.h"

#include "../controls/ui_fixture.h"

namespace fw::test {
namespace {

// The using-declarations make TopLine callable from the test and inherit TMemo's constructors, so
// Add can build this class as it would the plain control.
class TExposedMemo : public TMemo {
public:
    using TCustomEdit::TopLine;
    using TMemo::TMemo;
};

class WheelTest : public UiTest {
protected:
    // Showing the form and draining its messages first keeps events left over from the showing out
    // of the wheel events a test sends.
    WheelTest() {
        Form->Show();
        Driver.ProcessMessages();
    }
    // The pump after Add lets the new control settle before a wheel event is aimed at it.
    template <class T> T* Shown(TRect Bounds) {
        T* c = Add<T>("", Form, Bounds);
        Driver.ProcessMessages();
        return c;
    }
};

TEST_F(WheelTest, ListsAndTextsScrollThreeLinesANotch) {
    auto* list = Shown<TListBox>(Bounds(10, 10, 120, 100));
    for (int i = 0; i < 50; ++i) list->Items()->Add("item " + std::to_string(i));
    auto* memo = Shown<TExposedMemo>(Bounds(140, 10, 120, 100));
    for (int i = 0; i < 50; ++i) memo->Lines()->Add("line " + std::to_string(i));
    memo->SetFocus();

    Driver.MouseWheel(list, -2);
    EXPECT_EQ(list->TopIndex(), 2 * WheelScrollLines); // under the pointer, though not focused
    Driver.MouseWheel(list, 1);
    EXPECT_EQ(list->TopIndex(), WheelScrollLines);
    Driver.MouseWheel(memo, 30);
    EXPECT_EQ(memo->TopLine(), 0);
    Driver.MouseWheel(memo, -1);
    EXPECT_EQ(memo->TopLine(), WheelScrollLines);
}

TEST_F(WheelTest, PartialTurnsGatherIntoNotches) {
    auto* list = Shown<TListBox>(Bounds(10, 10, 120, 100));
    for (int i = 0; i < 50; ++i) list->Items()->Add("item");
    // Three half notches make -1.5 in total. The first two complete one notch, and the third stays
    // a remainder that moves nothing. They are posted to the backend directly because the driver's
    // MouseWheel counts in whole notches. The point (50, 50) lies inside the list, which spans 10
    // to 130 by 10 to 110.
    for (int i = 0; i < 3; ++i) {
        TBackendEvent e;
        e.Kind = bekMouseWheel;
        e.Window = Form->WindowId();
        e.X = 50;
        e.Y = 50;
        e.WheelDelta = -WHEEL_DELTA / 2;
        Driver.Backend().Post(e);
    }
    Driver.ProcessMessages();
    EXPECT_EQ(list->TopIndex(), WheelScrollLines); // one notch and a half
}

TEST_F(WheelTest, AWindowThatTakesNoWheelPassesItToItsParent) {
    auto* box = Shown<TScrollBox>(Bounds(10, 10, 200, 120));
    auto* panel = Add<TPanel>("Inner", box, Bounds(0, 0, 150, 400));
    const TPoint over = panel->ClientToTopLevel({10, 10}); // the panel's middle lies below the box
    const auto turn = [&](int Notches) {
        Driver.Backend().MouseWheel(Form->WindowId(), over.X, over.Y, Notches);
        Driver.ProcessMessages();
    };
    // The panel does not use the notch, so its parent box moves by WheelScrollLines increments.
    // Four notches back overshoot the start and stop at 0.
    turn(-1);
    EXPECT_EQ(box->VertScrollBar()->Position(), WheelScrollLines * box->VertScrollBar()->Increment());
    turn(4);
    EXPECT_EQ(box->VertScrollBar()->Position(), 0);
}

TEST_F(WheelTest, GridsAndOutlinesMoveTheSelectionOneANotch) {
    auto* grid = Shown<TStringGrid>(Bounds(10, 10, 200, 100));
    grid->SetRowCount(20);
    // Five notches take the selection from row 1 to row 6. The larger turns stop at the ends: the
    // first row below the fixed ones, and row 19, the last of 20.
    Driver.MouseWheel(grid, -5);
    EXPECT_EQ(grid->Row(), 6);
    Driver.MouseWheel(grid, 10);
    EXPECT_EQ(grid->Row(), grid->FixedRows());
    Driver.MouseWheel(grid, -30);
    EXPECT_EQ(grid->Row(), 19);

    auto* outline = Shown<TOutline>(Bounds(220, 10, 150, 100));
    for (int i = 0; i < 6; ++i) outline->Add(0, "node " + std::to_string(i));
    outline->SetSelectedItem(1);
    Driver.MouseWheel(outline, -2);
    EXPECT_EQ(outline->SelectedItem(), 3);
    Driver.MouseWheel(outline, 1);
    EXPECT_EQ(outline->SelectedItem(), 2);
}

TEST_F(WheelTest, ADisabledWindowLeavesTheWheelToNoOne) {
    auto* list = Shown<TListBox>(Bounds(10, 10, 120, 100));
    for (int i = 0; i < 50; ++i) list->Items()->Add("item");
    list->SetEnabled(false);
    // Fifty items leave room to scroll, so a top index still at 0 shows that the disabled list
    // ignored the notch.
    Driver.MouseWheel(list, -1);
    EXPECT_EQ(list->TopIndex(), 0);
}

} // namespace
} // namespace fw::test
