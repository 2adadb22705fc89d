#include "vantic/tables/create_index_dialog.h"

#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"
#include "framework/dialogs/dialogs.h"
#include "vantic/foundation/data_sources.h"
#include "vantic/tables/create_index_form.h"

namespace vantic {

FW_IMPLEMENT_CLASS(TxkCreateIndexDialog)

namespace {
const bool Registered = (fw::RegisterClasses({TxkCreateIndexDialog::StaticClass()}), true);
}

TxkCreateIndexDialog::TxkCreateIndexDialog(fw::TComponent* AOwner)
    : fw::TComponent(AOwner), FDataLink(new fw::TDataLink) {
    if (ComponentState().Contains(fw::csDesigning)) SetDataSource(xkFirstDataSource(AOwner));
}

void TxkCreateIndexDialog::Destroy() {
    delete FDataLink;
    FDataLink = nullptr;
    inherited::Destroy();
}

void TxkCreateIndexDialog::Published(fw::TPublisher<TxkCreateIndexDialog>& P) {
    using D = TxkCreateIndexDialog;
    P.String("Caption", &D::Caption, &D::SetCaption, "Create New Index");
    P.Component("DataSource", &D::DataSource, &D::SetDataSource);
    P.Bool("MakeActive", &D::MakeActive, &D::SetMakeActive, true);
    P.Bool("ShowHelpButton", &D::ShowHelpButton, &D::SetShowHelpButton, true);
    P.Event("OnHelpButtonClick", &D::OnHelpButtonClick);
    P.Enum("About", &D::About, &D::SetAbout, aiVEVavadaComponents).NeverStored();
}

void TxkCreateIndexDialog::SetDataSource(fw::TDataSource* Value) {
    FDataLink->SetDataSource(Value);
    if (Value) Value->FreeNotification(this);
}

void TxkCreateIndexDialog::Notification(fw::TComponent* AComponent, fw::TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    if (Operation == fw::opRemove && FDataLink && AComponent == DataSource()) SetDataSource(nullptr);
}

void TxkCreateIndexDialog::TriggerHelpButtonClickEvent() {
    if (OnHelpButtonClick) OnHelpButtonClick(this);
}

bool TxkCreateIndexDialog::Execute() {
    fw::TDataSet* dataSet = DataSource() ? DataSource()->DataSet() : nullptr;
    if (!dataSet || !dataSet->Active()) {
        fw::MessageDlg("Table must be active to create a new index.", fw::mtWarning, {fw::mbOK}, 0);
        return false;
    }
    auto* form = fw::NewForm<TfrmCreateIndexDlg>(this);
    const int tag = Tag();
    SetTag(0);
    bool created = false;
    try {
        form->Setup(this);
        created = form->ShowModal() == fw::mrOk && Tag() == 1;
    } catch (...) {
        form->Free();
        SetTag(tag);
        throw;
    }
    form->Free();
    SetTag(tag);
    return created;
}

} // namespace vantic
