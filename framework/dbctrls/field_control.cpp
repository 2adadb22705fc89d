/*
 * Joins a control to its field link, answers messages that ask for the link, and holds the exit
 * and typing rules.
 */
#include "framework/dbctrls/field_control.h"

namespace fw {

TFieldControl::TFieldControl(TComponent* Control, TNotifyEvent DataChange, TNotifyEvent EditingChange,
                             TNotifyEvent UpdateData)
    : FDataLink(new TFieldDataLink) {
    FDataLink->SetControl(Control);
    FDataLink->OnDataChange = std::move(DataChange);
    FDataLink->OnEditingChange = std::move(EditingChange);
    FDataLink->OnUpdateData = std::move(UpdateData);
}

void TFieldControl::ReleaseDataLink() {
    delete FDataLink;
    // Cleared because the destructor deletes the pointer again, and deleting null does nothing.
    FDataLink = nullptr;
}

bool TFieldControl::AnswerDataLink(TMessage& Message) const {
    if (Message.Msg != CM_GETDATALINK) return false;
    Message.Result = reinterpret_cast<LRESULT>(FDataLink);
    return true;
}

void UpdateRecordOnExit(TDataLink* Link, TWinControl* Refocus) {
    try {
        Link->UpdateRecord();
    } catch (...) {
        Refocus->SetFocus();
        throw;
    }
}

bool ChangesText(Char Key) {
    // As an unsigned value the byte 0xE9 is 233 and passes the test below; a signed char would
    // make it negative.
    const auto Code = static_cast<unsigned char>(Key);
    return Code >= 32 || Code == 8 || Code == 22 || Code == 24;
}

} // namespace fw
