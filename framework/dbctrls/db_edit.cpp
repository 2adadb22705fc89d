/*
 * Ties a masked edit to one dataset field through the link that TFieldControl holds: DataChange
 * carries the field's text into the edit and UpdateData carries it back. Focus decides which form
 * of the text is shown, so every real change of focus resets the link to load it again. Keys, cut
 * and paste that would alter the text first ask the link to start editing and are dropped when it
 * refuses.
 */
#include "framework/dbctrls/db_edit.h"

#include "framework/backends/backend.h"
#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"
#include "framework/core/keys.h"
#include "framework/dbctrls/field_control.h"

namespace fw {

FW_IMPLEMENT_CLASS(TDBEdit)

namespace {
// The comma expression runs the registration during static initialisation; the bool exists only to
// carry it.
const bool Registered = (RegisterClasses({TDBEdit::StaticClass()}), true);
}

void TDBEdit::Published(TPublisher<TDBEdit>& P) {
    PublishWinControl(P, clWindow, true);
    P.Bool("AutoSelect", &TCustomEdit::AutoSelect, &TCustomEdit::SetAutoSelect, true);
    P.Bool("AutoSize", &TCustomEdit::AutoSize, &TCustomEdit::SetAutoSize, true);
    P.Enum("BorderStyle", &TCustomEdit::BorderStyle, &TCustomEdit::SetBorderStyle, bsSingle);
    P.Enum("CharCase", &TCustomEdit::CharCase, &TCustomEdit::SetCharCase, ecNormal);
    P.String("DataField", &TDBEdit::DataField, &TDBEdit::SetDataField, "");
    P.Component("DataSource", &TDBEdit::DataSource, &TDBEdit::SetDataSource);
    P.Bool("HideSelection", &TCustomEdit::HideSelection, &TCustomEdit::SetHideSelection, true);
    P.Int("MaxLength", &TCustomEdit::MaxLength, &TCustomEdit::SetMaxLength, 0);
    P.Bool("ReadOnly", &TDBEdit::ReadOnly, &TDBEdit::SetReadOnly, false);
    P.Event("OnChange", &TCustomEdit::OnChange);
}

TDBEdit::TDBEdit(TComponent* AOwner)
    : TCustomMaskEdit(AOwner),
      TFieldControl(
          this, [this](TObject*) { DataChange(); }, nullptr, [this](TObject*) { UpdateData(); }) {
    FControlStyle.Include(csReplicatable);
}

void TDBEdit::Destroy() {
    // The link's callbacks capture this control, so the link is released before the base is torn
    // down.
    ReleaseDataLink();
    inherited::Destroy();
}

void TDBEdit::DataChange() {
    TField* F = FDataLink->Field();
    if (!F) {
        SetEditMask("");
        SetEditText(ComponentState().Contains(csDesigning) ? Name() : "");
        return;
    }
    // A string field of size 20 without a mask limits typing to 20; a masked or non-string field
    // passes 0.
    SetMaxLength(F->DataType() == ftString && F->EditMask().empty() ? F->Size() : 0);
    if (FFocused && FDataLink->CanModify()) {
        // The mask is set before the text in both branches, so the text is taken under the mask
        // meant for it.
        SetEditMask(F->EditMask());
        SetText(F->Text());
    } else {
        SetEditMask("");
        SetEditText(F->DisplayText());
    }
}

void TDBEdit::UpdateData() {
    ValidateEdit();
    FDataLink->Field()->SetText(Text());
}

void TDBEdit::SetFocused(bool Value) {
    // A repeated call must not reset the link, which would replace typed text with the field's
    // value.
    if (FFocused == Value) return;
    FFocused = Value;
    FDataLink->Reset();
}

void TDBEdit::Change() {
    // The link is marked first, so change handlers run by the base already find it modified.
    FDataLink->SetModified();
    inherited::Change();
}

void TDBEdit::KeyDown(Word& Key, TShiftState Shift) {
    inherited::KeyDown(Key, Shift);
    // Delete and Shift+Insert send no character, so KeyPress would not see them.
    const bool Changing = Key == VK_DELETE || (Key == VK_INSERT && Shift.Contains(ssShift));
    if (Changing && !FDataLink->Edit()) Key = 0;
}

void TDBEdit::KeyPress(Char& Key) {
    // Esc is the link's reset (the field's value), not the mask's (the text at entry).
    if (Key == static_cast<Char>(VK_ESCAPE)) {
        // Calls past the mask edit's own Esc handling; a handler that alters the key has consumed
        // it.
        TCustomEdit::KeyPress(Key);
        if (Key != static_cast<Char>(VK_ESCAPE)) return;
        FDataLink->Reset();
        SelectAll();
        Key = 0;
        return;
    }
    inherited::KeyPress(Key);
    if (!Key || !ChangesText(Key)) return;
    const TField* F = FDataLink->Field();
    // Codes below 32, such as backspace (8), skip the field's test but still need Edit. The cast
    // keeps characters above 127 from comparing as negative.
    if (F && static_cast<unsigned char>(Key) >= 32 && !F->IsValidChar(Key)) {
        MessageBeep(0);
        Key = 0;
    } else if (!FDataLink->Edit()) {
        Key = 0;
    }
}

void TDBEdit::Dispatch(TMessage& Message) {
    const bool Changes = Message.Msg == WM_CUT || Message.Msg == WM_PASTE;
    if (AnswerDataLink(Message)) return;
    if (!Changes || FDataLink->Edit()) inherited::Dispatch(Message);
}

void TDBEdit::CMEnter(TMessage& Message) {
    SetFocused(true);
    inherited::CMEnter(Message);
}

void TDBEdit::CMExit(TMessage& Message) {
    try {
        UpdateRecordOnExit(FDataLink, this);
    } catch (...) {
        // A failed update keeps FFocused true, so the edit text stays up for correction while the
        // exception goes on.
        SelectAll();
        throw;
    }
    SetFocused(false);
    inherited::CMExit(Message);
}

} // namespace fw
