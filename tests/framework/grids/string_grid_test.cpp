// The string grid: cells and objects, columns and rows as string lists, and sizing and moving
// by mouse, which moves the cells with their rows and columns.
#include "tests/framework/grids/grid_fixture.h"

#include "framework/core/reader.h"
#include "framework/core/writer.h"

namespace fw::test {
namespace {

using StringGrid = GridTest<TStringGrid>;

// The counts rest on a grid of 10 columns by 50 rows: (9, 49) is the last cell and answers
// nullptr, while column 10 and row 50 are one past the end and throw.
TEST_F(StringGrid, CellsAndObjectsAreKeptPerCell) {
    TObject marker;
    Grid->SetCells(3, 4, "text");
    // marker lives on the stack, so the grid has to hold the pointer without ever freeing it.
    Grid->SetObjects(3, 4, &marker);
    EXPECT_EQ(Grid->Cells(3, 4), "text");
    EXPECT_EQ(Grid->Objects(3, 4), &marker);
    // (4, 3) is the mirror of (3, 4), so a grid that mixed up column and row would answer "text"
    // here.
    EXPECT_EQ(Grid->Cells(4, 3), "");
    EXPECT_EQ(Grid->Objects(9, 49), nullptr);
    EXPECT_THROW(Grid->Cells(10, 0), EInvalidGridOperation);
    EXPECT_THROW(Grid->SetCells(0, 50, "x"), EInvalidGridOperation);
    // Shrinking drops the cells outside; growing again brings empty ones.
    Grid->SetColCount(3);
    // Three columns leave indices 0 to 2, which puts column 3 with its text and object outside.
    Grid->SetColCount(10);
    EXPECT_EQ(Grid->Cells(3, 4), "");
    EXPECT_EQ(Grid->Objects(3, 4), nullptr);
}

TEST_F(StringGrid, StreamsItsPropertiesAndTheSizesThatDiffer) {
    Grid->SetColCount(3);
    Grid->SetDefaultColWidth(15);
    Grid->SetColWidths(1, 80);
    Grid->SetRowHeights(2, 30);
    Grid->SetOptions(Grid->Options() + goRowSelect + goColSizing);
    const std::string text = WriteComponentToText(Form);
    // One differing width is enough to write the list for all three columns, the default 15
    // included, one value to a line.
    EXPECT_NE(text.find("ColWidths = (\n      15\n      80\n      15)"), std::string::npos) << text;
    auto* copy = new TForm(nullptr);
    ReadComponentFromText(text, copy);
    auto* read = Driver.Find<TStringGrid>(copy, "Grid");
    EXPECT_EQ(read->ColCount(), 3);
    EXPECT_EQ(read->DefaultColWidth(), 15);
    EXPECT_EQ(read->ColWidths(1), 80);
    EXPECT_EQ(read->ColWidths(2), 15);
    EXPECT_EQ(read->RowHeights(2), 30);
    // Row 3 was never given a height, so it comes back at the default 24 beside the 30 of row 2.
    EXPECT_EQ(read->RowHeights(3), 24);
    EXPECT_TRUE(read->Options().Contains(goRowSelect));
    // The form was created without an owner, so the test has to free it; read points into it and
    // is dead after this.
    copy->Free();
}

TEST_F(StringGrid, AFormStoresTheInheritedPropertiesByTheirOwnRules) {
    Form->SetColor(clYellow);
    Grid->SetParentColor(true);
    // Cuts the grid's own block out of the form's text, from its header to the first closing
    // "end", so that the form's Color line cannot be taken for the grid's. The length is counted
    // from start, hence the subtraction. Without a grid in the text, start is npos and substr
    // throws.
    auto gridText = [this] {
        const std::string text = WriteComponentToText(Form);
        const std::size_t start = text.find("object Grid: ");
        return text.substr(start, text.find("  end", start) - start);
    };
    std::string text = gridText();
    // The leading space ties a match to the start of a property name, so a longer name that merely
    // ends in Color does not count.
    for (const char* absent : {" Color =", " Font.", " DragCursor", " Ctl3D"})
        EXPECT_EQ(text.find(absent), std::string::npos) << absent << " in\n" << text;

    // Setting a value of its own takes the grid off the parent's colour, and the property is now
    // written.
    Grid->SetColor(clNavy);
    Grid->SetCtl3D(false);
    Grid->SetDragCursor(crHandPoint);
    text = gridText();
    for (const char* present : {"Color = clNavy", "Ctl3D = False", "DragCursor = crHandPoint"})
        EXPECT_NE(text.find(present), std::string::npos) << present << " not in\n" << text;
}

TEST_F(StringGrid, ColsAndRowsAreListsOverTheCells) {
    TStrings* row = Grid->Rows(2);
    EXPECT_EQ(row->Count(), 10);
    // The list is a view, not a copy: index 1 of row 2 is the cell in column 1, row 2.
    row->SetStrings(1, "b");
    EXPECT_EQ(Grid->Cells(1, 2), "b");
    // Add looks for the first empty cell instead of appending. Column 0 is still empty although
    // column 1 holds "b", so the text lands there and 0 comes back.
    EXPECT_EQ(row->Add("first empty"), 0);
    EXPECT_EQ(Grid->Cells(0, 2), "first empty");
    TStrings* col = Grid->Cols(1);
    EXPECT_EQ(col->Count(), 50);
    EXPECT_EQ(col->Strings(2), "b");
    TStringList source;
    source.Add("x");
    source.Add("y");
    // The lines are copied into the column from row 0 downwards.
    Grid->SetCols(5, &source);
    EXPECT_EQ(Grid->Cells(5, 0), "x");
    EXPECT_EQ(Grid->Cells(5, 1), "y");
    EXPECT_EQ(col->IndexOf("b"), 2);
    // The list's length is the grid's row count, so a single line cannot be taken out; Clear
    // blanks the texts instead.
    EXPECT_THROW(col->Delete(0), EInvalidGridOperation);
    col->Clear();
    EXPECT_EQ(Grid->Cells(1, 2), "");
}

TEST_F(StringGrid, DraggingARowsFixedCellMovesTheRowWithItsCells) {
    Grid->SetOptions(Grid->Options() + goRowMoving);
    for (int r = 1; r <= 5; ++r) Grid->SetCells(1, r, "row " + std::to_string(r));
    Grid->SetRowHeights(2, 30);
    Show();
    Strings moves;
    Grid->OnRowMoved = [&](TObject*, int From, int To) {
        moves.push_back(std::to_string(From) + "->" + std::to_string(To));
    };
    // The press on the fixed column is what starts the move, before the mouse has travelled at
    // all.
    Driver.MouseDown(Grid, CentreOf(0, 2).X, CentreOf(0, 2).Y);
    EXPECT_EQ(Grid->GridState(), gsRowMoving);
    Driver.MouseMove(Grid, CentreOf(0, 3).X, CentreOf(0, 3).Y, {ssLeft});
    Driver.MouseMove(Grid, CentreOf(0, 4).X, CentreOf(0, 4).Y, {ssLeft});
    Driver.MouseUp(Grid, CentreOf(0, 4).X, CentreOf(0, 4).Y);
    // The drag crosses row 3 on its way, yet one event is raised for the whole of it, with the
    // first and the last position.
    EXPECT_EQ(moves, (Strings{"2->4"}));
    EXPECT_EQ(Grid->GridState(), gsNormal);
    // Row 2 is lifted out, rows 3 and 4 each go up by one, and it lands at index 4; row 5 stays.
    // The list counts from 0 and the rows from 1, hence r - 1 below.
    const Strings expected{"row 1", "row 3", "row 4", "row 2", "row 5"};
    for (int r = 1; r <= 5; ++r) EXPECT_EQ(Grid->Cells(1, r), expected[static_cast<std::size_t>(r - 1)]);
    EXPECT_EQ(Grid->RowHeights(4), 30);
    // Dropping it back where it came from moves nothing.
    Driver.Advance(GetDoubleClickTime() + 1);
    // The clock has passed the double-click time, so this press counts as a new single one.
    Driver.MouseDown(Grid, CentreOf(0, 1).X, CentreOf(0, 1).Y);
    Driver.MouseUp(Grid, CentreOf(0, 1).X, CentreOf(0, 1).Y);
    EXPECT_EQ(moves.size(), 1u);
}

TEST_F(StringGrid, MovingAColumnMovesItsCellsAndItsWidth) {
    Grid->SetOptions(Grid->Options() + goColMoving);
    Grid->SetCells(1, 0, "A");
    Grid->SetCells(2, 0, "B");
    Grid->SetCells(3, 0, "C");
    Grid->SetCells(1, 7, "a7");
    Grid->SetColWidths(1, 40);
    Show();
    Strings moves;
    Grid->OnColumnMoved = [&](TObject*, int From, int To) {
        moves.push_back(std::to_string(From) + "->" + std::to_string(To));
    };
    // A, B, C in columns 1 to 3 become B, C, A. The text in row 7 shows that the whole column
    // travels, not just its title.
    Drag(CentreOf(1, 0), CentreOf(3, 0));
    EXPECT_EQ(moves, (Strings{"1->3"}));
    EXPECT_EQ(Grid->Cells(1, 0), "B");
    EXPECT_EQ(Grid->Cells(2, 0), "C");
    EXPECT_EQ(Grid->Cells(3, 0), "A");
    EXPECT_EQ(Grid->Cells(3, 7), "a7");
    EXPECT_EQ(Grid->ColWidths(3), 40);
    // The column that slid into place 1 brought its own default width of 64 along.
    EXPECT_EQ(Grid->ColWidths(1), 64);
}

TEST_F(StringGrid, DeletingARowShiftsTheRowsBelowAndKeepsTheCurrentCell) {
    for (int r = 1; r <= 4; ++r) Grid->SetCells(1, r, "row " + std::to_string(r));
    Show();
    // The current row lies below the one deleted, so its index has to drop by one, from 4 to 3, to
    // stay on the same text.
    Grid->SetRow(4);
    Grid->DeleteRow(2);
    EXPECT_EQ(Grid->RowCount(), 49);
    EXPECT_EQ(Grid->Cells(1, 2), "row 3");
    EXPECT_EQ(Grid->Cells(1, 3), "row 4");
    EXPECT_EQ(Grid->Row(), 3); // still on "row 4"
}

TEST_F(StringGrid, DraggingAColumnLineInTheFixedRowSizesTheColumn) {
    Grid->SetOptions(Grid->Options() + goColSizing + goRowSizing);
    Show();
    // The line after column 1 in the fixed row.
    const TRect title = Grid->CellRect(1, 0);
    // Hovering without a button already shows the sizing cursor; five pixels below the top is well
    // inside the title cell.
    Driver.MouseMove(Grid, title.Right, title.Top + 5);
    EXPECT_EQ(Driver.Backend().Cursor(), crHSplit);
    Driver.MouseDown(Grid, title.Right, title.Top + 5);
    EXPECT_EQ(Grid->GridState(), gsColSizing);
    Driver.MouseMove(Grid, title.Right + 30, title.Top + 5, {ssLeft});
    Driver.MouseUp(Grid, title.Right + 30, title.Top + 5);
    // The default 64 plus the 30 pixels dragged.
    EXPECT_EQ(Grid->ColWidths(1), 94);
    EXPECT_EQ(Grid->WidthChanges, 1);
    // A cell's rectangle leaves out the line after it. That line is one pixel wide, so the next
    // column starts 30 + 1 pixels right of the old edge.
    EXPECT_EQ(Grid->CellRect(2, 0).Left, title.Right + 31);
    // Never narrower than the zone that takes the line again.
    Drag({title.Right + 30, title.Top + 5}, {title.Left - 50, title.Top + 5});
    // The drop point is 50 pixels left of the column's own start, which would ask for a negative
    // width; it stops at 4.
    EXPECT_EQ(Grid->ColWidths(1), 4);
    // Rows size from the fixed column; data cells never size.
    const TRect side = Grid->CellRect(0, 1);
    Drag({side.Left + 5, side.Bottom}, {side.Left + 5, side.Bottom + 10});
    // The default 24 plus the 10 pixels dragged.
    EXPECT_EQ(Grid->RowHeights(1), 34);
    EXPECT_EQ(Grid->HeightChanges, 2);
    const TRect data = Grid->CellRect(2, 2);
    // The same gesture on a line between data cells, with sizing still switched on, leaves column
    // 2 at 64.
    Drag({data.Right, data.Top + 5}, {data.Right + 30, data.Top + 5});
    EXPECT_EQ(Grid->ColWidths(2), 64);
}

} // namespace
} // namespace fw::test
