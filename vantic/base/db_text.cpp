/*
 * Shows a bound field's display text on the label. Normally the data link calls DataChange, which
 * stores the text as the caption, and painting reads the caption. When a copy of the control is
 * painted, the text comes straight from the field instead.
 */
#include "vantic/base/db_text.h"

#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"

namespace vantic {

FW_IMPLEMENT_CLASS(TxkCustomDBText)
FW_IMPLEMENT_CLASS(TxkDBText)

namespace {
const bool Registered = (fw::RegisterClasses({TxkDBText::StaticClass()}), true);
}

TxkCustomDBText::TxkCustomDBText(fw::TComponent* AOwner) : TxkCustomText(AOwner), TxkFieldBinding(this) {
    fw::TControlStyle style = ControlStyle();
    style.Include(fw::csReplicatable);
    SetControlStyle(style);
    setAutoSize(false);
    BindAtDesignTime(AOwner);
}

void TxkCustomDBText::Destroy() {
    ReleaseDataLink();
    inherited::Destroy();
}

std::string TxkCustomDBText::GetFieldText() {
    fw::TField* field = Field();
    return field ? field->DisplayText() : std::string();
}

void TxkCustomDBText::DataChange(fw::TObject*) {
    // The test is on the name, not the field: a name whose field is missing clears the caption,
    // while no name leaves it alone.
    if (!DataField().empty()) SetCaption(GetFieldText());
}

std::string TxkCustomDBText::GetLabelText() {
    // The caption holds the text of the last data change, which may belong to another record than
    // the copy being painted.
    if (Field() && ControlState().Contains(fw::csPaintCopy)) return GetFieldText();
    return Caption();
}

void TxkCustomDBText::Loaded() {
    inherited::Loaded();
    BindingLoaded();
    if (ComponentState().Contains(fw::csDesigning)) DataChange(this);
}

void TxkCustomDBText::Notification(fw::TComponent* AComponent, fw::TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    BindingNotification(AComponent, Operation);
}

void TxkCustomDBText::Dispatch(fw::TMessage& Message) {
    if (!AnswerDataLink(Message)) inherited::Dispatch(Message);
}

void TxkDBText::Published(fw::TPublisher<TxkDBText>& P) {
    PublishStandardText(P, false);
    P.Component("DataSource", &TxkDBText::DataSource, &TxkDBText::SetDataSource);
    P.String("DataField", &TxkDBText::DataField, &TxkDBText::SetDataField, "");
    // No setter is given, so the property is read-only.
    P.String("FieldText", &TxkDBText::FieldText, nullptr, "");
}

} // namespace vantic
