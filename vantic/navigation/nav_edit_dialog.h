// How the navigator reaches the record edit dialog without depending on the records layer: the
// layer that builds the dialog installs a factory here, and the navigator's edit-dialog button is
// enabled only once there is one.
#pragma once

#include "framework/data/data.h"
#include "vantic/navigation/visible_buttons.h"

#include <functional>
#include <string>

namespace vantic {

// What the navigator hands to its dialog each time the toggle goes down.
struct TxkNavDialogSettings {
    fw::TDataSource* DataSource = nullptr;
    bool NavFlat = false;
    std::string Caption;
    bool Modal = true;
    TxkButtons VisibleButtons; // the navigator's own, without bEditDialog
};

// A record edit dialog as a navigator uses it. Sender is the button that opened it: the dialog
// releases it (AllowAllUp, then Down := False) when its window closes. A modal dialog has closed
// again when Execute returns.
class TxkNavEditDialog {
public:
    virtual ~TxkNavEditDialog() = default;
    virtual void Execute(const TxkNavDialogSettings& Settings, fw::TControl* Sender) = 0;
    virtual void Hide() = 0;
    virtual bool Showing() const = 0;
};

using TxkNavEditDialogFactory = std::function<TxkNavEditDialog*()>;

// Installed once by the layer that builds the dialog; empty until then.
void SetNavEditDialogFactory(TxkNavEditDialogFactory Factory);
const TxkNavEditDialogFactory& NavEditDialogFactory();

} // namespace vantic
