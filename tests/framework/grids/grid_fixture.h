// A shown form holding one grid, driven through the headless back end. The grid's geometry is
// fixed so that positions can be computed: 64 x 24 cells, one-pixel lines, a 3-D border of 2.
#pragma once

#include "framework/grids/grids.h"
#include "tests/framework/controls/ui_fixture.h"
#include "tests/framework/grids/grid_pointer.h"

namespace fw::test {

// A grid whose protected operations the tests reach, as a subclass would.
template <class TGrid> class TExposedGrid : public TGrid {
public:
    using TCustomGrid::CellRect;
    using TCustomGrid::DeleteRow;
    using TCustomGrid::InplaceEditor;
    using TCustomGrid::MaxTopLeft;
    using TCustomGrid::MoveColRow;
    using TGrid::TGrid;

    // How often the sizes were reported changed.
    int WidthChanges = 0;
    int HeightChanges = 0;

protected:
    void ColWidthsChanged() override {
        ++WidthChanges;
        TGrid::ColWidthsChanged();
    }
    void RowHeightsChanged() override {
        ++HeightChanges;
        TGrid::RowHeightsChanged();
    }
};

template <class TGrid> class GridTest : public UiTest {
protected:
    GridTest() {
        Grid = Add<TExposedGrid<TGrid>>("Grid", Form, Bounds(10, 10, 300, 200));
        Grid->SetColCount(10);
        Grid->SetRowCount(50);
    }
    void Show() {
        Form->Show();
        Grid->SetFocus();
        Driver.ProcessMessages();
    }
    void Press(Word Key, TShiftState Shift = {}) { Driver.PressKey(Form, Key, Shift); }
    // The centre of a cell, in the grid's coordinates.
    TPoint CentreOf(int ACol, int ARow) const { return CellCentre(Grid, ACol, ARow); }
    void ClickCell(int ACol, int ARow, TShiftState Shift = {}) {
        ClickAt(Driver, Grid, CentreOf(ACol, ARow), Shift);
    }
    void Drag(TPoint From, TPoint To) { DragOver(Driver, Grid, From, To); }
    // The pixel the form shows at a point of the grid.
    TColor Shown(int X, int Y) { return ShownAt(Driver, Form, Grid, {X, Y}); }

    TExposedGrid<TGrid>* Grid;
};

} // namespace fw::test
