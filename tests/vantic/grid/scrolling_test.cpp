/*
 * Drives the grid's vertical scroll bar and mouse over a table of 200 records, checking both
 * directions: moving the dataset sets the thumb, and releasing the thumb moves the dataset. The
 * rule depends on how well the dataset knows its position. A known record number gives a
 * proportional place from 0 to 99; otherwise the thumb rests in the middle and the released values
 * 0, 1, 3 and 4 mean start, page back, page forward and end. Callbacks installed through
 * SetBrimexCalls stand in for the extended engine and have to be cleared after a test.
 */
#include "tests/vantic/grid/grid_fixture.h"

#include "framework/data/query.h"
#include "vantic/foundation/table_helpers.h"

namespace vantic::test {
namespace {

class Scrolling : public GridTest {
protected:
    Scrolling() : GridTest(200) {}
    // The derived fixture's callbacks capture its this pointer. Clearing them here comes after
    // that fixture's members are gone but before GridTest is torn down, so nothing later can call
    // into them.
    ~Scrolling() override { SetBrimexCalls({}); }

    // Pending messages run first, so work still queued by a move is done before the position is
    // read.
    int Thumb() {
        Driver.ProcessMessages();
        return Grid->GetScrollPos(fw::SB_VERT);
    }
    int ThumbMax() {
        int low = 0, high = 0;
        Grid->GetScrollRange(fw::SB_VERT, low, high);
        return high;
    }
    // Hands the scroll code straight to the grid, without the mouse; the dragging test covers the
    // mouse path.
    void Release(int Pos) { Grid->ScrollMessage(fw::SB_THUMBPOSITION, Pos); }
    int Id() const { return Table->FieldByName("ID")->AsInteger(); }
    // Puts the table on the record with that sequence number (natural order).
    void GoTo(int RecNo) {
        // RecNo counts from 1, so record 1 is a move by 0.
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
    // 200 records share 100 places, so the place is about half the record number: record 50 gives
    // 25. Record 199 already stands at 99, like the last one.
    for (const Case& c : {Case{1, 0}, Case{50, 25}, Case{100, 50}, Case{199, 99}}) {
        GoTo(c.RecNo);
        if (c.RecNo == 1) Table->First();
        EXPECT_EQ(Thumb(), c.Thumb) << c.RecNo;
    }
    Table->Last();
    // A step past the last record must not push the thumb out of its range.
    Table->Next();
    EXPECT_EQ(Thumb(), 99);
}

TEST_P(Scrolling, ReleasingTheThumbMovesToThatPlace) {
    struct Case {
        int Pos;
        int Id;
    };
    // The record is twice the place: 25 gives 50 and 98 gives 196. The ends differ, as 1 gives
    // record 1 instead of 2 and 99 gives 200 instead of 198. The final case leaves the table on
    // 196, which the tracking check relies on.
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
    // None of these values means a move here, so one starting record serves the whole loop.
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
    // The sixth row is at neither end, so the thumb takes the middle place, 49.
    query->MoveBy(5);
    EXPECT_EQ(Thumb(), 49);
    const int before = query->FieldByName("ID")->AsInteger();
    Release(2);
    EXPECT_EQ(query->FieldByName("ID")->AsInteger(), before);
    Release(3);
    // IDs rise by one per row, so the difference in ID is the number of rows moved.
    EXPECT_EQ(query->FieldByName("ID")->AsInteger(), before + Grid->VisibleRowCount());
    Release(1);
    EXPECT_EQ(query->FieldByName("ID")->AsInteger(), before);
    // The source returns to the table before the query is freed, so the grid is not left on a
    // deleted dataset.
    Source->SetDataSet(Table);
    query->Free();
}

TEST_P(Scrolling, DraggingTheThumbMovesWhereItIsLetGo) {
    GoTo(20);
    Driver.ProcessMessages();
    // The thumb is the part of the bar whose top edge is highlighted.
    const int x = Grid->ClientWidth() + 8;
    int thumb = -1;
    // The scan starts below the top of the bar, so a highlight up there is not taken for the
    // thumb.
    for (int y = 20; y < Grid->ClientHeight() && thumb < 0; ++y)
        if (Shown({x, y}) == fw::ColorToRGB(fw::clBtnHighlight)) thumb = y;
    ASSERT_GT(thumb, 0);
    Driver.MouseDown(Grid, x, thumb + 2);
    Driver.MouseMove(Grid, x, thumb + 40, {fw::ssLeft});
    EXPECT_EQ(Id(), 20); // nothing moves while the thumb is dragged
    Driver.MouseMove(Grid, x, thumb + 80, {fw::ssLeft});
    Driver.MouseUp(Grid, x, thumb + 80);
    // Record 60 belongs at place 30, so the two bounds describe the same distance.
    EXPECT_GT(Id(), 60);
    EXPECT_GT(Thumb(), 30);
}

// The extended engine's calls answered by a fake engine over the table.
class BrimexScrolling : public Scrolling {
protected:
    // The table is closed while its type changes. The callbacks read Position when called, so a
    // test can change it later, and they log to Asked without moving the table.
    BrimexScrolling() {
        Table->Close();
        Table->SetTableType(static_cast<fw::TTableType>(4));
        Table->Open();
        TxkBrimexCalls calls;
        calls.IsLoaded = [] { return true; };
        calls.ReadPosition = [this](fw::TDataSet*, TxkBrimexPosition& P) {
            P = Position;
            return true;
        };
        calls.FindIndexForField = [this](fw::TDataSet*, const std::string& Field) {
            Asked.push_back(Field);
            // Orders count from 1, and 0 means that no index fits the field.
            return Field == "ID" ? 1 : 0;
        };
        calls.IndexFlip = [this](fw::TDataSet*) { Asked.push_back("flip"); };
        calls.TableGo = [this](fw::TDataSet*, int RecNo) { Asked.push_back("go " + std::to_string(RecNo)); };
        calls.TableOrderPosSet = [this](fw::TDataSet*, double F) {
            Asked.push_back("pos " + std::to_string(static_cast<int>(F * 100 + 0.5)));
        };
        SetBrimexCalls(calls);
        Table->Next();
    }

    TxkBrimexPosition Position{0, 250, 1000, 0};
    Strings Asked;
};

TEST_P(BrimexScrolling, TheEnginesPositionGivesTheThumb) {
    ASSERT_TRUE(xkIsBrimex(Table));
    struct Case {
        TxkBrimexPosition Position;
        int Thumb;
    };
    // In natural order the place is 250 * 100 / 1000 = 25, and a count of 0 gives the middle.
    // Under an index it is the order position times 100 plus 1, so 0.37 gives 38. Results above 99
    // are cut to 99.
    const Case cases[] = {
        {{0, 250, 1000, 0}, 25}, {{0, 5, 0, 0}, 49},   {{2, 0, 1000, 0.37}, 38},
        {{2, 0, 1000, 1.0}, 99}, {{1, 0, 1000, 0}, 1}, {{0, 1000, 1000, 0}, 99},
    };
    for (const Case& c : cases) {
        Position = c.Position;
        Grid->Invalidate();
        // Moving away and back makes the grid take up the new Position on the same record.
        Table->Next();
        Table->Prior();
        EXPECT_EQ(Thumb(), c.Thumb) << c.Position.OrderPos << " " << c.Position.RecNo;
    }
}

TEST_P(BrimexScrolling, ReleasingTheThumbAsksTheEngine) {
    Release(50);
    // An active index turns the request from a record number, 50 * 1000 / 100 = 500, into a
    // fraction of the order, 0.37.
    Position.IndexOrd = 3;
    Release(37);
    EXPECT_EQ(Asked, (Strings{"go 500", "pos 37"}));
    // The fake moves nothing, so the end can be reached only through the table itself.
    Release(99);
    EXPECT_TRUE(Table->Eof() || Id() == 200);
}

TEST_P(BrimexScrolling, WithoutTheEngineTheThumbHasFivePlaces) {
    SetBrimexCalls({});
    Table->Next();
    EXPECT_EQ(ThumbMax(), 4);
    EXPECT_EQ(Thumb(), 2);
    const int before = Id();
    Release(2);
    EXPECT_EQ(Id(), before);
    Release(3);
    EXPECT_EQ(Id(), before + Grid->VisibleRowCount());
}

TEST_P(BrimexScrolling, TitleClicksFindTheEnginesIndexAndFlipItTheSecondTime) {
    Grid->SetHeaderClick(true);
    Table->IndexDefs()->Update();
    ClickCell(ColumnOfField("FLAG"), 0);
    EXPECT_EQ(Table->IndexName(), "");
    // The engine's order 1 is the first index definition.
    Asked.clear();
    // Without the pause the next click could count as the second half of a double click.
    Driver.Advance(fw::GetDoubleClickTime() + 1);
    ClickCell(ColumnOfField("ID"), 0);
    const std::string first = Table->IndexDefs()->Items(0).Name;
    EXPECT_EQ(Table->IndexName(), first);
    Driver.Advance(fw::GetDoubleClickTime() + 1);
    ClickCell(ColumnOfField("ID"), 0);
    EXPECT_EQ(Asked.back(), "flip");
}

TEST_P(BrimexScrolling, TheRealEngine) {
    GTEST_SKIP() << "the extended engine binding (vantic/foundation, plugins/jnv) is not on this branch: the "
                    "grid reaches it through SetBrimexCalls once it lands";
}

// ---- mouse and run-time layout ------------------------------------------------------------------

TEST_P(Scrolling, OnlyTheLeftButtonActs) {
    Driver.MouseDown(Grid, fw::test::CellCentre(Grid, 2, 3).X, fw::test::CellCentre(Grid, 2, 3).Y,
                     fw::mbRight);
    Driver.MouseUp(Grid, fw::test::CellCentre(Grid, 2, 3).X, fw::test::CellCentre(Grid, 2, 3).Y, fw::mbRight);
    EXPECT_EQ(Id(), 1);
    // Row 0 holds the titles, so row 3 is the third record.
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
        // The start is worked out once in form coordinates, before the grid begins to move.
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
    // The one accepted drag reports both of its mouse moves, but the changed position just once.
    EXPECT_EQ(dragged, 2);
    EXPECT_EQ(moved, 1);
    // The grip in the lower-right corner.
    Driver.MouseMove(Form, 30 + 395, 20 + 195);
    EXPECT_EQ(Grid->Cursor(), fw::crSizeNWSE);
    drag({395, 195}, {10, 20});
    // 400 + 10 and 200 + 20; the unchanged left edge shows that the grip resizes and does not
    // drag.
    EXPECT_EQ(Grid->Width(), 410);
    EXPECT_EQ(Grid->Height(), 220);
    EXPECT_EQ(Grid->Left(), 30);
    EXPECT_GE(resized, 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, Scrolling, ::testing::Values(".dbf", ".db"), KindName);
INSTANTIATE_TEST_SUITE_P(Kinds, BrimexScrolling, ::testing::Values(".dbf", ".db"), KindName);

} // namespace
} // namespace vantic::test
