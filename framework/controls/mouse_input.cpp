/*
 * Turns the backend's pointer events into window messages for the right control. A move or button
 * event first stores the shift state, then finds the deepest control under the pointer, sends the
 * leave and enter notices, picks a receiver (the capture holder, if there is one) and sends the
 * message in that receiver's coordinates. One static TMouseState carries the control under the
 * pointer and the last press from event to event. It holds plain pointers, so
 * MouseControlDestroyed has to be called for a control before it is freed.
 */
#include "framework/controls/mouse_input.h"

#include "framework/controls/win_control.h"
#include "framework/controls/window_manager.h"
#include "framework/core/clock.h"

#include <cstdlib>

namespace fw {

namespace {

struct TMouseState {
    TControl* Over = nullptr;
    // The last press, for telling a double click from two clicks.
    TControl* PressTarget = nullptr;
    TMouseButton PressButton = mbLeft;
    Int64 PressTicks = 0;
    TPoint PressPos;
    bool PressWasDouble = false;
};

TMouseState& State() {
    static TMouseState state;
    return state;
}

// The distance within which a second press counts as a double click.
constexpr int DoubleClickDistance = 2;

// The new control is stored before the notices go out, so a handler that asks MouseControl()
// already gets the new answer. Moving within the same control sends nothing.
void SetMouseControl(TControl* Control) {
    TMouseState& s = State();
    if (s.Over == Control) return;
    TControl* old = s.Over;
    s.Over = Control;
    if (old) old->Perform(CM_MOUSELEAVE, 0, reinterpret_cast<LPARAM>(old));
    if (Control) Control->Perform(CM_MOUSEENTER, 0, reinterpret_cast<LPARAM>(Control));
}

// The control that takes a press at the point: disabled windows swallow it, a disabled graphic
// control leaves it to its parent.
TControl* InputTarget(TControl* Under) {
    // The walk starts at Under itself and goes up to the top, so one disabled windowed ancestor is
    // enough to drop the press.
    for (TControl* c = Under; c; c = c->Parent())
        if (Is<TWinControl>(c) && !c->Enabled()) return nullptr;
    // Past the loop only a graphic control can still be disabled, and its parent is known to be
    // enabled.
    if (Under && !Under->Enabled()) return Under->Parent();
    return Under;
}

// Double matters for a press alone; a release has the same message after a single and a double
// click.
Cardinal MessageOf(TBackendEventKind Kind, TMouseButton Button, bool Double) {
    if (Kind == bekMouseMove) return WM_MOUSEMOVE;
    const bool down = Kind == bekMouseDown;
    switch (Button) {
    case mbRight:
        return down ? (Double ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN) : WM_RBUTTONUP;
    case mbMiddle:
        return down ? (Double ? WM_MBUTTONDBLCLK : WM_MBUTTONDOWN) : WM_MBUTTONUP;
    default:
        return down ? (Double ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN) : WM_LBUTTONUP;
    }
}

WPARAM ButtonKeys(const TBackendEvent& Event) {
    WPARAM keys = ShiftStateToKeys(Event.Shift);
    const WPARAM bit = Event.Button == mbRight    ? MK_RBUTTON
                       : Event.Button == mbMiddle ? MK_MBUTTON
                                                  : MK_LBUTTON;
    // The key state describes the moment after the event: the button is set on its press and
    // cleared on its release, whatever Event.Shift says about it.
    if (Event.Kind == bekMouseDown) keys |= bit;
    if (Event.Kind == bekMouseUp) keys &= ~bit;
    return keys;
}

// Records the press as well as judging it, so it must run once for each press. Four quick presses
// on one spot give single, double, single, double, because PressWasDouble keeps the third from
// pairing with the second.
bool IsDoubleClick(TControl* Target, const TBackendEvent& Event, TPoint P) {
    TMouseState& s = State();
    const Int64 now = Clock().Ticks();
    // With a first press at (10, 10), a second at (12, 8) is near enough and one at (13, 10) is
    // not.
    const bool isDouble = !s.PressWasDouble && s.PressTarget == Target && s.PressButton == Event.Button &&
                          now - s.PressTicks <= static_cast<Int64>(GetDoubleClickTime()) &&
                          std::abs(P.X - s.PressPos.X) <= DoubleClickDistance &&
                          std::abs(P.Y - s.PressPos.Y) <= DoubleClickDistance;
    s.PressTarget = Target;
    s.PressButton = Event.Button;
    s.PressTicks = now;
    s.PressPos = P;
    s.PressWasDouble = isDouble;
    return isDouble;
}

} // namespace

TControl* FindControlAt(TWinControl* Parent, TPoint P) {
    TControl* found = Parent;
    TWinControl* level = Parent;
    TPoint p = P;
    while (level) {
        TControl* c = level->ControlAtPos(p, true, true);
        if (!c) break;
        found = c;
        // Each level hit-tests in its own coordinates: (50, 40) over a child at (30, 30) becomes
        // (20, 10) inside it.
        p = {p.X - c->Left(), p.Y - c->Top()};
        // A graphic control has no children to search, so the cast gives null and the descent ends
        // there.
        level = dynamic_cast<TWinControl*>(c);
    }
    return found;
}

TControl* MouseControl() {
    return State().Over;
}

void MouseControlDestroyed(TControl* Control) {
    TMouseState& s = State();
    // Cleared without a CM_MOUSELEAVE, since the control is on its way out.
    if (s.Over == Control) s.Over = nullptr;
    if (s.PressTarget == Control) s.PressTarget = nullptr;
}

void RouteMouseWheel(TWinControl* TopLevel, const TBackendEvent& Event) {
    const TPoint p{Event.X, Event.Y};
    TControl* target = GetCaptureControl();
    if (!target) target = InputTarget(FindControlAt(TopLevel, p));
    // A capture held in another top-level window means this window's events are dropped.
    if (!target || target->TopLevel() != TopLevel) return;
    auto* receiver = dynamic_cast<TWinControl*>(target);
    if (!receiver) receiver = target->Parent();
    const TPoint at = TopLevel->ClientToScreen(p);
    // The delta goes through a 16-bit word so that its sign bits stay in the high half: -120
    // becomes 0xFF88 there and leaves the key bits below untouched.
    const WPARAM keys = ShiftStateToKeys(Event.Shift) |
                        static_cast<WPARAM>(static_cast<Word>(static_cast<SmallInt>(Event.WheelDelta))) << 16;
    SendMessage(receiver->Handle(), WM_MOUSEWHEEL, keys, MakeLParam(at.X, at.Y));
}

void RouteMouseLeave(TWinControl*) {
    SetMouseControl(nullptr);
}

void RouteMouseEvent(TWinControl* TopLevel, const TBackendEvent& Event) {
    SetKeyboardShiftState(Event.Shift * TShiftState{ssShift, ssCtrl, ssAlt});
    const TPoint p{Event.X, Event.Y};
    TControl* under = FindControlAt(TopLevel, p);
    // Uses the control under the pointer, not the capture holder, so enter and leave notices go on
    // during a capture.
    SetMouseControl(under);
    TControl* target = GetCaptureControl();
    if (!target) target = InputTarget(under);
    if (!target || target->TopLevel() != TopLevel) return;
    auto* receiver = dynamic_cast<TWinControl*>(target);
    if (!receiver) receiver = target->Parent();
    const TPoint origin = receiver->ClientToTopLevel({0, 0});
    const TPoint local{p.X - origin.X, p.Y - origin.Y};
    bool isDouble = false;
    // Fetched before sending because a handler may free the receiver; after that only the handle
    // is used.
    const HWND handle = receiver->Handle();
    // IsDoubleClick stands first in the condition so that the press is recorded even when the
    // window class does not ask for double clicks.
    if (Event.Kind == bekMouseDown)
        isDouble = IsDoubleClick(target, Event, p) && (receiver->WindowClassStyle() & CS_DBLCLKS) != 0;
    SendMessage(handle, MessageOf(Event.Kind, Event.Button, isDouble), ButtonKeys(Event),
                MakeLParam(local.X, local.Y));
    // The cursor is asked for only if the handle still belongs to a control after the move was
    // handled.
    if (Event.Kind == bekMouseMove && FindControl(handle)) SendMessage(handle, WM_SETCURSOR, handle);
}

} // namespace fw
