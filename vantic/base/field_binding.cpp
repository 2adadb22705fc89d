#include "vantic/base/field_binding.h"

namespace vantic {

TxkFieldBinding::TxkFieldBinding(fw::TComponent* Control)
    : fw::TFieldControl(
          Control, [this](fw::TObject* Sender) { DataChange(Sender); },
          [this](fw::TObject* Sender) { EditingChange(Sender); },
          [this](fw::TObject* Sender) { UpdateData(Sender); }) {
    FDataLink->OnActiveChange = [this](fw::TObject* Sender) { ActiveChange(Sender); };
}

void TxkFieldBinding::SetDataSource(fw::TDataSource* Value) {
    if (Value != FDataLink->DataSource()) FDataLink->SetDataSource(Value);
    if (Value) Value->FreeNotification(FDataLink->Control());
    if (FPending) {
        const std::string name = FPendingField;
        SetDataField(name);
        FPending = false;
    }
}

void TxkFieldBinding::SetDataField(const std::string& Value) {
    if (Value == FDataLink->FieldName()) return;
    if (FDataLink->Active() && !Value.empty()) {
        if (FDataLink->DataSet()->FindField(Value)) {
            FDataLink->SetFieldName(Value);
        } else {
            FPendingField = Value;
            FPending = true;
        }
        return;
    }
    FDataLink->SetFieldName(Value);
}

void TxkFieldBinding::BindAtDesignTime(fw::TComponent* AOwner) {
    if (Designing()) SetDataSource(xkFirstDataSource(AOwner));
}

void TxkFieldBinding::BindingLoaded() {
    if (!FPending) return;
    FPending = false;
    FDataLink->SetFieldName(FPendingField);
}

void TxkFieldBinding::BindingNotification(fw::TComponent* AComponent, fw::TOperation Operation) {
    if (Operation == fw::opRemove && FDataLink && AComponent == FDataLink->DataSource())
        SetDataSource(nullptr);
}

} // namespace vantic
