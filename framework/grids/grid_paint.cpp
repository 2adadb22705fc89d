// TCustomGrid: painting. Only the cells that meet the area being painted are drawn: the ranges
// of columns and rows come from the clip, so a large grid paints as fast as a small one.
#include "framework/grids/custom_grid.h"

#include "framework/graphics/edges.h"

#include <algorithm>
#include <vector>

namespace fw {

namespace {

// The last index whose cell starts before End, walking from First; Count bounds the walk.
template <class ExtentOf> int LastBefore(int First, int Count, int Start, int End, ExtentOf Extent) {
    // The result is never below First, even when no further cell starts before End, so callers
    // must cope with a range whose cells lie outside the area. With First 2, Start 50, End 200 and
    // every extent 65, the starts run 50, 115, 180 and the walk stops at index 4, because the next
    // cell would start at 245. A cell starting exactly at End is left out.
    int i = First;
    int pos = Start;
    while (i < Count - 1 && pos + Extent(i) < End) {
        pos += Extent(i);
        ++i;
    }
    return i;
}

} // namespace

// Works from the back forwards: grid lines, the four blocks of cells, the empty space past the
// grid, the row focus rectangle and the move mark. All of that is clipped to the client area,
// while the frame is drawn last without that clip.
void TCustomGrid::Paint() {
    TCanvas* canvas = Canvas();
    const TRect clip = canvas->ClipRect();
    const TRect client = GetClientRect();
    const TDrawInfo info = CalcDrawInfo();
    const TRect area = IntersectRect(clip, client);
    if (!area.IsEmpty()) {
        canvas->SaveDC();
        canvas->IntersectClipRect(client);
        PaintLines(info, area);
        // One step is the cell plus the line after it, the same advance PaintLines and PaintCells
        // use. The three must agree, or lines and cells drift apart.
        auto colStep = [this](int i) { return ColWidths(i) + LineWidth(i < FFixedCols, false); };
        auto rowStep = [this](int i) { return RowHeights(i) + LineWidth(i < FFixedRows, true); };
        // Fixed and scrolling ranges on each axis, cut down to the clip.
        const int fixedRight = client.Left + info.Horz.FixedBoundary;
        const int fixedBottom = client.Top + info.Vert.FixedBoundary;
        // The walk starts where the fixed band ends, since the top left scrolling cell is drawn
        // there whatever its index. Columns scrolled out of view take no room.
        const int lastCol = LastBefore(FTopLeft.X, FColCount, fixedRight, area.Right, colStep);
        const int lastRow = LastBefore(FTopLeft.Y, FRowCount, fixedBottom, area.Bottom, rowStep);
        const int lastFixedCol = FFixedCols - 1;
        const int lastFixedRow = FFixedRows - 1;
        // The corner, the fixed rows, the fixed columns and the data are painted as separate
        // blocks, because indexes jump from the fixed ones to FTopLeft. The fixed ranges are
        // passed whole and PaintCells drops what misses the area. Without fixed columns
        // lastFixedCol is -1 and the loops do not run.
        PaintCells(0, lastFixedCol, 0, lastFixedRow, area);
        PaintCells(FTopLeft.X, lastCol, 0, lastFixedRow, area);
        PaintCells(0, lastFixedCol, FTopLeft.Y, lastRow, area);
        PaintCells(FTopLeft.X, lastCol, FTopLeft.Y, lastRow, area);
        // What lies beyond the last cells.
        canvas->Brush()->SetColor(Color());
        canvas->Brush()->SetStyle(bsSolid);
        // GridBoundary counts from the client edge, so the client origin is added. The two fills
        // may overlap in the corner, which does no harm as both use the same colour.
        if (info.Horz.GridBoundary < info.Horz.GridExtent)
            canvas->FillRect(
                Rect(client.Left + info.Horz.GridBoundary, client.Top, client.Right, client.Bottom));
        if (info.Vert.GridBoundary < info.Vert.GridExtent)
            canvas->FillRect(
                Rect(client.Left, client.Top + info.Vert.GridBoundary, client.Right, client.Bottom));
        // With row selection one rectangle surrounds the whole row, and PaintCells leaves out its
        // own for single cells. The ends are held to the columns in view, where LastFullVisible +
        // 1 admits a partly visible last column. If that last cell has no rectangle, the frame
        // runs to the client's right edge.
        if (FOptions.Contains(goRowSelect) && Focused() && FDefaultDrawing) {
            const TGridRect sel = Selection();
            const TRect first = CellRect(std::max(sel.Left, FTopLeft.X), FCurrent.Y);
            const TRect last = CellRect(std::min(sel.Right, info.Horz.LastFullVisible + 1), FCurrent.Y);
            if (!first.IsEmpty())
                canvas->DrawFocusRect(
                    Rect(first.Left, first.Top, last.IsEmpty() ? client.Right : last.Right, first.Bottom));
        }
        PaintMoveMark();
        // Undoes the SaveDC above, dropping the client clip before PaintFrame draws the border
        // around the full control.
        canvas->RestoreDC(-1);
    }
    PaintFrame();
}

// Vertical names the axis being walked, not the direction of the line: walking down the rows gives
// horizontal lines, walking along the columns gives vertical ones.
void TCustomGrid::PaintLines(const TDrawInfo& Info, const TRect& Clip) {
    if (FGridLineWidth == 0) return;
    TCanvas* canvas = Canvas();
    const TRect client = GetClientRect();
    canvas->Brush()->SetStyle(bsSolid);
    // Lines are the gaps after each cell. A line crossing the fixed band across it is a fixed
    // line there and a data line (unless its own cell is fixed) beyond it.
    auto band = [&](bool Vertical, int Index, int Pos) {
        const bool fixedCell = Index < (Vertical ? FFixedRows : FFixedCols);
        const int across = Vertical ? Info.Horz.FixedBoundary : Info.Vert.FixedBoundary;
        const int start = Vertical ? client.Left : client.Top;
        const int end = start + (Vertical ? Info.Horz.GridBoundary : Info.Vert.GridBoundary);
        auto segment = [&](int From, int To, bool Fixed) {
            // The width is asked for per segment, so the fixed and data parts of one line can
            // differ, and a kind of line that is switched off yields 0 and is skipped.
            const int w = LineWidth(Fixed, Vertical);
            if (w == 0 || From >= To) return;
            canvas->Brush()->SetColor(Fixed && Ctl3D() ? clBlack : clSilver);
            const TRect r = Vertical ? Rect(From, Pos, To, Pos + w) : Rect(Pos, From, Pos + w, To);
            canvas->FillRect(IntersectRect(r, Clip));
        };
        // With a fixed boundary of 20 across the line and a grid boundary of 100, the line after a
        // data cell is a fixed line from 0 to 20 and a data line from 20 to 100.
        segment(start, start + across, true);
        segment(start + across, end, fixedCell);
    };
    for (int pass = 0; pass < 2; ++pass) {
        const bool vertical = pass == 1;
        const int fixedCount = vertical ? FFixedRows : FFixedCols;
        const int count = vertical ? FRowCount : FColCount;
        const int limit = vertical ? Clip.Bottom : Clip.Right;
        int pos = vertical ? client.Top : client.Left;
        for (int i = 0; i < fixedCount && pos < limit; ++i) {
            pos += Extent(vertical, i);
            band(vertical, i, pos);
            pos += LineWidth(true, vertical);
        }
        for (int i = vertical ? FTopLeft.Y : FTopLeft.X; i < count && pos < limit; ++i) {
            pos += Extent(vertical, i);
            band(vertical, i, pos);
            pos += LineWidth(false, vertical);
        }
    }
}

void TCustomGrid::PaintCells(int FirstCol, int LastCol, int FirstRow, int LastRow, const TRect& Clip) {
    TCanvas* canvas = Canvas();
    const TGridRect sel = Selection();
    const bool focused = Focused();
    const bool lines3D = Ctl3D() && FOptions.Contains(goFixedVertLine) && FOptions.Contains(goFixedHorzLine);
    const TGridOptions focusSelected{goDrawFocusSelected, goRowSelect};
    const TGridOptions alwaysEditing{goEditing, goAlwaysShowEditor};
    // Each cell's rectangle as CellRect gives it, with the offsets stepped along the range
    // rather than walked from the edge for every cell.
    const TRect client = GetClientRect();
    std::vector<int> lefts;
    // The offsets are relative to the client area and are worked out once, then reused for every
    // row, indexed by col - FirstCol.
    for (int col = FirstCol, x = StartOf(false, FirstCol); col <= LastCol; ++col) {
        lefts.push_back(x);
        x += ColWidths(col) + LineWidth(col < FFixedCols, false);
    }
    // The offset must move before the row index does, since the step belongs to the row being
    // left. Keeping it in the loop head means a skipped row still advances it.
    for (int row = FirstRow, y = StartOf(true, FirstRow); row <= LastRow;
         y += RowHeights(row) + LineWidth(row < FFixedRows, true), ++row) {
        if (y < 0 || y >= client.Height()) continue;
        for (int col = FirstCol; col <= LastCol; ++col) {
            const int x = lefts[static_cast<std::size_t>(col - FirstCol)];
            if (x < 0 || x >= client.Width()) continue;
            // The cell is cut to the client but not to Clip, which only decides whether it is
            // painted. DrawCell, the edge and the focus rectangle thus get the same rectangle
            // however small the repaint is.
            TRect where = IntersectRect(
                Bounds(client.Left + x, client.Top + y, ColWidths(col), RowHeights(row)), client);
            if (where.IsEmpty() || IntersectRect(where, Clip).IsEmpty()) continue;
            TGridDrawState state;
            const bool fixed = col < FFixedCols || row < FFixedRows;
            // Fixed cells never carry the focused or selected state, even if the selection covers
            // their index.
            if (fixed) {
                state += gdFixed;
            } else {
                if (focused && col == FCurrent.X && row == FCurrent.Y) state += gdFocused;
                if (sel.Contains(col, row)) state += gdSelected;
            }
            if (FDefaultDrawing) {
                // Set again for each cell because the highlight branch below changes the canvas
                // font's colour.
                canvas->SetFont(Font());
                if (fixed)
                    canvas->Brush()->SetColor(FFixedColor);
                else if (state.Contains(gdSelected) &&
                         (!state.Contains(gdFocused) || !(FOptions * focusSelected).Empty())) {
                    // A selected cell is highlighted, except that the focused one keeps the normal
                    // colours unless goDrawFocusSelected or goRowSelect is set.
                    canvas->Brush()->SetColor(clHighlight);
                    canvas->Font()->SetColor(clHighlightText);
                } else {
                    canvas->Brush()->SetColor(Color());
                }
                canvas->Brush()->SetStyle(bsSolid);
                if (!DrawCellFillsCell(col, row)) canvas->FillRect(where);
            }
            DrawCell(col, row, where, state);
            // Drawn after DrawCell so that the cell's content cannot cover the raised edge.
            if (FDefaultDrawing && fixed && lines3D) DrawEdge(canvas, where, BDR_RAISEDINNER, BF_RECT);
            // The focus rectangle is left out only when goEditing and goAlwaysShowEditor are both
            // set, or under goRowSelect, where Paint frames the row.
            if (FDefaultDrawing && state.Contains(gdFocused) && (FOptions * alwaysEditing) != alwaysEditing &&
                !FOptions.Contains(goRowSelect))
                canvas->DrawFocusRect(where);
        }
    }
}

void TCustomGrid::PaintMoveMark() {
    if ((FGridState != gsRowMoving && FGridState != gsColMoving) || FMovePos < 0) return;
    const bool rows = FGridState == gsRowMoving;
    const TRect r = rows ? CellRect(0, FMovePos) : CellRect(FMovePos, 0);
    if (r.IsEmpty()) return;
    const TRect client = GetClientRect();
    TCanvas* canvas = Canvas();
    canvas->Brush()->SetColor(clBlack);
    canvas->Brush()->SetStyle(bsSolid);
    // A bar across the grid where the item would land: before it when moving up, after it when down.
    const bool after = FMovePos > FMoveIndex;
    // The bar is three pixels thick. Moving row 2 to 5, with row 5 ending at 120, fills 119 up to
    // but not including 122. Moving up to a row whose top is 40 fills 38 up to 41.
    if (rows) {
        const int y = after ? r.Bottom : r.Top - 1;
        canvas->FillRect(Rect(client.Left, y - 1, client.Left + GridWidth(), y + 2));
    } else {
        const int x = after ? r.Right : r.Left - 1;
        canvas->FillRect(Rect(x - 1, client.Top, x + 2, client.Top + GridHeight()));
    }
}

void TCustomGrid::PaintFrame() {
    TCanvas* canvas = Canvas();
    if (VertBarShown()) FVertBar.Paint(canvas, ScrollBarRect(SB_VERT), Enabled());
    if (HorzBarShown()) FHorzBar.Paint(canvas, ScrollBarRect(SB_HORZ), Enabled());
    // Neither bar covers the square where they meet, so it is filled here, taking its width from
    // the vertical bar and its height from the horizontal one.
    if (VertBarShown() && HorzBarShown()) {
        const TRect v = ScrollBarRect(SB_VERT);
        const TRect h = ScrollBarRect(SB_HORZ);
        canvas->Brush()->SetColor(clBtnFace);
        canvas->Brush()->SetStyle(bsSolid);
        canvas->FillRect(Rect(v.Left, h.Top, v.Right, h.Bottom));
    }
    if (FBorderStyle != bsSingle) return;
    TRect r = Rect(0, 0, FWidth, FHeight);
    if (Ctl3D())
        DrawEdge(canvas, r, EDGE_SUNKEN, BF_RECT);
    else
        Frame3D(canvas, r, clWindowFrame, clWindowFrame, 1);
}

} // namespace fw
