// Moving the current cell: keys through the form, clicks and drags, the selection and its
// anchor, SelectCell, Click, and moves made by code.
#include "tests/framework/grids/grid_fixture.h"

namespace fw::test {
namespace {

using GridNavigation = GridTest<TStringGrid>;

TEST_F(GridNavigation, KeysMoveTheCurrentCell) {
    // The three tab cases need goTabs; without it Tab is not used to move between cells.
    Grid->SetOptions(Grid->Options() + goTabs);
    Show();
    struct Case {
        const char* Name;
        TGridCoord From;
        Word Key;
        TShiftState Shift;
        TGridCoord To;
    };
    // The view shows 3 columns and 6 rows.
    const Case cases[] = {
        {"down", {1, 1}, VK_DOWN, {}, {1, 2}},
        {"up stops at the fixed row", {1, 1}, VK_UP, {}, {1, 1}},
        {"right", {1, 1}, VK_RIGHT, {}, {2, 1}},
        {"left stops at the fixed column", {1, 1}, VK_LEFT, {}, {1, 1}},
        {"home", {5, 3}, VK_HOME, {}, {1, 3}},
        {"end", {2, 3}, VK_END, {}, {9, 3}},
        {"ctrl+home", {5, 30}, VK_HOME, {ssCtrl}, {1, 1}},
        {"ctrl+end", {2, 3}, VK_END, {ssCtrl}, {9, 49}},
        {"page down", {1, 1}, VK_NEXT, {}, {1, 7}},
        {"page up", {1, 20}, VK_PRIOR, {}, {1, 14}},
        {"ctrl+page down goes to the last visible row", {1, 1}, VK_NEXT, {ssCtrl}, {1, 6}},
        {"tab", {2, 1}, VK_TAB, {}, {3, 1}},
        {"tab wraps to the next row", {9, 1}, VK_TAB, {}, {1, 2}},
        {"shift+tab wraps back", {1, 2}, VK_TAB, {ssShift}, {9, 1}},
        {"down at the last row stays", {1, 49}, VK_DOWN, {}, {1, 49}},
    };
    for (const Case& c : cases) {
        // The view carries over from one case to the next. Starting at row 1 brings TopRow back to
        // 1, so ctrl+page down can expect row 1 + 6 - 1 = 6, while a plain page down moves by the
        // six visible rows, from 1 to 7.
        Grid->SetCol(c.From.X);
        Grid->SetRow(c.From.Y);
        Press(c.Key, c.Shift);
        EXPECT_EQ(Grid->Col(), c.To.X) << c.Name;
        EXPECT_EQ(Grid->Row(), c.To.Y) << c.Name;
        // The current cell is always in view.
        EXPECT_GE(Grid->Row(), Grid->TopRow()) << c.Name;
        // The upper bound is exclusive: after page down to row 7, TopRow must be at least 2, since
        // 1 + 6 is not greater than 7.
        EXPECT_LT(Grid->Row(), Grid->TopRow() + Grid->VisibleRowCount()) << c.Name;
    }
}

TEST_F(GridNavigation, TabLeavesTheGridWithoutGoTabs) {
    // A second control gives the focus somewhere to go.
    auto* next = Add<TButton>("Next", Form, Bounds(10, 250, 75, 25));
    Show();
    Press(VK_TAB);
    EXPECT_EQ(Form->ActiveControl(), next);
    EXPECT_EQ(Grid->Col(), 1);
}

TEST_F(GridNavigation, ShiftExtendsTheSelectionFromTheAnchor) {
    Show();
    Press(VK_DOWN, {ssShift});
    Press(VK_RIGHT, {ssShift});
    // The rectangle reads left, top, right, bottom: the anchor stays at 1,1 while the current cell
    // goes to 1,2 and then 2,2.
    EXPECT_EQ(Grid->Selection(), (TGridRect{1, 1, 2, 2}));
    Press(VK_DOWN);
    EXPECT_EQ(Grid->Selection(), (TGridRect{2, 3, 2, 3}));
    // Without range selection Shift only moves.
    Grid->SetOptions(Grid->Options() - goRangeSelect);
    Press(VK_DOWN, {ssShift});
    EXPECT_EQ(Grid->Selection(), (TGridRect{2, 4, 2, 4}));
}

TEST_F(GridNavigation, RowSelectionSelectsWholeRowsAndScrollsSideways) {
    Grid->SetOptions(Grid->Options() + goRowSelect);
    Show();
    Press(VK_DOWN);
    // The selection covers every data column, 1 to 9, whatever the current column is.
    EXPECT_EQ(Grid->Selection(), (TGridRect{1, 2, 9, 2}));
    Press(VK_RIGHT);
    EXPECT_EQ(Grid->LeftCol(), 2);
    // With whole rows selected, End goes to the last row, not the last column as it does in normal
    // selection.
    Press(VK_END);
    EXPECT_EQ(Grid->Row(), 49);
}

TEST_F(GridNavigation, SelectCellCanRefuseAndClickFollowsTheUsersMoves) {
    Show();
    Strings asked;
    Grid->OnSelectCell = [&](TObject*, int ACol, int ARow, bool& CanSelect) {
        asked.push_back(std::to_string(ACol) + "," + std::to_string(ARow));
        // The handler is asked before the move and refuses row 3 in any column, so both a key and
        // a click run into it.
        CanSelect = ARow != 3;
    };
    int clicks = 0;
    Grid->OnClick = [&](TObject*) { ++clicks; };
    Press(VK_DOWN);
    Press(VK_DOWN); // refused
    EXPECT_EQ(Grid->Row(), 2);
    ClickCell(2, 3); // refused
    EXPECT_EQ(Grid->Row(), 2);
    ClickCell(2, 4);
    EXPECT_EQ(Grid->Row(), 4);
    EXPECT_EQ(Grid->Col(), 2);
    EXPECT_EQ(asked, (Strings{"1,2", "1,3", "2,3", "2,4"}));
    // Four key presses and clicks give four OnClick calls, although two of the moves were refused.
    EXPECT_EQ(clicks, 4);
}

TEST_F(GridNavigation, MouseSelectsCellsButNeverFixedOnes) {
    Show();
    ClickCell(2, 3);
    EXPECT_EQ(Grid->Selection(), (TGridRect{2, 3, 2, 3}));
    // Clicks on the fixed column and the fixed row leave both the current cell and the anchor at
    // 2,3, which the Shift+click below extends from.
    ClickCell(0, 5);
    ClickCell(3, 0);
    EXPECT_EQ(Grid->Col(), 2);
    EXPECT_EQ(Grid->Row(), 3);
    // Shift+click and dragging select a block.
    ClickCell(3, 5, {ssShift});
    EXPECT_EQ(Grid->Selection(), (TGridRect{2, 3, 3, 5}));
    // Pressing without Shift sets a new anchor at 1,1, and releasing the button must return the
    // grid state to normal.
    Drag(CentreOf(1, 1), CentreOf(2, 2));
    EXPECT_EQ(Grid->Selection(), (TGridRect{1, 1, 2, 2}));
    EXPECT_EQ(Grid->GridState(), gsNormal);
}

TEST_F(GridNavigation, MoveColRowCanKeepTheAnchorAndTheView) {
    Show();
    int clicks = 0;
    Grid->OnClick = [&](TObject*) { ++clicks; };
    // The first flag moves the anchor, the second scrolls the target into view. With both false,
    // the anchor stays at 1,1 and row 30 is current but out of sight.
    Grid->MoveColRow(3, 30, false, false);
    EXPECT_EQ(Grid->Col(), 3);
    EXPECT_EQ(Grid->Row(), 30);
    EXPECT_EQ(Grid->Selection(), (TGridRect{1, 1, 3, 30}));
    EXPECT_EQ(Grid->TopRow(), 1);
    EXPECT_EQ(clicks, 0);
    Grid->MoveColRow(2, 40, true, true);
    EXPECT_EQ(Grid->Selection(), (TGridRect{2, 40, 2, 40}));
    // The view scrolls just far enough to make row 40 the last of six visible rows: 40 - 6 + 1 =
    // 35.
    EXPECT_EQ(Grid->TopRow(), 35);
    // Ten columns are numbered 0 to 9, so column 10 is out of range.
    EXPECT_THROW(Grid->MoveColRow(10, 1, true, true), EInvalidGridOperation);
    // Setting Col or Row in code moves like the user does.
    Grid->SetRow(5);
    EXPECT_EQ(clicks, 1);
}

TEST_F(GridNavigation, CountsKeepTheCurrentCellInside) {
    Show();
    Grid->SetCol(9);
    Grid->SetRow(49);
    Grid->SetColCount(4);
    Grid->SetRowCount(10);
    EXPECT_EQ(Grid->Col(), 3);
    EXPECT_EQ(Grid->Row(), 9);
    // Ten fixed rows out of ten would leave no data row for the current cell.
    EXPECT_THROW(Grid->SetFixedRows(10), EInvalidGridOperation);
    Grid->SetFixedRows(2);
    // Changing the fixed rows puts the current cell on the first data row, even though row 9 would
    // still be valid.
    EXPECT_EQ(Grid->Row(), 2);
    EXPECT_EQ(Grid->TopRow(), 2);
}

} // namespace
} // namespace fw::test
