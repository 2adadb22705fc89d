/*
 * Keeps a list box's picked line in step with the text of a field. DataChange picks the line equal
 * to the field's text, and UpdateData writes the picked line back. The mouse and keyboard handlers
 * ask the data link for edit mode before the list may change its pick, and Click then marks the
 * record modified. Esc drops the change through the link, and leaving the control writes it.
 */
#include "framework/dbctrls/db_list_box.h"

#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"
#include "framework/core/keys.h"
#include "framework/dbctrls/field_control.h"
#include "framework/stdctrls/published_controls.h"

namespace fw {

FW_IMPLEMENT_CLASS(TDBListBox)

namespace {
const bool Registered = (RegisterClasses({TDBListBox::StaticClass()}), true);
}

void TDBListBox::Published(TPublisher<TDBListBox>& P) {
    PublishWinControl(P, clWindow, true);
    P.Enum("BorderStyle", &TCustomListBox::BorderStyle, &TCustomListBox::SetBorderStyle, bsSingle);
    P.String("DataField", &TDBListBox::DataField, &TDBListBox::SetDataField, "");
    P.Component("DataSource", &TDBListBox::DataSource, &TDBListBox::SetDataSource);
    P.Bool("IntegralHeight", &TCustomListBox::IntegralHeight, &TCustomListBox::SetIntegralHeight, false);
    P.Object("Items", &TCustomListBox::Items, &TCustomListBox::SetItems);
    P.Bool("ReadOnly", &TDBListBox::ReadOnly, &TDBListBox::SetReadOnly, false);
    P.Enum("Style", &TCustomListBox::Style, &TCustomListBox::SetStyle, lbStandard);
    P.Event("OnDrawItem", &TCustomListBox::OnDrawItem);
    P.Event("OnMeasureItem", &TCustomListBox::OnMeasureItem);
}

TDBListBox::TDBListBox(TComponent* AOwner)
    : TCustomListBox(AOwner),
      TFieldControl(
          this, [this](TObject*) { DataChange(); }, nullptr, [this](TObject*) { UpdateData(); }) {}

void TDBListBox::Destroy() {
    // The link's callbacks capture this control, so the link is released before the control goes.
    ReleaseDataLink();
    inherited::Destroy();
}

void TDBListBox::DataChange() {
    const TField* F = FDataLink->Field();
    SetItemIndex(F ? Items()->IndexOf(F->Text()) : -1);
}

void TDBListBox::UpdateData() {
    // Without a picked line the field gets an empty text. A field has to be bound when this runs.
    FDataLink->Field()->SetText(ItemIndex() >= 0 ? Items()->Strings(ItemIndex()) : String());
}

void TDBListBox::Click() {
    // If the record cannot be edited, the inherited click handling is skipped too and nothing is
    // marked modified.
    if (!FDataLink->Edit()) return;
    inherited::Click();
    FDataLink->SetModified();
}

void TDBListBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // A read-only list takes the focus but keeps its pick.
    if (FDataLink->Edit())
        inherited::MouseDown(Button, Shift, X, Y);
    else if (CanFocus())
        SetFocus();
}

void TDBListBox::KeyDown(Word& Key, TShiftState Shift) {
    switch (Key) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        // These keys would move the pick, so a refused edit clears the key and the list does not
        // see it. Other keys pass without asking for edit mode.
        if (!FDataLink->Edit()) Key = 0;
        break;
    default:
        break;
    }
    if (Key) inherited::KeyDown(Key, Shift);
}

void TDBListBox::KeyPress(Char& Key) {
    if (Key == static_cast<Char>(VK_ESCAPE)) {
        FDataLink->Reset();
        Key = 0;
    } else if (static_cast<unsigned char>(Key) >= 32 && !FDataLink->Edit()) {
        Key = 0;
    }
    if (Key) inherited::KeyPress(Key);
}

void TDBListBox::Dispatch(TMessage& Message) {
    if (!AnswerDataLink(Message)) inherited::Dispatch(Message);
}

void TDBListBox::CMExit(TMessage& Message) {
    // Writes the pick before the inherited exit, which is not reached if the write throws.
    UpdateRecordOnExit(FDataLink, this);
    inherited::CMExit(Message);
}

} // namespace fw
