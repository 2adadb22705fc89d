// The data grid's vertical scroll bar over a table of three hundred records: with record numbers
// the thumb stands at the record's place and moves the dataset there; without them it tells only
// the ends. The scroll codes move by records and pages and stop at both ends.
#include "tests/framework/dbctrls/db_grid_fixture.h"

namespace fw::test {
namespace {

class DBGridScroll : public DBGrid {
protected:
    static constexpr int Records = 300;

    DBGridScroll() : DBGrid(Records / 5) {
        for (Table->First(); !Table->Eof(); Table->Next())
            Ids.push_back(Table->FieldByName("ID")->AsInteger());
        Table->First();
    }
    void Scroll(Word Code, int Pos = 0) {
        Grid->Perform(WM_VSCROLL, static_cast<WPARAM>(Code) | (static_cast<WPARAM>(Pos) << 16));
    }
    int Thumb() const { return Grid->GetScrollPos(SB_VERT); }
    std::pair<int, int> Range() const {
        std::pair<int, int> range;
        Grid->GetScrollRange(SB_VERT, range.first, range.second);
        return range;
    }
    int Id() const { return Table->FieldByName("ID")->AsInteger(); }
    // Drags the thumb from one height of the bar to another.
    void DragThumb(int FromY, int ToY) {
        const int x = Grid->GetClientRect().Right + ScrollBarSize / 2;
        Drag({x, FromY}, {x, ToY});
    }

    std::vector<int> Ids;
};

TEST_P(DBGridScroll, WithRecordNumbersTheThumbIsTheRecordsPlace) {
    ASSERT_EQ(static_cast<int>(Ids.size()), Records);
    ASSERT_TRUE(Table->IsSequenced());
    EXPECT_EQ(Range(), std::make_pair(1, Records));
    const int page = Grid->VisibleRowCount();
    struct Case {
        Word Code;
        int Pos;
        int RecNo;
    };
    const Case cases[] = {
        {SB_LINEDOWN, 0, 2},
        {SB_PAGEDOWN, 0, 2 + page},
        {SB_THUMBPOSITION, 150, 150},
        {SB_LINEUP, 0, 149},
        {SB_THUMBPOSITION, Records, Records},
        {SB_LINEDOWN, 0, Records}, // the scroll bar never appends
        {SB_PAGEUP, 0, Records - page},
        {SB_TOP, 0, 1},
        {SB_PAGEUP, 0, 1},
        {SB_BOTTOM, 0, Records},
        {SB_THUMBPOSITION, 1, 1},
        {SB_THUMBPOSITION, 2, 2},
        {SB_THUMBPOSITION, Records - 1, Records - 1},
    };
    for (const Case& c : cases) {
        Scroll(c.Code, c.Pos);
        SCOPED_TRACE(testing::Message() << "code " << c.Code << " pos " << c.Pos);
        EXPECT_EQ(Table->RecNo(), c.RecNo);
        EXPECT_EQ(Id(), Ids[c.RecNo - 1]);
        EXPECT_EQ(Thumb(), c.RecNo);
        EXPECT_EQ(Table->State(), dsBrowse);
    }
    // Keys move the thumb as well.
    Press(VK_HOME, {ssCtrl});
    EXPECT_EQ(Thumb(), 1);
    Press(VK_END, {ssCtrl});
    EXPECT_EQ(Thumb(), Records);
}

TEST_P(DBGridScroll, DraggingTheThumbMovesToTheRecordWhereItIsLetGo) {
    const TRect client = Grid->GetClientRect();
    const int troughTop = client.Top + ScrollBarSize;
    const int troughBottom = client.Bottom - ScrollBarSize;
    DragThumb(troughTop + 2, troughBottom - 1);
    EXPECT_TRUE(Table->Eof());
    EXPECT_EQ(Thumb(), Records);

    DragThumb(troughBottom - 2, (troughTop + troughBottom) / 2);
    EXPECT_EQ(Thumb(), Table->RecNo());
    EXPECT_GT(Table->RecNo(), Records * 2 / 5);
    EXPECT_LT(Table->RecNo(), Records * 3 / 5);
    EXPECT_EQ(Id(), Ids[Table->RecNo() - 1]);
    EXPECT_EQ(Grid->Row(), Grid->FixedRows() + Grid->DataLink()->ActiveRecord());
}

TEST_P(DBGridScroll, WithoutRecordNumbersTheThumbTellsOnlyTheEnds) {
    Table->SetFilter("ID > 0");
    Table->SetFiltered(true);
    Table->First();
    ASSERT_FALSE(Table->IsSequenced());
    EXPECT_EQ(Range(), std::make_pair(0, 4));
    EXPECT_EQ(Thumb(), 0);
    const int page = Grid->VisibleRowCount();
    struct Case {
        Word Code;
        int Pos;
        int Index; // of the record reached, in table order
        int Thumb;
    };
    const Case cases[] = {
        {SB_LINEDOWN, 0, 1, 2},
        {SB_THUMBPOSITION, 4, Records - 1, 4},
        {SB_THUMBPOSITION, 1, Records - 1 - page, 2},
        {SB_THUMBPOSITION, 2, Records - 1 - page, 2},
        {SB_THUMBPOSITION, 0, 0, 0},
        {SB_THUMBPOSITION, 3, page, 2},
        {SB_BOTTOM, 0, Records - 1, 4},
        {SB_TOP, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Scroll(c.Code, c.Pos);
        SCOPED_TRACE(testing::Message() << "code " << c.Code << " pos " << c.Pos);
        EXPECT_EQ(Id(), Ids[c.Index]);
        EXPECT_EQ(Thumb(), c.Thumb);
    }
}

TEST_P(DBGridScroll, DBaseRecordNumbersCountOnlyInNaturalOrder) {
    Table->Close();
    Table->AddIndex("BYNAME", "NAME", {});
    Table->Open();
    Table->SetIndexName("BYNAME");
    // Paradox numbers records in any order; dBASE numbers are places in the file.
    EXPECT_EQ(Table->IsSequenced(), GetParam() == ".db");
    Table->SetIndexName("");
    EXPECT_TRUE(Table->IsSequenced());
}

INSTANTIATE_TEST_SUITE_P(BothKinds, DBGridScroll, testing::Values(".dbf", ".db"), GridKindName);

} // namespace
} // namespace fw::test
