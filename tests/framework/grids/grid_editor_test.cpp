// The in-place editor: when the grid shows, places and hides it, how its text goes back to the
// cell, the keys it passes on, and what an editing grid looks like.
#include "tests/framework/grids/grid_fixture.h"

#include <filesystem>

namespace fw::test {
namespace {

class GridEditor : public GridTest<TStringGrid> {
protected:
    GridEditor() {
        Grid->SetOptions(Grid->Options() + goEditing);
        Grid->SetCells(1, 1, "alpha");
        Grid->SetCells(2, 1, "beta");
    }
    TInplaceEdit* Editor() const { return Grid->InplaceEditor(); }
    bool EditorShown() const { return Editor() && Editor()->Visible(); }
};

TEST_F(GridEditor, F2ShowsTheEditorOverTheCurrentCellWithItsText) {
    Show();
    EXPECT_FALSE(EditorShown());
    Press(VK_F2);
    ASSERT_TRUE(EditorShown());
    EXPECT_TRUE(Grid->EditorMode());
    EXPECT_EQ(Editor()->BoundsRect(), Grid->CellRect(1, 1));
    EXPECT_EQ(Editor()->Text(), "alpha");
    EXPECT_EQ(Editor()->SelLength(), 5);
    EXPECT_TRUE(Editor()->Focused());
    EXPECT_EQ(Editor()->Parent(), Grid);
}

TEST_F(GridEditor, TypedTextGoesToTheCellAndEnterHidesTheEditor) {
    Show();
    Strings written;
    Grid->OnSetEditText = [&](TObject*, int ACol, int ARow, const std::string& Value) {
        written.push_back(std::to_string(ACol) + "," + std::to_string(ARow) + "=" + Value);
    };
    // A printable key starts editing and replaces the text.
    Driver.TypeText(Form, "xy");
    ASSERT_TRUE(EditorShown());
    EXPECT_EQ(Grid->Cells(1, 1), "xy");
    Press(VK_RETURN);
    EXPECT_FALSE(EditorShown());
    EXPECT_FALSE(Grid->EditorMode());
    EXPECT_TRUE(Grid->Focused());
    EXPECT_EQ(Grid->Cells(1, 1), "xy");
    EXPECT_EQ(written.back(), "1,1=xy");
    // Enter again edits the cell, keeping its text.
    Press(VK_RETURN);
    ASSERT_TRUE(EditorShown());
    EXPECT_EQ(Editor()->Text(), "xy");
}

TEST_F(GridEditor, EscapePutsBackTheTextTheCellHad) {
    Show();
    Press(VK_F2);
    Driver.TypeText(Form, "changed");
    EXPECT_EQ(Grid->Cells(1, 1), "changed");
    Press(VK_ESCAPE);
    EXPECT_EQ(Grid->Cells(1, 1), "alpha");
    EXPECT_FALSE(EditorShown());
}

TEST_F(GridEditor, MovingAwayWritesTheTextBackAndHidesTheEditor) {
    Show();
    Press(VK_F2);
    Driver.TypeText(Form, "one");
    Press(VK_DOWN);
    EXPECT_EQ(Grid->Cells(1, 1), "one");
    EXPECT_EQ(Grid->Row(), 2);
    EXPECT_FALSE(EditorShown());
    // A click on the current cell edits it.
    ClickCell(2, 2);
    EXPECT_FALSE(EditorShown());
    Driver.Advance(GetDoubleClickTime() + 1);
    ClickCell(2, 2);
    ASSERT_TRUE(EditorShown());
    EXPECT_EQ(Editor()->BoundsRect(), Grid->CellRect(2, 2));
}

TEST_F(GridEditor, AnAlwaysShownEditorFollowsTheCurrentCellAndTheView) {
    Grid->SetOptions(Grid->Options() + goAlwaysShowEditor);
    Show();
    ASSERT_TRUE(EditorShown());
    EXPECT_EQ(Editor()->Text(), "alpha");
    // Right at the end of the text moves to the next cell.
    Editor()->SetSelStart(5);
    Press(VK_RIGHT);
    EXPECT_EQ(Grid->Col(), 2);
    ASSERT_TRUE(EditorShown());
    EXPECT_EQ(Editor()->Text(), "beta");
    EXPECT_EQ(Editor()->BoundsRect(), Grid->CellRect(2, 1));
    Press(VK_NEXT);
    EXPECT_EQ(Grid->Row(), 7);
    EXPECT_EQ(Editor()->BoundsRect(), Grid->CellRect(2, 7));
    // Scrolled out of view it hides; back in view it returns.
    Grid->Perform(WM_VSCROLL, SB_BOTTOM);
    EXPECT_FALSE(EditorShown());
    Grid->Perform(WM_VSCROLL, SB_TOP);
    ASSERT_TRUE(EditorShown());
    EXPECT_EQ(Editor()->BoundsRect(), Grid->CellRect(2, 7));
}

using GridEditorEvents = GridTest<TDrawGrid>;

// A draw grid edits through its events; the mask they give shapes what can be typed.
TEST_F(GridEditorEvents, TheTextAndTheMaskComeFromTheEvents) {
    Grid->SetOptions(Grid->Options() + goEditing);
    std::string stored = "12";
    Grid->OnGetEditMask = [](TObject*, int, int, std::string& Value) { Value = "00;1;_"; };
    Grid->OnGetEditText = [&](TObject*, int, int, std::string& Value) { Value = stored; };
    Grid->OnSetEditText = [&](TObject*, int, int, const std::string& Value) { stored = Value; };
    Show();
    Press(VK_F2);
    Driver.TypeText(Form, "4x5");
    EXPECT_EQ(stored, "45");
}

TEST_F(GridEditor, RowSelectionNeverEdits) {
    Grid->SetOptions(Grid->Options() + goRowSelect);
    Show();
    Press(VK_F2);
    Driver.TypeText(Form, "z");
    EXPECT_FALSE(EditorShown());
    EXPECT_EQ(Grid->Cells(1, 1), "alpha");
}

TEST_F(GridEditor, PictureOfAStringGridWithFixedRowsSelectionAndEditor) {
    Grid->SetOptions(Grid->Options() + goColSizing + goRowMoving);
    Grid->SetFixedRows(1);
    for (int c = 1; c < 10; ++c) Grid->SetCells(c, 0, "Col " + std::to_string(c));
    for (int r = 1; r < 50; ++r) Grid->SetCells(0, r, std::to_string(r));
    Grid->SetCells(1, 2, "gamma");
    Grid->SetCells(2, 3, "delta");
    Show();
    ClickCell(1, 2);
    ClickCell(3, 4, {ssShift});
    Press(VK_F2);
    Driver.TypeText(Form, "edit");
    Driver.ProcessMessages();
    ASSERT_TRUE(EditorShown());
    const TRect cell = Grid->CellRect(3, 4);
    // The editor paints the window colour over the highlight of its cell.
    EXPECT_EQ(Shown(cell.Right - 3, cell.Bottom - 3), ColorToRGB(clWindow));
    const TRect selected = Grid->CellRect(2, 3);
    EXPECT_EQ(Shown(selected.Right - 3, selected.Bottom - 3), ColorToRGB(clHighlight));
    const auto dir = std::filesystem::temp_directory_path() / "vantic-grids";
    std::filesystem::create_directories(dir);
    Driver.Shown(Form).SaveToPNG((dir / "string_grid_editing.png").string());
}

} // namespace
} // namespace fw::test
