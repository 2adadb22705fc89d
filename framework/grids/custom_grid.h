// TCustomGrid: a self-drawn table of cells. Columns and rows have their own widths and heights
// (a default for the rest); the first FixedCols columns and FixedRows rows stay in place while the
// rest scrolls by whole cells under TopRow and LeftCol. One cell is current; with goRangeSelect a
// block from the anchor to it is selected. The keyboard, the mouse and the scroll bars move the
// current cell and the view; dragging the lines and the fixed cells sizes and moves columns and
// rows. With goEditing an in-place editor (CreateEditor) sits over the current cell: the grid
// decides when it is shown, moved and hidden, and reads and writes its text through GetEditText
// and SetEditText. Painting asks DrawCell for the visible cells only.
//
// Sections of the implementation: custom_grid.cpp (sizes, current cell, view), grid_paint.cpp
// (drawing), grid_input.cpp (keyboard, mouse, scroll bars), grid_editing.cpp (the editor).
#pragma once

#include "framework/controls/custom_controls.h"
#include "framework/grids/grid_types.h"

#include <string>
#include <vector>

namespace fw {

class TInplaceEdit;

class TCustomGrid : public TCustomControl {
    FW_CLASS(TCustomGrid, TCustomControl)

public:
    explicit TCustomGrid(TComponent* AOwner);
    void Destroy() override;

    // The cell (or -1, -1) at a point of the control.
    TGridCoord MouseCoord(int X, int Y) const;

    int Col() const { return FCurrent.X; }
    void SetCol(int Value);
    int Row() const { return FCurrent.Y; }
    void SetRow(int Value);
    TGridRect Selection() const;
    void SetSelection(const TGridRect& Value);
    int LeftCol() const { return FTopLeft.X; }
    void SetLeftCol(int Value);
    int TopRow() const { return FTopLeft.Y; }
    void SetTopRow(int Value);
    // The scrollable columns and rows that fit wholly in the view (at least one).
    int VisibleColCount() const;
    int VisibleRowCount() const;
    bool EditorMode() const { return FEditorMode; }
    void SetEditorMode(bool Value);
    TGridState GridState() const { return FGridState; }
    // The width and height the cells take, lines included, up to the client area's.
    int GridWidth() const;
    int GridHeight() const;

    int ColCount() const { return FColCount; }
    void SetColCount(int Value);
    int RowCount() const { return FRowCount; }
    void SetRowCount(int Value);
    int FixedCols() const { return FFixedCols; }
    void SetFixedCols(int Value);
    int FixedRows() const { return FFixedRows; }
    void SetFixedRows(int Value);
    int DefaultColWidth() const { return FDefaultColWidth; }
    void SetDefaultColWidth(int Value);
    int DefaultRowHeight() const { return FDefaultRowHeight; }
    void SetDefaultRowHeight(int Value);
    int ColWidths(int Index) const;
    void SetColWidths(int Index, int Value);
    int RowHeights(int Index) const;
    void SetRowHeights(int Index, int Value);
    int GridLineWidth() const { return FGridLineWidth; }
    void SetGridLineWidth(int Value);
    TGridOptions Options() const { return FOptions; }
    void SetOptions(TGridOptions Value);
    TColor FixedColor() const { return FFixedColor; }
    void SetFixedColor(TColor Value);
    bool DefaultDrawing() const { return FDefaultDrawing; }
    void SetDefaultDrawing(bool Value) { FDefaultDrawing = Value; }
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value);
    TScrollStyle ScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle Value);

    // The scroll bars, by SB_HORZ or SB_VERT; the grid keeps them in step with the view, and a
    // subclass that scrolls something else may set its own range and position.
    void SetScrollRange(int Bar, int AMin, int AMax);
    void GetScrollRange(int Bar, int& AMin, int& AMax) const;
    void SetScrollPos(int Bar, int Pos);
    // The positions one view holds, which sizes the thumb (0: a plain thumb).
    void SetScrollPage(int Bar, int Page);
    int GetScrollPos(int Bar) const;

    // The cell area inside the border and the scroll bars, in control coordinates.
    TRect GetClientRect() const override;

protected:
    ~TCustomGrid() override;

    // ---- what subclasses provide or hear about
    virtual bool CanEditAcceptKey(Char Key);
    virtual bool CanGridAcceptKey(Word Key, TShiftState Shift);
    virtual bool CanEditModify();
    virtual bool CanEditShow();
    virtual TInplaceEdit* CreateEditor();
    virtual void ColumnMoved(int FromIndex, int ToIndex) {}
    virtual void RowMoved(int FromIndex, int ToIndex) {}
    virtual void ColWidthsChanged();
    virtual void RowHeightsChanged();
    virtual void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) = 0;
    virtual std::string GetEditMask(int ACol, int ARow) { return {}; }
    virtual std::string GetEditText(int ACol, int ARow) { return {}; }
    virtual void SetEditText(int ACol, int ARow, const std::string& Value) {}
    // The editor's maximum length; 0 for none.
    virtual int GetEditLimit() { return 0; }
    virtual bool SelectCell(int ACol, int ARow) { return true; }
    virtual void SizeChanged(int OldColCount, int OldRowCount) {}
    virtual void TopLeftChanged();

    // ---- cells and the view
    TRect CellRect(int ACol, int ARow) const;
    // Moves the current cell; the anchor follows when MoveAnchor (or without range selection),
    // and the view scrolls to it when Show. SelectCell may refuse.
    void MoveColRow(int ACol, int ARow, bool MoveAnchor, bool Show);
    // What the user's moves do: MoveColRow with the view following, then Click.
    void FocusCell(int ACol, int ARow, bool MoveAnchor);
    void MoveTopLeft(int ALeft, int ATop);
    void MoveColumn(int FromIndex, int ToIndex);
    void MoveRow(int FromIndex, int ToIndex);
    void DeleteColumn(int ACol);
    void DeleteRow(int ARow);
    void InvalidateCell(int ACol, int ARow);
    void InvalidateCol(int ACol);
    void InvalidateRow(int ARow);
    void InvalidateGrid() { Invalidate(); }
    // The top-left cell that shows the last column and row at the far edges.
    TGridCoord MaxTopLeft() const;

    // ---- the editor
    TInplaceEdit* InplaceEditor() const { return FInplaceEdit; }
    void ShowEditor();
    void ShowEditorChar(Char Ch);
    void HideEditor();
    // Loads the editor for the current cell and places it there (when it may show).
    void UpdateEditor();
    // Reloads the editor's text from the cell.
    void InvalidateEditor();
    // The editor's text belongs to data that has gone: the next update or hide reloads it and
    // never writes it back.
    void DiscardEditText() { FInplaceCell = {-1, -1}; }
    // Writes the editor's text to the cell it edits.
    void UpdateText();

    // ---- messages and input
    void Dispatch(TMessage& Message) override;
    void CreateParams(TCreateParams& Params) override;
    void Paint() override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyPress(Char& Key) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    // A notch of the wheel moves the current row by one.
    bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
    bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;
    void DoExit() override;
    void Loaded() override;
    // Widths and heights that differ from the defaults stream as "ColWidths" and "RowHeights",
    // unless FSaveCellExtents is off (a grid whose extents come from elsewhere).
    void DefineProperties(TFiler* Filer) override;
    bool FSaveCellExtents = true;
    void WMLButtonDown(TMessage& Message) override;
    void WMLButtonDblClk(TMessage& Message) override;
    void WMMouseMove(TMessage& Message) override;
    void WMLButtonUp(TMessage& Message) override;
    void WMGetDlgCode(TMessage& Message) override;
    void WMSetCursor(TMessage& Message) override;
    void WMSize(TMessage& Message) override;
    void WMSetFocus(TMessage& Message) override;
    void WMKillFocus(TMessage& Message) override;
    void CMFontChanged(TMessage& Message) override;
    virtual void WMHScroll(TMessage& Message);
    virtual void WMVScroll(TMessage& Message);

    friend class TInplaceEdit;

private:
    // One axis of the layout: where the fixed cells end, where the view ends and what fits.
    struct TAxisInfo {
        int FixedBoundary = 0; // the end of the fixed cells, lines included (from the client's start)
        int GridExtent = 0;    // the client area's extent
        int LastFullVisible = 0;
        int GridBoundary = 0; // where the last visible cell (and its line) ends
    };
    struct TDrawInfo {
        TAxisInfo Horz;
        TAxisInfo Vert;
    };

    // ---- layout (custom_grid.cpp)
    int LineWidth(bool Fixed, bool Vertical) const;
    TAxisInfo CalcAxis(bool Vertical, int First) const;
    TDrawInfo CalcDrawInfo() const { return {CalcAxis(false, FTopLeft.X), CalcAxis(true, FTopLeft.Y)}; }
    // The index of the cell at an offset from the client's start; -1 for none.
    int CellAt(bool Vertical, int Offset) const;
    int Extent(bool Vertical, int Index) const { return Vertical ? RowHeights(Index) : ColWidths(Index); }
    int StartOf(bool Vertical, int Index) const;
    void ChangeSize(int NewColCount, int NewRowCount);
    void Initialize();
    void ClampInView(TGridCoord Coord);
    void SelectionMoved(const TGridRect& OldSel);
    void InvalidateRect(const TGridRect& Cells);
    void SizesChanged(bool Vertical);

    // ---- painting (grid_paint.cpp)
    void PaintLines(const TDrawInfo& Info, const TRect& Clip);
    void PaintCells(int FirstCol, int LastCol, int FirstRow, int LastRow, const TRect& Clip);
    void PaintFrame();
    void PaintMoveMark();

    // ---- scroll bars (grid_input.cpp)
    void UpdateScrollRange();
    void UpdateScrollPos();
    TRect ScrollBarRect(int Bar) const;
    TScrollBarPart& Bar(int Bar) { return Bar == SB_VERT ? FVertBar : FHorzBar; }
    const TScrollBarPart& Bar(int Bar) const { return Bar == SB_VERT ? FVertBar : FHorzBar; }
    bool VertBarShown() const;
    bool HorzBarShown() const;
    int BorderWidth() const;
    void ModifyScrollBar(int Bar, Word Code, int Thumb);
    bool ScrollBarMouseDown(TPoint P);
    // The bar a press is held on, or nullptr.
    TScrollBarPart* TrackingBar();

    // ---- mouse (grid_input.cpp)
    // The sizing state a press at (X, Y) would start, with the index and the line's position.
    TGridState SizingStateAt(int X, int Y, int& Index, int& LinePos) const;
    void MoveTracking(int X, int Y);
    void FinishMoving(int X, int Y);

    int FColCount = 5;
    int FRowCount = 5;
    int FFixedCols = 1;
    int FFixedRows = 1;
    int FDefaultColWidth = 64;
    int FDefaultRowHeight = 24;
    std::vector<int> FColWidths; // empty while every column has the default width
    std::vector<int> FRowHeights;
    int FGridLineWidth = 1;
    TGridOptions FOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect};
    TColor FFixedColor = clBtnFace;
    bool FDefaultDrawing = true;
    TBorderStyle FBorderStyle = bsSingle;
    TScrollStyle FScrollBars = ssBoth;

    TGridCoord FCurrent;
    TGridCoord FAnchor;
    TGridCoord FTopLeft;
    TGridState FGridState = gsNormal;
    // Sizing: the column or row and the offset of the pointer from its line.
    int FSizingIndex = -1;
    int FSizingOffset = 0;
    // Moving: the column or row taken and where it would go.
    int FMoveIndex = -1;
    int FMovePos = -1;

    TScrollBarPart FHorzBar{SB_HORZ};
    TScrollBarPart FVertBar{SB_VERT};
    // A subclass that set a range keeps it: the grid no longer follows the view on that bar.
    bool FHorzBarOwned = false;
    bool FVertBarOwned = false;

    TInplaceEdit* FInplaceEdit = nullptr;
    bool FEditorMode = false;
    TGridCoord FInplaceCell{-1, -1};
};

} // namespace fw
