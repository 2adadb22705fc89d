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

TDBMemo::TDBMemo(TComponent* AOwner)
    : TCustomMemo(AOwner),
      TFieldControl(
          this, [this](TObject*) { DataChange(); }, nullptr, [this](TObject*) { UpdateData(); }) {
    FControlStyle.Include(csReplicatable);
}

void TDBMemo::Destroy() {
    ReleaseDataLink();
    inherited::Destroy();
}

void TDBMemo::SetAutoDisplay(bool Value) {
    if (FAutoDisplay == Value) return;
    FAutoDisplay = Value;
    if (Value) LoadMemo();
}

void TDBMemo::LoadMemo() {
    const TField* F = FDataLink->Field();
    if (FMemoLoaded || !F || !F->IsBlob()) return;
    SetText(F->AsString());
    FMemoLoaded = true;
}

void TDBMemo::DataChange() {
    const TField* F = FDataLink->Field();
    FMemoLoaded = false;
    if (!F) {
        SetText(ComponentState().Contains(csDesigning) ? Name() : "");
    } else if (F->IsBlob()) {
        if (FAutoDisplay)
            LoadMemo();
        else
            SetText("(" + F->DisplayText() + ")");
    } else {
        SetText(FFocused && FDataLink->CanModify() ? F->Text() : F->DisplayText());
        FMemoLoaded = true;
    }
}

void TDBMemo::UpdateData() {
    FDataLink->Field()->SetAsString(Text());
}

void TDBMemo::SetFocused(bool Value) {
    if (FFocused == Value) return;
    FFocused = Value;
    const TField* F = FDataLink->Field();
    if (F && !F->IsBlob()) FDataLink->Reset();
}

void TDBMemo::Change() {
    if (FMemoLoaded) FDataLink->SetModified();
    inherited::Change();
}

void TDBMemo::KeyDown(Word& Key, TShiftState Shift) {
    inherited::KeyDown(Key, Shift);
    const bool Changing = Key == VK_DELETE || (Key == VK_INSERT && Shift.Contains(ssShift));
    if (FMemoLoaded && Changing && !FDataLink->Edit()) Key = 0;
}

void TDBMemo::KeyPress(Char& Key) {
    inherited::KeyPress(Key);
    if (!Key) return;
    if (Key == static_cast<Char>(VK_ESCAPE)) {
        FDataLink->Reset();
        Key = 0;
    } else if (!FMemoLoaded) {
        if (Key == static_cast<Char>(VK_RETURN)) LoadMemo();
        Key = 0;
    } else if ((ChangesText(Key) || Key == '\r' || Key == '\t') && !FDataLink->Edit()) {
        Key = 0;
    }
}

void TDBMemo::Dispatch(TMessage& Message) {
    const bool Changes = Message.Msg == WM_CUT || Message.Msg == WM_PASTE;
    if (AnswerDataLink(Message)) return;
    if (!Changes || (FMemoLoaded && FDataLink->Edit())) inherited::Dispatch(Message);
}

void TDBMemo::CMEnter(TMessage& Message) {
    SetFocused(true);
    inherited::CMEnter(Message);
}

void TDBMemo::CMExit(TMessage& Message) {
    UpdateRecordOnExit(FDataLink, this);
    SetFocused(false);
    inherited::CMExit(Message);
}

} // namespace fw
