/*
 * Sends simulated input to a form's window and lets the application react to it. An input method
 * maps a point of the control to top-level coordinates, looks up the window id, passes the event
 * to the back end and then handles messages, so its effects are done when the call returns.
 * PostClick leaves out that last step. The form must already be shown, because WindowOf raises
 * without a window id.
 */
#include "framework/forms/headless_driver.h"

#include "framework/controls/win_control.h"
#include "framework/core/sysutils.h"
#include "framework/forms/application.h"
#include "framework/forms/form.h"

namespace fw {

THeadlessDriver::THeadlessDriver() {
    // SetBackend takes the ownership, so FBackend is a plain pointer, read before the move empties
    // the unique_ptr.
    auto backend = std::make_unique<THeadlessBackend>();
    FBackend = backend.get();
    SetBackend(std::move(backend));
    FPreviousClock = SetClock(&FClock);
    FPreviousResponder = SetModalResponder(nullptr);
}

// FClock is a member and goes with the driver, so the previous clock must be back in place before
// the destructor ends.
THeadlessDriver::~THeadlessDriver() {
    SetModalResponder(std::move(FPreviousResponder));
    SetClock(FPreviousClock);
}

namespace {

// Depth first, the control itself before its children; only windowed controls can hold others.
TControl* FindOnTree(TControl* Control, const std::string& Name) {
    if (SameText(Control->Name(), Name)) return Control;
    if (auto* w = dynamic_cast<TWinControl*>(Control))
        for (int i = 0; i < w->ControlCount(); ++i)
            if (TControl* found = FindOnTree(w->Controls(i), Name)) return found;
    return nullptr;
}

} // namespace

// Ownership is tried first; the walk over the tree then reaches controls that sit on Root but have
// another owner. Raising instead of answering null lets callers use the result unchecked.
TControl* THeadlessDriver::Find(TComponent* Root, const std::string& Name) {
    if (auto* owned = dynamic_cast<TControl*>(Root->FindComponent(Name))) return owned;
    if (auto* control = dynamic_cast<TControl*>(Root))
        if (TControl* found = FindOnTree(control, Name)) return found;
    throw EComponentError("No control named '" + Name + "' on " + Root->Name());
}

TPoint THeadlessDriver::Where(TControl* Control, int X, int Y) const {
    return Control->ClientToTopLevel({X, Y});
}

TWindowId THeadlessDriver::WindowOf(TControl* Control) const {
    TWinControl* top = Control->TopLevel();
    if (!top || !top->WindowId()) throw EInvalidOperation("'" + Control->Name() + "' is on no shown window");
    return top->WindowId();
}

void THeadlessDriver::Click(TControl* Control, TMouseButton Button, TShiftState Shift) {
    // The centre is in the control's own coordinates: a 75 by 25 control is hit at (37, 12).
    const TPoint p = Where(Control, Control->Width() / 2, Control->Height() / 2);
    FBackend->Click(WindowOf(Control), p.X, p.Y, Button, Shift);
    ProcessMessages();
}

void THeadlessDriver::DoubleClick(TControl* Control) {
    const TPoint p = Where(Control, Control->Width() / 2, Control->Height() / 2);
    // Both clicks are queued before any message is handled, and the manual clock is not advanced
    // between them.
    FBackend->Click(WindowOf(Control), p.X, p.Y);
    FBackend->Click(WindowOf(Control), p.X, p.Y);
    ProcessMessages();
}

void THeadlessDriver::PostClick(TControl* Control) {
    const TPoint p = Where(Control, Control->Width() / 2, Control->Height() / 2);
    FBackend->Click(WindowOf(Control), p.X, p.Y);
}

void THeadlessDriver::MouseMove(TControl* Control, int X, int Y, TShiftState Shift) {
    const TPoint p = Where(Control, X, Y);
    FBackend->MouseMove(WindowOf(Control), p.X, p.Y, Shift);
    ProcessMessages();
}

void THeadlessDriver::MouseDown(TControl* Control, int X, int Y, TMouseButton Button, TShiftState Shift) {
    const TPoint p = Where(Control, X, Y);
    FBackend->MouseDown(WindowOf(Control), p.X, p.Y, Button, Shift);
    ProcessMessages();
}

void THeadlessDriver::MouseUp(TControl* Control, int X, int Y, TMouseButton Button, TShiftState Shift) {
    const TPoint p = Where(Control, X, Y);
    FBackend->MouseUp(WindowOf(Control), p.X, p.Y, Button, Shift);
    ProcessMessages();
}

void THeadlessDriver::MouseWheel(TControl* Control, int Notches, TShiftState Shift) {
    const TPoint p = Where(Control, Control->Width() / 2, Control->Height() / 2);
    FBackend->MouseWheel(WindowOf(Control), p.X, p.Y, Notches, Shift);
    ProcessMessages();
}

void THeadlessDriver::PressKey(TCustomForm* Form, Word Key, TShiftState Shift) {
    FBackend->PressKey(WindowOf(Form), Key, Shift);
    ProcessMessages();
}

void THeadlessDriver::TypeText(TCustomForm* Form, const std::string& Text) {
    FBackend->TypeText(WindowOf(Form), Text);
    ProcessMessages();
}

void THeadlessDriver::Advance(Int64 Milliseconds) {
    FClock.Advance(Milliseconds);
    ProcessMessages();
}

void THeadlessDriver::ProcessMessages() {
    Application()->ProcessMessages();
}

TModalResponder THeadlessDriver::ClickOnOpen(const std::string& ButtonName) {
    // The lambda keeps this, so the responder must not outlive the driver. The button is looked up
    // when a form opens, not here.
    return [this, ButtonName](TCustomForm* Form) { PostClick(Find(Form, ButtonName)); };
}

const TSurface& THeadlessDriver::Shown(TCustomForm* Form) const {
    const THeadlessBackend::TWindowState* w = FBackend->Window(WindowOf(Form));
    return w->Shown;
}

} // namespace fw
