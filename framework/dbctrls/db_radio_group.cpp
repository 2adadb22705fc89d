/*
 * Keeps FValue as the one value between the field and the buttons. A field change enters through
 * DataChange and SetValue, which checks the matching button; a user's click runs the other way,
 * from ButtonValue to SetValue, and UpdateData later writes FValue to the field. FInSetValue keeps
 * checks made by code from being taken for clicks.
 */
#include "framework/dbctrls/db_radio_group.h"

#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"
#include "framework/core/keys.h"
#include "framework/dbctrls/field_control.h"
#include "framework/stdctrls/radio_button.h"

#include <algorithm>

namespace fw {

FW_IMPLEMENT_CLASS(TDBRadioGroup)

namespace {
const bool Registered = (RegisterClasses({TDBRadioGroup::StaticClass()}), true);
}

void TDBRadioGroup::Published(TPublisher<TDBRadioGroup>& P) {
    PublishWinControl(P, clBtnFace, false, true);
    P.String("Caption", &TControl::Caption, &TControl::SetCaption, "");
    P.Int("Columns", &TCustomRadioGroup::Columns, &TCustomRadioGroup::SetColumns, 1);
    P.String("DataField", &TDBRadioGroup::DataField, &TDBRadioGroup::SetDataField, "");
    P.Component("DataSource", &TDBRadioGroup::DataSource, &TDBRadioGroup::SetDataSource);
    P.Object("Items", &TCustomRadioGroup::Items, &TCustomRadioGroup::SetItems);
    P.Bool("ReadOnly", &TDBRadioGroup::ReadOnly, &TDBRadioGroup::SetReadOnly, false);
    P.Object("Values", &TDBRadioGroup::Values, &TDBRadioGroup::SetValues);
    P.Event("OnChange", &TDBRadioGroup::OnChange);
}

TDBRadioGroup::TDBRadioGroup(TComponent* AOwner)
    : TCustomRadioGroup(AOwner),
      TFieldControl(
          this, [this](TObject*) { DataChange(); }, nullptr, [this](TObject*) { UpdateData(); }),
      FValues(new TStringList) {
    // Captures this and reads the items, so editing one line of Values is enough to check the
    // right button again.
    FValues->OnChange = [this](TObject*) { SelectValueButton(); };
}

TDBRadioGroup::~TDBRadioGroup() {
    delete FValues;
}

void TDBRadioGroup::Destroy() {
    ReleaseDataLink();
    inherited::Destroy();
}

// With Items "Yes", "No" and Values holding only "Y", button 0 stands for "Y" and button 1 for
// "No". An empty line in Values counts as missing.
String TDBRadioGroup::ButtonValue(int Index) const {
    if (Index < FValues->Count() && !FValues->Strings(Index).empty()) return FValues->Strings(Index);
    return Index < Items()->Count() ? Items()->Strings(Index) : String();
}

void TDBRadioGroup::SetValue(const String& Value) {
    // An equal value fires no OnChange, which also ends the round from Click back to here.
    if (Value == FValue) return;
    FValue = Value;
    SelectValueButton();
    Change();
}

void TDBRadioGroup::SelectValueButton() {
    // SetItemIndex can lead to Click, which returns at once while this is set. Among equal values
    // the first button wins.
    FInSetValue = true;
    int Index = 0;
    while (Index < Items()->Count() && ButtonValue(Index) != FValue) ++Index;
    SetItemIndex(Index < Items()->Count() ? Index : -1);
    FInSetValue = false;
}

void TDBRadioGroup::DataChange() {
    const TField* F = FDataLink->Field();
    SetValue(F ? F->Text() : String());
}

void TDBRadioGroup::UpdateData() {
    // Writes FValue rather than the checked button's value, so a text that matches no button is
    // kept.
    FDataLink->Field()->SetText(FValue);
}

void TDBRadioGroup::Click() {
    if (FInSetValue) return;
    inherited::Click();
    if (ItemIndex() >= 0) SetValue(ButtonValue(ItemIndex()));
    if (FDataLink->Editing()) FDataLink->SetModified();
}

void TDBRadioGroup::Change() {
    if (OnChange) OnChange(this);
}

void TDBRadioGroup::KeyPress(Char& Key) {
    inherited::KeyPress(Key);
    if (Key == static_cast<Char>(VK_ESCAPE)) {
        FDataLink->Reset();
        Key = 0;
    } else if ((Key == ' ' || Key == '\b') && !FDataLink->Edit()) {
        Key = 0;
    }
}

void TDBRadioGroup::Dispatch(TMessage& Message) {
    if (!AnswerDataLink(Message)) inherited::Dispatch(Message);
}

void TDBRadioGroup::CMExit(TMessage& Message) {
    // The group takes no focus itself: the error returns it to the checked (or the first) button.
    TWinControl* Refocus = this;
    // ItemIndex is -1 with nothing checked, and max turns that into button 0.
    if (ButtonCount() > 0) Refocus = Buttons(std::max(ItemIndex(), 0));
    UpdateRecordOnExit(FDataLink, Refocus);
    inherited::CMExit(Message);
}

} // namespace fw
