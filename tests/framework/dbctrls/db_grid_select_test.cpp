// Selecting rows in a multi-select grid: Ctrl+click toggles a row, a plain click makes it the
// selection, Shift+arrows extend from where they started and give back rows on the way back, other
// moves clear; selected rows are highlighted and marked in the indicator.
#include "tests/framework/dbctrls/db_grid_fixture.h"

namespace fw::test {
namespace {

class DBGridSelect : public DBGrid {
protected:
    DBGridSelect() { Grid->SetOptions(Grid->Options() + dgMultiSelect); }

    // The selected rows, by their names.
    Strings Selected() {
        Strings names;
        const TBookmark current = Table->GetBookmark();
        for (int i = 0; i < Grid->SelectedRows().Count(); ++i) {
            Table->GotoBookmark(Grid->SelectedRows().Items(i));
            names.push_back(Name());
        }
        Table->GotoBookmark(current);
        return names;
    }
    // The indicator of a grid row, probed left of centre, above it, at it and right of it: no
    // mark, an arrow, a dot and an arrow behind a dot each light a different set.
    std::vector<bool> Mark(int ARow) {
        const TPoint c = CentreOf(0, ARow);
        std::vector<bool> lit;
        for (const TPoint p : {TPoint{c.X - 3, c.Y}, TPoint{c.X - 1, c.Y - 3}, c, TPoint{c.X + 3, c.Y - 1}})
            lit.push_back(Shown(p) == clBlack);
        return lit;
    }
    bool Highlighted(int ARow) {
        const TRect r = Grid->CellRect(NameColumn(), ARow);
        return Shown({r.Left + 1, r.Bottom - 2}) == ColorToRGB(clHighlight);
    }
};

const std::vector<bool> NoMark{false, false, false, false};
const std::vector<bool> Arrow{false, true, true, false};
const std::vector<bool> Dot{false, false, true, false};
const std::vector<bool> ArrowAndDot{true, false, true, true};

TEST_P(DBGridSelect, ClicksToggleOrReplaceTheSelection) {
    ClickCell(NameColumn(), 2, {ssCtrl});
    ClickCell(NameColumn(), 4, {ssCtrl});
    EXPECT_EQ(Selected(), (Strings{Names[1], Names[3]}));
    EXPECT_TRUE(Grid->SelectedRows().CurrentRowSelected());
    ClickCell(NameColumn(), 4, {ssCtrl});
    EXPECT_EQ(Selected(), Strings{Names[1]});
    EXPECT_FALSE(Grid->SelectedRows().CurrentRowSelected());
    ClickCell(NameColumn(), 3);
    EXPECT_EQ(Selected(), Strings{Names[2]});
    Press(VK_DOWN);
    EXPECT_EQ(Selected(), Strings{});
}

TEST_P(DBGridSelect, ShiftArrowsExtendFromWhereTheyStartedAndOtherMovesClear) {
    Press(VK_DOWN);
    Press(VK_DOWN, {ssShift});
    Press(VK_DOWN, {ssShift});
    EXPECT_EQ(Selected(), (Strings{Names[1], Names[2], Names[3]}));
    Press(VK_UP, {ssShift});
    EXPECT_EQ(Selected(), (Strings{Names[1], Names[2]}));
    Press(VK_UP, {ssShift});
    Press(VK_UP, {ssShift});
    EXPECT_EQ(Selected(), (Strings{Names[0], Names[1]}));
    Press(VK_NEXT);
    EXPECT_EQ(Selected(), Strings{});
    Press(VK_UP, {ssShift});
    Press(VK_DOWN);
    EXPECT_EQ(Selected(), Strings{});
}

TEST_P(DBGridSelect, SelectedRowsAreHighlightedAndMarked) {
    ClickCell(NameColumn(), 2, {ssCtrl});
    ClickCell(NameColumn(), 3, {ssCtrl});
    auto* other = Add<TButton>("Other", Form, Bounds(10, 220, 80, 24));
    other->SetFocus(); // selected rows show without the focus too
    EXPECT_EQ(Mark(1), NoMark);
    EXPECT_EQ(Mark(2), Dot);
    EXPECT_EQ(Mark(3), ArrowAndDot);
    EXPECT_FALSE(Highlighted(1));
    EXPECT_TRUE(Highlighted(2));
    EXPECT_TRUE(Highlighted(3));

    Grid->SetFocus();
    ClickCell(NameColumn(), 3, {ssCtrl});
    EXPECT_EQ(Mark(3), Arrow);
    EXPECT_EQ(Mark(2), Dot);
    Grid->SetOptions(Grid->Options() - dgMultiSelect);
    EXPECT_EQ(Selected(), Strings{});
    EXPECT_EQ(Mark(2), NoMark);
    EXPECT_FALSE(Highlighted(2));
}

INSTANTIATE_TEST_SUITE_P(BothKinds, DBGridSelect, testing::Values(".dbf", ".db"), GridKindName);

} // namespace
} // namespace fw::test
