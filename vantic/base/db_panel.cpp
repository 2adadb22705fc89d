#include "vantic/base/db_panel.h"

#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"
#include "vantic/foundation/data_sources.h"

namespace vantic {

FW_IMPLEMENT_CLASS(TxkCustomDBPanel)
FW_IMPLEMENT_CLASS(TxkDBPanel)

namespace {
const bool Registered = (fw::RegisterClasses({TxkDBPanel::StaticClass()}), true);
}

TxkCustomDBPanel::TxkCustomDBPanel(fw::TComponent* AOwner)
    : TxkCustomPanel(AOwner), FDataLink(new fw::TFieldDataLink), FBinding(FDataLink) {
    FDataLink->OnDataChange = [this](fw::TObject* Sender) { DataChange(Sender); };
    if (ComponentState().Contains(fw::csDesigning)) FDataLink->SetDataSource(xkFirstDataSource(AOwner));
}

void TxkCustomDBPanel::Destroy() {
    FreeAndNil(FDataLink);
    inherited::Destroy();
}

void TxkCustomDBPanel::DataChange(fw::TObject* Sender) {
    if (fw::TField* field = FDataLink->Field()) SetCaption(field->AsString());
}

void TxkCustomDBPanel::SetDataField(const std::string& Value) {
    FBinding.SetDataField(Value);
}

void TxkCustomDBPanel::SetDataSource(fw::TDataSource* Value) {
    FBinding.SetDataSource(Value);
}

std::string TxkCustomDBPanel::GetDataField() {
    return FBinding.DataField();
}

fw::TDataSource* TxkCustomDBPanel::GetDataSource() {
    return FBinding.DataSource();
}

void TxkDBPanel::Published(fw::TPublisher<TxkDBPanel>& P) {
    PublishStandardPanel(P);
    P.String("DataField", &TxkDBPanel::GetDataField, &TxkDBPanel::SetDataField, "");
    P.Component("DataSource", &TxkDBPanel::GetDataSource, &TxkDBPanel::SetDataSource);
}

} // namespace vantic
