// TxkCustomDBGrid: the vertical thumb of 100 positions by table kind, the scroll-bar messages,
// and the mouse: title clicks, the Boolean toggle of check-box cells, run-time drag and resize.
#include "vantic/grid/db_grid.h"

#include "engine/dbi.h"
#include "framework/core/sysutils.h"
#include "framework/data/db_errors.h"
#include "vantic/foundation/table_helpers.h"
#include "vantic/grid/brimex_calls.h"

#include <algorithm>

namespace vantic {

namespace {

// Without the extended engine a table of it has the five positions of the ends-only thumb.
constexpr int BrimexAbsentMax = 4;
// Where the thumb rests when the place in the data set can't be worked out.
constexpr int MiddlePos = 49;
constexpr double ThumbFraction = 0.01;

// Turns a fraction of the data set into a thumb position: 0.237 gives 24. The clamp keeps
// fractions below 0 or above 1 within the range.
int ThumbOf(double Fraction) {
    return std::clamp(static_cast<int>(fw::Round(Fraction * 100)), 0, TxkCustomDBGrid::ThumbMax);
}

// The record a thumb position stands for, from 1.
int RecordAt(int Count, int Pos) {
    // Truncates, then lifts 0 to 1: position 25 of 200 records is record 50, while position 10 of
    // 3 records gives 0.3 and so record 1.
    return std::max(1, static_cast<int>(Count * Pos * ThumbFraction));
}

} // namespace

// ---- the thumb ----------------------------------------------------------------------------------

void TxkCustomDBGrid::UpdateScrollBar() {
    // Bof is tested before Eof, so a data set that is at both, as an empty one is, shows the thumb
    // at the top. Only between the ends does the table kind matter.
    fw::TDataSet* dataSet = DataLink()->Active() ? DataLink()->DataSet() : nullptr;
    fw::TTable* table = DataTable();
    int max = ThumbMax;
    int pos = 0;
    if (dataSet && !dataSet->Bof()) {
        if (dataSet->Eof()) {
            pos = ThumbMax;
        } else if (table && xkIsParadox(table)) {
            pos = ParadoxScroll(table);
        } else if (table && xkIsBrimex(table)) {
            if (BrimexCalls().IsLoaded()) {
                pos = BrimexScroll(table);
            } else {
                // The range shrinks to 0 through 4 with the thumb at 2. At Bof or Eof this branch
                // isn't reached and the range stays at ThumbMax.
                max = BrimexAbsentMax;
                pos = BrimexAbsentMax / 2;
            }
        } else if (table && xkIsDbase(table) && table->IndexName().empty() &&
                   table->IndexFieldNames().empty()) {
            // Record numbers follow the display order only while no index is active, which is why
            // the branch requires both index properties to be empty.
            pos = ParadoxScroll(table);
        } else {
            pos = DefaultScroll();
        }
    }
    int low = 0;
    int high = 0;
    GetScrollRange(fw::SB_VERT, low, high);
    // The range is set again only when it differs, as after a change of table kind. It comes
    // before the position, which must lie inside it. A page of 0 lets the thumb reach max itself.
    if (low != 0 || high != max) {
        SetScrollRange(fw::SB_VERT, 0, max);
        SetScrollPage(fw::SB_VERT, 0);
    }
    if (GetScrollPos(fw::SB_VERT) != pos) SetScrollPos(fw::SB_VERT, pos);
}

// Also serves unindexed dBase tables. Record 50 of 200 gives 0.25 and position 25; the cast keeps
// the division from truncating to 0. Without a count the thumb goes to the middle.
int TxkCustomDBGrid::ParadoxScroll(fw::TBDEDataSet* DataSet) {
    const int count = xkRecordCount(DataSet);
    return count > 0 ? ThumbOf(static_cast<double>(xkGetRecNo(DataSet)) / count) : MiddlePos;
}

int TxkCustomDBGrid::BrimexScroll(fw::TTable* Table) {
    TxkBrimexPosition position;
    if (!BrimexCalls().ReadPosition(Table, position)) return MiddlePos;
    // With an index active, the engine's fraction of the order is used and one is added: 0.42
    // gives 43, and 1.0 stays at ThumbMax through the min. IndexOrd 0 means record order, where
    // the record number is divided by the count.
    if (position.IndexOrd != 0) return std::min(ThumbOf(position.OrderPos) + 1, ThumbMax);
    return position.RecCount > 0 ? ThumbOf(static_cast<double>(position.RecNo) / position.RecCount)
                                 : MiddlePos;
}

// These data sets offer no position to read, so the thumb stays in the middle until
// UpdateScrollBar finds Bof or Eof.
int TxkCustomDBGrid::DefaultScroll() {
    return MiddlePos;
}

// ---- the scroll-bar messages --------------------------------------------------------------------

void TxkCustomDBGrid::WMVScroll(fw::TMessage& Message) {
    if (!DataLink()->Active()) return;
    fw::TDataSet* dataSet = DataLink()->DataSet();
    // The low word holds the scroll code and the high word the thumb position: 0x00320004 is
    // SB_THUMBPOSITION at 50. Sixteen bits are ample for a range that ends at ThumbMax.
    switch (static_cast<fw::Word>(Message.WParam & 0xFFFF)) {
    case fw::SB_LINEUP:
        LineUp();
        break;
    case fw::SB_LINEDOWN:
        LineDown();
        break;
    case fw::SB_PAGEUP:
        dataSet->MoveBy(-VisibleRowCount());
        break;
    case fw::SB_PAGEDOWN:
        dataSet->MoveBy(VisibleRowCount());
        break;
    case fw::SB_THUMBPOSITION:
        UpdateScrollBar();
        ThumbReleased(static_cast<int>(Message.WParam >> 16));
        // Puts the thumb where the record actually reached belongs, which may differ from where it
        // was dropped.
        UpdateScrollBar();
        break;
    case fw::SB_TOP:
        dataSet->First();
        break;
    case fw::SB_BOTTOM:
        dataSet->Last();
        break;
    default: // the grid moves when the thumb is let go, not while it is dragged
        break;
    }
}

void TxkCustomDBGrid::LineUp() {
    fw::TDataSet* dataSet = DataLink()->DataSet();
    // An untouched new row at the end is dropped without a further Prior, since cancelling it
    // already brings back the last record.
    if (dataSet->State() == fw::dsInsert && !dataSet->Modified() && dataSet->Eof())
        dataSet->Cancel();
    else
        dataSet->Prior();
}

void TxkCustomDBGrid::LineDown() {
    fw::TDataSet* dataSet = DataLink()->DataSet();
    // An untouched new row at the end stays, as nothing lies below it; elsewhere it is cancelled.
    // Neither case goes on to Next.
    if (dataSet->State() == fw::dsInsert && !dataSet->Modified()) {
        if (!dataSet->Eof()) dataSet->Cancel();
        return;
    }
    dataSet->Next();
}

// The table kinds are tested in the same order and under the same conditions as in
// UpdateScrollBar. Keep the two in step, or a position would be shown by one rule and followed by
// another.
void TxkCustomDBGrid::ThumbReleased(int Pos) {
    fw::TTable* table = DataTable();
    if (table && xkIsParadox(table))
        ParadoxThumb(table, Pos);
    else if (table && xkIsBrimex(table))
        BrimexThumb(table, Pos);
    else if (table && xkIsDbase(table) && table->IndexName().empty() && table->IndexFieldNames().empty())
        dBaseThumb(table, Pos);
    else
        DefaultThumb(Pos);
}

void TxkCustomDBGrid::ParadoxThumb(fw::TTable* Table, int Pos) {
    if (Pos <= 1) {
        Table->First();
    } else if (Pos >= ThumbMax) {
        Table->Last();
    } else {
        // The engine cursor is moved behind the data set's back, so pending edits are settled
        // first and Resync afterwards reloads the row buffers around the new record. Position 50
        // of 300 records asks for sequence number 150.
        Table->CheckBrowseMode();
        engine::DbiSetToSeqNo(Table->Handle(), RecordAt(xkRecordCount(Table), Pos));
        Table->Resync({fw::rmCenter});
    }
}

void TxkCustomDBGrid::dBaseThumb(fw::TTable* Table, int Pos) {
    if (Pos <= 1) {
        Table->First();
        return;
    }
    if (Pos >= ThumbMax) {
        Table->Last();
        return;
    }
    Table->CheckBrowseMode();
    const auto recNo = static_cast<std::uint32_t>(RecordAt(xkRecordCount(Table), Pos));
    // Unlike a sequence number, a physical record number may have no visible record to land on.
    // When the engine reports the beginning or end of the file, the table goes to that end
    // instead.
    switch (engine::DbiSetToRecordNo(Table->Handle(), recNo)) {
    case engine::DBIERR_BOF:
        Table->First();
        break;
    case engine::DBIERR_EOF:
        Table->Last();
        break;
    default:
        Table->Resync({fw::rmCenter});
        break;
    }
}

void TxkCustomDBGrid::BrimexThumb(fw::TTable* Table, int Pos) {
    const TxkBrimexCalls& engine = BrimexCalls();
    if (!engine.IsLoaded()) {
        if (Pos == 3)
            Table->MoveBy(VisibleRowCount());
        else if (Pos == BrimexAbsentMax)
            Table->Last();
        return;
    }
    if (Pos <= 1) {
        Table->First();
        return;
    }
    if (Pos >= ThumbMax) {
        Table->Last();
        return;
    }
    TxkBrimexPosition position;
    // Without a readable position it is unknown whether record numbers or order fractions apply,
    // so the table stays put.
    if (!engine.ReadPosition(Table, position)) return;
    // Mirrors BrimexScroll: record order goes by number, an index by fraction, so position 43 asks
    // for 0.43. Refresh then shows the rows at the place the engine moved to.
    if (position.IndexOrd == 0)
        engine.TableGo(Table, RecordAt(position.RecCount, Pos));
    else
        engine.TableOrderPosSet(Table, Pos * ThumbFraction);
    Table->Refresh();
}

void TxkCustomDBGrid::DefaultThumb(int Pos) {
    fw::TDataSet* dataSet = DataLink()->DataSet();
    switch (Pos) {
    case 0:
        dataSet->First();
        break;
    case 1:
        dataSet->MoveBy(-VisibleRowCount());
        break;
    case 3:
        dataSet->MoveBy(VisibleRowCount());
        break;
    case 4:
        dataSet->Last();
        break;
    default:
        break;
    }
}

void TxkCustomDBGrid::Scroll(int Distance) {
    inherited::Scroll(Distance);
    // Comes after the inherited scroll, so the editor is shown for the row that is now current.
    ShowKindEditor();
}

// ---- the mouse ----------------------------------------------------------------------------------

void TxkCustomDBGrid::MouseDown(fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y) {
    // Other buttons end here and never reach the inherited handling.
    if (Button != fw::mbLeft) return;
    LayoutMouseDown(X, Y, [&] {
        TitlePressed(X, Y);
        CustomDBGridMouseDown(Shift, X, Y);
        // Whether the press grabbed a column border is known only after the inherited handling has
        // run, so a title press recorded just before is withdrawn here.
        if (GridState() == fw::gsColSizing) FTitlePressed = FTitleDown = false;
    });
}

void TxkCustomDBGrid::CustomDBGridMouseDown(fw::TShiftState Shift, int X, int Y) {
    const fw::TGridCoord cell = MouseCoord(X, Y);
    // Taken before the inherited call, which can move the current cell to the one clicked.
    const bool onCurrent = cell == fw::TGridCoord{Col(), Row()};
    // Leaving out double clicks means a quick second press doesn't undo the toggle made by the
    // first.
    const bool click =
        !Shift.Contains(fw::ssDouble) && DataLink()->Active() && cell.Y >= TCustomGrid::FixedRows();
    // A click on the current cell of a Boolean check-box column inverts it; no editor shows.
    if (click && onCurrent) {
        // Edit comes last in the test, so the data set enters edit mode only for a cell that can
        // toggle. If it refuses, the click is handled as an ordinary one.
        if (fw::TField* field = ToggleField(); field && DataLink()->Edit()) {
            if (!Focused() && CanFocus()) SetFocus();
            field->SetAsBoolean(!field->AsBoolean());
            InvalidateCell(Col(), Row());
            return;
        }
    }
    inherited::MouseDown(fw::mbLeft, Shift, X, Y);
    // With the editor always shown, the click that moves to a check box also toggles it; otherwise
    // the first click only selects. The cell is compared again because the move may not have taken
    // place.
    if (click && !onCurrent && Options().Contains(fw::dgAlwaysShowEditor) &&
        MouseCoord(X, Y) == fw::TGridCoord{Col(), Row()})
        if (fw::TField* field = ToggleField(); field && DataLink()->Edit()) {
            field->SetAsBoolean(!field->AsBoolean());
            InvalidateCell(Col(), Row());
        }
}

bool TxkCustomDBGrid::CanStartDrag(int X, int Y) {
    return GridState() != fw::gsColSizing && GridState() != fw::gsRowSizing &&
           MouseCoord(X, Y).Y > TitleOffset();
}

void TxkCustomDBGrid::MouseMove(fw::TShiftState Shift, int X, int Y) {
    // A title press that moves off its cell is a column move, not a click.
    if ((FTitlePressed || FTitleDown) && !(MouseCoord(X, Y) == FTitleCell)) {
        // Clearing both flags also makes TitleReleased ignore the coming release, and the repaint
        // removes the frame.
        FTitlePressed = FTitleDown = false;
        InvalidateCell(FTitleCell.X, FTitleCell.Y);
    }
    LayoutMouseMove(X, Y, [&] { inherited::MouseMove(Shift, X, Y); });
}

void TxkCustomDBGrid::MouseUp(fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y) {
    if (Button == fw::mbLeft) TitleReleased(X, Y);
    LayoutMouseUp([&] { inherited::MouseUp(Button, Shift, X, Y); });
}

} // namespace vantic
