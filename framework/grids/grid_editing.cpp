// TCustomGrid: the in-place editor. The grid creates it on first need, loads it for the current
// cell, places it there and hides it again; its text goes back through SetEditText.
#include "framework/grids/custom_grid.h"

#include "framework/forms/form.h"
#include "framework/grids/inplace_edit.h"

namespace fw {

bool TCustomGrid::CanEditAcceptKey(Char) {
    return true;
}

bool TCustomGrid::CanEditModify() {
    return true;
}

bool TCustomGrid::CanEditShow() {
    // Masks the options down to the two that matter: goEditing must be set and goRowSelect clear,
    // so a grid that selects whole rows shows no editor.
    if ((FOptions * TGridOptions{goRowSelect, goEditing}) != TGridOptions{goEditing}) return false;
    if (!FEditorMode || ComponentState().Contains(csDesigning) || !HandleAllocated()) return false;
    if (FOptions.Contains(goAlwaysShowEditor)) return true;
    const TCustomForm* form = GetParentForm(this);
    // Otherwise the focus must be on the grid or its editor. The null test keeps an editor not yet
    // created from matching a form without an active control.
    const TWinControl* active = form ? form->ActiveControl() : nullptr;
    return active == this || (active && active == FInplaceEdit);
}

TInplaceEdit* TCustomGrid::CreateEditor() {
    return new TInplaceEdit(this);
}

void TCustomGrid::SetEditorMode(bool Value) {
    if (Value)
        ShowEditor();
    else
        HideEditor();
}

void TCustomGrid::ShowEditor() {
    FEditorMode = true;
    UpdateEditor();
}

void TCustomGrid::ShowEditorChar(Char Ch) {
    ShowEditor();
    // CanEditShow may have kept the editor away; the character is then dropped.
    if (!FInplaceEdit || !FInplaceEdit->Visible()) return;
    // With the whole text selected, the character typed replaces it.
    FInplaceEdit->SelectAll();
    FInplaceEdit->Perform(WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(Ch)));
}

void TCustomGrid::HideEditor() {
    FEditorMode = false;
    if (!FInplaceEdit) return;
    // SetEditText may throw. The cell is still forgotten and the editor hidden before the error
    // goes on, so the refused text is not written again later.
    try {
        UpdateText();
    } catch (...) {
        DiscardEditText();
        FInplaceEdit->Hide();
        throw;
    }
    DiscardEditText();
    FInplaceEdit->Hide();
}

void TCustomGrid::UpdateText() {
    // DiscardEditText sets the cell to -1, -1, which turns this into a no-op.
    if (FInplaceCell.X >= 0 && FInplaceCell.Y >= 0)
        SetEditText(FInplaceCell.X, FInplaceCell.Y, FInplaceEdit->Text());
}

void TCustomGrid::UpdateEditor() {
    if (!CanEditShow()) return;
    auto load = [this] {
        FInplaceCell = FCurrent;
        FInplaceEdit->UpdateContents();
        FInplaceEdit->SelectAll();
    };
    if (!FInplaceEdit) {
        FInplaceEdit = CreateEditor();
        FInplaceEdit->SetGrid(this);
        FInplaceEdit->SetFont(Font());
        FInplaceEdit->SetParent(this);
        load();
    } else if (!(FInplaceCell == FCurrent)) {
        // The editor still holds the former cell's text, which must be written there before load()
        // replaces it.
        if (FInplaceEdit->Visible()) {
            UpdateText();
            DiscardEditText();
            FInplaceEdit->Hide();
        }
        load();
    }
    // The calls above run virtual methods such as SetEditText, which may change the mode, the
    // options or the focus, so the test is repeated.
    if (!CanEditShow()) return;
    const TRect where = CellRect(FCurrent.X, FCurrent.Y);
    // The current cell is out of view. FEditorMode stays on, so a later update can bring the
    // editor back.
    if (where.IsEmpty()) {
        FInplaceEdit->Hide();
        return;
    }
    if (!FInplaceEdit->Visible() || !FInplaceEdit->PosEqual(where)) FInplaceEdit->Move(where);
}

void TCustomGrid::InvalidateEditor() {
    // Forgetting the cell makes it differ from FCurrent, so UpdateEditor reloads the text without
    // writing the old one.
    DiscardEditText();
    UpdateEditor();
}

} // namespace fw
