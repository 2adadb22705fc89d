/*
 * Runs the create-table form modally once it has been prepared from this component, and frees it
 * whether the run ends normally or by an exception.
 */
#include "vantic/tables/create_table_dialog.h"

#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"
#include "vantic/tables/table_create_form.h"

namespace vantic {

FW_IMPLEMENT_CLASS(TxkCreateTableDialog)

namespace {
const bool Registered = (fw::RegisterClasses({TxkCreateTableDialog::StaticClass()}), true);
}

void TxkCreateTableDialog::Published(fw::TPublisher<TxkCreateTableDialog>& P) {
    PublishToolDialog(P, "Create New Table");
    P.Bool("OverrideDefaults", &TxkCreateTableDialog::OverrideDefaults,
           &TxkCreateTableDialog::SetOverrideDefaults, false);
}

bool TxkCreateTableDialog::Execute() {
    auto* form = fw::NewForm<TxkTableCreateForm>(this);
    bool created = false;
    try {
        form->Setup(this);
        // OK alone is not enough: Created is asked too, and before the form is freed below.
        created = form->ShowModal() == fw::mrOk && form->Created();
    } catch (...) {
        form->Free();
        throw;
    }
    form->Free();
    return created;
}

} // namespace vantic
