// Pointing at a grid through the headless back end, for the grid fixtures: cell centres, clicks,
// drags and the pixels the form shows.
#pragma once

#include "tests/framework/controls/ui_fixture.h"

namespace fw::test {

// The centre of a cell, in the grid's coordinates (the grid exposes CellRect).
template <class TGrid> TPoint CellCentre(const TGrid* Grid, int ACol, int ARow) {
    const TRect r = Grid->CellRect(ACol, ARow);
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

inline void ClickAt(THeadlessDriver& Driver, TControl* Control, TPoint P, TShiftState Shift = {}) {
    Driver.MouseDown(Control, P.X, P.Y, mbLeft, Shift);
    Driver.MouseUp(Control, P.X, P.Y, mbLeft, Shift);
}

// Presses at From, moves in steps to To and releases there.
inline void DragOver(THeadlessDriver& Driver, TControl* Control, TPoint From, TPoint To) {
    Driver.MouseDown(Control, From.X, From.Y);
    Driver.MouseMove(Control, (From.X + To.X) / 2, (From.Y + To.Y) / 2, {ssLeft});
    Driver.MouseMove(Control, To.X, To.Y, {ssLeft});
    Driver.MouseUp(Control, To.X, To.Y);
}

// The pixel Form shows at a point of Control, once the pending paints are done.
inline TColor ShownAt(THeadlessDriver& Driver, TForm* Form, TControl* Control, TPoint P) {
    Driver.ProcessMessages();
    const TPoint at = Control->ClientToTopLevel(P);
    return ARGBToColor(Driver.Shown(Form).Pixel(at.X, at.Y));
}

} // namespace fw::test
