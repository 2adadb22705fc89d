/*
 * Keeps plain pointers to forms and data modules without owning them, beside the active form, the
 * active control and the focused form. Forms report activation and removal here, and removal
 * clears the pointers that would otherwise dangle.
 */
#include "framework/forms/screen.h"

#include "framework/controls/mouse_input.h"
#include "framework/controls/win_control.h"
#include "framework/core/class_impl.h"
#include "framework/forms/form.h"

#include <algorithm>

namespace fw {

FW_IMPLEMENT_CLASS(TScreen)

TScreen* Screen() {
    // Held by a raw pointer, so no destructor runs for it at program exit.
    static TScreen* screen = new TScreen(nullptr);
    return screen;
}

TScreen::TScreen(TComponent* AOwner) : TComponent(AOwner), FHintFont(new TFont) {}

TScreen::~TScreen() {
    delete FHintFont;
}

void TScreen::SetCursor(TCursor Value) {
    if (FCursor == Value) return;
    FCursor = Value;
    if (Value != crDefault) {
        Backend().SetCursor(Value);
        return;
    }
    // Back to what the control under the pointer asks for.
    TControl* over = MouseControl();
    TWinControl* window = over ? dynamic_cast<TWinControl*>(over) : nullptr;
    // A control that is not a window has no handle, so its parent is asked.
    if (over && !window) window = over->Parent();
    if (window && window->HandleAllocated())
        window->Perform(WM_SETCURSOR, window->Handle());
    else
        Backend().SetCursor(crDefault);
}

void TScreen::AddForm(TCustomForm* Form) {
    FForms.push_back(Form);
}

void TScreen::RemoveForm(TCustomForm* Form) {
    std::erase(FForms, Form);
    if (FActiveForm == Form) {
        FActiveForm = nullptr;
        FActiveControl = nullptr;
    }
    if (FFocusedForm == Form) FFocusedForm = nullptr;
}

void TScreen::AddDataModule(TDataModule* Module) {
    FDataModules.push_back(Module);
}

void TScreen::RemoveDataModule(TDataModule* Module) {
    std::erase(FDataModules, Module);
}

void TScreen::SetFocus(TCustomForm* Form, TWinControl* Control) {
    FActiveForm = Form;
    FActiveControl = Control;
}

void TScreen::FormActivated(TCustomForm* Form) {
    // Erasing first keeps the form listed once: A, B, C becomes C, A, B when C is activated.
    std::erase(FForms, Form);
    FForms.insert(FForms.begin(), Form);
    FActiveForm = Form;
}

void TScreen::FormDeactivated(TCustomForm* Form) {
    // A late notice from a form already replaced must not clear its successor's state.
    if (FActiveForm != Form) return;
    FActiveForm = nullptr;
    FActiveControl = nullptr;
}

} // namespace fw
