#include "vantic/base/db_text.h"

#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"
#include "vantic/foundation/data_sources.h"

namespace vantic {

FW_IMPLEMENT_CLASS(TxkCustomDBText)
FW_IMPLEMENT_CLASS(TxkDBText)

namespace {
const bool Registered = (fw::RegisterClasses({TxkDBText::StaticClass()}), true);
}

TxkCustomDBText::TxkCustomDBText(fw::TComponent* AOwner)
    : TxkCustomText(AOwner), FDataLink(new fw::TFieldDataLink), FBinding(FDataLink) {
    fw::TControlStyle style = ControlStyle();
    style.Include(fw::csReplicatable);
    SetControlStyle(style);
    setAutoSize(false);
    FDataLink->OnDataChange = [this](fw::TObject* Sender) { DataChange(Sender); };
    if (ComponentState().Contains(fw::csDesigning)) {
        FDataLink->SetDataSource(nullptr);
        SetDataSource(xkFirstDataSource(AOwner));
    }
}

void TxkCustomDBText::Destroy() {
    FreeAndNil(FDataLink);
    inherited::Destroy();
}

std::string TxkCustomDBText::GetFieldText() {
    fw::TField* field = FDataLink->Field();
    return field ? field->DisplayText() : std::string();
}

void TxkCustomDBText::DataChange(fw::TObject*) {
    if (!FDataLink->FieldName().empty()) SetCaption(GetFieldText());
}

std::string TxkCustomDBText::GetLabelText() {
    if (FDataLink->Field() && ControlState().Contains(fw::csPaintCopy)) return GetFieldText();
    return Caption();
}

void TxkCustomDBText::SetDataSource(fw::TDataSource* Value) {
    FBinding.SetDataSource(Value);
    if (Value) Value->FreeNotification(this);
}

void TxkCustomDBText::Loaded() {
    inherited::Loaded();
    if (ComponentState().Contains(fw::csDesigning)) DataChange(this);
}

void TxkCustomDBText::Notification(fw::TComponent* AComponent, fw::TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    if (Operation == fw::opRemove && FDataLink && AComponent == FDataLink->DataSource())
        SetDataSource(nullptr);
}

void TxkCustomDBText::Dispatch(fw::TMessage& Message) {
    if (Message.Msg == fw::CM_GETDATALINK) {
        Message.Result = reinterpret_cast<fw::LRESULT>(FDataLink);
        return;
    }
    inherited::Dispatch(Message);
}

void TxkDBText::Published(fw::TPublisher<TxkDBText>& P) {
    PublishStandardText(P, false);
    P.Component("DataSource", &TxkDBText::DataSource, &TxkDBText::SetDataSource);
    P.String("DataField", &TxkDBText::DataField, &TxkDBText::SetDataField, "");
    P.String("FieldText", &TxkDBText::FieldText, nullptr, "");
}

} // namespace vantic
