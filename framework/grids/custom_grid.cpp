// TCustomGrid: sizes, the layout of the view, the current cell and the selection.
#include "framework/grids/custom_grid.h"

#include "framework/core/class_impl.h"
#include "framework/core/reader.h"
#include "framework/core/writer.h"
#include "framework/grids/inplace_edit.h"

#include <algorithm>

namespace fw {

FW_IMPLEMENT_CLASS(TCustomGrid)

TCustomGrid::TCustomGrid(TComponent* AOwner) : TCustomControl(AOwner) {
    FControlStyle = TControlStyle{csCaptureMouse, csOpaque, csDoubleClicks, csClickEvents};
    SetColor(clWindow);
    SetTabStop(true);
    SetBounds(0, 0, 320, 120);
    // Needs the counts and options in place, since it derives the view, current cell and anchor
    // from them.
    Initialize();
}

TCustomGrid::~TCustomGrid() = default;

void TCustomGrid::Destroy() {
    FInplaceEdit = nullptr; // owned by the grid as a component; freed with it
    inherited::Destroy();
}

// ---- sizes --------------------------------------------------------------------------------------

int TCustomGrid::ColWidths(int Index) const {
    // Reading is lenient: an index out of range gives the default width, while SetColWidths throws
    // for it. An empty list means that every column has the default width.
    if (Index < 0 || Index >= FColCount) return FDefaultColWidth;
    return FColWidths.empty() ? FDefaultColWidth : FColWidths[static_cast<std::size_t>(Index)];
}

int TCustomGrid::RowHeights(int Index) const {
    // The same rules as for ColWidths: default height for an unknown row or an empty list.
    if (Index < 0 || Index >= FRowCount) return FDefaultRowHeight;
    return FRowHeights.empty() ? FDefaultRowHeight : FRowHeights[static_cast<std::size_t>(Index)];
}

namespace {

// Sets one entry of a size list, making the list on the first entry that differs from the default.
bool StoreSize(std::vector<int>& Sizes, int Count, int Default, int Index, int Value) {
    // Checked before the list is made, so a bad index leaves the sizes untouched.
    if (Index < 0 || Index >= Count) throw EInvalidGridOperation("Grid index out of range");
    // -1 is the smallest size stored; anything lower becomes -1.
    Value = std::max(Value, -1);
    if (Sizes.empty()) {
        if (Value == Default) return false;
        // With 5 columns of default 64, setting column 2 to 100 first makes five entries of 64,
        // then the code below turns them into 64, 64, 100, 64, 64.
        Sizes.assign(static_cast<std::size_t>(Count), Default);
    }
    int& slot = Sizes[static_cast<std::size_t>(Index)];
    // False tells the caller that nothing changed, which spares the scroll update and the repaint.
    if (slot == Value) return false;
    slot = Value;
    return true;
}

} // namespace

void TCustomGrid::SetColWidths(int Index, int Value) {
    if (StoreSize(FColWidths, FColCount, FDefaultColWidth, Index, Value)) SizesChanged(false);
}

void TCustomGrid::SetRowHeights(int Index, int Value) {
    if (StoreSize(FRowHeights, FRowCount, FDefaultRowHeight, Index, Value)) SizesChanged(true);
}

// Common tail of the size setters. The scroll range and the editor are brought up to date before
// the notification, so the notified method finds the grid consistent. Vertical means that row
// heights changed.
void TCustomGrid::SizesChanged(bool Vertical) {
    UpdateScrollRange();
    Invalidate();
    if (FInplaceEdit && FEditorMode) UpdateEditor();
    if (Vertical)
        RowHeightsChanged();
    else
        ColWidthsChanged();
}

void TCustomGrid::ColWidthsChanged() {}

void TCustomGrid::RowHeightsChanged() {}

void TCustomGrid::SetDefaultColWidth(int Value) {
    // Setting the same default again is not a no-op while single columns have their own widths:
    // those widths are dropped and all columns return to the default.
    if (Value == FDefaultColWidth && FColWidths.empty()) return;
    FDefaultColWidth = Value;
    FColWidths.clear();
    SizesChanged(false);
}

void TCustomGrid::SetDefaultRowHeight(int Value) {
    // As with columns, individual heights are discarded even when the default itself stays the
    // same.
    if (Value == FDefaultRowHeight && FRowHeights.empty()) return;
    FDefaultRowHeight = Value;
    FRowHeights.clear();
    SizesChanged(true);
}

void TCustomGrid::SetGridLineWidth(int Value) {
    Value = std::max(Value, 0);
    if (Value == FGridLineWidth) return;
    FGridLineWidth = Value;
    SizesChanged(false);
}

void TCustomGrid::SetOptions(TGridOptions Value) {
    if (Value == FOptions) return;
    // Row selection and a permanently shown editor exclude each other; row selection wins.
    if (Value.Contains(goRowSelect)) Value -= goAlwaysShowEditor;
    FOptions = Value;
    // FOptions is already the new set here, so ShowEditor and HideEditor run under the new
    // options.
    if (!FEditorMode && FOptions.Contains(goAlwaysShowEditor))
        ShowEditor();
    else if (FEditorMode && !FOptions.Contains(goEditing))
        HideEditor();
    // In row select mode the anchor rests on the last column, so that the block from the current
    // cell to the anchor reaches the row's end.
    if (FOptions.Contains(goRowSelect)) FAnchor.X = FColCount - 1;
    UpdateScrollRange();
    Invalidate();
}

void TCustomGrid::SetFixedColor(TColor Value) {
    if (Value == FFixedColor) return;
    FFixedColor = Value;
    Invalidate();
}

void TCustomGrid::SetBorderStyle(TBorderStyle Value) {
    if (Value == FBorderStyle) return;
    FBorderStyle = Value;
    UpdateScrollRange();
    Invalidate();
}

void TCustomGrid::SetScrollBars(TScrollStyle Value) {
    if (Value == FScrollBars) return;
    FScrollBars = Value;
    UpdateScrollRange();
    Invalidate();
}

// ---- counts -------------------------------------------------------------------------------------

void TCustomGrid::SetColCount(int Value) {
    if (Value == FColCount) return;
    Value = std::max(Value, 1);
    // At least one column must stay unfixed. With 2 fixed columns, a new count of 2 leaves 1
    // fixed. This has to come before ChangeSize, whose clamps need FFixedCols <= FColCount - 1.
    if (Value <= FFixedCols) FFixedCols = Value - 1;
    ChangeSize(Value, FRowCount);
    // ChangeSize only pulls the anchor inwards; when the grid grows, the anchor must be moved out
    // to the new last column.
    if (FOptions.Contains(goRowSelect)) FAnchor.X = FColCount - 1;
}

void TCustomGrid::SetRowCount(int Value) {
    if (Value == FRowCount) return;
    Value = std::max(Value, 1);
    // Keeps at least one scrolling row, under the same order rule as in SetColCount.
    if (Value <= FFixedRows) FFixedRows = Value - 1;
    ChangeSize(FColCount, Value);
}

void TCustomGrid::SetFixedCols(int Value) {
    if (Value == FFixedCols) return;
    if (Value < 0) throw EInvalidGridOperation("Grid index out of range");
    // Unlike SetColCount, which lowers the fixed count to fit, a direct request for too many fixed
    // columns is an error and changes nothing.
    if (Value >= FColCount) throw EInvalidGridOperation("Fixed column count must be less than column count");
    FFixedCols = Value;
    // The old view or current cell could now lie among the fixed columns, so scroll position and
    // selection start afresh.
    Initialize();
    UpdateScrollRange();
    Invalidate();
}

void TCustomGrid::SetFixedRows(int Value) {
    if (Value == FFixedRows) return;
    if (Value < 0) throw EInvalidGridOperation("Grid index out of range");
    if (Value >= FRowCount) throw EInvalidGridOperation("Fixed row count must be less than row count");
    FFixedRows = Value;
    // Resets the column position and the selection as well, not just the rows.
    Initialize();
    UpdateScrollRange();
    Invalidate();
}

void TCustomGrid::Initialize() {
    // FTopLeft holds absolute cell indices, so an unscrolled grid with 1 fixed column and 1 fixed
    // row has the view at (1, 1), not (0, 0).
    FTopLeft = {FFixedCols, FFixedRows};
    FCurrent = FTopLeft;
    FAnchor = FCurrent;
    if (FOptions.Contains(goRowSelect)) FAnchor.X = FColCount - 1;
}

// Applies new counts and pulls everything that refers to cells back into range. The caller must
// already have made both fixed counts smaller than the new counts.
void TCustomGrid::ChangeSize(int NewColCount, int NewRowCount) {
    const int oldCols = FColCount;
    const int oldRows = FRowCount;
    // Closed while the old counts still hold, so the editor's cell still exists at this point.
    if (FInplaceEdit && FEditorMode) HideEditor();
    FColCount = NewColCount;
    FRowCount = NewRowCount;
    // An empty list stays empty, as it stands for default sizes at any count. Otherwise entries
    // past the end are lost and new ones get the default.
    if (!FColWidths.empty()) FColWidths.resize(static_cast<std::size_t>(FColCount), FDefaultColWidth);
    if (!FRowHeights.empty()) FRowHeights.resize(static_cast<std::size_t>(FRowCount), FDefaultRowHeight);
    auto clampCoord = [this](TGridCoord& C) {
        // With no fixed columns, a current column of 9 becomes 4 when 5 columns remain.
        C.X = std::clamp(C.X, FFixedCols, FColCount - 1);
        C.Y = std::clamp(C.Y, FFixedRows, FRowCount - 1);
    };
    clampCoord(FCurrent);
    clampCoord(FAnchor);
    // Must follow the new counts and size lists, since MaxTopLeft measures with them. Its result
    // is never below the fixed counts, which keeps the clamp ranges valid.
    const TGridCoord maxTopLeft = MaxTopLeft();
    FTopLeft.X = std::clamp(FTopLeft.X, FFixedCols, maxTopLeft.X);
    FTopLeft.Y = std::clamp(FTopLeft.Y, FFixedRows, maxTopLeft.Y);
    // Called with the old counts once the new state is complete, so both can be compared.
    SizeChanged(oldCols, oldRows);
    UpdateScrollRange();
    Invalidate();
    if (FOptions.Contains(goAlwaysShowEditor)) ShowEditor();
}

// ---- layout -------------------------------------------------------------------------------------

TRect TCustomGrid::GetClientRect() const {
    const int b = BorderWidth();
    // The inner max keeps the rectangle from turning inside out when the control is narrower than
    // its borders: width 1 with border 2 gives an empty span at 2.
    TRect r = Rect(b, b, std::max(b, FWidth - b), std::max(b, FHeight - b));
    if (VertBarShown()) r.Right = std::max(r.Left, r.Right - ScrollBarSize);
    if (HorzBarShown()) r.Bottom = std::max(r.Top, r.Bottom - ScrollBarSize);
    return r;
}

// Vertical names the axis along which cells are stacked, so rows (true) are separated by the
// horizontal line options. A line that is switched off takes no space.
int TCustomGrid::LineWidth(bool Fixed, bool Vertical) const {
    // A vertical line separates columns.
    const TGridOption option =
        Fixed ? (Vertical ? goFixedHorzLine : goFixedVertLine) : (Vertical ? goHorzLine : goVertLine);
    return FOptions.Contains(option) ? FGridLineWidth : 0;
}

// With one fixed column 20 wide, other columns 64, lines of 1 and the view at column 3, column 3
// starts at 21 and column 4 at 86; column 2 is scrolled off and gives -1.
int TCustomGrid::StartOf(bool Vertical, int Index) const {
    // Offset of a cell from the client's start, following the fixed cells and then the view.
    const int fixedCount = Vertical ? FFixedRows : FFixedCols;
    int pos = 0;
    for (int i = 0; i < std::min(Index, fixedCount); ++i)
        pos += Extent(Vertical, i) + LineWidth(true, Vertical);
    if (Index < fixedCount) return pos;
    const int first = Vertical ? FTopLeft.Y : FTopLeft.X;
    // The cell lies between the fixed cells and the view, so it has no position on screen.
    if (Index < first) return -1;
    for (int i = first; i < Index; ++i) pos += Extent(Vertical, i) + LineWidth(false, Vertical);
    return pos;
}

// Measures one axis as if First were the first scrolling cell. First need not be the current view,
// which lets ClampInView try out positions without moving the grid. For an extent of 200, a fixed
// part of 21 and cells of 64 + 1 from First = 1, the ends fall at 86, 151 and 216, so
// LastFullVisible is 2 and GridBoundary is 200.
TCustomGrid::TAxisInfo TCustomGrid::CalcAxis(bool Vertical, int First) const {
    const TRect client = GetClientRect();
    TAxisInfo a;
    a.GridExtent = Vertical ? client.Height() : client.Width();
    const int fixedCount = Vertical ? FFixedRows : FFixedCols;
    const int count = Vertical ? FRowCount : FColCount;
    for (int i = 0; i < fixedCount; ++i) a.FixedBoundary += Extent(Vertical, i) + LineWidth(true, Vertical);
    int pos = a.FixedBoundary;
    a.LastFullVisible = First - 1;
    int i = First;
    while (i < count && pos < a.GridExtent) {
        pos += Extent(Vertical, i) + LineWidth(false, Vertical);
        // The cell's trailing line counts too: a cell whose line falls outside the client is not
        // fully visible.
        if (pos <= a.GridExtent) a.LastFullVisible = i;
        ++i;
    }
    // Where the cells end before the client does, the boundary is the end of the last cell;
    // otherwise it is the client's edge.
    a.GridBoundary = std::min(pos, a.GridExtent);
    // A first cell too large for the client still counts as visible, so at least one cell is
    // reported.
    if (a.LastFullVisible < First) a.LastFullVisible = std::min(First, count - 1);
    return a;
}

// The reverse of StartOf: walks the fixed cells, then those from the view's start, until the
// offset falls inside one. A separator line belongs to the cell before it, so with width 64 and a
// line of 1, offset 64 is still the first cell.
int TCustomGrid::CellAt(bool Vertical, int Offset) const {
    if (Offset < 0) return -1;
    const int fixedCount = Vertical ? FFixedRows : FFixedCols;
    const int count = Vertical ? FRowCount : FColCount;
    const TRect client = GetClientRect();
    if (Offset >= (Vertical ? client.Height() : client.Width())) return -1;
    int pos = 0;
    for (int i = 0; i < fixedCount; ++i) {
        pos += Extent(Vertical, i) + LineWidth(true, Vertical);
        if (Offset < pos) return i;
    }
    for (int i = Vertical ? FTopLeft.Y : FTopLeft.X; i < count; ++i) {
        pos += Extent(Vertical, i) + LineWidth(false, Vertical);
        if (Offset < pos) return i;
    }
    // The offset is inside the client but past the last cell.
    return -1;
}

TGridCoord TCustomGrid::MouseCoord(int X, int Y) const {
    const TRect client = GetClientRect();
    TGridCoord c{CellAt(false, X - client.Left), CellAt(true, Y - client.Top)};
    // A miss on one axis voids both, so callers never get a half-valid coordinate.
    if (c.X < 0 || c.Y < 0) return {-1, -1};
    return c;
}

// Gives an empty rectangle for an index out of range, a cell scrolled off, or one starting past
// the client. A partly visible cell is clipped to the client, and the separator lines are not
// included.
TRect TCustomGrid::CellRect(int ACol, int ARow) const {
    if (ACol < 0 || ACol >= FColCount || ARow < 0 || ARow >= FRowCount) return {};
    const int x = StartOf(false, ACol);
    const int y = StartOf(true, ARow);
    if (x < 0 || y < 0) return {};
    const TRect client = GetClientRect();
    if (x >= client.Width() || y >= client.Height()) return {};
    const TRect r = Bounds(client.Left + x, client.Top + y, ColWidths(ACol), RowHeights(ARow));
    return IntersectRect(r, client);
}

int TCustomGrid::VisibleColCount() const {
    const TAxisInfo a = CalcAxis(false, FTopLeft.X);
    // Counts scrolling columns only: with the view at 3 and the last full column 6, the result is
    // 4.
    return std::max(1, a.LastFullVisible - FTopLeft.X + 1);
}

int TCustomGrid::VisibleRowCount() const {
    const TAxisInfo a = CalcAxis(true, FTopLeft.Y);
    return std::max(1, a.LastFullVisible - FTopLeft.Y + 1);
}

int TCustomGrid::GridWidth() const {
    // Includes the fixed columns and never exceeds the client's width.
    return CalcAxis(false, FTopLeft.X).GridBoundary;
}

int TCustomGrid::GridHeight() const {
    return CalcAxis(true, FTopLeft.Y).GridBoundary;
}

// The furthest view position that still fills the client, used as the upper limit for scrolling.
TGridCoord TCustomGrid::MaxTopLeft() const {
    // Walk back from the last cell while the cells still fit after the fixed ones.
    auto axisMax = [this](bool Vertical) {
        // Only GridExtent and FixedBoundary are used, and neither depends on the First passed
        // here.
        const TAxisInfo a = CalcAxis(Vertical, Vertical ? FFixedRows : FFixedCols);
        const int fixedCount = Vertical ? FFixedRows : FFixedCols;
        int i = (Vertical ? FRowCount : FColCount) - 1;
        int room = a.GridExtent - a.FixedBoundary;
        // Starting with the last cell keeps it reachable even when it alone does not fit.
        int first = i;
        while (i >= fixedCount) {
            // With 6 columns, room for 179 and 65 per column, the room left is 114 after column 5,
            // 49 after column 4 and -16 after column 3, so the result is 4.
            room -= Extent(Vertical, i) + LineWidth(false, Vertical);
            if (room < 0) break;
            first = i;
            --i;
        }
        return std::max(first, fixedCount);
    };
    return {axisMax(false), axisMax(true)};
}

// ---- the view -----------------------------------------------------------------------------------

void TCustomGrid::SetLeftCol(int Value) {
    if (Value != FTopLeft.X) MoveTopLeft(Value, FTopLeft.Y);
}

void TCustomGrid::SetTopRow(int Value) {
    if (Value != FTopLeft.Y) MoveTopLeft(FTopLeft.X, Value);
}

// All view changes made by SetLeftCol, SetTopRow and ClampInView pass through here. Positions out
// of range are clamped rather than refused, and if the clamped position is the current one,
// neither a repaint nor TopLeftChanged follows.
void TCustomGrid::MoveTopLeft(int ALeft, int ATop) {
    const TGridCoord maxTopLeft = MaxTopLeft();
    ALeft = std::clamp(ALeft, FFixedCols, maxTopLeft.X);
    ATop = std::clamp(ATop, FFixedRows, maxTopLeft.Y);
    if (ALeft == FTopLeft.X && ATop == FTopLeft.Y) return;
    FTopLeft = {ALeft, ATop};
    UpdateScrollPos();
    Invalidate();
    TopLeftChanged();
}

void TCustomGrid::TopLeftChanged() {
    // The editor sits over a cell, so it has to follow when the view scrolls under it.
    if (FEditorMode && FInplaceEdit) UpdateEditor();
}

// Scrolls as little as possible to bring a cell into view. A cell before the view becomes its
// first cell; a cell after it pulls the view forward step by step.
void TCustomGrid::ClampInView(TGridCoord Coord) {
    if (!HandleAllocated()) return;
    const TDrawInfo info = CalcDrawInfo();
    TGridCoord topLeft = FTopLeft;
    if (Coord.X < topLeft.X) topLeft.X = Coord.X;
    if (Coord.Y < topLeft.Y) topLeft.Y = Coord.Y;
    // Scroll forward until the cell is wholly visible (or is the first scrolling cell).
    auto forward = [this](bool Vertical, int Target, int First, int LastFull) {
        // With an extent of 200, 21 fixed and cells of 65, a view at 1 shows column 2 as its last
        // full one; target 4 moves the view to 2 (last 3), then 3 (last 4). The second condition
        // ends the loop when the target itself is first, even if it is wider than the client.
        while (Target > LastFull && First < Target) {
            ++First;
            LastFull = CalcAxis(Vertical, First).LastFullVisible;
        }
        return First;
    };
    if (Coord.X > info.Horz.LastFullVisible)
        topLeft.X = forward(false, Coord.X, topLeft.X, info.Horz.LastFullVisible);
    if (Coord.Y > info.Vert.LastFullVisible)
        topLeft.Y = forward(true, Coord.Y, topLeft.Y, info.Vert.LastFullVisible);
    // A fixed cell gives a position below the fixed count here; MoveTopLeft clamps it back.
    MoveTopLeft(topLeft.X, topLeft.Y);
}

// ---- current cell and selection -----------------------------------------------------------------

TGridRect TCustomGrid::Selection() const {
    // The selection is not stored but derived from its two ends, the current cell and the anchor.
    // In row select mode the columns of both are ignored and the block spans all scrolling
    // columns.
    TGridRect r = GridRect(FCurrent, FAnchor);
    if (FOptions.Contains(goRowSelect)) {
        r.Left = FFixedCols;
        r.Right = FColCount - 1;
    }
    return r;
}

void TCustomGrid::SetSelection(const TGridRect& Value) {
    // Taken before the ends change, because SelectionMoved needs the old block to repaint it.
    const TGridRect old = Selection();
    // The anchor takes the bottom right and the current cell the top left, so the view scrolls to
    // the block's start. SelectCell is not asked here, unlike in MoveColRow.
    FAnchor = {Value.Right, Value.Bottom};
    FCurrent = {Value.Left, Value.Top};
    ClampInView(FCurrent);
    SelectionMoved(old);
}

void TCustomGrid::SetCol(int Value) {
    // Assigning the current column again does nothing, so no Click is raised for it.
    if (Value != FCurrent.X) FocusCell(Value, FCurrent.Y, true);
}

void TCustomGrid::SetRow(int Value) {
    if (Value != FCurrent.Y) FocusCell(FCurrent.X, Value, true);
}

// The central way to move the current cell. MoveAnchor false extends the selection from the old
// anchor, if goRangeSelect is on; Show scrolls the new cell into view.
void TCustomGrid::MoveColRow(int ACol, int ARow, bool MoveAnchor, bool Show) {
    if (ACol < 0 || ARow < 0 || ACol >= FColCount || ARow >= FRowCount)
        throw EInvalidGridOperation("Grid index out of range");
    // SelectCell can refuse the move, so it is asked before any state changes.
    if (!SelectCell(ACol, ARow)) return;
    const TGridRect old = Selection();
    FCurrent = {ACol, ARow};
    if (!FOptions.Contains(goAlwaysShowEditor)) HideEditor();
    // Without goRangeSelect the anchor follows every move, which keeps the selection to a single
    // cell or row.
    if (MoveAnchor || !FOptions.Contains(goRangeSelect)) {
        FAnchor = FCurrent;
        if (FOptions.Contains(goRowSelect)) FAnchor.X = FColCount - 1;
    }
    // Done after the anchor has been set from FCurrent. In row select mode the current cell stays
    // in the first scrolling column whichever column was asked for.
    if (FOptions.Contains(goRowSelect)) FCurrent.X = FFixedCols;
    // Scrolling comes before SelectionMoved, which works out its areas from the view as it then
    // stands.
    if (Show) ClampInView(FCurrent);
    SelectionMoved(old);
    if (FEditorMode) UpdateEditor();
}

void TCustomGrid::FocusCell(int ACol, int ARow, bool MoveAnchor) {
    MoveColRow(ACol, ARow, MoveAnchor, true);
    // Not reached if MoveColRow throws, but it does run when SelectCell refuses the move.
    Click();
}

void TCustomGrid::SelectionMoved(const TGridRect& OldSel) {
    const TGridRect now = Selection();
    if (now == OldSel) {
        // The block can stay the same while the current cell changes places with the anchor, or in
        // row select mode, so the current cell is still repainted.
        InvalidateCell(FCurrent.X, FCurrent.Y);
        return;
    }
    // The old block must lose its highlight and the new one gain it.
    InvalidateRect(OldSel);
    InvalidateRect(now);
}

void TCustomGrid::InvalidateRect(const TGridRect& Cells) {
    if (!HandleAllocated()) return;
    const TRect client = GetClientRect();
    // The rectangle from the first to the last visible cell of the block, lines included.
    const int left = std::max(Cells.Left, Cells.Left < FFixedCols ? 0 : FTopLeft.X);
    // A block starting at scrolled-off row 2 with the view at 7 is measured from row 7. One that
    // starts among the fixed rows keeps its start, as those rows are always shown.
    const int top = std::max(Cells.Top, Cells.Top < FFixedRows ? 0 : FTopLeft.Y);
    const TRect a = CellRect(left, top);
    // The far end is cut to one cell past the last full one, which takes in a partly visible cell.
    const TRect b = CellRect(std::min(Cells.Right, CalcAxis(false, FTopLeft.X).LastFullVisible + 1),
                             std::min(Cells.Bottom, CalcAxis(true, FTopLeft.Y).LastFullVisible + 1));
    // A corner cell without a rectangle falls back to the client's edge, so the area grows rather
    // than being lost.
    const TRect start = a.IsEmpty() ? client : a;
    const TRect end = b.IsEmpty() ? client : b;
    // Widened by the line after the last cell, then cut to the client. The qualifier picks the
    // base method, which takes pixels instead of cells.
    TControl::InvalidateRect(IntersectRect(
        Rect(start.Left, start.Top, end.Right + FGridLineWidth, end.Bottom + FGridLineWidth), client));
}

void TCustomGrid::InvalidateCell(int ACol, int ARow) {
    InvalidateRect(TGridRect{ACol, ARow, ACol, ARow});
}

void TCustomGrid::InvalidateCol(int ACol) {
    // Covers the fixed rows as well, so the column's header is repainted with it.
    InvalidateRect(TGridRect{ACol, 0, ACol, FRowCount - 1});
}

void TCustomGrid::InvalidateRow(int ARow) {
    InvalidateRect(TGridRect{0, ARow, FColCount - 1, ARow});
}

// ---- moving and deleting ------------------------------------------------------------------------

namespace {

// Where an index goes when the item at From moves to To.
int Moved(int Index, int From, int To) {
    // Moving 1 to 3 sends index 1 to 3, 2 to 1 and 3 to 2, while 0 and 4 stay.
    if (Index == From) return To;
    if (From < To && Index > From && Index <= To) return Index - 1;
    if (To < From && Index >= To && Index < From) return Index + 1;
    return Index;
}

} // namespace

void TCustomGrid::MoveColumn(int FromIndex, int ToIndex) {
    if (FromIndex == ToIndex) return;
    if (FromIndex < 0 || ToIndex < 0 || FromIndex >= FColCount || ToIndex >= FColCount)
        throw EInvalidGridOperation("Grid index out of range");
    if (FInplaceEdit && FEditorMode) HideEditor();
    // An empty list needs no change, since all widths are equal.
    if (!FColWidths.empty()) MoveGridEntry(FColWidths, FromIndex, ToIndex);
    // The current cell follows its column, so the same data stays current after the move.
    FCurrent.X = Moved(FCurrent.X, FromIndex, ToIndex);
    // In row select mode the anchor is tied to the last column, not to the column's data, and must
    // not travel.
    if (!FOptions.Contains(goRowSelect)) FAnchor.X = Moved(FAnchor.X, FromIndex, ToIndex);
    ColumnMoved(FromIndex, ToIndex);
    Invalidate();
    if (FOptions.Contains(goAlwaysShowEditor)) ShowEditor();
}

void TCustomGrid::MoveRow(int FromIndex, int ToIndex) {
    if (FromIndex == ToIndex) return;
    if (FromIndex < 0 || ToIndex < 0 || FromIndex >= FRowCount || ToIndex >= FRowCount)
        throw EInvalidGridOperation("Grid index out of range");
    if (FInplaceEdit && FEditorMode) HideEditor();
    if (!FRowHeights.empty()) MoveGridEntry(FRowHeights, FromIndex, ToIndex);
    FCurrent.Y = Moved(FCurrent.Y, FromIndex, ToIndex);
    // Rows have no pinned anchor, so both ends of the selection follow their rows in any mode.
    FAnchor.Y = Moved(FAnchor.Y, FromIndex, ToIndex);
    RowMoved(FromIndex, ToIndex);
    Invalidate();
    if (FOptions.Contains(goAlwaysShowEditor)) ShowEditor();
}

void TCustomGrid::DeleteColumn(int ACol) {
    // Moving the column to the end first shifts the later columns, with their widths, down by one;
    // the count then cuts off the last. A bad index throws in the move, before the count changes.
    // As SetColCount never goes below 1, a single column remains.
    MoveColumn(ACol, FColCount - 1);
    SetColCount(FColCount - 1);
}

void TCustomGrid::DeleteRow(int ARow) {
    // Works like DeleteColumn: the row travels to the end, then the shorter count drops it.
    MoveRow(ARow, FRowCount - 1);
    SetRowCount(FRowCount - 1);
}

void TCustomGrid::DefineProperties(TFiler* Filer) {
    inherited::DefineProperties(Filer);
    if (!FSaveCellExtents) return;
    auto sizes = [this, Filer](const char* Name, bool Vertical) {
        // The list is empty while all sizes are the default, and then it is not written at all.
        std::vector<int>& list = Vertical ? FRowHeights : FColWidths;
        Filer->DefineProperty(
            Name,
            [this, Vertical](TReader* Reader) {
                // Entries past the count (a damaged form) are read and dropped.
                Reader->ReadListBegin();
                // Runs to the end of the stored list whatever the grid's count, since the reader
                // must stand at the list's end for ReadListEnd.
                for (int i = 0; !Reader->EndOfList(); ++i) {
                    const int value = Reader->ReadInteger();
                    if (i >= (Vertical ? FRowCount : FColCount)) continue;
                    // Loading through the setters applies their clamping, and values equal to the
                    // default do not create a list.
                    if (Vertical)
                        SetRowHeights(i, value);
                    else
                        SetColWidths(i, value);
                }
                Reader->ReadListEnd();
            },
            [&list](TWriter* Writer) {
                Writer->WriteListBegin();
                // Once a list exists it is written whole, defaults included, because an entry's
                // position is its index.
                for (const int value : list) Writer->WriteInteger(value);
                Writer->WriteListEnd();
            },
            !list.empty());
    };
    sizes("ColWidths", false);
    sizes("RowHeights", true);
}

void TCustomGrid::Loaded() {
    inherited::Loaded();
    // Computed again when loading is complete, from the final counts, sizes and options.
    UpdateScrollRange();
}

} // namespace fw
