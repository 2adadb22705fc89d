// TxkCustomDBGrid: drawing the data cells by column kind, the pressed and released titles, and
// ordering a table by a clicked title.
#include "vantic/grid/db_grid.h"

#include "framework/core/sysutils.h"
#include "framework/graphics/edges.h"
#include "vantic/foundation/table_helpers.h"
#include "vantic/grid/brimex_calls.h"

namespace vantic {

namespace {

constexpr int TitleFrameWidth = 2;

} // namespace

void TxkCustomDBGrid::DrawCell(int ACol, int ARow, const fw::TRect& ARect, fw::TGridDrawState AState) {
    // Compared with the cell stored by TitlePressed, so at most one title gets a pressed or
    // released frame.
    const bool titleCell = fw::TGridCoord{ACol, ARow} == FTitleCell;
    if (ComponentState().Contains(fw::csLoading)) {
        inherited::DrawCell(ACol, ARow, ARect, AState);
    } else if (FHeaderClick && titleCell && (FTitlePressed || FTitleReleased)) {
        inherited::DrawCell(ACol, ARow, ARect, AState);
        fw::TRect frame = ARect;
        // Shadow along the top and left makes a press look sunken; swapping the two colours makes
        // a release look raised.
        if (FTitlePressed)
            fw::Frame3D(Canvas(), frame, fw::clBtnShadow, fw::clBtnHighlight, TitleFrameWidth);
        else
            fw::Frame3D(Canvas(), frame, fw::clBtnHighlight, fw::clBtnShadow, TitleFrameWidth);
        // The flags last for one paint of the cell, and the next paint draws a plain title.
        // FTitleDown is separate and stays set for TitleReleased.
        FTitlePressed = FTitleReleased = false;
    } else if (ACol < IndicatorOffset() || ARow < TitleOffset() || !DataLink()->Active()) {
        inherited::DrawCell(ACol, ARow, ARect, AState);
    } else {
        // Only the row is shifted by TitleOffset: with an offset of 1, raw row 3 is data row 2.
        // The branch above has ruled out negative rows and an inactive link.
        DrawDataCell(RawToDataColumn(ACol), ARow - TitleOffset(), ARect, AState);
    }
}

void TxkCustomDBGrid::DrawDataCell(int DataCol, int DataRow, const fw::TRect& ARect,
                                   fw::TGridDrawState AState) {
    fw::TDBGridColumns* columns = Columns();
    // Cells past the last column or record hold no data and go back to the inherited drawing under
    // their raw coordinates. The check must precede Items(DataCol).
    if (DataCol >= columns->Count() || DataRow >= DataLink()->RecordCount()) {
        inherited::DrawCell(DataToRawColumn(DataCol), DataRow + TitleOffset(), ARect, AState);
        return;
    }
    fw::TColumn* gridColumn = columns->Items(DataCol);
    fw::TCanvas* canvas = Canvas();
    canvas->SetFont(gridColumn->Font());
    canvas->Brush()->SetColor(gridColumn->Color());
    // Compared before the scope below points the link at the row being drawn; afterwards every row
    // would look current.
    const bool current = DataRow == DataLink()->ActiveRecord();
    const fw::TActiveRecordScope row(DataLink(), DataRow);
    fw::TField* field = gridColumn->Field();
    const std::string value = field ? field->DisplayText() : std::string();
    // Must follow the column's own font and colour, because it overrides them.
    if (HighlightCell(DataCol, DataRow, value, AState)) {
        canvas->Brush()->SetColor(fw::clHighlight);
        canvas->Font()->SetColor(fw::clHighlightText);
    }
    TVanticColumn* column = VanticColumnOf(field);
    bool painted = false;
    if (column) {
        const TxkCellContext cell{this, canvas, ARect, field, column, gridColumn, value, current};
        painted = ColumnKind(column->ColType()).Paint(cell);
    }
    // Reached when the field has no Vantic column or its kind's Paint returned false, so the text
    // still appears under default drawing.
    if (!painted) {
        if (DefaultDrawing()) WriteText(ARect, gridColumn->Alignment(), value);
        if (column) fw::TCustomDBGrid::DrawDataCell(ARect, field, AState);
    }
    if (columns->State() == fw::csDefault) fw::TCustomDBGrid::DrawDataCell(ARect, field, AState);
    DrawColumnCell(ARect, DataCol, gridColumn, AState);
}

// ---- titles -------------------------------------------------------------------------------------

void TxkCustomDBGrid::TitlePressed(int X, int Y) {
    const fw::TGridCoord cell = MouseCoord(X, Y);
    if (!FHeaderClick || !Options().Contains(fw::dgTitles) || cell.Y != 0 || cell.X < 0 ||
        ComponentState().Contains(fw::csDesigning) || GridState() == fw::gsColSizing)
        return;
    // FTitlePressed asks for one sunken paint, while FTitleDown remembers the press until release.
    // FTitleCell must be set before the repaint, as DrawCell compares against it.
    FTitlePressed = FTitleDown = true;
    FTitleCell = cell;
    InvalidateCell(cell.X, cell.Y);
}

void TxkCustomDBGrid::TitleReleased(int X, int Y) {
    const fw::TGridCoord cell = MouseCoord(X, Y);
    // FTitleDown ties the release to an accepted press; MouseMove clears it once the mouse leaves
    // the title.
    if (!Options().Contains(fw::dgTitles) || cell.Y != 0 || Cursor() != fw::crDefault || !FTitleDown) return;
    if (fw::TTable* table = DataTable()) {
        // With an indicator column, grid column 0 is no data column: clicking its title drops the
        // named index instead of choosing one.
        if (Options().Contains(fw::dgIndicator) && cell.X == 0)
            table->SetIndexName("");
        else if (const int dataCol = RawToDataColumn(cell.X); dataCol >= 0 && dataCol < Columns()->Count())
            DoHeaderClick(Columns()->Items(dataCol));
    }
    FTitleReleased = true;
    FTitleDown = false;
    InvalidateCell(FTitleCell.X, FTitleCell.Y);
}

void TxkCustomDBGrid::DoHeaderClick(fw::TColumn* Column) {
    // An assigned handler replaces the built-in ordering, even with FHeaderClick off.
    if (OnHeaderClick)
        OnHeaderClick(this, Column);
    else if (FHeaderClick)
        OrderByColumn(Column);
}

// Returns false, leaving the order as it was, when the field belongs to no open table or no index
// serves it.
bool TxkCustomDBGrid::OrderByColumn(fw::TColumn* Column) {
    fw::TField* field = Column ? Column->Field() : nullptr;
    auto* table = field ? dynamic_cast<fw::TTable*>(field->DataSet()) : nullptr;
    if (!table || !table->Active()) return false;
    fw::TIndexDefs* defs = table->IndexDefs();
    defs->Update();
    int found = -1;
    try {
        found = defs->IndexOf(defs->FindIndexForFields(field->FieldName()).Name);
    } catch (const fw::EDatabaseError&) {
        // No index starts with the field.
    }
    const bool brimex = xkIsBrimex(table);
    if (found < 0 && brimex && BrimexCalls().IsLoaded()) {
        // The engine counts indexes from 1 and the definitions from 0, so position 3 becomes item
        // 2. A position outside the list counts as not found.
        const int position = BrimexCalls().FindIndexForField(table, field->FieldName());
        if (position >= 1 && position <= defs->Count()) found = position - 1;
    }
    if (found < 0) return false;
    const std::string& name = defs->Items(found).Name;
    // A second click on the title of the index in use reverses its direction; the refresh then
    // rereads the rows in the new order.
    if (brimex && fw::SameText(name, table->IndexName())) {
        BrimexCalls().IndexFlip(table);
        table->Refresh();
    } else {
        table->SetIndexName(name);
    }
    return true;
}

} // namespace vantic
