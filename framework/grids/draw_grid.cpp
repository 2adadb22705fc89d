/*
 * Passes the grid's virtual calls on to event fields that may be left unset. Questions start from
 * a default, an empty string or true, which stands when no handler changes it; notifications
 * without a handler add nothing here. The class also registers itself and publishes its properties
 * through the template it shares with other grids.
 */
#include "framework/grids/draw_grid.h"

#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"

namespace fw {

FW_IMPLEMENT_CLASS(TDrawGrid)

namespace {
// Evaluated during static initialisation: the comma operator turns the registration call into a
// value, so the constant exists just to trigger it.
const bool Registered = (RegisterClasses({TDrawGrid::StaticClass()}), true);
}

void TDrawGrid::Published(TPublisher<TDrawGrid>& P) {
    PublishGridProperties(P);
}

void TDrawGrid::MouseToCell(int X, int Y, int& ACol, int& ARow) const {
    const TGridCoord c = MouseCoord(X, Y);
    ACol = c.X;
    ARow = c.Y;
}

void TDrawGrid::ColumnMoved(int FromIndex, int ToIndex) {
    if (OnColumnMoved) OnColumnMoved(this, FromIndex, ToIndex);
}

void TDrawGrid::RowMoved(int FromIndex, int ToIndex) {
    if (OnRowMoved) OnRowMoved(this, FromIndex, ToIndex);
}

void TDrawGrid::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) {
    if (OnDrawCell) OnDrawCell(this, ACol, ARow, ARect, AState);
}

std::string TDrawGrid::GetEditMask(int ACol, int ARow) {
    std::string value;
    if (OnGetEditMask) OnGetEditMask(this, ACol, ARow, value);
    return value;
}

std::string TDrawGrid::GetEditText(int ACol, int ARow) {
    std::string value;
    if (OnGetEditText) OnGetEditText(this, ACol, ARow, value);
    return value;
}

void TDrawGrid::SetEditText(int ACol, int ARow, const std::string& Value) {
    if (OnSetEditText) OnSetEditText(this, ACol, ARow, Value);
}

bool TDrawGrid::SelectCell(int ACol, int ARow) {
    bool canSelect = true;
    if (OnSelectCell) OnSelectCell(this, ACol, ARow, canSelect);
    return canSelect;
}

void TDrawGrid::TopLeftChanged() {
    // The base class handles the change first, so a handler sees the grid after its own work.
    inherited::TopLeftChanged();
    if (OnTopLeftChanged) OnTopLeftChanged(this);
}

} // namespace fw
