// The grid's column kinds, one row each: how a data cell of the kind is painted, which in-place
// editor the kind gets, how typing and clicks reach it, and what the column designer calls it.
// The cell painter and the editor selector read these rows; a new kind is a new row.
#pragma once

#include "framework/data/data.h"
#include "framework/dbctrls/db_grid_columns.h"
#include "framework/graphics/canvas.h"
#include "framework/grids/grid_types.h"
#include "vantic/foundation/types.h"

#include <string>

namespace vantic {

class TxkCustomDBGrid;
class TVanticColumn;

// What a painter needs of the cell; the row's record is the data link's active one.
struct TxkCellContext {
    TxkCustomDBGrid* Grid;
    fw::TCanvas* Canvas;
    fw::TRect Rect;
    fw::TField* Field;        // never null for a painter of a kind
    TVanticColumn* Column;    // the cell's typed column
    fw::TColumn* GridColumn;  // the framework column
    const std::string& Value; // the field's display text
    bool CurrentRecord;       // the row is the dataset's current record
};

// Which editor the selector makes active for a cell of the kind.
enum TxkKindEditor : fw::Byte {
    keText,     // the text editor alone
    keList,     // the text editor, prepared with the column's list (pick values or lookup)
    keCheckBox, // the check box
    keMemo,     // the memo, on a memo field (else the text editor)
};

struct TxkColumnKind {
    TxkGridColType Kind;
    // The kind's name in the column designer.
    const char* DesignerName;
    // Paints a data cell; false when the kind leaves the cell to the text cell and the
    // framework's data-cell step (the text kinds).
    bool (*Paint)(const TxkCellContext& Cell);
    TxkKindEditor Editor;
    // On a Boolean field: typed keys are refused and a click on the current cell inverts it.
    bool TogglesBoolean;
};

const TxkColumnKind& ColumnKind(TxkGridColType Kind);

// The painters of the kinds that draw their own cells (column_cells.cpp).
bool PaintCheckCell(const TxkCellContext& Cell);
bool PaintGraphicCell(const TxkCellContext& Cell);
bool PaintMemoCell(const TxkCellContext& Cell);

} // namespace vantic
