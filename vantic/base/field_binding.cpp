/*
 * Ties a control to a dataset field through a data link whose events are forwarded to the
 * control's handlers. A field name the open dataset does not know is held as pending, and is tried
 * again when the data source is set or loading ends.
 */
#include "vantic/base/field_binding.h"

namespace vantic {

TxkFieldBinding::TxkFieldBinding(fw::TComponent* Control)
    : fw::TFieldControl(
          Control, [this](fw::TObject* Sender) { DataChange(Sender); },
          [this](fw::TObject* Sender) { EditingChange(Sender); },
          [this](fw::TObject* Sender) { UpdateData(Sender); }) {
    FDataLink->OnActiveChange = [this](fw::TObject* Sender) { ActiveChange(Sender); };
}

void TxkFieldRules::SetDataSource(fw::TFieldDataLink* Link, fw::TDataSource* Value) {
    if (Value != Link->DataSource()) Link->SetDataSource(Value);
    // Asks the source to announce its removal even if another owner holds it; Notification then
    // detaches the link.
    if (Value) Value->FreeNotification(Link->Control());
    if (FPending) {
        // A copy is passed because SetDataField may write FPendingField while it still reads its
        // argument.
        const std::string name = FPendingField;
        SetDataField(Link, name);
        FPending = false;
    }
}

void TxkFieldRules::SetDataField(fw::TFieldDataLink* Link, const std::string& Value) {
    if (Value == Link->FieldName()) return;
    // Only an active link can look a name up. An inactive one takes it unchecked, as does Loaded.
    if (Link->Active() && !Value.empty()) {
        if (Link->DataSet()->FindField(Value)) {
            Link->SetFieldName(Value);
        } else {
            FPendingField = Value;
            FPending = true;
        }
        return;
    }
    Link->SetFieldName(Value);
}

void TxkFieldRules::Loaded(fw::TFieldDataLink* Link) {
    if (!FPending) return;
    FPending = false;
    Link->SetFieldName(FPendingField);
}

void TxkFieldRules::Notification(fw::TFieldDataLink* Link, fw::TComponent* AComponent,
                                 fw::TOperation Operation) {
    if (Operation == fw::opRemove && Link && AComponent == Link->DataSource()) SetDataSource(Link, nullptr);
}

void TxkFieldBinding::SetDataSource(fw::TDataSource* Value) {
    FRules.SetDataSource(FDataLink, Value);
}

void TxkFieldBinding::SetDataField(const std::string& Value) {
    FRules.SetDataField(FDataLink, Value);
}

void TxkFieldBinding::BindAtDesignTime(fw::TComponent* AOwner) {
    if (Designing()) SetDataSource(xkFirstDataSource(AOwner));
}

void TxkFieldBinding::BindingLoaded() {
    FRules.Loaded(FDataLink);
}

void TxkFieldBinding::BindingNotification(fw::TComponent* AComponent, fw::TOperation Operation) {
    FRules.Notification(FDataLink, AComponent, Operation);
}

} // namespace vantic
