/*
 * Maps a column kind to its row of painter, editor and toggle behaviour.
 */
#include "vantic/grid/column_kinds.h"

namespace vantic {

namespace {

bool TextCell(const TxkCellContext&) {
    return false;
}

// In TxkGridColType order.
constexpr TxkColumnKind Kinds[] = {
    {ctStandard, "Standard", TextCell, keText, false},
    {ctCheckBox, "Check box", PaintCheckCell, keCheckBox, true},
    {ctPickList, "Pick list", TextCell, keList, false},
    {ctLookup, "Lookup", TextCell, keList, false},
    {ctGraphic, "Graphic", PaintGraphicCell, keText, false},
    {ctMemo, "Memo", PaintMemoCell, keMemo, false},
};

} // namespace

// The ordinal is the index, so the rows must keep the enumeration's order; a value above ctMemo
// gets the standard row.
const TxkColumnKind& ColumnKind(TxkGridColType Kind) {
    return Kind <= ctMemo ? Kinds[Kind] : Kinds[ctStandard];
}

} // namespace vantic
