#include "framework/forms/popup_window.h"

#include "framework/core/class_impl.h"
#include "framework/forms/application.h"
#include "framework/forms/screen.h"

namespace fw {

FW_IMPLEMENT_CLASS(TPopupWindow)

TPopupWindow::TPopupWindow(TComponent* AOwner) : TCustomForm(AOwner) {
    SetBorderStyle(bsNone);
    SetFormStyle(fsStayOnTop);
    SetVisible(false);
}

void TPopupWindow::Dismiss() {
    Hide();
    Application()->Post([this] {
        // Freed meanwhile (every form of the screen freed, say): it is no longer listed.
        for (int i = 0; i < Screen()->FormCount(); ++i)
            if (Screen()->Forms(i) == this) {
                Free();
                return;
            }
    });
}

} // namespace fw
