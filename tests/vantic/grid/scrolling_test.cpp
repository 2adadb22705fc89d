#include "tests/vantic/grid/grid_fixture.h"

#include "framework/data/query.h"
#include "vantic/foundation/jnv_binding.h"
#include "vantic/foundation/table_helpers.h"

namespace vantic::test {
namespace {

class Scrolling : public GridTest {
protected:
    Scrolling() : GridTest(200) {}

    int Thumb() {
        Driver.ProcessMessages();
        return Grid->GetScrollPos(fw::SB_VERT);
    }
    int ThumbMax() {
        int low = 0, high = 0;
        Grid->GetScrollRange(fw::SB_VERT, low, high);
        return high;
    }
    void Release(int Pos) { Grid->ScrollMessage(fw::SB_THUMBPOSITION, Pos); }
    int Id() const { return Table->FieldByName("ID")->AsInteger(); }
    // Puts the table on the record with that sequence number (natural order).
    void GoTo(int RecNo) {
        Table->First();
        Table->MoveBy(RecNo - 1);
    }
};

TEST_P(Scrolling, TheThumbStandsAtTheRecordsPlaceInNaturalOrder) {
    struct Case {
        int RecNo;
        int Thumb;
    };
    EXPECT_EQ(ThumbMax(), 99);
    for (const Case& c : {Case{1, 0}, Case{50, 25}, Case{100, 50}, Case{199, 99}}) {
        GoTo(c.RecNo);
        if (c.RecNo == 1) Table->First();
        EXPECT_EQ(Thumb(), c.Thumb) << c.RecNo;
    }
    Table->Last();
    Table->Next();
    EXPECT_EQ(Thumb(), 99);
}

TEST_P(Scrolling, ReleasingTheThumbMovesToThatPlace) {
    struct Case {
        int Pos;
        int Id;
    };
    for (const Case& c :
         {Case{50, 100}, Case{0, 1}, Case{25, 50}, Case{1, 1}, Case{99, 200}, Case{98, 196}}) {
        Release(c.Pos);
        EXPECT_EQ(Id(), c.Id) << c.Pos;
    }
    // Tracking the thumb moves nothing.
    Grid->ScrollMessage(fw::SB_THUMBTRACK, 10);
    EXPECT_EQ(Id(), 196);
}

TEST_P(Scrolling, UnderASecondaryIndex) {
    Table->SetIndexName("BYNAME");
    Table->First();
    Table->MoveBy(100);
    if (GetParam() == ".db") {
        // Paradox numbers records in the order shown.
        EXPECT_EQ(Thumb(), 50);
        Release(25);
        EXPECT_EQ(xkGetRecNo(Table), 50);
        return;
    }
    // A dBASE table under an index knows only the ends and the pages.
    EXPECT_EQ(Thumb(), 49);
    const int before = Id();
    for (int pos : {2, 5, 50, 98, 99}) {
        Release(pos);
        EXPECT_EQ(Id(), before) << pos;
    }
    Release(3);
    EXPECT_NE(Id(), before);
    Release(4);
    EXPECT_TRUE(Table->Eof() || Id() != before);
    Release(0);
    EXPECT_TRUE(Table->Bof());
}

TEST_P(Scrolling, ADatasetThatIsNoTableMovesByPages) {
    auto* query = new fw::TQuery(nullptr);
    query->SetDatabaseName(Directory);
    query->SQL()->Add("SELECT ID, NAME FROM \"items" + GetParam() + "\"");
    query->Open();
    Source->SetDataSet(query);
    Driver.ProcessMessages();
    query->MoveBy(5);
    EXPECT_EQ(Thumb(), 49);
    const int before = query->FieldByName("ID")->AsInteger();
    Release(2);
    EXPECT_EQ(query->FieldByName("ID")->AsInteger(), before);
    Release(3);
    EXPECT_EQ(query->FieldByName("ID")->AsInteger(), before + Grid->VisibleRowCount());
    Release(1);
    EXPECT_EQ(query->FieldByName("ID")->AsInteger(), before);
    Source->SetDataSet(Table);
    query->Free();
}

TEST_P(Scrolling, DraggingTheThumbMovesWhereItIsLetGo) {
    GoTo(20);
    Driver.ProcessMessages();
    // The thumb is the part of the bar whose top edge is highlighted.
    const int x = Grid->ClientWidth() + 8;
    int thumb = -1;
    for (int y = 20; y < Grid->ClientHeight() && thumb < 0; ++y)
        if (Shown({x, y}) == fw::ColorToRGB(fw::clBtnHighlight)) thumb = y;
    ASSERT_GT(thumb, 0);
    Driver.MouseDown(Grid, x, thumb + 2);
    Driver.MouseMove(Grid, x, thumb + 40, {fw::ssLeft});
    EXPECT_EQ(Id(), 20); // nothing moves while the thumb is dragged
    Driver.MouseMove(Grid, x, thumb + 80, {fw::ssLeft});
    Driver.MouseUp(Grid, x, thumb + 80);
    EXPECT_GT(Id(), 60);
    EXPECT_GT(Thumb(), 30);
}

// A table that claims the extended engine's kind in a program that never loads the engine: the
// binding gives its neutral answers (the engine itself drives tests/vantic/grid/engine).
class BrimexScrolling : public Scrolling {
protected:
    BrimexScrolling() {
        Table->Close();
        Table->SetTableType(static_cast<fw::TTableType>(4));
        Table->Open();
        Table->Next();
    }
};

TEST_P(BrimexScrolling, WithoutTheEngineTheThumbHasFivePlaces) {
    ASSERT_TRUE(xkIsBrimex(Table));
    ASSERT_FALSE(isJNVLoaded());
    EXPECT_EQ(ThumbMax(), 4);
    EXPECT_EQ(Thumb(), 2);
    const int before = Id();
    for (int pos : {0, 1, 2}) {
        Release(pos);
        EXPECT_EQ(Id(), before) << pos;
    }
    Release(3);
    EXPECT_EQ(Id(), before + Grid->VisibleRowCount());
    Release(4);
    EXPECT_EQ(Id(), 200);
}

TEST_P(BrimexScrolling, WithoutTheEngineTitleClicksUseOnlyTheTablesOwnIndexes) {
    Grid->SetHeaderClick(true);
    ClickCell(ColumnOfField("FLAG"), 0);
    EXPECT_EQ(Table->IndexName(), "");
    Driver.Advance(fw::GetDoubleClickTime() + 1);
    ClickCell(ColumnOfField("NAME"), 0);
    EXPECT_EQ(Table->IndexName(), "BYNAME");
    // The second click asks the absent engine to flip the order, which leaves it as it was.
    Table->First();
    const int first = Id();
    Driver.Advance(fw::GetDoubleClickTime() + 1);
    ClickCell(ColumnOfField("NAME"), 0);
    Table->First();
    EXPECT_EQ(Table->IndexName(), "BYNAME");
    EXPECT_EQ(Id(), first);
}

// ---- mouse and run-time layout ------------------------------------------------------------------

TEST_P(Scrolling, OnlyTheLeftButtonActs) {
    Driver.MouseDown(Grid, fw::test::CellCentre(Grid, 2, 3).X, fw::test::CellCentre(Grid, 2, 3).Y,
                     fw::mbRight);
    Driver.MouseUp(Grid, fw::test::CellCentre(Grid, 2, 3).X, fw::test::CellCentre(Grid, 2, 3).Y, fw::mbRight);
    EXPECT_EQ(Id(), 1);
    ClickCell(2, 3);
    EXPECT_EQ(Id(), 3);
}

TEST_P(Scrolling, TheUserDragsTheGridByADataRowAndResizesItByTheGrip) {
    Grid->SetAllowDrag(true);
    Grid->SetAllowResize(true);
    Grid->SetBounds(10, 10, 400, 200);
    Driver.ProcessMessages();
    int dragged = 0, resized = 0, moved = 0;
    Grid->OnComponentDragging = [&](fw::TObject*) { ++dragged; };
    Grid->OnComponentPositionChanged = [&](fw::TObject*) { ++moved; };
    Grid->OnResize = [&](fw::TObject*) { ++resized; };
    // Dragged through the form, whose coordinates stay put while the grid moves.
    const auto drag = [&](fw::TPoint InGrid, fw::TPoint By) {
        const fw::TPoint from{Grid->Left() + InGrid.X, Grid->Top() + InGrid.Y};
        Driver.MouseDown(Form, from.X, from.Y);
        Driver.MouseMove(Form, from.X + By.X / 2, from.Y + By.Y / 2, {fw::ssLeft});
        Driver.MouseMove(Form, from.X + By.X, from.Y + By.Y, {fw::ssLeft});
        Driver.MouseUp(Form, from.X + By.X, from.Y + By.Y);
    };
    // A press on the title row or the first data row does not drag.
    for (int row : {0, 1}) drag(fw::test::CellCentre(Grid, 2, row), {20, 0});
    EXPECT_EQ(Grid->Left(), 10);
    drag(fw::test::CellCentre(Grid, 2, 3), {20, 10});
    EXPECT_EQ(Grid->Left(), 30);
    EXPECT_EQ(Grid->Top(), 20);
    EXPECT_EQ(dragged, 2);
    EXPECT_EQ(moved, 1);
    // The grip in the lower-right corner.
    Driver.MouseMove(Form, 30 + 395, 20 + 195);
    EXPECT_EQ(Grid->Cursor(), fw::crSizeNWSE);
    drag({395, 195}, {10, 20});
    EXPECT_EQ(Grid->Width(), 410);
    EXPECT_EQ(Grid->Height(), 220);
    EXPECT_EQ(Grid->Left(), 30);
    EXPECT_GE(resized, 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, Scrolling, ::testing::Values(".dbf", ".db"), KindName);
INSTANTIATE_TEST_SUITE_P(Kinds, BrimexScrolling, ::testing::Values(".dbf", ".db"), KindName);

} // namespace
} // namespace vantic::test
