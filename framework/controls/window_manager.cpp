/*
 * Maps window handles to controls and keeps the focus, the mouse capture, the keyboard modifiers
 * and the exception handler in one process-wide table. SendMessage looks a handle up through
 * FindControl and runs that control's MainWndProc, and SetFocus sends its notices the same way.
 * The capture is held as a control, so the handle-based calls translate to and from it. Nothing
 * here takes a lock, so calls must not run on several threads at once.
 */
#include "framework/controls/window_manager.h"

#include "framework/backends/backend.h"
#include "framework/controls/win_control.h"

#include <map>

namespace fw {

namespace {

struct TWindowTable {
    std::map<HWND, TWinControl*> Windows;
    HWND LastHandle = 0;
    HWND Focus = 0;
    TControl* Capture = nullptr;
    TShiftState Keyboard;
    TDispatchExceptionHandler ExceptionHandler;
};

TWindowTable& Table() {
    static TWindowTable table;
    return table;
}

} // namespace

HWND AllocateWindowHandle(TWinControl* Control) {
    TWindowTable& t = Table();
    // Counting before use makes the first handle 1 and leaves 0 to mean no window. A released
    // number is not handed out again, so a stale handle finds nothing instead of a newer window.
    const HWND h = ++t.LastHandle;
    t.Windows[h] = Control;
    return h;
}

void ReleaseWindowHandle(HWND Handle) {
    // Focus goes first, so the table does not go on naming a handle that is about to leave the
    // map.
    ForgetFocus(Handle);
    Table().Windows.erase(Handle);
}

TWinControl* FindControl(HWND Handle) {
    const auto& w = Table().Windows;
    auto it = w.find(Handle);
    return it == w.end() ? nullptr : it->second;
}

LRESULT SendMessage(HWND Handle, Cardinal Msg, WPARAM WParam, LPARAM LParam) {
    TWinControl* c = FindControl(Handle);
    if (!c) return 0;
    TMessage m{Msg, WParam, LParam, 0};
    c->MainWndProc(m);
    return m.Result;
}

HWND GetFocus() {
    return Table().Focus;
}

HWND SetFocus(HWND Handle) {
    TWindowTable& t = Table();
    const HWND previous = t.Focus;
    // An unknown handle leaves the focus where it was. Handle 0 passes this test and clears the
    // focus, sending only WM_KILLFOCUS.
    if (Handle == previous || (Handle && !FindControl(Handle))) return previous;
    t.Focus = Handle;
    if (previous) SendMessage(previous, WM_KILLFOCUS, Handle);
    // A kill-focus handler may have moved the focus elsewhere; then this move is over.
    if (Handle && t.Focus == Handle) SendMessage(Handle, WM_SETFOCUS, previous);
    return previous;
}

void ForgetFocus(HWND Handle) {
    if (Table().Focus == Handle) Table().Focus = 0;
}

TControl* GetCaptureControl() {
    return Table().Capture;
}

void SetCaptureControl(TControl* Control) {
    TWindowTable& t = Table();
    if (t.Capture == Control) return;
    t.Capture = Control;
    // The back end knows only top-level windows, so the capture is set on the one above Control,
    // and 0 gives it up.
    TWinControl* top = Control ? Control->TopLevel() : nullptr;
    Backend().SetCapture(top ? top->WindowId() : 0);
}

HWND GetCapture() {
    TControl* c = Table().Capture;
    if (!c) return 0;
    auto* window = dynamic_cast<TWinControl*>(c);
    if (!window) window = c->Parent();
    return window && window->HandleAllocated() ? window->Handle() : 0;
}

void SetCapture(HWND Handle) {
    SetCaptureControl(FindControl(Handle));
}

void ReleaseCapture() {
    SetCaptureControl(nullptr);
}

TShiftState KeyboardShiftState() {
    return Table().Keyboard;
}

void SetKeyboardShiftState(TShiftState Value) {
    Table().Keyboard = Value;
}

void SetDispatchExceptionHandler(TDispatchExceptionHandler Handler) {
    Table().ExceptionHandler = std::move(Handler);
}

void HandleDispatchException(TObject* Sender) {
    // The bare throw raises the exception now being handled again; outside a catch block it would
    // end the program.
    if (!Table().ExceptionHandler) throw;
    Table().ExceptionHandler(Sender);
}

} // namespace fw
