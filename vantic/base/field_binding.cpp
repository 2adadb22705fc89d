#include "vantic/base/field_binding.h"

namespace vantic {

void TxkFieldBinding::SetDataSource(fw::TDataSource* Value) {
    if (Value != FLink->DataSource()) FLink->SetDataSource(Value);
    if (FPending) {
        const std::string name = FPendingField;
        SetDataField(name);
        FPending = false;
    }
}

void TxkFieldBinding::SetDataField(const std::string& Value) {
    if (Value == FLink->FieldName()) return;
    if (FLink->Active() && !Value.empty()) {
        if (FLink->DataSet()->FindField(Value)) {
            FLink->SetFieldName(Value);
        } else {
            FPendingField = Value;
            FPending = true;
        }
        return;
    }
    FLink->SetFieldName(Value);
}

} // namespace vantic
