// TPopupWindow: the borderless top-level window drop-down lists and popup menus show in. It stays
// on top, is created hidden, and Dismiss hides it and frees it once the messages now pending are
// handled (it may be dismissed from inside its own input handling); a window that something else
// frees first is simply forgotten.
#pragma once

#include "framework/forms/form.h"

namespace fw {

class TPopupWindow : public TCustomForm {
    FW_CLASS(TPopupWindow, TCustomForm)

public:
    explicit TPopupWindow(TComponent* AOwner);
    void Dismiss();
};

} // namespace fw
