// TxkCreateIndexDialog: a non-visual component whose Execute lets the user add an index to the
// open table behind its data source (the form is TfrmCreateIndexDlg).
#pragma once

#include "vantic/tables/tool_dialog.h"

namespace vantic {

class TxkCreateIndexDialog : public TxkToolDialog {
    FW_CLASS(TxkCreateIndexDialog, TxkToolDialog)

public:
    explicit TxkCreateIndexDialog(fw::TComponent* AOwner) : TxkToolDialog(AOwner, "Create New Index") {}
    static void Published(fw::TPublisher<TxkCreateIndexDialog>& P);

    // True when an index was created; a table that is not open is refused with a warning.
    bool Execute();

    bool MakeActive() const { return FMakeActive; }
    void SetMakeActive(bool Value) { FMakeActive = Value; }
    // The tag name of the index the last successful Execute created.
    const std::string& NewIndexName() const { return FNewIndexName; }
    void SetNewIndexName(const std::string& Value) { FNewIndexName = Value; }

protected:
    ~TxkCreateIndexDialog() override = default;

private:
    bool FMakeActive = true;
    std::string FNewIndexName;
};

} // namespace vantic
