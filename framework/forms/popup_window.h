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

// The popup window that holds one drop-down control: its keys go to the control's ForwardKey,
// losing the focus calls the control's HostLostFocus, and when the window is freed first the
// control hears HostGone and takes itself back.
template <class TContent> class TPopupHost : public TPopupWindow {
public:
    explicit TPopupHost(TContent* Content) : TPopupWindow(nullptr), FContent(Content) {}
    void Destroy() override {
        if (FContent) FContent->HostGone();
        TPopupWindow::Destroy();
    }
    void Detach() { FContent = nullptr; }

protected:
    void KeyDown(Word& Key, TShiftState Shift) override {
        if (FContent) FContent->ForwardKey(Key, Shift);
        Key = 0;
    }
    void WMKillFocus(TMessage& Message) override {
        TPopupWindow::WMKillFocus(Message);
        if (FContent) FContent->HostLostFocus();
    }

private:
    TContent* FContent;
};

} // namespace fw
