// Grid geometry: cell rectangles and hit tests, sizes, the view and its scroll messages, the
// scroll bars, and what a repaint draws.
#include "tests/framework/grids/grid_fixture.h"

namespace fw::test {
namespace {

using GridLayout = GridTest<TStringGrid>;

// 300 x 200 with a border of 2 and both bars: the cells live in (2, 2)-(282, 182).
TEST_F(GridLayout, CellRectanglesFollowWidthsHeightsAndLines) {
    Show();
    Grid->SetColWidths(2, 30);
    Grid->SetRowHeights(1, 10);
    EXPECT_EQ(Grid->CellRect(0, 0), Rect(2, 2, 66, 26));
    EXPECT_EQ(Grid->CellRect(1, 0), Rect(67, 2, 131, 26));
    EXPECT_EQ(Grid->CellRect(2, 1), Rect(132, 27, 162, 37));
    EXPECT_EQ(Grid->CellRect(3, 2), Rect(163, 38, 227, 62));
    // Cut at the client's edge; nothing for a cell out of view.
    EXPECT_EQ(Grid->CellRect(4, 2), Rect(228, 38, 282, 62));
    EXPECT_TRUE(Grid->CellRect(5, 2).IsEmpty());
    Grid->SetGridLineWidth(0);
    EXPECT_EQ(Grid->CellRect(1, 1), Rect(66, 26, 130, 36));
}

TEST_F(GridLayout, MouseCoordFindsTheCellUnderAPoint) {
    Show();
    Grid->SetTopRow(10);
    Grid->SetLeftCol(3);
    struct Case {
        TPoint P;
        TGridCoord Cell;
    };
    const Case cases[] = {
        {{5, 5}, {0, 0}},      // the fixed corner
        {{70, 5}, {3, 0}},     // the fixed row over the first scrolled column
        {{5, 30}, {0, 10}},    // the fixed column beside the first scrolled row
        {{140, 60}, {4, 11}},  // a data cell
        {{1, 1}, {-1, -1}},    // the border
        {{290, 60}, {-1, -1}}, // the vertical scroll bar
    };
    for (const Case& c : cases) {
        const TGridCoord got = Grid->MouseCoord(c.P.X, c.P.Y);
        EXPECT_EQ(got, c.Cell) << c.P.X << "," << c.P.Y;
    }
    int col = 0;
    int row = 0;
    Grid->MouseToCell(140, 60, col, row);
    EXPECT_EQ(col, 4);
    EXPECT_EQ(row, 11);
}

TEST_F(GridLayout, VisibleCountsAndTheLastTopLeftComeFromTheClientArea) {
    Show();
    EXPECT_EQ(Grid->ClientRect(), Rect(2, 2, 282, 182));
    EXPECT_EQ(Grid->VisibleColCount(), 3);
    EXPECT_EQ(Grid->VisibleRowCount(), 6);
    EXPECT_EQ(Grid->MaxTopLeft(), (TGridCoord{7, 44}));
    Grid->SetTopRow(1000);
    EXPECT_EQ(Grid->TopRow(), 44);
    // Without anything to scroll the bars go and the cells get their room.
    Grid->SetRowCount(3);
    Grid->SetColCount(3);
    EXPECT_EQ(Grid->ClientRect(), Rect(2, 2, 298, 198));
    EXPECT_EQ(Grid->TopRow(), 1);
}

TEST_F(GridLayout, ScrollMessagesMoveTheView) {
    Show();
    int changes = 0;
    Grid->OnTopLeftChanged = [&](TObject*) { ++changes; };
    struct Case {
        Word Code;
        int Thumb;
        int TopRow;
    };
    const Case cases[] = {
        {SB_LINEDOWN, 0, 2},    {SB_LINEDOWN, 0, 3}, {SB_PAGEDOWN, 0, 9},
        {SB_LINEUP, 0, 8},      {SB_PAGEUP, 0, 2},   {SB_THUMBPOSITION, 20, 21},
        {SB_THUMBTRACK, 5, 21}, {SB_BOTTOM, 0, 44},  {SB_LINEDOWN, 0, 44},
        {SB_TOP, 0, 1},         {SB_LINEUP, 0, 1},
    };
    int expectedChanges = 0;
    int previous = Grid->TopRow();
    for (const Case& c : cases) {
        Grid->Perform(WM_VSCROLL, c.Code | (static_cast<WPARAM>(c.Thumb) << 16));
        EXPECT_EQ(Grid->TopRow(), c.TopRow) << "code " << c.Code;
        if (c.TopRow != previous) ++expectedChanges;
        previous = c.TopRow;
        EXPECT_EQ(Grid->GetScrollPos(SB_VERT), Grid->TopRow() - Grid->FixedRows());
    }
    EXPECT_EQ(changes, expectedChanges);
    Grid->SetOptions(Grid->Options() + goThumbTracking);
    Grid->Perform(WM_VSCROLL, SB_THUMBTRACK | (5 << 16));
    EXPECT_EQ(Grid->TopRow(), 6);
    Grid->Perform(WM_HSCROLL, SB_PAGEDOWN);
    EXPECT_EQ(Grid->LeftCol(), 4);
}

TEST_F(GridLayout, PressingTheScrollBarScrolls) {
    Show();
    // The vertical bar spans (282, 2)-(298, 182): arrows at both ends, the trough between.
    Driver.MouseDown(Grid, 290, 175);
    Driver.MouseUp(Grid, 290, 175);
    EXPECT_EQ(Grid->TopRow(), 2);
    Driver.MouseDown(Grid, 290, 150);
    Driver.MouseUp(Grid, 290, 150);
    EXPECT_EQ(Grid->TopRow(), 8);
    Driver.MouseDown(Grid, 290, 5);
    Driver.MouseUp(Grid, 290, 5);
    EXPECT_EQ(Grid->TopRow(), 7);
    // Dragging the thumb to the far end shows the last rows.
    int min = 0;
    int max = 0;
    Grid->GetScrollRange(SB_VERT, min, max);
    EXPECT_EQ(max, 43);
    const int thumbY = 2 + 16 + (180 - 32 - 8) * 6 / 43 + 2;
    Drag({290, thumbY}, {290, 181});
    EXPECT_EQ(Grid->TopRow(), 44);
    // The pointer over a cell is the grid's again.
    ClickCell(2, 45);
    EXPECT_EQ(Grid->Row(), 45);
}

TEST_F(GridLayout, ASubclassCanOwnTheVerticalBar) {
    Show();
    Grid->SetScrollRange(SB_VERT, 0, 99);
    Grid->SetScrollPos(SB_VERT, 49);
    Grid->SetTopRow(5);
    int min = 0;
    int max = 0;
    Grid->GetScrollRange(SB_VERT, min, max);
    EXPECT_EQ(max, 99);
    EXPECT_EQ(Grid->GetScrollPos(SB_VERT), 49);
}

TEST_F(GridLayout, DefaultDrawingShowsFixedCellsSelectionAndLines) {
    Grid->SetOptions(Grid->Options() + goDrawFocusSelected);
    Show();
    const TRect fixed = Grid->CellRect(1, 0);
    const TRect current = Grid->CellRect(1, 1);
    EXPECT_EQ(Shown(fixed.Left + 10, fixed.Top + 10), ColorToRGB(clBtnFace));
    EXPECT_EQ(Shown(fixed.Left, fixed.Top + 10), ColorToRGB(clBtnHighlight)); // raised edge
    EXPECT_EQ(Shown(fixed.Right, fixed.Top + 10), ColorToRGB(clBlack));       // fixed line
    EXPECT_EQ(Shown(current.Left + 10, current.Top + 10), ColorToRGB(clHighlight));
    EXPECT_EQ(Shown(current.Right, current.Top + 10), ColorToRGB(clSilver)); // data line
    const TRect other = Grid->CellRect(2, 2);
    EXPECT_EQ(Shown(other.Left + 10, other.Top + 10), ColorToRGB(clWindow));
    EXPECT_EQ(Shown(0, 0), ColorToRGB(clBtnShadow)); // the sunken border
    // Without goDrawFocusSelected the focused cell is not highlighted but framed by dots.
    Grid->SetOptions(Grid->Options() - goDrawFocusSelected);
    EXPECT_EQ(Shown(current.Left + 10, current.Top + 10), ColorToRGB(clWindow));
    EXPECT_NE(Shown(current.Left, current.Top), ColorToRGB(clWindow));
}

using GridPainting = GridTest<TDrawGrid>;

TEST_F(GridPainting, AFullRepaintDrawsOnlyTheVisibleCells) {
    Grid->SetColCount(1000);
    Grid->SetRowCount(1000000);
    int drawn = 0;
    Grid->OnDrawCell = [&](TObject*, int, int, const TRect&, TGridDrawState) { ++drawn; };
    Show();
    Grid->SetTopRow(500000);
    drawn = 0;
    Grid->Repaint();
    EXPECT_GT(drawn, 0);
    EXPECT_LE(drawn, (Grid->VisibleColCount() + 2) * (Grid->VisibleRowCount() + 2));
}

} // namespace
} // namespace fw::test
