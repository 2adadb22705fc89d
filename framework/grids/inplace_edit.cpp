/*
 * Edits the current cell's text in a mask edit laid over that cell. UpdateContents loads mask,
 * text and limit from the grid, and from then on Change reports each edit back through the grid's
 * UpdateText. FLoading separates the two directions, so a load is not written back as if the user
 * had typed it. Keys pass through KeyDown and KeyPress, where the grid gets the navigation keys
 * and can refuse changes; setting Key to 0 marks a key as used up. Apart from a few null checks,
 * the methods need the grid to have been set first.
 */
#include "framework/grids/inplace_edit.h"

#include "framework/backends/backend.h"
#include "framework/core/class_impl.h"
#include "framework/core/keys.h"
#include "framework/grids/custom_grid.h"

namespace fw {

FW_IMPLEMENT_CLASS(TInplaceEdit)

TInplaceEdit::TInplaceEdit(TComponent* AOwner) : TCustomMaskEdit(AOwner) {
    SetParentCtl3D(false);
    SetCtl3D(false);
    SetTabStop(false);
    SetBorderStyle(bsNone);
    SetAutoSize(false);
    SetVisible(false);
}

void TInplaceEdit::CreateParams(TCreateParams& Params) {
    inherited::CreateParams(Params);
    // EM_SETRECTNP, which BoundsChanged relies on, is honoured only by multiline edit controls, so
    // the style is needed although the editor shows a single line.
    Params.Style |= ES_MULTILINE;
}

void TInplaceEdit::BoundsChanged() {
    // The margins are left, top and right only: an 80 by 20 editor gets the rectangle 2, 2, 78,
    // 20. The NP message sets it without repainting.
    TRect r = Rect(2, 2, Width() - 2, Height());
    Perform(EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&r));
}

void TInplaceEdit::UpdateContents() {
    FLoading = true;
    try {
        // The old text goes first, so that the previous cell's text never meets the new cell's
        // mask.
        SetText("");
        SetEditMask(FGrid->GetEditMask(FGrid->Col(), FGrid->Row()));
        SetText(FGrid->GetEditText(FGrid->Col(), FGrid->Row()));
        SetMaxLength(FGrid->GetEditLimit());
    } catch (...) {
        FLoading = false;
        throw;
    }
    FLoading = false;
    // Taken from the control rather than from the grid, so RestoreText returns to the text as the
    // mask left it.
    FOriginalText = Text();
}

void TInplaceEdit::RestoreText() {
    SetText(FOriginalText);
    SelectAll();
}

bool TInplaceEdit::EditCanModify() {
    return FGrid->CanEditModify();
}

void TInplaceEdit::Change() {
    inherited::Change();
    if (!FLoading && FGrid) FGrid->UpdateText();
}

void TInplaceEdit::Deselect() {
    const int end = static_cast<int>(Text().size());
    SetSelStart(end);
    SetSelLength(0);
}

void TInplaceEdit::Hide() {
    if (!Visible()) return;
    // The grid takes the focus first: a focused control that hides passes it to its form, and
    // the grid would hear that the focus left it.
    if (Focused() && FGrid->CanFocus()) FGrid->SetFocus();
    SetVisible(false);
}

void TInplaceEdit::Invalidate() {
    inherited::Invalidate();
    if (FGrid) FGrid->InvalidateCell(FGrid->Col(), FGrid->Row());
}

void TInplaceEdit::Move(const TRect& Loc) {
    SetBoundsRect(Loc);
    // Showing comes before focusing because SetFocus ignores a hidden editor. The focus is taken
    // only from the grid, so placing the editor does not pull it away from another control.
    SetVisible(true);
    BoundsChanged();
    if (FGrid->Focused()) SetFocus();
}

void TInplaceEdit::SetFocus() {
    if (Visible()) inherited::SetFocus();
}

void TInplaceEdit::KeyDown(Word& Key, TShiftState Shift) {
    auto sendToGrid = [&] {
        // The grid gets the key by reference; clearing it afterwards makes the check below the
        // switch return before OnKeyDown and the edit's own handling.
        FGrid->KeyDown(Key, Shift);
        Key = 0;
    };
    // With the editor always shown, the caret keys leave the text at its ends.
    const bool forward = FGrid->Options().Contains(goAlwaysShowEditor);
    const bool ctrl = Shift.Contains(ssCtrl);
    const int length = static_cast<int>(Text().size());
    // A fully selected text counts as both ends: with 5 characters selected from 0, Left and Right
    // can both leave the cell. A partial selection, such as 3 to 5, is at neither end.
    const bool atStart = SelStart() == 0 && (SelLength() == 0 || SelLength() == length);
    const bool atEnd = (SelStart() == 0 || SelLength() == 0) && SelStart() + SelLength() == length;
    switch (Key) {
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_ESCAPE:
        sendToGrid();
        break;
    case VK_INSERT:
        if (Shift.Empty())
            sendToGrid();
        else if (Shift == TShiftState{ssShift} && !FGrid->CanEditModify())
            Key = 0;
        break;
    case VK_LEFT:
    case VK_HOME:
        if (forward && (ctrl || atStart)) sendToGrid();
        break;
    case VK_RIGHT:
    case VK_END:
        if (forward && (ctrl || atEnd)) sendToGrid();
        break;
    case VK_F2:
        if (FGrid->OnKeyDown) FGrid->OnKeyDown(FGrid, Key, Shift);
        // The handler has already run here, so it can cancel F2 by changing Key, and the return
        // keeps it from being called a second time below.
        if (Key == VK_F2) {
            Deselect();
            Key = 0;
        }
        return;
    case VK_TAB:
        if (!Shift.Contains(ssAlt)) sendToGrid();
        break;
    case VK_DELETE:
        if (ctrl)
            sendToGrid();
        else if (!FGrid->CanEditModify())
            Key = 0;
        break;
    default:
        break;
    }
    if (Key == 0) return;
    if (FGrid->OnKeyDown) FGrid->OnKeyDown(FGrid, Key, Shift);
    if (Key != 0) inherited::KeyDown(Key, Shift);
}

void TInplaceEdit::KeyPress(Char& Key) {
    FGrid->KeyPress(Key);
    // Read after the grid's KeyPress, so a key it replaced or cleared is judged by its new value.
    // The unsigned type keeps characters from 128 up above the limit of 32 where plain char is
    // signed.
    const auto u = static_cast<unsigned char>(Key);
    if (u >= 32 && !FGrid->CanEditAcceptKey(Key)) {
        Key = 0;
        MessageBeep(0);
    }
    switch (u) {
    case '\t':
    case 27:
        Key = 0;
        break;
    case '\r':
        // Enter (with the editor kept) flips between all selected and the caret at the end.
        if (SelStart() == 0 && SelLength() == static_cast<int>(Text().size()))
            Deselect();
        else
            SelectAll();
        Key = 0;
        break;
    case '\b':
    // Ctrl+V and Ctrl+X arrive as the control characters 22 and 24; like Backspace they alter the
    // text and need the grid's consent.
    case 22:
    case 24:
        if (!FGrid->CanEditModify()) Key = 0;
        break;
    default:
        if (u >= 32 && !FGrid->CanEditModify()) Key = 0;
    }
    if (Key != 0) inherited::KeyPress(Key);
}

void TInplaceEdit::KeyUp(Word& Key, TShiftState Shift) {
    if (FGrid->OnKeyUp) FGrid->OnKeyUp(FGrid, Key, Shift);
    if (Key != 0) inherited::KeyUp(Key, Shift);
}

void TInplaceEdit::WMGetDlgCode(TMessage& Message) {
    inherited::WMGetDlgCode(Message);
    // Without this flag, dialog navigation would take Tab before KeyDown could hand it to the
    // grid.
    if (FGrid->Options().Contains(goTabs)) Message.Result |= DLGC_WANTTAB;
}

void TInplaceEdit::WMLButtonDblClk(TMessage& Message) {
    // A double click belongs to the grid (its OnDblClick), at the same place in its coordinates.
    const TPoint p{LoWord(Message.LParam) + Left(), HiWord(Message.LParam) + Top()};
    FGrid->Perform(WM_LBUTTONDBLCLK, Message.WParam, MakeLParam(p.X, p.Y));
}

} // namespace fw
