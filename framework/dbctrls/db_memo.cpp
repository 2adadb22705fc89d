/*
 * Edits a field's text in a multi-line box. Ordinary fields are shown at once, while blob fields
 * go through ShowField and may stand as a placeholder until loaded. Keys, cut and paste pass only
 * when content is loaded and the data link agrees to edit, and leaving the control writes the text
 * back.
 */
#include "framework/dbctrls/db_memo.h"

#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"
#include "framework/core/keys.h"
#include "framework/dbctrls/field_control.h"

namespace fw {

FW_IMPLEMENT_CLASS(TDBMemo)

namespace {
const bool Registered = (RegisterClasses({TDBMemo::StaticClass()}), true);
}

void TDBMemo::Published(TPublisher<TDBMemo>& P) {
    PublishWinControl(P, clWindow, true);
    P.Bool("AutoDisplay", &TDBMemo::AutoDisplay, &TDBMemo::SetAutoDisplay, true);
    P.Enum("BorderStyle", &TCustomEdit::BorderStyle, &TCustomEdit::SetBorderStyle, bsSingle);
    P.String("DataField", &TDBMemo::DataField, &TDBMemo::SetDataField, "");
    P.Component("DataSource", &TDBMemo::DataSource, &TDBMemo::SetDataSource);
    P.Int("MaxLength", &TCustomEdit::MaxLength, &TCustomEdit::SetMaxLength, 0);
    P.Bool("ReadOnly", &TDBMemo::ReadOnly, &TDBMemo::SetReadOnly, false);
    P.Enum("ScrollBars", &TCustomMemo::ScrollBars, &TCustomMemo::SetScrollBars, ssNone);
    P.Bool("WantReturns", &TCustomMemo::WantReturns, &TCustomMemo::SetWantReturns, true);
    P.Bool("WantTabs", &TCustomMemo::WantTabs, &TCustomMemo::SetWantTabs, false);
    P.Bool("WordWrap", &TCustomMemo::WordWrap, &TCustomMemo::SetWordWrap, true);
    P.Event("OnChange", &TCustomEdit::OnChange);
}

TDBMemo::TDBMemo(TComponent* AOwner) : TCustomMemo(AOwner), TBlobFieldControl(this) {
    FControlStyle.Include(csReplicatable);
}

void TDBMemo::Destroy() {
    ReleaseDataLink();
    inherited::Destroy();
}

void TDBMemo::DataChange() {
    const TField* F = FDataLink->Field();
    if (!F || F->IsBlob()) {
        ShowField();
        return;
    }
    // The editing form of the text is used only while the memo has the focus and the field can be
    // changed.
    SetText(FFocused && FDataLink->CanModify() ? F->Text() : F->DisplayText());
    SetContentLoaded();
}

void TDBMemo::LoadContent() {
    SetText(FDataLink->Field()->AsString());
}

void TDBMemo::ShowPlaceholder() {
    SetText(Placeholder());
}

void TDBMemo::UpdateData() {
    FDataLink->Field()->SetAsString(Text());
}

void TDBMemo::SetFocused(bool Value) {
    if (FFocused == Value) return;
    FFocused = Value;
    const TField* F = FDataLink->Field();
    // An ordinary field has separate display and editing texts, so it is read again on a change of
    // focus. FFocused is set beforehand because DataChange reads it.
    if (F && !F->IsBlob()) FDataLink->Reset();
}

void TDBMemo::Change() {
    // Putting up the placeholder must not count as a user's edit.
    if (ContentLoaded()) FDataLink->SetModified();
    inherited::Change();
}

void TDBMemo::KeyDown(Word& Key, TShiftState Shift) {
    inherited::KeyDown(Key, Shift);
    // Delete and Shift+Insert change the text without a character that KeyPress could stop, so the
    // edit is started or refused here.
    const bool Changing = Key == VK_DELETE || (Key == VK_INSERT && Shift.Contains(ssShift));
    if (Changing && (!ContentLoaded() || !FDataLink->Edit())) Key = 0;
}

void TDBMemo::KeyPress(Char& Key) {
    inherited::KeyPress(Key);
    if (!Key) return;
    if (Key == static_cast<Char>(VK_ESCAPE)) {
        FDataLink->Reset();
        Key = 0;
    } else if (!ContentLoaded()) {
        // On a placeholder Enter loads the content, and other characters are swallowed.
        if (Key == static_cast<Char>(VK_RETURN)) LoadMemo();
        Key = 0;
    } else if ((ChangesText(Key) || Key == '\r' || Key == '\t') && !FDataLink->Edit()) {
        Key = 0;
    }
}

void TDBMemo::Dispatch(TMessage& Message) {
    const bool Changes = Message.Msg == WM_CUT || Message.Msg == WM_PASTE;
    if (AnswerDataLink(Message)) return;
    if (Message.Msg == WM_LBUTTONDBLCLK) LoadMemo();
    // ContentLoaded is tested first, so a paste onto a placeholder is dropped without starting an
    // edit.
    if (!Changes || (ContentLoaded() && FDataLink->Edit())) inherited::Dispatch(Message);
}

void TDBMemo::CMEnter(TMessage& Message) {
    SetFocused(true);
    inherited::CMEnter(Message);
}

void TDBMemo::CMExit(TMessage& Message) {
    // The text is written before the focus flag changes, since the Reset in SetFocused would put
    // the field's value back over it.
    UpdateRecordOnExit(FDataLink, this);
    SetFocused(false);
    inherited::CMExit(Message);
}

} // namespace fw
