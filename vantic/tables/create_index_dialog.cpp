/*
 * Refuses to run without an active dataset, otherwise shows the index form modally, which reports
 * success by setting this component's Tag, and frees the form whether the run returns or throws.
 */
#include "vantic/tables/create_index_dialog.h"

#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"
#include "framework/dialogs/dialogs.h"
#include "vantic/tables/create_index_form.h"

namespace vantic {

FW_IMPLEMENT_CLASS(TxkCreateIndexDialog)

namespace {
const bool Registered = (fw::RegisterClasses({TxkCreateIndexDialog::StaticClass()}), true);
}

void TxkCreateIndexDialog::Published(fw::TPublisher<TxkCreateIndexDialog>& P) {
    PublishToolDialog(P, "Create New Index");
    P.Bool("MakeActive", &TxkCreateIndexDialog::MakeActive, &TxkCreateIndexDialog::SetMakeActive, true);
}

bool TxkCreateIndexDialog::Execute() {
    fw::TDataSet* dataSet = DataSource() ? DataSource()->DataSet() : nullptr;
    if (!dataSet || !dataSet->Active()) {
        fw::MessageDlg("Table must be active to create a new index.", fw::mtWarning, {fw::mbOK}, 0);
        return false;
    }
    auto* form = fw::NewForm<TfrmCreateIndexDlg>(this);
    const int tag = Tag();
    // Tag is lent to the form as a success flag: cleared here, set to 1 by its OK handler once the
    // index is added, and given back its former value afterwards, also when an exception passes.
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
