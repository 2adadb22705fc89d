// The data grid's test fixture: a shown form with a grid over a people table of one kind (the
// test's parameter), focused, on the first record; the grid counts its call points and opens its
// protected parts to the tests.
#pragma once

#include "framework/dbctrls/db_grid.h"
#include "tests/framework/controls/ui_fixture.h"
#include "tests/framework/data/fixture.h"
#include "tests/framework/grids/grid_pointer.h"

#include <filesystem>
#include <map>

namespace fw::test {

// The people table of a kind with that many copies of the five, made once and copied into
// Directory (making a large one record by record is slow); answers the table's name.
inline std::string CopyOfPeople(const std::string& Directory, const std::string& Kind, int Copies) {
    namespace fs = std::filesystem;
    static std::map<std::pair<std::string, int>, fs::path> made;
    fs::path& source = made[{Kind, Copies}];
    if (source.empty()) {
        source =
            fs::path(Directory).parent_path() / ("people_" + std::to_string(Copies) + "_" + Kind.substr(1));
        fs::remove_all(source);
        fs::create_directories(source);
        datatest::MakePeople(source.string(), Kind, Copies);
    }
    for (const fs::directory_entry& file : fs::directory_iterator(source))
        fs::copy_file(file.path(), fs::path(Directory) / file.path().filename(),
                      fs::copy_options::overwrite_existing);
    return "people" + Kind;
}

// A grid whose call points the tests count and whose protected parts they reach.
class TExposedDBGrid : public TDBGrid {
public:
    using TCustomGrid::CellRect;
    using TCustomGrid::ColCount;
    using TCustomGrid::ColWidths;
    using TCustomGrid::InplaceEditor;
    using TCustomGrid::RowCount;
    using TDBGrid::TDBGrid;

    std::vector<int> Scrolls;
    int AttributeCalls = 0;
    int HeightCalls = 0;
    int DataCellCalls = 0;
    int ColumnCellCalls = 0;

protected:
    void Scroll(int Distance) override {
        Scrolls.push_back(Distance);
        TDBGrid::Scroll(Distance);
    }
    void SetColumnAttributes() override {
        ++AttributeCalls;
        TDBGrid::SetColumnAttributes();
    }
    void RowHeightsChanged() override {
        ++HeightCalls;
        TDBGrid::RowHeightsChanged();
    }
    void DrawDataCell(const TRect& Rect, TField* Field, TGridDrawState State) override {
        ++DataCellCalls;
        TDBGrid::DrawDataCell(Rect, Field, State);
    }
    void DrawColumnCell(const TRect& Rect, int DataCol, TColumn* Column, TGridDrawState State) override {
        ++ColumnCellCalls;
        TDBGrid::DrawColumnCell(Rect, DataCol, Column, State);
    }
};

class DBGrid : public UiTest, public testing::WithParamInterface<std::string> {
protected:
    // Copies of the five people the table holds.
    explicit DBGrid(int Copies = 4) {
        Directory = datatest::ScratchDirectory();
        Table = datatest::TableOn(Directory, CopyOfPeople(Directory, GetParam(), Copies));
        Table->Open();
        for (Table->First(); !Table->Eof(); Table->Next())
            Names.push_back(Table->FieldByName("NAME")->AsString());
        Table->First();
        Source = new TDataSource(nullptr);
        Source->SetDataSet(Table);
        Grid = Add<TExposedDBGrid>("Grid", Form, Bounds(10, 10, 360, 200));
        Grid->SetDataSource(Source);
        Form->Show();
        Grid->SetFocus();
        Driver.ProcessMessages();
    }
    ~DBGrid() override {
        Source->Free();
        Table->Free();
    }
    void Press(Word Key, TShiftState Shift = {}) { Driver.PressKey(Form, Key, Shift); }
    // The centre of a cell, in the grid's coordinates.
    TPoint CentreOf(int ACol, int ARow) const { return CellCentre(Grid, ACol, ARow); }
    void ClickCell(int ACol, int ARow, TShiftState Shift = {}) {
        ClickAt(Driver, Grid, CentreOf(ACol, ARow), Shift);
    }
    void Drag(TPoint From, TPoint To) { DragOver(Driver, Grid, From, To); }
    // The pixel the form shows at a point of the grid.
    TColor Shown(TPoint P) { return ShownAt(Driver, Form, Grid, P); }
    // The names the grid paints, top row first.
    Strings PaintedNames() {
        Strings painted;
        Grid->OnDrawColumnCell = [&](TObject*, const TRect&, int, TColumn* Column, TGridDrawState) {
            if (Column->FieldName() == "NAME") painted.push_back(Column->Field()->AsString());
        };
        Grid->Invalidate();
        Driver.ProcessMessages();
        Grid->OnDrawColumnCell = nullptr;
        return painted;
    }
    std::string Name() const { return Table->FieldByName("NAME")->AsString(); }
    int NameColumn() const { return 2; } // the indicator, ID, then NAME

    std::string Directory;
    TTable* Table;
    TDataSource* Source;
    TExposedDBGrid* Grid;
    Strings Names;
};

inline std::string GridKindName(const testing::TestParamInfo<std::string>& Info) {
    return Info.param == ".dbf" ? "dBASE" : "Paradox";
}

} // namespace fw::test
