// The process's window bookkeeping, as a windowing system keeps it: live window handles, the one
// window with the keyboard focus, the control holding the mouse capture and the keyboard's
// modifier state. Messages sent to a handle go through the control's MainWndProc, the boundary
// where an escaping exception is handed to the application's handler and the sender goes on.
#pragma once

#include "framework/controls/create_params.h"
#include "framework/controls/messages.h"
#include "framework/core/events.h"

#include <functional>

namespace fw {

class TControl;
class TWinControl;
class TObject;

HWND AllocateWindowHandle(TWinControl* Control);
void ReleaseWindowHandle(HWND Handle);
// The control whose window Handle is; nullptr for none.
TWinControl* FindControl(HWND Handle);

// Sends through the window's MainWndProc; 0 when Handle names no window.
LRESULT SendMessage(HWND Handle, Cardinal Msg, WPARAM WParam = 0, LPARAM LParam = 0);

HWND GetFocus();
// Moves the keyboard focus: WM_KILLFOCUS to the old window, then WM_SETFOCUS to the new, with the
// focus already moved when they arrive. Answers the window that had it.
HWND SetFocus(HWND Handle);
// Forgets a window that is going away without sending anything.
void ForgetFocus(HWND Handle);

TControl* GetCaptureControl();
// The control that gets every mouse message until released (nullptr releases).
void SetCaptureControl(TControl* Control);

// The window-level view of the capture: the window of the control holding it (its parent's for a
// graphic control), capturing a window, and releasing.
HWND GetCapture();
void SetCapture(HWND Handle);
void ReleaseCapture();

// Whether the platform draws its controls in the three-dimensional style; it does.
inline constexpr bool NewStyleControls = true;

// The modifier keys as the keyboard holds them now (the back-end events keep it current).
TShiftState KeyboardShiftState();
void SetKeyboardShiftState(TShiftState Value);

// Called inside a catch block by MainWndProc; the application installs its HandleException.
// Without one the exception passes on.
using TDispatchExceptionHandler = std::function<void(TObject* Sender)>;
void SetDispatchExceptionHandler(TDispatchExceptionHandler Handler);
void HandleDispatchException(TObject* Sender);

} // namespace fw
