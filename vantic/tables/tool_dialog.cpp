/*
 * Ties the dialog component to a data source through an owned data link: the setter registers for
 * the source's removal notice, and Notification then clears the link.
 */
#include "vantic/tables/tool_dialog.h"

#include "framework/core/class_impl.h"
#include "vantic/foundation/data_sources.h"

namespace vantic {

FW_IMPLEMENT_CLASS(TxkToolDialog)

TxkToolDialog::TxkToolDialog(fw::TComponent* AOwner, const std::string& Caption)
    : fw::TComponent(AOwner), FDataLink(new fw::TDataLink), FCaption(Caption) {
    if (ComponentState().Contains(fw::csDesigning)) SetDataSource(xkFirstDataSource(AOwner));
}

void TxkToolDialog::Destroy() {
    delete FDataLink;
    // Null lets Notification skip the link if it runs during the inherited teardown.
    FDataLink = nullptr;
    inherited::Destroy();
}

void TxkToolDialog::SetDataSource(fw::TDataSource* Value) {
    FDataLink->SetDataSource(Value);
    if (Value) Value->FreeNotification(this);
}

void TxkToolDialog::Notification(fw::TComponent* AComponent, fw::TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    // The FDataLink test must precede DataSource(), which dereferences it.
    if (Operation == fw::opRemove && FDataLink && AComponent == DataSource()) SetDataSource(nullptr);
}

void TxkToolDialog::TriggerHelpButtonClickEvent() {
    if (OnHelpButtonClick) OnHelpButtonClick(this);
}

} // namespace vantic
