#include "tests/vantic/grid/grid_fixture.h"

#include "framework/graphics/colors.h"

#include <set>

namespace vantic::test {
namespace {

class Painting : public GridTest {
protected:
    // The pixel at the centre of the check image drawn in a cell.
    fw::TColor CheckCentre(const std::string& FieldName, int DataRow) {
        const fw::TRect r = CellOf(FieldName, DataRow);
        const int width = Grid->Columns()->Items(ColumnOfField(FieldName) - 1)->Width();
        const int size = Grid->CheckImages()->Width();
        const int x = static_cast<int>((width - size) * 0.5) + (r.Right - width);
        const int y = (r.Top + r.Bottom - Grid->CheckImages()->Height()) / 2;
        return Shown({x + size / 2, y + Grid->CheckImages()->Height() / 2});
    }
    // The colours a cell shows, sampled every other pixel.
    std::set<fw::TColor> ColoursOf(const fw::TRect& R) {
        Driver.ProcessMessages();
        std::set<fw::TColor> colours;
        for (int y = R.Top + 1; y < R.Bottom - 1; y += 2)
            for (int x = R.Left + 1; x < R.Right - 1; x += 2) colours.insert(Shown({x, y}));
        return colours;
    }
    static bool Greenish(fw::TColor C) { return fw::GetGValue(C) > 150 && fw::GetRValue(C) < 100; }
    static bool Reddish(fw::TColor C) { return fw::GetRValue(C) > 150 && fw::GetGValue(C) < 100; }
};

TEST_P(Painting, CheckImagesByValue) {
    TVanticColumn* flag = Typed("FLAG");
    flag->SetColType(ctCheckBox);
    flag->SetCheckOnValue("Y;T");
    flag->SetCheckOffValue("N;F");
    Grid->Invalidate();
    // "Y", "n" and "" in the first three rows: on, off and grey.
    EXPECT_EQ(CheckCentre("FLAG", 0), fw::clBlack);
    EXPECT_EQ(CheckCentre("FLAG", 1), fw::clWhite);
    EXPECT_EQ(CheckCentre("FLAG", 2), fw::TColor(fw::RGB(128, 128, 128)));
    // The text is not drawn: the off cell away from its image shows only the cell colour.
    const fw::TRect off = CellOf("FLAG", 1);
    EXPECT_EQ(Shown({off.Left + 1, off.Top + 3}), fw::ColorToRGB(fw::clWindow));

    TVanticColumn* active = Typed("ACTIVE");
    active->SetColType(ctCheckBox);
    active->setCheckBoxType(cbiLED);
    Grid->Invalidate();
    EXPECT_TRUE(Greenish(CheckCentre("ACTIVE", 0)));
    EXPECT_TRUE(Reddish(CheckCentre("ACTIVE", 1)));
    active->setCheckBoxType(cbiOther);
    Grid->Invalidate();
    EXPECT_EQ(CheckCentre("ACTIVE", 0), fw::clBlack);
    EXPECT_EQ(CheckCentre("ACTIVE", 1), fw::clWhite);
}

TEST_P(Painting, GraphicCellsByPlacement) {
    TVanticColumn* photo = Typed("PHOTO");
    photo->SetColType(ctGraphic);
    Grid->Columns()->Items(ColumnOfField("PHOTO") - 1)->SetWidth(30);
    Driver.ProcessMessages();
    const fw::TRect cell = CellOf("PHOTO", 0);
    const std::set<fw::TColor> all{fw::clRed, fw::clBlue, fw::clLime, fw::clYellow};
    // As is: the picture's top-left corner only.
    Grid->Invalidate();
    EXPECT_EQ(ColoursOf(cell), std::set<fw::TColor>{fw::clRed});
    // Centred: cut equally on every side, so all four quadrants meet in the cell.
    photo->SetGraphicCenter(true);
    Grid->Invalidate();
    EXPECT_EQ(ColoursOf(cell), all);
    EXPECT_EQ(Shown({cell.Left + 1, cell.Top + 1}), fw::clRed);
    EXPECT_EQ(Shown({cell.Right - 2, cell.Bottom - 2}), fw::clYellow);
    // Stretched: the whole picture.
    photo->SetGraphicStretch(true);
    Grid->Invalidate();
    EXPECT_EQ(ColoursOf(cell), all);
    // Bytes that are no picture show as text, every time, without an error.
    const fw::TRect broken = CellOf("PHOTO", 1);
    Grid->Invalidate();
    Driver.ProcessMessages();
    Grid->Invalidate();
    EXPECT_GT(ColoursOf(broken).size(), 1u);
    EXPECT_TRUE(Errors.empty());
}

TEST_P(Painting, AMemoCellShowsItsFirst255CharactersAndTheUnpostedText) {
    TVanticColumn* notes = Typed("NOTES");
    notes->SetColType(ctMemo);
    Grid->Columns()->Items(ColumnOfField("NOTES") - 1)->SetWidth(400);
    Grid->SetRowHeight(120);
    Driver.ProcessMessages();
    // The memo's words wrap: the cell shows ink in several lines.
    const fw::TRect cell = CellOf("NOTES", 0);
    auto inkRows = [&] {
        Driver.ProcessMessages();
        int rows = 0;
        for (int y = cell.Top + 1; y < cell.Bottom - 1; ++y) {
            bool ink = false;
            for (int x = cell.Left + 1; x < cell.Right - 1 && !ink; ++x)
                ink = Shown({x, y}) != Shown({cell.Left + 1, cell.Top + 1});
            rows += ink;
        }
        return rows;
    };
    const int posted = inkRows();
    const int line = Grid->Canvas()->TextHeight("Wg");
    EXPECT_GT(posted, 2 * line);
    // 255 characters fill less than the cell's height.
    EXPECT_LT(posted, (cell.Bottom - cell.Top) - line);
    Table->Edit();
    Table->FieldByName("NOTES")->SetAsString("x");
    Grid->Invalidate();
    EXPECT_LE(inkRows(), line);
    Table->Cancel();
}

TEST_P(Painting, AFailingDrawHandlerLeavesTheActiveRecord) {
    const int before = Grid->DataLink()->ActiveRecord();
    Grid->OnDrawColumnCell = [](fw::TObject*, const fw::TRect&, int, fw::TColumn*, fw::TGridDrawState) {
        throw fw::Exception("draw failed");
    };
    Grid->Invalidate();
    Driver.ProcessMessages();
    Grid->OnDrawColumnCell = nullptr;
    EXPECT_EQ(Grid->DataLink()->ActiveRecord(), before);
    EXPECT_FALSE(Errors.empty());
    EXPECT_EQ(Table->FieldByName("ID")->AsInteger(), 1);
}

// ---- titles and ordering ------------------------------------------------------------------------

TEST_P(Painting, TitleClicksOrderTheTableByAnIndexOfTheField) {
    Grid->SetHeaderClick(true);
    ClickCell(ColumnOfField("NAME"), 0);
    EXPECT_EQ(Table->IndexName(), "BYNAME");
    Table->First();
    EXPECT_EQ(Table->FieldByName("NAME")->AsString(), "Apple");
    // A field without an index changes nothing.
    ClickCell(ColumnOfField("FLAG"), 0);
    EXPECT_EQ(Table->IndexName(), "BYNAME");
    // The indicator's title cell goes back to the natural order.
    ClickCell(0, 0);
    EXPECT_EQ(Table->IndexName(), "");
    // A handler replaces the ordering.
    std::vector<std::string> clicked;
    Grid->OnHeaderClick = [&](fw::TObject*, fw::TColumn* Column) { clicked.push_back(Column->FieldName()); };
    ClickCell(ColumnOfField("NAME"), 0);
    EXPECT_EQ(clicked, Strings{"NAME"});
    EXPECT_EQ(Table->IndexName(), "");
}

TEST_P(Painting, WithoutHeaderClickATitleClickDoesNothing) {
    int clicks = 0;
    Grid->OnHeaderClick = [&](fw::TObject*, fw::TColumn*) { ++clicks; };
    ClickCell(ColumnOfField("NAME"), 0);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(Table->IndexName(), "");
    // A press that drags the title to another column moves it instead of clicking.
    Grid->SetHeaderClick(true);
    const fw::TPoint from = fw::test::CellCentre(Grid, ColumnOfField("NAME"), 0);
    const fw::TPoint to = fw::test::CellCentre(Grid, ColumnOfField("ACTIVE"), 0);
    fw::test::DragOver(Driver, Grid, from, to);
    EXPECT_EQ(clicks, 0);
}

TEST_P(Painting, APressedTitleIsDrawnSunken) {
    Grid->SetHeaderClick(true);
    const fw::TRect title = Grid->CellRect(ColumnOfField("NAME"), 0);
    const fw::TPoint centre = fw::test::CellCentre(Grid, ColumnOfField("NAME"), 0);
    Driver.MouseDown(Grid, centre.X, centre.Y);
    EXPECT_EQ(Shown({title.Left + 1, title.Top + 1}), fw::ColorToRGB(fw::clBtnShadow));
    Driver.MouseUp(Grid, centre.X, centre.Y);
    EXPECT_EQ(Shown({title.Right - 2, title.Bottom - 2}), fw::ColorToRGB(fw::clBtnShadow));
}

INSTANTIATE_TEST_SUITE_P(Kinds, Painting, ::testing::Values(".dbf", ".db"), KindName);

} // namespace
} // namespace vantic::test
