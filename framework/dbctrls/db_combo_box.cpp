#include "framework/dbctrls/db_combo_box.h"

#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"
#include "framework/core/keys.h"
#include "framework/dbctrls/field_control.h"
#include "framework/stdctrls/edit.h"

namespace fw {

FW_IMPLEMENT_CLASS(TDBComboBox)

namespace {
const bool Registered = (RegisterClasses({TDBComboBox::StaticClass()}), true);

// Keys that change the text or the pick: they need the record editing first.
bool ChangesPick(Word Key, TShiftState Shift) {
    switch (Key) {
    case VK_BACK:
    case VK_DELETE:
    case VK_UP:
    case VK_DOWN:
        return true;
    case VK_INSERT:
        return Shift.Contains(ssShift);
    default:
        // Letters, digits, the numeric pad and the punctuation keys type a character.
        return Key == VK_SPACE || (Key >= '0' && Key <= 'Z') || (Key >= 0x60 && Key <= 0x6F) ||
               (Key >= 0xBA && Key <= 0xE2);
    }
}
} // namespace

void TDBComboBox::Published(TPublisher<TDBComboBox>& P) {
    PublishWinControl(P, clWindow, true);
    P.String("DataField", &TDBComboBox::DataField, &TDBComboBox::SetDataField, "");
    P.Component("DataSource", &TDBComboBox::DataSource, &TDBComboBox::SetDataSource);
    P.Int("DropDownCount", &TCustomComboBox::DropDownCount, &TCustomComboBox::SetDropDownCount, 8);
    P.Int("ItemHeight", &TCustomComboBox::ItemHeight, &TCustomComboBox::SetItemHeight, 16);
    P.Object("Items", &TCustomComboBox::Items, &TCustomComboBox::SetItems);
    P.Int("MaxLength", &TCustomComboBox::MaxLength, &TCustomComboBox::SetMaxLength, 0);
    P.Bool("ReadOnly", &TDBComboBox::ReadOnly, &TDBComboBox::SetReadOnly, false);
    P.Bool("Sorted", &TCustomComboBox::Sorted, &TCustomComboBox::SetSorted, false);
    P.Enum("Style", &TCustomComboBox::Style, &TCustomComboBox::SetStyle, csDropDown);
    P.Event("OnChange", &TCustomComboBox::OnChange);
    P.Event("OnDropDown", &TCustomComboBox::OnDropDown);
    P.Event("OnDrawItem", &TCustomComboBox::OnDrawItem);
    P.Event("OnMeasureItem", &TCustomComboBox::OnMeasureItem);
}

TDBComboBox::TDBComboBox(TComponent* AOwner)
    : TCustomComboBox(AOwner),
      FDataLink(NewFieldLink(
          this, [this](TObject*) { DataChange(); }, [this](TObject*) { EditingChange(); },
          [this](TObject*) { UpdateData(); })) {
    EditingChange();
}

void TDBComboBox::Destroy() {
    delete FDataLink;
    FDataLink = nullptr;
    inherited::Destroy();
}

String TDBComboBox::ComboText() const {
    if (Style() != csDropDownList) return Text();
    return ItemIndex() >= 0 ? Items()->Strings(ItemIndex()) : String();
}

void TDBComboBox::SetComboText(const String& Value) {
    if (Value == ComboText()) return;
    if (Style() == csDropDownList)
        SetItemIndex(Items()->IndexOf(Value));
    else
        SetText(Value);
}

void TDBComboBox::DataChange() {
    if (DroppedDown()) return;
    if (const TField* F = FDataLink->Field())
        SetComboText(F->Text());
    else
        SetComboText(ComponentState().Contains(csDesigning) ? Name() : "");
}

void TDBComboBox::EditingChange() {
    if (TCustomEdit* Edit = EditControl()) Edit->SetReadOnly(!FDataLink->Editing());
}

void TDBComboBox::UpdateData() {
    FDataLink->Field()->SetText(ComboText());
}

void TDBComboBox::Change() {
    FDataLink->SetModified();
    inherited::Change();
}

void TDBComboBox::Click() {
    FDataLink->Edit();
    inherited::Click();
    FDataLink->SetModified();
}

void TDBComboBox::DropDown() {
    FDataLink->Edit();
    inherited::DropDown();
}

void TDBComboBox::KeyDown(Word& Key, TShiftState Shift) {
    // The edit part hands its keys down here first, so a typed character starts the edit.
    if (Key == VK_ESCAPE && !DroppedDown()) {
        FDataLink->Reset();
        SelectAll();
        Key = 0;
    } else if (ChangesPick(Key, Shift) && !FDataLink->Edit()) {
        Key = 0;
    }
    if (Key) inherited::KeyDown(Key, Shift);
}

void TDBComboBox::KeyPress(Char& Key) {
    inherited::KeyPress(Key);
    if (Key && ChangesText(Key) && !FDataLink->Edit()) Key = 0;
}

void TDBComboBox::Dispatch(TMessage& Message) {
    if (Message.Msg == CM_GETDATALINK)
        Message.Result = reinterpret_cast<LRESULT>(FDataLink);
    else
        inherited::Dispatch(Message);
}

void TDBComboBox::CMExit(TMessage& Message) {
    TWinControl* Refocus = EditControl() ? static_cast<TWinControl*>(EditControl()) : this;
    try {
        UpdateRecordOnExit(FDataLink, Refocus);
    } catch (...) {
        SelectAll();
        throw;
    }
    inherited::CMExit(Message);
}

} // namespace fw
