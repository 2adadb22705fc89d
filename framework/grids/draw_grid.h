// TDrawGrid: a grid whose cells are drawn and edited by its events. It publishes the grid's
// properties and turns the grid's virtual calls into OnDrawCell, OnSelectCell, OnGetEditMask,
// OnGetEditText, OnSetEditText, OnColumnMoved, OnRowMoved and OnTopLeftChanged.
#pragma once

#include "framework/grids/custom_grid.h"
#include "framework/stdctrls/published_controls.h"

#include <functional>

namespace fw {

using TDrawCellEvent =
    std::function<void(TObject* Sender, int ACol, int ARow, const TRect& Rect, TGridDrawState State)>;
using TSelectCellEvent = std::function<void(TObject* Sender, int ACol, int ARow, bool& CanSelect)>;
using TGetEditEvent = std::function<void(TObject* Sender, int ACol, int ARow, std::string& Value)>;
using TSetEditEvent = std::function<void(TObject* Sender, int ACol, int ARow, const std::string& Value)>;
using TMovedEvent = std::function<void(TObject* Sender, int FromIndex, int ToIndex)>;

// The events are plain std::function fields, empty until assigned, and the overrides test them
// before calling. No cell content is stored here: without OnGetEditText the editor is given an
// empty text, and without OnSetEditText what the user typed goes nowhere.
class TDrawGrid : public TCustomGrid {
    FW_CLASS(TDrawGrid, TCustomGrid)

public:
    explicit TDrawGrid(TComponent* AOwner) : TCustomGrid(AOwner) {}

    using TCustomGrid::CellRect;
    using TCustomGrid::MoveColRow;
    // Gives -1, -1 when the point lies on no cell, so callers must test the result before using it
    // as an index.
    void MouseToCell(int X, int Y, int& ACol, int& ARow) const;

    static void Published(TPublisher<TDrawGrid>& P);

    TDrawCellEvent OnDrawCell;
    // CanSelect arrives as true; a handler writes to it just to refuse the cell.
    TSelectCellEvent OnSelectCell;
    // Value arrives empty for both the mask and the text, and whatever the handler leaves in it is
    // the answer.
    TGetEditEvent OnGetEditMask;
    TGetEditEvent OnGetEditText;
    TSetEditEvent OnSetEditText;
    TMovedEvent OnColumnMoved;
    TMovedEvent OnRowMoved;
    TNotifyEvent OnTopLeftChanged;

protected:
    void ColumnMoved(int FromIndex, int ToIndex) override;
    void RowMoved(int FromIndex, int ToIndex) override;
    // Pure virtual in the base class, so this override is what lets the class be instantiated.
    void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) override;
    std::string GetEditMask(int ACol, int ARow) override;
    std::string GetEditText(int ACol, int ARow) override;
    void SetEditText(int ACol, int ARow, const std::string& Value) override;
    bool SelectCell(int ACol, int ARow) override;
    void TopLeftChanged() override;
};

// The published set of the grids that only publish (TDrawGrid, TStringGrid).
template <class C> void PublishGridProperties(TPublisher<C>& P) {
    // The last argument of the properties below repeats the member initialiser in TCustomGrid (5
    // columns, width 64, height 24, line width 1). Change both together, or the declared default
    // no longer matches a new grid.
    PublishWinControl(P, clWindow, true);
    P.Int("ColCount", &TCustomGrid::ColCount, &TCustomGrid::SetColCount, 5);
    P.Int("RowCount", &TCustomGrid::RowCount, &TCustomGrid::SetRowCount, 5);
    P.Int("FixedCols", &TCustomGrid::FixedCols, &TCustomGrid::SetFixedCols, 1);
    P.Int("FixedRows", &TCustomGrid::FixedRows, &TCustomGrid::SetFixedRows, 1);
    P.Int("DefaultColWidth", &TCustomGrid::DefaultColWidth, &TCustomGrid::SetDefaultColWidth, 64);
    P.Int("DefaultRowHeight", &TCustomGrid::DefaultRowHeight, &TCustomGrid::SetDefaultRowHeight, 24);
    P.Int("GridLineWidth", &TCustomGrid::GridLineWidth, &TCustomGrid::SetGridLineWidth, 1);
    P.Set("Options", &TCustomGrid::Options, &TCustomGrid::SetOptions,
          TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect});
    P.Color("FixedColor", &TCustomGrid::FixedColor, &TCustomGrid::SetFixedColor, clBtnFace);
    P.Bool("DefaultDrawing", &TCustomGrid::DefaultDrawing, &TCustomGrid::SetDefaultDrawing, true);
    P.Enum("BorderStyle", &TCustomGrid::BorderStyle, &TCustomGrid::SetBorderStyle, bsSingle);
    P.Enum("ScrollBars", &TCustomGrid::ScrollBars, &TCustomGrid::SetScrollBars, ssBoth);
    // These are members of TDrawGrid, not TCustomGrid, so C has to be TDrawGrid or a class derived
    // from it.
    P.Event("OnColumnMoved", &TDrawGrid::OnColumnMoved);
    P.Event("OnDrawCell", &TDrawGrid::OnDrawCell);
    P.Event("OnGetEditMask", &TDrawGrid::OnGetEditMask);
    P.Event("OnGetEditText", &TDrawGrid::OnGetEditText);
    P.Event("OnRowMoved", &TDrawGrid::OnRowMoved);
    P.Event("OnSelectCell", &TDrawGrid::OnSelectCell);
    P.Event("OnSetEditText", &TDrawGrid::OnSetEditText);
    P.Event("OnTopLeftChanged", &TDrawGrid::OnTopLeftChanged);
}

} // namespace fw
