/*
 * Shows a bound field's value as the panel's caption. The binding's data link calls DataChange,
 * which copies the field's AsString. The loading and notification hooks run the panel's inherited
 * step and then the binding's, while Dispatch offers a message to the binding first.
 */
#include "vantic/base/db_panel.h"

#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"

namespace vantic {

FW_IMPLEMENT_CLASS(TxkCustomDBPanel)
FW_IMPLEMENT_CLASS(TxkDBPanel)

namespace {
// The comma operator makes the registration call an initializer, so it runs at start-up.
const bool Registered = (fw::RegisterClasses({TxkDBPanel::StaticClass()}), true);
}

TxkCustomDBPanel::TxkCustomDBPanel(fw::TComponent* AOwner) : TxkCustomPanel(AOwner), TxkFieldBinding(this) {
    BindAtDesignTime(AOwner);
}

void TxkCustomDBPanel::Destroy() {
    // The link is released first, while the panel it calls back into is still whole.
    ReleaseDataLink();
    inherited::Destroy();
}

void TxkCustomDBPanel::Loaded() {
    inherited::Loaded();
    BindingLoaded();
}

void TxkCustomDBPanel::Notification(fw::TComponent* AComponent, fw::TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    BindingNotification(AComponent, Operation);
}

void TxkCustomDBPanel::Dispatch(fw::TMessage& Message) {
    if (!AnswerDataLink(Message)) inherited::Dispatch(Message);
}

void TxkCustomDBPanel::DataChange(fw::TObject*) {
    if (fw::TField* field = Field()) SetCaption(field->AsString());
}

std::string TxkCustomDBPanel::GetDataField() {
    return DataField();
}

fw::TDataSource* TxkCustomDBPanel::GetDataSource() {
    return DataSource();
}

void TxkDBPanel::Published(fw::TPublisher<TxkDBPanel>& P) {
    PublishStandardPanel(P);
    P.String("DataField", &TxkDBPanel::GetDataField, &TxkDBPanel::SetDataField, "");
    P.Component("DataSource", &TxkDBPanel::GetDataSource, &TxkDBPanel::SetDataSource);
}

} // namespace vantic
