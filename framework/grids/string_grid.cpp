/*
 * Stores a text and an object pointer per cell in row vectors that may be shorter than the grid is
 * wide. Reads go through Find, which reports an unstored cell as null, and writes go through
 * Ensure, which lengthens the row first. The row and column lists hold no text themselves: they
 * translate an entry number into a cell and call the grid. FCells must have one entry per grid
 * row, which the constructor sets up and SizeChanged and RowMoved preserve. A changed text ends in
 * CellChanged, which repaints the cell and, if needed, reloads the editor.
 */
#include "framework/grids/string_grid.h"

#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"

#include <algorithm>

namespace fw {

FW_IMPLEMENT_CLASS(TStringGridStrings)
FW_IMPLEMENT_CLASS(TStringGrid)

namespace {
const bool Registered = (RegisterClasses({TStringGrid::StaticClass()}), true);
}

// ---- TStringGridStrings ------------------------------------------------------------------------

TStringGridStrings::TStringGridStrings(TStringGrid* AGrid, bool IsColumn, int Index)
    : FGrid(AGrid), FIsColumn(IsColumn), FIndex(Index) {}

// Copies as many entries as both sides have and leaves the rest alone: 3 strings assigned to a
// column of 5 rows overwrite rows 0 to 2, while rows 3 and 4 keep their contents.
void TStringGridStrings::Assign(TPersistent* Source) {
    auto* source = dynamic_cast<TStrings*>(Source);
    if (!source) return inherited::Assign(Source);
    const int last = std::min(source->Count(), Count()) - 1;
    for (int i = 0; i <= last; ++i) {
        Put(i, source->Strings(i));
        PutObject(i, source->Objects(i));
    }
}

// Only the text decides whether a cell is empty, so an object already there stays with the new
// string. Adding "" changes nothing and returns the same index each time; -1 means that no cell
// was free.
int TStringGridStrings::Add(const String& S) {
    for (int i = 0; i < Count(); ++i) {
        if (Get(i).empty()) {
            Put(i, S);
            return i;
        }
    }
    return -1;
}

void TStringGridStrings::Insert(int, const String&) {
    throw EInvalidGridOperation("Grid rows and columns cannot insert entries");
}

void TStringGridStrings::Delete(int) {
    throw EInvalidGridOperation("Grid rows and columns cannot delete entries");
}

// Blanks the cells in place; Count stays the same because it comes from the grid's size.
void TStringGridStrings::Clear() {
    for (int i = 0; i < Count(); ++i) {
        Put(i, "");
        PutObject(i, nullptr);
    }
}

String TStringGridStrings::Get(int Index) const {
    return FGrid->Cells(ColOf(Index), RowOf(Index));
}

int TStringGridStrings::GetCount() const {
    return FIsColumn ? FGrid->RowCount() : FGrid->ColCount();
}

TObject* TStringGridStrings::GetObject(int Index) const {
    return FGrid->Objects(ColOf(Index), RowOf(Index));
}

void TStringGridStrings::Put(int Index, const String& S) {
    FGrid->SetCells(ColOf(Index), RowOf(Index), S);
}

void TStringGridStrings::PutObject(int Index, TObject* AObject) {
    FGrid->SetObjects(ColOf(Index), RowOf(Index), AObject);
}

// ---- TStringGrid --------------------------------------------------------------------------------

TStringGrid::TStringGrid(TComponent* AOwner) : TDrawGrid(AOwner) {
    // While the base constructor runs, virtual calls do not reach this class's SizeChanged, so the
    // initial rows are created here.
    FCells.resize(static_cast<std::size_t>(RowCount()));
}

namespace {

// Find and Ensure depend on this check before they cast to an unsigned index, where a negative
// number would become a huge one.
void CheckCell(const TCustomGrid* Grid, int ACol, int ARow) {
    if (ACol < 0 || ARow < 0 || ACol >= Grid->ColCount() || ARow >= Grid->RowCount())
        throw EInvalidGridOperation("Grid index out of range");
}

} // namespace

// Null means a valid cell that was never stored, such as column 7 in a row holding 3 cells; an
// index outside the grid throws instead.
const TStringGrid::TCell* TStringGrid::Find(int ACol, int ARow) const {
    CheckCell(this, ACol, ARow);
    const TRowCells& row = FCells[static_cast<std::size_t>(ARow)];
    return static_cast<std::size_t>(ACol) < row.size() ? &row[static_cast<std::size_t>(ACol)] : nullptr;
}

// Writing column 4 of an empty row stores 5 cells, the first four blank. The reference lasts only
// until the row is next resized or moved.
TStringGrid::TCell& TStringGrid::Ensure(int ACol, int ARow) {
    CheckCell(this, ACol, ARow);
    TRowCells& row = FCells[static_cast<std::size_t>(ARow)];
    if (static_cast<std::size_t>(ACol) >= row.size()) row.resize(static_cast<std::size_t>(ACol) + 1);
    return row[static_cast<std::size_t>(ACol)];
}

const std::string& TStringGrid::Cells(int ACol, int ARow) const {
    static const std::string empty;
    const TCell* cell = Find(ACol, ARow);
    return cell ? cell->Text : empty;
}

void TStringGrid::SetCells(int ACol, int ARow, const std::string& Value) {
    // This also keeps storage small: writing "" to an unstored cell compares equal and returns
    // before Ensure can lengthen the row.
    if (Cells(ACol, ARow) == Value) return;
    Ensure(ACol, ARow).Text = Value;
    CellChanged(ACol, ARow);
}

TObject* TStringGrid::Objects(int ACol, int ARow) const {
    const TCell* cell = Find(ACol, ARow);
    return cell ? cell->Object : nullptr;
}

void TStringGrid::SetObjects(int ACol, int ARow, TObject* Value) {
    if (Objects(ACol, ARow) == Value) return;
    // The grid keeps the bare pointer and does not delete the object when the cell is dropped.
    // Nothing is repainted, since DrawCell here uses only the text.
    Ensure(ACol, ARow).Object = Value;
}

void TStringGrid::CellChanged(int ACol, int ARow) {
    InvalidateCell(ACol, ARow);
    if (!FEditUpdate && EditorMode() && ACol == Col() && ARow == Row()) InvalidateEditor();
}

TStrings* TStringGrid::Lines(std::vector<std::unique_ptr<TStringGridStrings>>& Lists, bool IsColumn,
                             int Index, int Count) {
    if (Index < 0 || Index >= Count) throw EInvalidGridOperation("Grid index out of range");
    // The vector only grows, and growing moves the owning pointers but not the lists, so a list
    // handed out earlier stays valid. It stands for an index, not for particular cells: after a
    // move it shows whatever column or row is now there.
    if (Lists.size() < static_cast<std::size_t>(Count)) Lists.resize(static_cast<std::size_t>(Count));
    auto& list = Lists[static_cast<std::size_t>(Index)];
    if (!list) list = std::make_unique<TStringGridStrings>(this, IsColumn, Index);
    return list.get();
}

TStrings* TStringGrid::Cols(int Index) {
    return Lines(FColLists, true, Index, ColCount());
}

TStrings* TStringGrid::Rows(int Index) {
    return Lines(FRowLists, false, Index, RowCount());
}

void TStringGrid::SizeChanged(int OldColCount, int OldRowCount) {
    FCells.resize(static_cast<std::size_t>(RowCount()));
    // Long rows are cut and short ones stay short. Cut cells are gone, so narrowing the grid and
    // widening it again brings back blanks.
    for (TRowCells& row : FCells)
        if (row.size() > static_cast<std::size_t>(ColCount()))
            row.resize(static_cast<std::size_t>(ColCount()));
    inherited::SizeChanged(OldColCount, OldRowCount);
}

void TStringGrid::ColumnMoved(int FromIndex, int ToIndex) {
    const auto needed = static_cast<std::size_t>(std::max(FromIndex, ToIndex)) + 1;
    for (TRowCells& row : FCells) {
        // A row that ends before both positions has nothing to move. Otherwise it must reach the
        // farther one: moving column 1 to 4 in a row a, b, c first pads it to 5 cells, then gives
        // a, c, blank, blank, b.
        if (row.size() <= static_cast<std::size_t>(std::min(FromIndex, ToIndex))) continue;
        if (row.size() < needed) row.resize(needed);
        MoveGridEntry(row, FromIndex, ToIndex);
    }
    inherited::ColumnMoved(FromIndex, ToIndex);
}

void TStringGrid::RowMoved(int FromIndex, int ToIndex) {
    MoveGridEntry(FCells, FromIndex, ToIndex);
    inherited::RowMoved(FromIndex, ToIndex);
}

void TStringGrid::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) {
    // Drawn before the inherited call, so anything that call draws lies over the text.
    if (DefaultDrawing()) Canvas()->TextRect(ARect, ARect.Left + 2, ARect.Top + 2, Cells(ACol, ARow));
    inherited::DrawCell(ACol, ARow, ARect, AState);
}

std::string TStringGrid::GetEditText(int ACol, int ARow) {
    // The handler works on a copy, so it can change what the editor shows without touching the
    // stored cell.
    std::string value = Cells(ACol, ARow);
    if (OnGetEditText) OnGetEditText(this, ACol, ARow, value);
    return value;
}

void TStringGrid::SetEditText(int ACol, int ARow, const std::string& Value) {
    FEditUpdate = true;
    try {
        SetCells(ACol, ARow, Value);
    } catch (...) {
        FEditUpdate = false;
        throw;
    }
    // Cleared before the inherited call, so a write to the current cell made from there does
    // reload the editor. The catch clears it as well, or later writes would leave the editor
    // showing old text.
    FEditUpdate = false;
    inherited::SetEditText(ACol, ARow, Value);
}

} // namespace fw
