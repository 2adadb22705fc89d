/*
 * Remembers the speed button that opened the form and lets it pop up when the form closes, with
 * free notifications clearing the pointer if the button is destroyed first.
 */
#include "vantic/records/record_edit_form.h"

#include "framework/core/class_impl.h"

namespace vantic {

FW_IMPLEMENT_CLASS(TfrmRecordEdit)

void TfrmRecordEdit::Published(fw::TPublisher<TfrmRecordEdit>& P) {
    P.Field("Navigator", &TfrmRecordEdit::Navigator);
    P.Field("EditWindow", &TfrmRecordEdit::EditWindow);
    P.Field("StatusBar", &TfrmRecordEdit::StatusBar);
    P.Method("FormClose", &TfrmRecordEdit::FormClose);
}

void TfrmRecordEdit::SetOpener(fw::TSpeedButton* Value) {
    if (Value == FOpener) return;
    if (FOpener) FOpener->RemoveFreeNotification(this);
    FOpener = Value;
    if (Value) Value->FreeNotification(this);
}

void TfrmRecordEdit::Notification(fw::TComponent* AComponent, fw::TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    if (Operation == fw::opRemove && AComponent == FOpener) FOpener = nullptr;
}

void TfrmRecordEdit::FormClose(fw::TObject*, fw::TCloseAction&) {
    if (!FOpener) return;
    // A grouped speed button that is down refuses to come up unless AllowAllUp is set, so this
    // precedes SetDown.
    FOpener->SetAllowAllUp(true);
    FOpener->SetDown(false);
}

} // namespace vantic
