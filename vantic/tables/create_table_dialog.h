// TxkCreateTableDialog: a non-visual component whose Execute shows the create-table form,
// prepared from its settings and from the table behind its data source.
#pragma once

#include "vantic/tables/tool_dialog.h"

namespace vantic {

class TxkCreateTableDialog : public TxkToolDialog {
    FW_CLASS(TxkCreateTableDialog, TxkToolDialog)

public:
    explicit TxkCreateTableDialog(fw::TComponent* AOwner) : TxkToolDialog(AOwner, "Create New Table") {}
    static void Published(fw::TPublisher<TxkCreateTableDialog>& P);

    // True when the form closed with OK and the table was created.
    bool Execute();

    bool OverrideDefaults() const { return FOverrideDefaults; }
    void SetOverrideDefaults(bool Value) { FOverrideDefaults = Value; }

protected:
    ~TxkCreateTableDialog() override = default;

private:
    bool FOverrideDefaults = false;
};

} // namespace vantic
