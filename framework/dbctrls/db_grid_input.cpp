// TCustomDBGrid: the keyboard, the mouse, leaving the grid and the vertical scroll bar.
#include "framework/dbctrls/db_grid.h"

#include "framework/core/keys.h"
#include "framework/dbctrls/field_control.h"
#include "framework/dialogs/dialogs.h"
#include "framework/forms/form.h"
#include "framework/grids/inplace_edit.h"

namespace fw {

// Keyboard and mouse

void TCustomDBGrid::MoveRecord(int Distance, TShiftState Shift) {
    TDataSet* dataSet = FDataLink->DataSet();
    // A new record that nobody has typed into is dropped when moving up and kept when moving down.
    // Without this early return, pressing Down again and again on the last row would keep asking
    // for further empty records.
    const bool untouchedInsert =
        dataSet->State() == dsInsert && !dataSet->Modified() && !FDataLink->Modified();
    if (untouchedInsert) {
        if (Distance < 0) dataSet->Cancel();
        return;
    }
    // While the lock is held, HighlightCell leaves the selected cell without its highlight unless
    // dgRowSelect is on. The catch block has to lower it too, since a lock left raised by a failed
    // move would keep that highlight off.
    BeginUpdate();
    try {
        MoveSelecting(Distance, Shift);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
    // Moving down from the last record cannot go further and sets Eof, which is how Down on the
    // bottom row starts a new record. The append waits until the lock is released.
    if (Distance > 0 && dataSet->Eof() && FOptions.Contains(dgEditing) && !FReadOnly &&
        dataSet->CanModify() && !FDataLink->ReadOnly())
        dataSet->Append();
}

void TCustomDBGrid::MoveSelecting(int Distance, TShiftState Shift) {
    TDataSet* dataSet = FDataLink->DataSet();
    bool selectAfter = false;
    if (FOptions.Contains(dgMultiSelect) && Shift.Contains(ssShift)) {
        // The first Shift move fixes the anchor and selects the row being left, so both the
        // starting row and the row reached end up selected.
        if (!FSelecting) {
            FSelectionAnchor = dataSet->GetBookmark();
            FBookmarks.SetCurrentRowSelected(true);
            FSelecting = true;
            selectAfter = true;
        } else {
            // Moving back toward the row the selection started from gives up the row left.
            const int side = dataSet->CompareBookmarks(dataSet->GetBookmark(), FSelectionAnchor);
            const int direction = Distance < 0 ? -1 : 1;
            // The row left is given up only when the move heads toward the anchor. With the anchor
            // at row 5, going up from row 7 gives side 1 and direction -1, so 1 != 1 is false and
            // row 7 is deselected. Going up from row 5 itself gives side 0, so row 4 is added.
            selectAfter = (side > 0) - (side < 0) != -direction;
            if (!selectAfter) FBookmarks.SetCurrentRowSelected(false);
        }
    } else {
        ClearSelection();
    }
    // SetCurrentRowSelected works on the current record, so a row is given up before this move and
    // a row is added after it.
    dataSet->MoveBy(Distance);
    if (selectAfter) FBookmarks.SetCurrentRowSelected(true);
}

void TCustomDBGrid::ClearSelection() {
    FBookmarks.Clear();
    // Ends the Shift run, so the next Shift move takes a new anchor from wherever the record is
    // then.
    FSelecting = false;
}

void TCustomDBGrid::BeginUpdate() {
    ++FUpdateLock;
}

void TCustomDBGrid::EndUpdate() {
    if (FUpdateLock > 0) --FUpdateLock;
}

void TCustomDBGrid::DeleteRecord() {
    TDataSet* dataSet = FDataLink->DataSet();
    // Every reason to refuse is tested before the question, so the user is not asked to confirm a
    // deletion that cannot happen.
    if (dataSet->IsEmpty() || FReadOnly || FDataLink->ReadOnly() || !dataSet->CanModify()) return;
    if (FOptions.Contains(dgConfirmDelete) &&
        MessageDlg("Delete record?", mtConfirmation, mbOKCancel, 0) == mrCancel)
        return;
    dataSet->Delete();
}

void TCustomDBGrid::KeyDown(Word& Key, TShiftState Shift) {
    if (!DataActive()) {
        inherited::KeyDown(Key, Shift);
        return;
    }
    if (OnKeyDown) OnKeyDown(this, Key, Shift);
    TDataSet* dataSet = FDataLink->DataSet();
    const bool ctrl = Shift.Contains(ssCtrl);
    const bool rowSelect = FOptions.Contains(dgRowSelect);
    switch (Key) {
    case VK_UP:
        MoveRecord(-1, Shift);
        break;
    case VK_DOWN:
        MoveRecord(1, Shift);
        break;
    case VK_PRIOR:
        ClearSelection();
        dataSet->MoveBy(-VisibleRowCount());
        break;
    case VK_NEXT:
        ClearSelection();
        dataSet->MoveBy(VisibleRowCount());
        break;
    case VK_HOME:
    case VK_END:
        // With dgRowSelect there is no column to move to, so Home and End go to the first and last
        // record even without Ctrl. Ctrl keeps the multi-selection as it is.
        if (ctrl || rowSelect) {
            if (!ctrl) ClearSelection();
            if (Key == VK_HOME)
                dataSet->First();
            else
                dataSet->Last();
        } else {
            MoveCol(Key == VK_HOME ? FixedCols() : ColCount() - 1);
        }
        break;
    case VK_LEFT:
        if (!rowSelect) MoveCol(Col() - 1);
        break;
    case VK_RIGHT:
        if (!rowSelect) MoveCol(Col() + 1);
        break;
    case VK_TAB:
        // Returning with Key intact leaves Tab unused here, so it can still serve to move the
        // focus.
        if (!FOptions.Contains(dgTabs) || Shift.Contains(ssAlt)) return;
        if (Shift.Contains(ssShift)) {
            if (Col() > FixedCols()) {
                MoveCol(Col() - 1);
            } else if (!dataSet->Bof()) {
                // The empty shift state matters: the Shift of Shift+Tab, passed on, would make
                // MoveSelecting extend the selection.
                MoveRecord(-1, {});
                MoveCol(ColCount() - 1);
            }
        } else if (Col() < ColCount() - 1) {
            MoveCol(Col() + 1);
        } else {
            // On the last record this can append one, so Tab in the last cell goes on to the first
            // cell of a new row.
            MoveRecord(1, {});
            MoveCol(FixedCols());
        }
        break;
    case VK_INSERT:
        if (Shift.Empty() && FOptions.Contains(dgEditing) && !FReadOnly && dataSet->CanModify())
            dataSet->Insert();
        break;
    case VK_DELETE:
        // Only Ctrl+Delete removes the record; a plain Delete goes to the inherited handling with
        // Key unchanged.
        if (!ctrl) {
            inherited::KeyDown(Key, Shift);
            return;
        }
        DeleteRecord();
        break;
    case VK_ESCAPE:
        // Drops the editor's change and the record's edit.
        FDataLink->Modified(false);
        if (IsEditState(dataSet->State())) dataSet->Cancel();
        InvalidateEditor();
        if (!FOptions.Contains(dgAlwaysShowEditor)) HideEditor();
        break;
    case VK_RETURN:
        // Plain Enter is left unused here, and KeyPress finishes the edit when its character
        // arrives.
        if (!ctrl) return;
        if (const TColumn* column = ColumnAt(SelectedIndex()); column && column->ButtonStyle() == cbsEllipsis)
            EditButtonClick();
        break;
    default:
        inherited::KeyDown(Key, Shift);
        return;
    }
    // Reached by the keys handled above, even when they moved nothing, such as Shift+Tab in the
    // first cell of the first record.
    Key = 0;
}

void TCustomDBGrid::KeyPress(Char& Key) {
    // Read before the inherited call, because that call may leave editor mode and the test would
    // then fail.
    const bool ending = Key == '\r' && DataActive() && EditorMode() && !FOptions.Contains(dgAlwaysShowEditor);
    inherited::KeyPress(Key);
    if (!ending) return;
    // Enter ended the edit: the text goes into the field and the record is posted.
    FDataLink->UpdateRecord();
    TDataSet* dataSet = FDataLink->DataSet();
    // An edit state without changes is not posted, so the record stays in that state.
    if (IsEditState(dataSet->State()) && dataSet->Modified()) dataSet->Post();
}

void TCustomDBGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (DataActive() && Button == mbLeft) {
        const TGridCoord cell = MouseCoord(X, Y);
        if (cell.Y >= FixedRows() && cell.X >= 0) {
            // The move is relative to the current grid row: with Row() at 3, a click on row 6
            // moves three records down. It comes before the selection code, which marks whichever
            // record is current.
            FDataLink->DataSet()->MoveBy(cell.Y - Row());
            // Ctrl toggles the row's place in the selection; a plain click makes it the selection.
            if (FOptions.Contains(dgMultiSelect)) {
                FSelecting = false;
                if (Shift.Contains(ssCtrl)) {
                    FBookmarks.SetCurrentRowSelected(!FBookmarks.CurrentRowSelected());
                } else {
                    FBookmarks.Clear();
                    FBookmarks.SetCurrentRowSelected(true);
                }
            }
            // A click on a fixed column, such as the indicator, changes the record but keeps the
            // current column.
            if (cell.X >= FixedCols()) MoveCol(cell.X);
        }
    }
    inherited::MouseDown(Button, Shift, X, Y);
}

void TCustomDBGrid::DoExit() {
    if (DataActive()) {
        TDataSet* dataSet = FDataLink->DataSet();
        if (FOptions.Contains(dgCancelOnExit) && dataSet->State() == dsInsert && !dataSet->Modified() &&
            !FDataLink->Modified()) {
            dataSet->Cancel();
        } else {
            // A rejected edit keeps the focus where the text is typed.
            TInplaceEdit* editor = InplaceEditor();
            UpdateRecordOnExit(FDataLink,
                               editor && editor->Visible() ? static_cast<TWinControl*>(editor) : this);
        }
    }
    inherited::DoExit();
}

bool TCustomDBGrid::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
    if (!DataActive()) return inherited::DoMouseWheelDown(Shift, MousePos);
    FDataLink->DataSet()->MoveBy(1);
    return true;
}

bool TCustomDBGrid::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
    if (!DataActive()) return inherited::DoMouseWheelUp(Shift, MousePos);
    FDataLink->DataSet()->MoveBy(-1);
    return true;
}

void TCustomDBGrid::WMVScroll(TMessage& Message) {
    if (!DataActive()) return;
    TDataSet* dataSet = FDataLink->DataSet();
    // The low word of WParam is the scroll code and the high word the thumb position. Dragging the
    // thumb sends other codes, which fall to the default, so records move only when it is let go.
    switch (static_cast<Word>(Message.WParam & 0xFFFF)) {
    case SB_LINEUP:
        dataSet->MoveBy(-1);
        break;
    case SB_LINEDOWN:
        dataSet->MoveBy(1);
        break;
    case SB_PAGEUP:
        dataSet->MoveBy(-VisibleRowCount());
        break;
    case SB_PAGEDOWN:
        dataSet->MoveBy(VisibleRowCount());
        break;
    case SB_TOP:
        dataSet->First();
        break;
    case SB_BOTTOM:
        dataSet->Last();
        break;
    case SB_THUMBPOSITION:
        ThumbMoved(dataSet, static_cast<int>(Message.WParam >> 16));
        break;
    default:
        break;
    }
    // A thumb let go where no record moves goes back to where the record is.
    UpdateScrollBar();
}

void TCustomDBGrid::ThumbMoved(TDataSet* DataSet, int Pos) {
    if (DataSet->IsSequenced()) {
        // For a sequenced dataset the position is a record number: of 50 records, 20 goes to
        // record 20, while 1 or less and 50 or more go through First and Last.
        if (Pos <= 1)
            DataSet->First();
        else if (Pos >= DataSet->RecordCount())
            DataSet->Last();
        else
            DataSet->SetRecNo(Pos);
        return;
    }
    // The five places of the ends-only thumb: the ends, a page either way, and the middle.
    switch (Pos) {
    case 0:
        DataSet->First();
        break;
    case 1:
        DataSet->MoveBy(-VisibleRowCount());
        break;
    case 3:
        DataSet->MoveBy(VisibleRowCount());
        break;
    case 4:
        DataSet->Last();
        break;
    // The middle place, 2, moves nothing; WMVScroll then puts the thumb back.
    default:
        break;
    }
}

} // namespace fw
