#include "framework/dbctrls/field_control.h"

namespace fw {

TFieldDataLink* NewFieldLink(TComponent* Control, TNotifyEvent DataChange, TNotifyEvent EditingChange,
                             TNotifyEvent UpdateData) {
    auto* Link = new TFieldDataLink;
    Link->SetControl(Control);
    Link->OnDataChange = std::move(DataChange);
    Link->OnEditingChange = std::move(EditingChange);
    Link->OnUpdateData = std::move(UpdateData);
    return Link;
}

void UpdateRecordOnExit(TFieldDataLink* Link, TWinControl* Refocus) {
    try {
        Link->UpdateRecord();
    } catch (...) {
        Refocus->SetFocus();
        throw;
    }
}

bool ChangesText(Char Key) {
    const auto Code = static_cast<unsigned char>(Key);
    return Code >= 32 || Code == 8 || Code == 22 || Code == 24;
}

} // namespace fw
