// THeadlessDriver: drives forms the way a person would, for tests. It installs a fresh headless
// back end and a manual clock (restoring the previous clock when it goes), finds controls by name
// and sends input at their centre through the back end, so everything goes the real event path:
// hit testing, capture, focus, dialog keys, the handlers and the exception boundary.
//
// Create it before the forms it drives; free those forms before it goes.
#pragma once

#include "framework/backends/headless/headless_backend.h"
#include "framework/core/clock.h"
#include "framework/forms/modal_responder.h"

#include <string>

namespace fw {

class TComponent;
class TControl;
class TCustomForm;

class THeadlessDriver {
public:
    THeadlessDriver();
    ~THeadlessDriver();
    THeadlessDriver(const THeadlessDriver&) = delete;
    THeadlessDriver& operator=(const THeadlessDriver&) = delete;

    THeadlessBackend& Backend() { return *FBackend; }
    TManualClock& Clock() { return FClock; }

    // The control of that name owned by Root or placed anywhere on it; raises when there is none.
    static TControl* Find(TComponent* Root, const std::string& Name);
    template <class T> static T* Find(TComponent* Root, const std::string& Name) {
        return As<T>(Find(Root, Name));
    }

    // Input at a control's centre (or at a client point of it); each call handles what it caused.
    void Click(TControl* Control, TMouseButton Button = mbLeft, TShiftState Shift = {});
    void Click(TComponent* Root, const std::string& Name) { Click(Find(Root, Name)); }
    void DoubleClick(TControl* Control);
    void MouseMove(TControl* Control, int X, int Y, TShiftState Shift = {});
    void MouseDown(TControl* Control, int X, int Y, TMouseButton Button = mbLeft, TShiftState Shift = {});
    void MouseUp(TControl* Control, int X, int Y, TMouseButton Button = mbLeft, TShiftState Shift = {});
    // Turns the wheel over the middle of Control: Notches positive away from the user.
    void MouseWheel(TControl* Control, int Notches, TShiftState Shift = {});
    void PressKey(TCustomForm* Form, Word Key, TShiftState Shift = {});
    void TypeText(TCustomForm* Form, const std::string& Text);
    // Queues a click without handling it: what a modal responder does, for the modal loop to run.
    void PostClick(TControl* Control);
    // Moves the clock on, then handles whatever became due.
    void Advance(Int64 Milliseconds);
    void ProcessMessages();

    // A responder that clicks the button of that name on every modal form that opens.
    TModalResponder ClickOnOpen(const std::string& ButtonName);
    // The pixels the form's window shows.
    const TSurface& Shown(TCustomForm* Form) const;

private:
    TPoint Where(TControl* Control, int X, int Y) const;
    TWindowId WindowOf(TControl* Control) const;

    THeadlessBackend* FBackend;
    TManualClock FClock;
    TClock* FPreviousClock;
    TModalResponder FPreviousResponder;
};

} // namespace fw
