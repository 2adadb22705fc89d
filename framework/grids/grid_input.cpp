// TCustomGrid: messages, the keyboard, the mouse (selecting, sizing and moving) and the scroll
// bars.
#include "framework/grids/custom_grid.h"

#include "framework/controls/system_metrics.h"
#include "framework/core/keys.h"
#include "framework/grids/inplace_edit.h"

#include <algorithm>

namespace fw {

namespace {

// How near a line the pointer must be to size the cell before it.
constexpr int SizingZone = 3;

} // namespace

// The two scroll messages go to virtual handlers, so a subclass can override them; the rest take
// the inherited route.
void TCustomGrid::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_HSCROLL:
        WMHScroll(Message);
        break;
    case WM_VSCROLL:
        WMVScroll(Message);
        break;
    default:
        inherited::Dispatch(Message);
    }
}

void TCustomGrid::CreateParams(TCreateParams& Params) {
    inherited::CreateParams(Params);
    Params.Style |= WS_TABSTOP;
    if (FScrollBars == ssVertical || FScrollBars == ssBoth) Params.Style |= WS_VSCROLL;
    if (FScrollBars == ssHorizontal || FScrollBars == ssBoth) Params.Style |= WS_HSCROLL;
    if (FBorderStyle == bsSingle) AddSingleBorder(Params, Ctl3D());
    // Without this class style a window gets a second plain press instead of WM_LBUTTONDBLCLK.
    Params.WindowClass.Style |= CS_DBLCLKS;
}

void TCustomGrid::WMGetDlgCode(TMessage& Message) {
    // Claims the arrow keys, which dialog navigation would otherwise take. Tab is claimed under
    // the same option that KeyDown tests before moving with it.
    Message.Result = DLGC_WANTARROWS;
    if (FOptions.Contains(goTabs)) Message.Result |= DLGC_WANTTAB;
    if (FOptions.Contains(goEditing)) Message.Result |= DLGC_WANTCHARS;
}

void TCustomGrid::WMSize(TMessage& Message) {
    inherited::WMSize(Message);
    // The range comes first because it may move the top-left cell, and the editor is then placed
    // from the current cell's new rectangle. An editor that was never created is not created by a
    // resize.
    UpdateScrollRange();
    if (FInplaceEdit && FEditorMode) UpdateEditor();
}

void TCustomGrid::WMSetFocus(TMessage& Message) {
    inherited::WMSetFocus(Message);
    // The selection is repainted when the focus comes and again when it goes, since its look may
    // depend on it.
    InvalidateRect(Selection());
    if (FOptions.Contains(goAlwaysShowEditor)) ShowEditor();
}

void TCustomGrid::WMKillFocus(TMessage& Message) {
    inherited::WMKillFocus(Message);
    InvalidateRect(Selection());
}

void TCustomGrid::CMFontChanged(TMessage& Message) {
    // The editor has a font of its own, set when it is created, so a later change must be handed
    // to it.
    if (FInplaceEdit) FInplaceEdit->SetFont(Font());
    inherited::CMFontChanged(Message);
}

void TCustomGrid::DoExit() {
    inherited::DoExit();
    // HideEditor also writes the text back, so leaving the grid commits the edit.
    if (!FOptions.Contains(goAlwaysShowEditor)) HideEditor();
}

// ---- keyboard -----------------------------------------------------------------------------------

bool TCustomGrid::CanGridAcceptKey(Word, TShiftState) {
    return true;
}

// Works on copies of the view and the current cell, lets the key change either, then clamps both
// and applies what differs. A key that moves something is set to 0 at the end; one that does not
// is left as it is.
void TCustomGrid::KeyDown(Word& Key, TShiftState Shift) {
    inherited::KeyDown(Key, Shift);
    // A refused key becomes 0, which matches no case below and so moves nothing.
    if (!CanGridAcceptKey(Key, Shift)) Key = 0;
    const bool rowSelect = FOptions.Contains(goRowSelect);
    const TDrawInfo info = CalcDrawInfo();
    // Counts the rows wholly in view: with top row 1 and last full row 10 a page is 10. When not
    // even one row fits, the minimum of 1 still lets the page keys move.
    const int pageHeight = std::max(1, info.Vert.LastFullVisible - FTopLeft.Y + 1);
    TGridCoord topLeft = FTopLeft;
    TGridCoord current = FCurrent;
    bool moved = true;
    // With Ctrl, Up and Down scroll the view and leave the current cell alone, while Page Up and
    // Page Down go to the first and last full row in view.
    if (Shift.Contains(ssCtrl)) {
        switch (Key) {
        case VK_UP:
            --topLeft.Y;
            break;
        case VK_DOWN:
            ++topLeft.Y;
            break;
        case VK_LEFT:
            if (rowSelect)
                --topLeft.X;
            else
                current.X = topLeft.X;
            break;
        case VK_RIGHT:
            if (rowSelect)
                ++topLeft.X;
            else
                current.X = info.Horz.LastFullVisible;
            break;
        case VK_PRIOR:
            current.Y = topLeft.Y;
            break;
        case VK_NEXT:
            current.Y = info.Vert.LastFullVisible;
            break;
        case VK_HOME:
            current = {FFixedCols, FFixedRows};
            break;
        case VK_END:
            current = {FColCount - 1, FRowCount - 1};
            break;
        default:
            moved = false;
        }
    } else {
        switch (Key) {
        case VK_UP:
            --current.Y;
            break;
        case VK_DOWN:
            ++current.Y;
            break;
        case VK_LEFT:
            // When whole rows are selected the current column has no visible meaning, so Left and
            // Right scroll sideways instead.
            if (rowSelect)
                --topLeft.X;
            else
                --current.X;
            break;
        case VK_RIGHT:
            if (rowSelect)
                ++topLeft.X;
            else
                ++current.X;
            break;
        case VK_NEXT:
            // Moving both by the same amount keeps the cell's place in the view: from row 3 under
            // top row 1, a page of 10 gives row 13 under top row 11, unless clamping intervenes.
            current.Y += pageHeight;
            topLeft.Y += pageHeight;
            break;
        case VK_PRIOR:
            current.Y -= pageHeight;
            topLeft.Y -= pageHeight;
            break;
        case VK_HOME:
            if (rowSelect)
                current.Y = FFixedRows;
            else
                current.X = FFixedCols;
            break;
        case VK_END:
            if (rowSelect)
                current.Y = FRowCount - 1;
            else
                current.X = FColCount - 1;
            break;
        case VK_TAB:
            if (Shift.Contains(ssAlt) || !FOptions.Contains(goTabs)) {
                moved = false;
                break;
            }
            // Tab runs along the row and wraps to the next (Shift+Tab backwards).
            if (Shift.Contains(ssShift)) {
                // With 5 columns and 1 fixed, going back from column 1 gives column 4 of the row
                // above. From the first scrollable row it wraps to the last row.
                if (--current.X < FFixedCols) {
                    current.X = FColCount - 1;
                    if (--current.Y < FFixedRows) current.Y = FRowCount - 1;
                }
            } else if (++current.X >= FColCount) {
                current.X = FFixedCols;
                if (++current.Y >= FRowCount) current.Y = FFixedRows;
            }
            break;
        case VK_F2:
            SetEditorMode(true);
            moved = false;
            break;
        case VK_ESCAPE:
            if (FEditorMode && FInplaceEdit) {
                // The text must be restored before HideEditor, which writes whatever the editor
                // holds to the cell.
                FInplaceEdit->RestoreText();
                if (!FOptions.Contains(goAlwaysShowEditor)) HideEditor();
            }
            moved = false;
            break;
        default:
            moved = false;
        }
    }
    if (!moved) return;
    const TGridCoord maxTopLeft = MaxTopLeft();
    // Wrapping, paging and stepping may have gone past either end; from here on the fixed cells
    // and the far edge bound both the view and the cell.
    topLeft.X = std::clamp(topLeft.X, FFixedCols, maxTopLeft.X);
    topLeft.Y = std::clamp(topLeft.Y, FFixedRows, maxTopLeft.Y);
    current.X = std::clamp(current.X, FFixedCols, FColCount - 1);
    current.Y = std::clamp(current.Y, FFixedRows, FRowCount - 1);
    // The view moves first, so that FocusCell finds a paged cell already in sight and need not
    // scroll again.
    if (!(topLeft == FTopLeft)) MoveTopLeft(topLeft.X, topLeft.Y);
    // Shift keeps the anchor and so extends the block. Tab is excepted, because there Shift means
    // backwards.
    if (!(current == FCurrent)) FocusCell(current.X, current.Y, !(Shift.Contains(ssShift) && Key != VK_TAB));
    Key = 0;
}

void TCustomGrid::KeyPress(Char& Key) {
    inherited::KeyPress(Key);
    if (!FOptions.Contains(goEditing) || FOptions.Contains(goRowSelect)) return;
    // Enter toggles the editor. With goAlwaysShowEditor there is nothing to toggle, but the key is
    // consumed all the same.
    if (Key == '\r') {
        if (!FOptions.Contains(goAlwaysShowEditor)) {
            if (FEditorMode)
                HideEditor();
            else
                ShowEditor();
        }
        Key = 0;
        return;
    }
    // Control characters, below 32, do not open the editor. The cast keeps bytes of 128 and more
    // from being negative where Char is signed. The key is zeroed because ShowEditorChar has
    // already passed it to the editor.
    if (!FEditorMode && static_cast<unsigned char>(Key) >= 32 && CanEditAcceptKey(Key)) {
        ShowEditorChar(Key);
        Key = 0;
    }
}

// ---- mouse --------------------------------------------------------------------------------------

void TCustomGrid::WMLButtonDown(TMessage& Message) {
    // The bars are parts drawn by the grid, not windows, so their presses arrive here and must be
    // taken before the cells see them.
    if (ScrollBarMouseDown({LoWord(Message.LParam), HiWord(Message.LParam)})) return;
    inherited::WMLButtonDown(Message);
}

void TCustomGrid::WMLButtonDblClk(TMessage& Message) {
    // The second press of a quick pair comes as a double click; it has to reach the bar too, or
    // fast clicking on it would lose every other press.
    if (ScrollBarMouseDown({LoWord(Message.LParam), HiWord(Message.LParam)})) return;
    inherited::WMLButtonDblClk(Message);
}

void TCustomGrid::WMMouseMove(TMessage& Message) {
    // While a bar is held it gets the moves wherever the pointer is, so dragging the thumb across
    // the cells selects nothing.
    if (TScrollBarPart* bar = TrackingBar()) {
        bar->MouseMove(this, ScrollBarRect(bar->Kind()), {LoWord(Message.LParam), HiWord(Message.LParam)});
        return;
    }
    inherited::WMMouseMove(Message);
}

void TCustomGrid::WMLButtonUp(TMessage& Message) {
    if (TScrollBarPart* bar = TrackingBar()) {
        bar->MouseUp(this, ScrollBarRect(bar->Kind()), {LoWord(Message.LParam), HiWord(Message.LParam)});
        return;
    }
    inherited::WMLButtonUp(Message);
}

// Columns can be sized from the fixed rows and rows from the fixed columns; elsewhere the answer
// is gsNormal. LinePos is in control coordinates and has meaning just when the state is not
// gsNormal.
TGridState TCustomGrid::SizingStateAt(int X, int Y, int& Index, int& LinePos) const {
    const TRect client = GetClientRect();
    const TDrawInfo info = CalcDrawInfo();
    // A line is near when the pointer is within the zone of a cell's end.
    auto lineNear = [&](bool Vertical, int Offset, int& Found, int& Pos) {
        const int fixedCount = Vertical ? FFixedRows : FFixedCols;
        const int count = Vertical ? FRowCount : FColCount;
        const int boundary = Vertical ? info.Vert.GridBoundary : info.Horz.GridBoundary;
        int pos = 0;
        // Walks the cells with pos at the end of the current one. With 64-pixel columns and
        // 1-pixel lines, column 0 ends at 64 and column 1 at 129, so an offset of 131 is 2 away
        // and finds column 1. The walk does not stop at a match: where two lines are both near,
        // the later cell wins.
        auto test = [&](int i, bool Fixed) {
            pos += Extent(Vertical, i);
            if (std::abs(Offset - pos) <= SizingZone && pos <= boundary) {
                Found = i;
                Pos = pos;
            }
            pos += LineWidth(Fixed, Vertical);
        };
        // The fixed cells come first, then the walk jumps to the first scrolled cell, since the
        // cells between them are not on the screen.
        for (int i = 0; i < fixedCount; ++i) test(i, true);
        for (int i = Vertical ? FTopLeft.Y : FTopLeft.X; i < count && pos <= boundary + SizingZone; ++i)
            test(i, false);
    };
    const int x = X - client.Left;
    const int y = Y - client.Top;
    Index = -1;
    if (FOptions.Contains(goColSizing) && y >= 0 && y < info.Vert.FixedBoundary) {
        lineNear(false, x, Index, LinePos);
        LinePos += client.Left;
        if (Index >= 0) return gsColSizing;
    }
    if (FOptions.Contains(goRowSizing) && x >= 0 && x < info.Horz.FixedBoundary) {
        lineNear(true, y, Index, LinePos);
        LinePos += client.Top;
        if (Index >= 0) return gsRowSizing;
    }
    return gsNormal;
}

void TCustomGrid::WMSetCursor(TMessage& Message) {
    const TPoint p = ScreenToClient(Backend().CursorPos());
    int index = 0;
    int linePos = 0;
    // During a drag the state itself picks the cursor, so it stays a sizing cursor even when the
    // pointer leaves the line.
    TGridState state = FGridState;
    if (state == gsNormal) state = SizingStateAt(p.X, p.Y, index, linePos);
    if (state == gsColSizing || state == gsRowSizing) {
        Backend().SetCursor(state == gsColSizing ? crHSplit : crVSplit);
        Message.Result = 1;
        return;
    }
    inherited::WMSetCursor(Message);
}

void TCustomGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (!ComponentState().Contains(csDesigning) && CanFocus() && !Focused()) {
        SetFocus();
        // Taking the focus may show the editor, which can then hold the focus itself; that counts
        // as success. Otherwise the focus was refused and the press is ignored.
        if (!Focused() && !(FInplaceEdit && FInplaceEdit->Focused())) return;
    }
    if (Button == mbLeft && Shift.Contains(ssDouble)) {
        DblClick();
    } else if (Button == mbLeft) {
        int linePos = 0;
        // Sizing is tested before the cells because the zone around a line overlaps them. The call
        // also sets FSizingIndex, to -1 when no line is near.
        FGridState = SizingStateAt(X, Y, FSizingIndex, linePos);
        if (FGridState != gsNormal) {
            // Remembers how far from the line the press was, so that the line does not jump to the
            // pointer: a press at 131 on a line at 129 keeps 2.
            FSizingOffset = (FGridState == gsColSizing ? X : Y) - linePos;
        } else {
            const TGridCoord cell = MouseCoord(X, Y);
            // A point off the cells gives -1, -1 and fails this test as well as the moving ones
            // below.
            if (cell.X >= FFixedCols && cell.Y >= FFixedRows) {
                // A press on the cell that is already current opens the editor instead of starting
                // a selection; with goRowSelect any cell of the current row counts.
                const bool onCurrent =
                    cell == FCurrent || (FOptions.Contains(goRowSelect) && cell.Y == FCurrent.Y);
                if (FOptions.Contains(goEditing) && onCurrent && !Shift.Contains(ssShift)) {
                    ShowEditor();
                } else {
                    // Shift with goRangeSelect leaves the anchor in place, so the block grows from
                    // it to the pressed cell.
                    MoveColRow(cell.X, cell.Y, !(Shift.Contains(ssShift) && FOptions.Contains(goRangeSelect)),
                               true);
                    FGridState = gsSelecting;
                }
            } else if (FOptions.Contains(goRowMoving) && cell.X >= 0 && cell.X < FFixedCols &&
                       cell.Y >= FFixedRows) {
                FGridState = gsRowMoving;
                // Both start at the pressed row, so a release without a drag finds them equal and
                // moves nothing.
                FMoveIndex = cell.Y;
                FMovePos = cell.Y;
            } else if (FOptions.Contains(goColMoving) && cell.Y >= 0 && cell.Y < FFixedRows &&
                       cell.X >= FFixedCols) {
                FGridState = gsColMoving;
                FMoveIndex = cell.X;
                FMovePos = cell.X;
            }
        }
    }
    inherited::MouseDown(Button, Shift, X, Y);
}

void TCustomGrid::MouseMove(TShiftState Shift, int X, int Y) {
    switch (FGridState) {
    case gsSelecting: {
        const TGridCoord cell = MouseCoord(X, Y);
        // Over fixed cells or outside the cells the selection stays as it last was. The test
        // against FCurrent avoids repeating the move for each pixel within one cell.
        if (cell.X >= FFixedCols && cell.Y >= FFixedRows && !(cell == FCurrent))
            MoveColRow(cell.X, cell.Y, !FOptions.Contains(goRangeSelect), true);
        break;
    }
    case gsColSizing:
    case gsRowSizing: {
        const bool cols = FGridState == gsColSizing;
        // The far coordinate is 0 because sizing starts from a fixed row or column, which index 0
        // belongs to. With the left edge at 65 and an offset of 2, a pointer at 141 gives 141 - 65
        // - 2 = 74.
        const TRect cell = cols ? CellRect(FSizingIndex, 0) : CellRect(0, FSizingIndex);
        // The cell keeps at least the sizing zone, so its line can be taken again.
        const int size = std::max(SizingZone + 1, (cols ? X - cell.Left : Y - cell.Top) - FSizingOffset);
        if (cols)
            SetColWidths(FSizingIndex, size);
        else
            SetRowHeights(FSizingIndex, size);
        break;
    }
    case gsRowMoving:
    case gsColMoving:
        MoveTracking(X, Y);
        break;
    default:
        break;
    }
    inherited::MouseMove(Shift, X, Y);
}

void TCustomGrid::MoveTracking(int X, int Y) {
    const bool rows = FGridState == gsRowMoving;
    // The other coordinate is pinned to the client's edge, so the pointer may stray sideways from
    // the fixed cells without losing the drag.
    const TGridCoord cell = MouseCoord(rows ? GetClientRect().Left : X, rows ? Y : GetClientRect().Top);
    const int index = rows ? cell.Y : cell.X;
    const int first = rows ? FFixedRows : FFixedCols;
    // Fixed cells and points off the grid (-1) keep the last valid target; an unchanged target
    // saves a repaint.
    if (index < first || index == FMovePos) return;
    FMovePos = index;
    Invalidate();
}

void TCustomGrid::FinishMoving(int X, int Y) {
    // Takes the release point into account, and must run before FGridState is reset, since it
    // reads the axis from it.
    MoveTracking(X, Y);
    const bool rows = FGridState == gsRowMoving;
    const int from = FMoveIndex;
    const int to = FMovePos;
    // The state is cleared before the move, so that ColumnMoved or RowMoved, and any handler
    // behind them, run with the drag already over and an exception leaves no drag behind.
    FGridState = gsNormal;
    FMoveIndex = -1;
    FMovePos = -1;
    Invalidate();
    if (from < 0 || to < 0 || from == to) return;
    if (rows)
        MoveRow(from, to);
    else
        MoveColumn(from, to);
}

void TCustomGrid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft) {
        switch (FGridState) {
        case gsRowMoving:
        case gsColMoving:
            // FinishMoving resets the state itself, so this branch must not do it beforehand.
            FinishMoving(X, Y);
            break;
        default:
            FGridState = gsNormal;
        }
        FSizingIndex = -1;
    }
    inherited::MouseUp(Button, Shift, X, Y);
}

// ---- scroll bars --------------------------------------------------------------------------------

bool TCustomGrid::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
    if (inherited::DoMouseWheelDown(Shift, MousePos)) return true;
    // At the last row nothing moves, but the notch still counts as handled.
    if (Row() < RowCount() - 1) SetRow(Row() + 1);
    return true;
}

bool TCustomGrid::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
    if (inherited::DoMouseWheelUp(Shift, MousePos)) return true;
    if (Row() > FixedRows()) SetRow(Row() - 1);
    return true;
}

int TCustomGrid::BorderWidth() const {
    if (FBorderStyle != bsSingle) return 0;
    return Ctl3D() ? SystemEdgeSize : SystemBorderSize;
}

bool TCustomGrid::VertBarShown() const {
    // A style that asks for the bar is not enough: it is shown while it has something to scroll.
    return (FScrollBars == ssVertical || FScrollBars == ssBoth) && FVertBar.Scrollable();
}

bool TCustomGrid::HorzBarShown() const {
    return (FScrollBars == ssHorizontal || FScrollBars == ssBoth) && FHorzBar.Scrollable();
}

TRect TCustomGrid::ScrollBarRect(int Bar) const {
    // The client area already leaves the bars out, so they lie just beyond its right and bottom
    // edges. The corner where both would meet belongs to neither.
    const TRect client = GetClientRect();
    if (Bar == SB_VERT) return Rect(client.Right, client.Top, client.Right + ScrollBarSize, client.Bottom);
    return Rect(client.Left, client.Bottom, client.Right, client.Bottom + ScrollBarSize);
}

// Marks the bar as owned for good, so the grid's own updates skip it from then on.
// UpdateScrollRange sets the ranges on the parts directly for that reason.
void TCustomGrid::SetScrollRange(int ABar, int AMin, int AMax) {
    (ABar == SB_VERT ? FVertBarOwned : FHorzBarOwned) = true;
    const TRect before = GetClientRect();
    if (Bar(ABar).SetRange(AMin, AMax)) Invalidate();
    // A new range can show or hide the bar and so change the client area; the control is told as
    // if it had been resized.
    if (!(GetClientRect() == before))
        Perform(WM_SIZE, SIZE_RESTORED, MakeLParam(ClientWidth(), ClientHeight()));
}

void TCustomGrid::GetScrollRange(int ABar, int& AMin, int& AMax) const {
    AMin = Bar(ABar).Min();
    AMax = Bar(ABar).Max();
}

void TCustomGrid::SetScrollPos(int ABar, int Pos) {
    // Does not take the bar over: unless SetScrollRange has done so, the next UpdateScrollPos puts
    // the position back to the view's.
    if (Bar(ABar).SetPosition(Pos)) Invalidate();
}

void TCustomGrid::SetScrollPage(int ABar, int Page) {
    if (Bar(ABar).SetPage(Page)) Invalidate();
}

int TCustomGrid::GetScrollPos(int ABar) const {
    return Bar(ABar).Position();
}

void TCustomGrid::UpdateScrollRange() {
    // Kept for the test at the end, as the steps below may show or hide a bar.
    const TRect before = GetClientRect();
    // A bar that appears narrows the view, which may call for the other one: settle in two passes.
    for (int pass = 0; pass < 2; ++pass) {
        const TGridCoord maxTopLeft = MaxTopLeft();
        // Positions count from the first scrollable cell: with 1 fixed row and a last top row of
        // 91, the vertical range is 0 to 90.
        if (!FHorzBarOwned) FHorzBar.SetRange(0, maxTopLeft.X - FFixedCols);
        if (!FVertBarOwned) FVertBar.SetRange(0, maxTopLeft.Y - FFixedRows);
    }
    const TGridCoord maxTopLeft = MaxTopLeft();
    // When the grid grows or loses rows the old top-left cell may lie past the new limit; pulling
    // it back leaves no empty space at the far edge.
    if (FTopLeft.X > maxTopLeft.X || FTopLeft.Y > maxTopLeft.Y)
        MoveTopLeft(std::min(FTopLeft.X, maxTopLeft.X), std::min(FTopLeft.Y, maxTopLeft.Y));
    UpdateScrollPos();
    if (!(GetClientRect() == before)) {
        Invalidate();
        // WMSize calls this method again for the new area; the nesting ends once a run leaves the
        // client area unchanged.
        if (HandleAllocated()) Perform(WM_SIZE, SIZE_RESTORED, MakeLParam(ClientWidth(), ClientHeight()));
    }
}

void TCustomGrid::UpdateScrollPos() {
    bool changed = false;
    if (!FHorzBarOwned) changed |= FHorzBar.SetPosition(FTopLeft.X - FFixedCols);
    if (!FVertBarOwned) changed |= FVertBar.SetPosition(FTopLeft.Y - FFixedRows);
    if (changed && HandleAllocated()) {
        // Qualified because the grid's own InvalidateRect takes cells and hides the inherited one,
        // which takes pixels.
        TControl::InvalidateRect(ScrollBarRect(SB_VERT));
        TControl::InvalidateRect(ScrollBarRect(SB_HORZ));
    }
}

void TCustomGrid::WMHScroll(TMessage& Message) {
    // The low word carries the scroll code and the high word the thumb position.
    ModifyScrollBar(SB_HORZ, static_cast<Word>(Message.WParam & 0xFFFF),
                    static_cast<int>(Message.WParam >> 16));
}

void TCustomGrid::WMVScroll(TMessage& Message) {
    ModifyScrollBar(SB_VERT, static_cast<Word>(Message.WParam & 0xFFFF),
                    static_cast<int>(Message.WParam >> 16));
}

// Turns a scroll code into a new first row or column and leaves the other axis as it is. The
// current cell is not touched, so it may scroll out of view.
void TCustomGrid::ModifyScrollBar(int ABar, Word Code, int Thumb) {
    const bool vert = ABar == SB_VERT;
    const int fixed = vert ? FFixedRows : FFixedCols;
    const int page = vert ? VisibleRowCount() : VisibleColCount();
    const int first = vert ? FTopLeft.Y : FTopLeft.X;
    const TGridCoord maxTopLeft = MaxTopLeft();
    int target = first;
    switch (Code) {
    case SB_LINEUP:
        target = first - 1;
        break;
    case SB_LINEDOWN:
        target = first + 1;
        break;
    case SB_PAGEUP:
        // A page is the number of cells that fit wholly: with 10 in view and first row 21, this
        // asks for row 11.
        target = first - page;
        break;
    case SB_PAGEDOWN:
        target = first + page;
        break;
    case SB_THUMBPOSITION:
        // The reverse of UpdateScrollPos: thumb position 90 with 1 fixed row means top row 91.
        target = fixed + Thumb;
        break;
    case SB_THUMBTRACK:
        // Without goThumbTracking the view waits for SB_THUMBPOSITION instead of following the
        // drag.
        if (!FOptions.Contains(goThumbTracking)) return;
        target = fixed + Thumb;
        break;
    case SB_TOP:
        target = fixed;
        break;
    case SB_BOTTOM:
        target = vert ? maxTopLeft.Y : maxTopLeft.X;
        break;
    default:
        return;
    }
    if (vert)
        MoveTopLeft(FTopLeft.X, target);
    else
        MoveTopLeft(target, FTopLeft.Y);
}

bool TCustomGrid::ScrollBarMouseDown(TPoint P) {
    // A hidden bar is skipped, since its rectangle lies outside the client area but it must not
    // take presses. The loop ends at the first bar that accepts the press.
    for (const int bar : {SB_VERT, SB_HORZ})
        if ((bar == SB_VERT ? VertBarShown() : HorzBarShown()) &&
            Bar(bar).MouseDown(this, ScrollBarRect(bar), P))
            return true;
    return false;
}

// The mouse handlers ask this before anything else; nullptr sends the message on to the cells.
TScrollBarPart* TCustomGrid::TrackingBar() {
    if (FVertBar.Tracking()) return &FVertBar;
    if (FHorzBar.Tracking()) return &FHorzBar;
    return nullptr;
}

} // namespace fw
