/*
 * Gives a control a window handle and what depends on one: children, layout, painting, focus and
 * keyboard. Sent messages pass through MainWndProc, which catches exceptions, then WndProc, which
 * hands mouse messages to graphic children, then Dispatch, with DefaultHandler as the last stop.
 * FControls runs from back to front with graphic children ahead of windowed ones, and painting and
 * hit testing rely on that order. Handles are created parent first and destroyed children first.
 * Layout goes through AlignControl, where FAlignLevel turns requests made during a pass into a
 * pending one.
 */
#include "framework/controls/win_control.h"

#include "framework/controls/system_metrics.h"
#include "framework/controls/window_manager.h"
#include "framework/core/class_impl.h"
#include "framework/core/component_focus.h"
#include "framework/core/keys.h"
#include "framework/forms/form.h"
#include "framework/forms/screen.h"

#include <algorithm>

namespace fw {

FW_IMPLEMENT_CLASS(TWinControl)

TShiftState KeyDataToShiftState(LPARAM KeyData) {
    // The shift state travels in LParam as the bits of the set itself. Both directions mask it to
    // the same three keys, so mouse button states do not get through.
    return TShiftState::FromBits(std::bitset<TShiftState::Capacity>(static_cast<unsigned long>(KeyData))) *
           TShiftState{ssShift, ssAlt, ssCtrl};
}

LPARAM ShiftStateToKeyData(TShiftState Shift) {
    return static_cast<LPARAM>((Shift * TShiftState{ssShift, ssAlt, ssCtrl}).Bits().to_ulong());
}

// Climbs to the topmost ancestor and tests that one alone. A form without a parent yields itself,
// and null comes back when the top of the chain is not a form.
TCustomForm* GetParentForm(const TControl* Control) {
    const TControl* c = Control;
    while (c && c->Parent()) c = c->Parent();
    return dynamic_cast<TCustomForm*>(const_cast<TControl*>(c));
}

TCustomForm* ValidParentForm(const TControl* Control) {
    TCustomForm* form = GetParentForm(Control);
    if (!form) throw EInvalidOperation("Control '" + Control->Name() + "' has no parent form");
    return form;
}

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl() = default;

void TWinControl::Destroy() {
    Destroying();
    // The form is found through the parent chain, so the focus has to be moved away while this
    // control is still attached.
    if (TCustomForm* form = GetParentForm(this); form && form != this) form->DefocusControl(this, true);
    DestroyHandle();
    // RemoveControl shortens the list each time, so the loop takes the last child until none is
    // left. Detaching before Free means the child no longer points to this parent while it is
    // destroyed.
    while (!FControls.empty()) {
        TControl* child = FControls.back();
        RemoveControl(child);
        child->Free();
    }
    inherited::Destroy();
}

// ---- messages ---------------------------------------------------------------------------------

void TWinControl::MainWndProc(TMessage& Message) {
    // An exception thrown by a handler is passed to HandleDispatchException here instead of going
    // straight on to the sender. PaintTree sends its messages this way too.
    try {
        WindowProc(Message);
    } catch (...) {
        HandleDispatchException(this);
    }
}

void TWinControl::WndProc(TMessage& Message) {
    // The wheel's point is on the screen, and only windows take it.
    if (Message.Msg >= WM_MOUSEFIRST && Message.Msg <= WM_MOUSELAST && Message.Msg != WM_MOUSEWHEEL) {
        // Mouse messages over a graphic child (or for the graphic child holding the capture) are its.
        TControl* capture = GetCaptureControl();
        // Stays null when the capture belongs to some other control, for example a windowed child;
        // the message is then handled by this control itself.
        TControl* child = nullptr;
        const TPoint p{LoWord(Message.LParam), HiWord(Message.LParam)};
        // A graphic child with the capture gets the message even when the point lies outside it.
        if (capture && capture != this && capture->Parent() == this && !Is<TWinControl>(capture))
            child = capture;
        else if (!capture || capture == this)
            child = ControlAtPos(p, false);
        if (child) {
            // The point is moved into the child's coordinates: (50, 20) over a child at (40, 15)
            // arrives as (10, 5).
            Message.Result = child->Perform(Message.Msg, Message.WParam,
                                            MakeLParam(p.X - child->Left(), p.Y - child->Top()));
            return;
        }
    }
    inherited::WndProc(Message);
}

void TWinControl::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_PAINT:
        WMPaint(Message);
        break;
    case WM_ERASEBKGND:
        WMEraseBkgnd(Message);
        break;
    case WM_SIZE:
        WMSize(Message);
        break;
    case WM_MOVE:
        WMMove(Message);
        break;
    case WM_SETFOCUS:
        WMSetFocus(Message);
        break;
    case WM_KILLFOCUS:
        WMKillFocus(Message);
        break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        WMKeyDown(Message);
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        WMKeyUp(Message);
        break;
    case WM_CHAR:
        WMChar(Message);
        break;
    case WM_SETCURSOR:
        WMSetCursor(Message);
        break;
    case WM_GETDLGCODE:
        WMGetDlgCode(Message);
        break;
    case CM_ENTER:
        CMEnter(Message);
        break;
    case CM_EXIT:
        CMExit(Message);
        break;
    case CM_CHILDKEY:
        CMChildKey(Message);
        break;
    case CM_DIALOGKEY:
        CMDialogKey(Message);
        break;
    case CM_DIALOGCHAR:
        CMDialogChar(Message);
        break;
    case CM_FOCUSCHANGED:
        CMFocusChanged(Message);
        break;
    case CM_SHOWHINTCHANGED:
        NotifyControls(CM_PARENTSHOWHINTCHANGED);
        break;
    case CM_CTL3DCHANGED:
        NotifyControls(CM_PARENTCTL3DCHANGED);
        Invalidate();
        break;
    case CM_PARENTCTL3DCHANGED:
        // A control that follows its parent takes over the value and sends itself CM_CTL3DCHANGED,
        // which notifies its own children in turn. The change thus travels down until it meets a
        // control with its own setting or one that already agrees.
        if (FParentCtl3D && FParent && FCtl3D != FParent->Ctl3D()) {
            FCtl3D = FParent->Ctl3D();
            Perform(CM_CTL3DCHANGED);
        }
        break;
    default:
        inherited::Dispatch(Message);
    }
}

// What the system does with a message nobody handled.
void TWinControl::DefaultHandler(TMessage& Message) {
    switch (Message.Msg) {
    case WM_SETCURSOR:
        // The parents may choose first; otherwise the window under the pointer (WParam) shows
        // its class cursor.
        if (FParent && FParent->Perform(WM_SETCURSOR, Message.WParam, Message.LParam)) {
            Message.Result = 1;
        } else if (static_cast<HWND>(Message.WParam) == FHandle) {
            // WParam still names the window under the pointer while the message climbs. Ancestors
            // without a choice of their own answer 0, and the call returns down to that window,
            // which then shows its class cursor.
            Backend().SetCursor(FParams.WindowClass.Cursor);
            Message.Result = 1;
        } else {
            Message.Result = 0;
        }
        break;
    case CM_CHILDKEY:
        // Climbs from parent to parent until one answers with a nonzero result; at the top the
        // answer is 0, meaning that nobody took the key.
        Message.Result = FParent ? FParent->Perform(CM_CHILDKEY, Message.WParam, Message.LParam) : 0;
        break;
    default:
        inherited::DefaultHandler(Message);
    }
}

void TWinControl::Broadcast(TMessage& Message) {
    // Ends at the first child that sets a nonzero Result. Indexing against the current size,
    // rather than iterating, lets a handler add or remove children during the loop.
    for (std::size_t i = 0; i < FControls.size(); ++i) {
        FControls[i]->WindowProc(Message);
        if (Message.Result != 0) return;
    }
}

void TWinControl::NotifyControls(Cardinal Msg) {
    // Unlike Broadcast this does not stop at a result, so every child in the list gets the notice.
    TMessage m{Msg, 0, 0, 0};
    for (std::size_t i = 0; i < FControls.size(); ++i) FControls[i]->WindowProc(m);
}

// ---- children ---------------------------------------------------------------------------------

void TWinControl::InsertControl(TControl* AControl) {
    // Set first, because the notices below make the child look at its parent.
    AControl->FParent = this;
    auto* win = dynamic_cast<TWinControl*>(AControl);
    if (win) {
        FControls.push_back(AControl);
        FTabList.push_back(win);
    } else {
        // Graphic children stay ahead of windowed ones: adding g2 to [g1, w1] gives [g1, g2, w1].
        auto firstWindowed =
            std::find_if(FControls.begin(), FControls.end(), [](TControl* c) { return Is<TWinControl>(c); });
        FControls.insert(firstWindowed, AControl);
    }
    // While the child is being read from a stream these notices are held back.
    if (!AControl->ComponentState().Contains(csReading)) {
        AControl->Perform(CM_PARENTCOLORCHANGED);
        AControl->Perform(CM_PARENTFONTCHANGED);
        AControl->Perform(CM_PARENTSHOWHINTCHANGED);
        if (win) win->Perform(CM_PARENTCTL3DCHANGED);
    }
    // The child gets a window at once only if this control has one; otherwise CreateHandle makes
    // it later along with the parent's.
    if (win && HandleAllocated()) win->CreateHandle();
    AControl->Invalidate();
    AlignControl(AControl);
    Perform(CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(AControl), 1);
}

void TWinControl::RemoveControl(TControl* AControl) {
    // Sent before anything is undone, so a handler still finds the child in the list with its
    // parent set.
    Perform(CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(AControl), 0);
    // The capture is given up when the child holds it or when a control somewhere inside the child
    // does.
    if (TControl* capture = GetCaptureControl();
        capture && (capture == AControl || (Is<TWinControl>(AControl) &&
                                            static_cast<TWinControl*>(AControl)->ContainsControl(capture))))
        SetCaptureControl(nullptr);
    auto* win = dynamic_cast<TWinControl*>(AControl);
    if (win) {
        // The focus is taken away before the handle is destroyed and while the child can still
        // reach the form.
        if (TCustomForm* form = GetParentForm(this)) form->DefocusControl(win, true);
        win->DestroyHandle();
        std::erase(FTabList, win);
    }
    if (AControl->Visible()) InvalidateRect(AControl->BoundsRect());
    std::erase(FControls, AControl);
    AControl->FParent = nullptr;
    // The remaining aligned children take over the space that has become free.
    Realign();
}

// A control counts as containing itself; null is contained in nothing.
bool TWinControl::ContainsControl(const TControl* Control) const {
    for (const TControl* c = Control; c; c = c->Parent())
        if (c == this) return true;
    return false;
}

TControl* TWinControl::ControlAtPos(TPoint P, bool AllowDisabled, bool AllowWinControls) const {
    // Goes from the last child to the first, so the frontmost is tried first and windowed children
    // come before graphic ones.
    for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
        TControl* c = *it;
        if (!AllowWinControls && Is<TWinControl>(c)) continue;
        if (!c->Visible() || (!c->Enabled() && !AllowDisabled)) continue;
        if (!c->BoundsRect().Contains(P)) continue;
        // A control can refuse a point within its bounds by answering 0, and the search then goes
        // on to what lies behind it.
        if (c->Perform(CM_HITTEST, 0, MakeLParam(P.X - c->Left(), P.Y - c->Top())) != 0) return c;
    }
    return nullptr;
}

// Order counts among children of the same kind. In [g1, g2, w1, w2], giving w2 the order 0 skips
// both graphic controls and yields [g1, g2, w2, w1].
void TWinControl::SetChildOrder(TComponent* Child, int Order) {
    auto* control = dynamic_cast<TControl*>(Child);
    if (!control || control->Parent() != this) return;
    std::erase(FControls, control);
    const bool windowed = Is<TWinControl>(control);
    int seen = 0;
    auto it = FControls.begin();
    for (; it != FControls.end(); ++it) {
        if (Is<TWinControl>(*it) != windowed) continue;
        if (seen++ == Order) break;
    }
    // A graphic control whose order lies past its group still has to go before the first windowed
    // one, not to the end of the list.
    if (!windowed && it == FControls.end())
        it = std::find_if(FControls.begin(), FControls.end(), [](TControl* c) { return Is<TWinControl>(c); });
    FControls.insert(it, control);
}

void TWinControl::GetChildren(TGetChildProc Proc, TComponent* Root) {
    // Children with a different owner are left out, though they are shown in this control.
    for (TControl* c : FControls)
        if (c->Owner() == Root) Proc(c);
}

// ---- the window -------------------------------------------------------------------------------

HWND TWinControl::Handle() {
    HandleNeeded();
    return FHandle;
}

void TWinControl::HandleNeeded() {
    if (FHandle) return;
    if (FParent) FParent->HandleNeeded();
    // Tested again because the parent's CreateHandle also creates its children's windows, this one
    // among them.
    if (!FHandle) CreateHandle();
}

void TWinControl::CreateHandle() {
    if (FHandle) return;
    // This window comes before the children's, since their parameters read its FHandle.
    CreateWnd();
    for (std::size_t i = 0; i < FControls.size(); ++i)
        if (auto* w = dynamic_cast<TWinControl*>(FControls[i])) w->CreateHandle();
    Realign();
    Invalidate();
}

void TWinControl::CreateParams(TCreateParams& Params) {
    // Starts from a fresh record each time, so nothing is left over from an earlier window.
    Params = TCreateParams{};
    Params.Caption = GetText();
    Params.Style = WS_CHILD | WS_CLIPSIBLINGS;
    if (FControlStyle.Contains(csAcceptsControls)) Params.Style |= WS_CLIPCHILDREN;
    if (Visible()) Params.Style |= WS_VISIBLE;
    if (!Enabled()) Params.Style |= WS_DISABLED;
    if (FTabStop) Params.Style |= WS_TABSTOP;
    Params.X = FLeft;
    Params.Y = FTop;
    Params.Width = FWidth;
    Params.Height = FHeight;
    // Reads the field and not Handle(), so no parent window is created from here; CreateWnd
    // rejects a child window whose parent has none.
    Params.WndParent = FParent ? FParent->FHandle : 0;
    Params.WindowClass.Style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    Params.WinClassName = ClassName();
}

void TWinControl::CreateWnd() {
    CreateParams(FParams);
    if ((FParams.Style & WS_CHILD) && FParams.WndParent == 0)
        throw EInvalidOperation("Control '" + Name() + "' has no parent window");
    // csCreating is set for exactly as long as the window is being made, and is cleared on the
    // failing path as well.
    FControlState.Include(csCreating);
    try {
        CreateWindowHandle(FParams);
    } catch (...) {
        FControlState.Exclude(csCreating);
        throw;
    }
    FControlState.Exclude(csCreating);
}

void TWinControl::CreateWindowHandle(const TCreateParams&) {
    // The handle is stored before the first message, so handlers of WM_CREATE can already use it.
    FHandle = AllocateWindowHandle(this);
    Perform(WM_CREATE);
    NotifyMoved();
    // Goes to WMSize, which lays out the children and calls Resize for the initial size.
    Perform(WM_SIZE, SIZE_RESTORED, MakeLParam(ClientWidth(), ClientHeight()));
}

void TWinControl::DestroyHandle() {
    if (!FHandle) return;
    // Children give up their windows first. One without a handle returns at once.
    for (std::size_t i = 0; i < FControls.size(); ++i)
        if (auto* w = dynamic_cast<TWinControl*>(FControls[i])) w->DestroyHandle();
    FControlState.Include(csDestroyingHandle);
    DestroyWnd();
    FControlState.Exclude(csDestroyingHandle);
}

void TWinControl::DestroyWnd() {
    DestroyWindowHandle();
}

void TWinControl::DestroyWindowHandle() {
    // Handlers of WM_DESTROY still see a valid FHandle; it is released and zeroed only afterwards.
    Perform(WM_DESTROY);
    ReleaseWindowHandle(FHandle);
    FHandle = 0;
}

void TWinControl::RecreateWnd() {
    if (!FHandle) return;
    // Has to be read before DestroyHandle, because Focused compares against FHandle.
    const bool hadFocus = Focused();
    DestroyHandle();
    CreateHandle();
    if (hadFocus) fw::SetFocus(FHandle);
}

bool TWinControl::Showing() const {
    // Every control up to the top must be visible, and the topmost one must have a window.
    return Visible() && (FParent ? FParent->Showing() : FHandle != 0);
}

// ---- bounds and layout ------------------------------------------------------------------------

void TWinControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    // Unchanged bounds send no notice and ask for no layout, which lets repeated layout passes
    // come to rest.
    if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
    const bool moved = ALeft != FLeft || ATop != FTop;
    const bool sized = AWidth != FWidth || AHeight != FHeight;
    StoreBounds(ALeft, ATop, AWidth, AHeight);
    if (FHandle) {
        WindowBoundsChanged();
        // Sent at once, so a handler that sizes the control again sees its own notice again.
        if (moved) NotifyMoved();
        if (sized) Perform(WM_SIZE, SIZE_RESTORED, MakeLParam(ClientWidth(), ClientHeight()));
    } else if (sized) {
        // Without a window there is no WM_SIZE, so the work WMSize would do is done directly.
        Realign();
        if (!FComponentState.Contains(csLoading)) Resize();
    }
    RequestAlign();
}

bool TWinControl::ScrollByWheel(bool Down) {
    // One notch sends three line steps and then SB_ENDSCROLL, so a control scrolls by its usual
    // WM_VSCROLL handling.
    for (int i = 0; i < WheelScrollLines; ++i) Perform(WM_VSCROLL, Down ? SB_LINEDOWN : SB_LINEUP);
    Perform(WM_VSCROLL, SB_ENDSCROLL);
    return true;
}

void TWinControl::NotifyMoved() {
    // As the platform reports it: where the client area starts, inside a child window's frame; a
    // top-level window's bounds are its client area already.
    const int frame = (FParams.Style & WS_CHILD) ? WindowFrameSize(FParams.Style, FParams.ExStyle) : 0;
    // A child window at (10, 20) with WS_BORDER alone reports (11, 21).
    Perform(WM_MOVE, 0, MakeLParam(FLeft + frame, FTop + frame));
}

void TWinControl::WMSize(TMessage&) {
    Realign();
    // Resize is held back while the component is loading; Realign is still called and leaves a
    // pending mark.
    if (!FComponentState.Contains(csLoading)) Resize();
}

void TWinControl::WMMove(TMessage&) {}

void TWinControl::EnableAlign() {
    // The level does not fall below zero, and a postponed pass runs once the last hold is
    // released.
    if (FAlignLevel > 0) --FAlignLevel;
    if (FAlignLevel == 0 && FAlignPending) Realign();
}

void TWinControl::Realign() {
    AlignControl(nullptr);
}

void TWinControl::Loaded() {
    inherited::Loaded();
    // Catches up on layout that was put off while csLoading was set, so it comes after the
    // inherited part.
    Realign();
}

void TWinControl::AlignControl(TControl* AControl) {
    // Removing the children of a dying control calls Realign for each of them; there is nothing
    // worth laying out then.
    if (FComponentState.Contains(csDestroying)) return;
    if (FAlignLevel > 0 || FComponentState.Contains(csLoading)) {
        FAlignPending = true;
        return;
    }
    // Cleared before the pass, so that finding it set afterwards means a new request came in
    // meanwhile.
    FAlignPending = false;
    // Placing a child can ask for layout again. The raised level makes such a nested call return
    // early with the pending mark set.
    ++FAlignLevel;
    try {
        TRect r = GetClientRect();
        AdjustClientRect(r);
        AlignControls(AControl, r);
    } catch (...) {
        // Without this an exception would leave the level raised, and later requests would stay
        // pending.
        --FAlignLevel;
        throw;
    }
    --FAlignLevel;
    // Repeats the pass for all children if something asked for layout during it.
    if (FAlignPending) AlignControl(nullptr);
}

namespace {

// Whether C1 goes before C2 among the controls of one alignment.
bool InsertBefore(const TControl* C1, const TControl* C2, TAlign Align) {
    switch (Align) {
    case alTop:
        return C1->Top() < C2->Top();
    case alBottom:
        // The child with the lowest bottom edge goes first, since it is placed at the outer edge.
        // On a tie the one being inserted goes ahead, unlike at the top and left.
        return C1->Top() + C1->Height() >= C2->Top() + C2->Height();
    case alLeft:
        return C1->Left() < C2->Left();
    case alRight:
        return C1->Left() + C1->Width() >= C2->Left() + C2->Width();
    default:
        // Client-aligned controls keep the order they have in the list.
        return false;
    }
}

} // namespace

void TWinControl::AlignControls(TControl* AControl, TRect& Rect) {
    std::vector<TControl*> list;
    for (const TAlign align : {alTop, alBottom, alLeft, alRight, alClient}) {
        list.clear();
        // The control that caused the pass is entered first, so at the top or left it stays ahead
        // of siblings with an equal position.
        if (AControl && AControl->Align() == align && AControl->Visible()) list.push_back(AControl);
        for (TControl* c : FControls) {
            if (c == AControl || c->Align() != align || !c->Visible()) continue;
            auto at = list.begin();
            while (at != list.end() && !InsertBefore(c, *at, align)) ++at;
            list.insert(at, c);
        }
        // Each control cuts its strip off Rect, and later ones share what is left. In a 200 by 100
        // area, a top control of height 20 gets the full width, a left one of width 50 then gets a
        // height of 80, and a client control gets 150 by 80 at (50, 20).
        for (TControl* c : list) {
            int w = Rect.Width(), h = Rect.Height(), l = Rect.Left, t = Rect.Top;
            switch (align) {
            case alTop:
                h = c->Height();
                Rect.Top += h;
                break;
            case alBottom:
                h = c->Height();
                Rect.Bottom -= h;
                t = Rect.Bottom;
                break;
            case alLeft:
                w = c->Width();
                Rect.Left += w;
                break;
            case alRight:
                w = c->Width();
                Rect.Right -= w;
                l = Rect.Right;
                break;
            default:
                break;
            }
            // When the strips have used up more than there was, the remaining size is negative and
            // is cut to zero.
            c->SetBounds(l, t, std::max(w, 0), std::max(h, 0));
            // The control may have adjusted its size; the space left follows what it took.
            switch (align) {
            case alTop:
                // If 20 was reserved and the control took 24, the difference of -4 moves Top down
                // by 4 more.
                Rect.Top -= h - c->Height();
                break;
            case alBottom:
                Rect.Bottom += h - c->Height();
                break;
            case alLeft:
                Rect.Left -= w - c->Width();
                break;
            case alRight:
                Rect.Right += w - c->Width();
                break;
            default:
                break;
            }
        }
    }
}

void TWinControl::SetCtl3D(bool Value) {
    // Setting the value directly ends the following of the parent, even when the value stays the
    // same.
    FParentCtl3D = false;
    if (FCtl3D == Value) return;
    FCtl3D = Value;
    Perform(CM_CTL3DCHANGED);
}

void TWinControl::SetParentCtl3D(bool Value) {
    if (FParentCtl3D == Value) return;
    FParentCtl3D = Value;
    // Switching it on adopts the parent's value at once; switching it off keeps the present one.
    if (Value && FParent) Perform(CM_PARENTCTL3DCHANGED);
}

// ---- notices ----------------------------------------------------------------------------------

void TWinControl::CMFontChanged(TMessage& Message) {
    inherited::CMFontChanged(Message);
    // Children are told after this control has dealt with its own change, so they look at a parent
    // that is up to date.
    NotifyControls(CM_PARENTFONTCHANGED);
}

void TWinControl::CMColorChanged(TMessage& Message) {
    inherited::CMColorChanged(Message);
    NotifyControls(CM_PARENTCOLORCHANGED);
}

void TWinControl::CMVisibleChanged(TMessage& Message) {
    inherited::CMVisibleChanged(Message);
    // A hidden control must not keep the focus. It stays in the form, hence false here, where
    // Destroy and RemoveControl pass true.
    if (!Visible())
        if (TCustomForm* form = GetParentForm(this); form && form != this) form->DefocusControl(this, false);
}

void TWinControl::CMParentShowHintChanged(TMessage& Message) {
    inherited::CMParentShowHintChanged(Message);
    NotifyControls(CM_PARENTSHOWHINTCHANGED);
}

// ---- painting ---------------------------------------------------------------------------------

void TWinControl::Invalidate() {
    InvalidateRect(Rect(0, 0, FWidth, FHeight));
}

void TWinControl::Update() {
    // Paints the whole top-level window, not just this control; a control outside of one does
    // nothing.
    if (TWinControl* top = TopLevel()) top->PaintTopLevelNow();
}

namespace {

// Narrows DC's device clip to R (logical coordinates of DC's origin).
void NarrowDeviceClip(HDC DC, const TRect& R) {
    const TPoint vp = DC->ViewportOrg();
    // The rectangle is moved by the viewport origin into device coordinates. Since it is
    // intersected, the clip can only shrink, and callers bring it back with SaveDC and RestoreDC.
    DC->SetDeviceClip(IntersectRect(DC->DeviceClip(), OffsetRect(R, vp.X, vp.Y)));
}

} // namespace

// Paints this control and then its windowed children, back to front, over it. Clip is in this
// control's coordinates, and DC's viewport origin must already be at its top left corner.
void TWinControl::PaintTree(HDC DC, const TRect& Clip) {
    const TRect clip = IntersectRect(Clip, Rect(0, 0, FWidth, FHeight));
    if (clip.IsEmpty()) return;
    DC->SaveDC();
    NarrowDeviceClip(DC, clip);
    // What lies wholly inside an opaque child is that child's to paint, not its parent's.
    const bool covered = std::any_of(FControls.begin(), FControls.end(), [&clip](TControl* c) {
        auto* child = dynamic_cast<TWinControl*>(c);
        if (!child || !child->Visible() || !child->ControlStyle().Contains(csOpaque)) return false;
        const TRect r = child->BoundsRect();
        // A single child has to cover the entire clip; several that cover it together do not
        // count.
        return r.Left <= clip.Left && r.Top <= clip.Top && clip.Right <= r.Right && clip.Bottom <= r.Bottom;
    });
    if (!covered) {
        // The device context travels in WParam. The handlers here draw nothing when it is null.
        TMessage erase{WM_ERASEBKGND, reinterpret_cast<WPARAM>(DC), 0, 0};
        MainWndProc(erase);
        TMessage paint{WM_PAINT, reinterpret_cast<WPARAM>(DC), 0, 0};
        MainWndProc(paint);
    }
    for (std::size_t i = 0; i < FControls.size(); ++i) {
        auto* child = dynamic_cast<TWinControl*>(FControls[i]);
        if (!child || !child->Visible()) continue;
        const TPoint vp = DC->ViewportOrg();
        // Saved around each child so that its origin, clip and drawing settings do not reach the
        // next one.
        DC->SaveDC();
        DC->SetViewportOrg({vp.X + child->Left(), vp.Y + child->Top()});
        // The clip is restated in the child's coordinates: (0, 0, 100, 50) for a child at (30, 10)
        // becomes (-30, -10, 70, 40), which the child then cuts to its own size.
        child->PaintTree(DC, OffsetRect(clip, -child->Left(), -child->Top()));
        DC->RestoreDC(-1);
    }
    DC->RestoreDC(-1);
}

void TWinControl::PaintTo(TCanvas* Canvas, int X, int Y) {
    Canvas->SaveDC();
    const TPoint vp = Canvas->ViewportOrg();
    const TPoint wo = Canvas->WindowOrg();
    // The painting code reckons with the viewport origin alone, so the window origin is folded
    // into it: with a viewport at 100, X of 10 and a window origin of 4 the control starts at 106.
    Canvas->SetViewportOrg({vp.X + X - wo.X, vp.Y + Y - wo.Y});
    Canvas->SetWindowOrg({0, 0});
    PaintTree(Canvas, Rect(0, 0, FWidth, FHeight));
    Canvas->RestoreDC(-1);
}

void TWinControl::WMEraseBkgnd(TMessage& Message) {
    auto* dc = reinterpret_cast<HDC>(Message.WParam);
    if (!dc) return;
    // Reports the background as dealt with, also for an opaque control that skips the fill.
    Message.Result = 1;
    // An opaque control paints all of itself; filling first would only be painted over.
    if (FControlStyle.Contains(csOpaque)) return;
    dc->Brush()->SetColor(Color());
    dc->Brush()->SetStyle(bsSolid);
    dc->FillRect(Rect(0, 0, FWidth, FHeight));
}

void TWinControl::WMPaint(TMessage& Message) {
    PaintHandler(Message);
}

void TWinControl::PaintHandler(TMessage& Message) {
    auto* dc = reinterpret_cast<HDC>(Message.WParam);
    if (!dc) return;
    // The control's own picture comes first, so the graphic children appear on top of it.
    PaintWindow(dc);
    PaintControls(dc);
}

void TWinControl::PaintWindow(HDC) {}

void TWinControl::PaintControls(HDC DC) {
    for (std::size_t i = 0; i < FControls.size(); ++i) {
        TControl* c = FControls[i];
        // Windowed children are left to PaintTree, which gives them their own erase and paint
        // messages.
        if (Is<TWinControl>(c) || !c->Visible()) continue;
        const TPoint vp = DC->ViewportOrg();
        DC->SaveDC();
        NarrowDeviceClip(DC, c->BoundsRect());
        DC->SetViewportOrg({vp.X + c->Left(), vp.Y + c->Top()});
        // A child entirely outside the clipped area is not asked to paint.
        if (!DC->DeviceClip().IsEmpty()) c->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC));
        DC->RestoreDC(-1);
    }
}

// ---- focus ------------------------------------------------------------------------------------

namespace {

// Returns false for a component that is not a windowed control or cannot take the focus now, and
// leaves the focus where it is.
bool FocusWinControl(TComponent* Component) {
    auto* control = dynamic_cast<TWinControl*>(Component);
    if (!control || !control->CanFocus()) return false;
    control->SetFocus();
    return true;
}

// Exists for its initializer, which registers the function during static initialization; the core
// code can then focus a component without knowing this class.
const bool FocuserInstalled = (SetComponentFocuser(FocusWinControl), true);

} // namespace

bool TWinControl::CanFocus() const {
    TCustomForm* form = GetParentForm(this);
    if (!form) return false;
    // The loop stops short of the form, so whether the form itself is visible or enabled plays no
    // part, and a form asked about itself answers true.
    for (const TControl* c = this; c != form; c = c->Parent())
        if (!c->Visible() || !c->Enabled()) return false;
    return true;
}

bool TWinControl::Focused() const {
    return FHandle != 0 && GetFocus() == FHandle;
}

void TWinControl::SetFocus() {
    // Inside a form the form moves the focus. A control without a parent takes it directly, and
    // one whose topmost parent is no form gets the exception from ValidParentForm.
    if (TCustomForm* form = GetParentForm(this); form && form != this)
        form->FocusControl(this);
    else if (!FParent)
        fw::SetFocus(Handle());
    else
        ValidParentForm(this);
}

void TWinControl::SetTabStop(bool Value) {
    if (FTabStop == Value) return;
    FTabStop = Value;
    Perform(CM_TABSTOPCHANGED);
}

int TWinControl::TabOrder() const {
    if (!FParent) return -1;
    const auto& list = FParent->FTabList;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TWinControl::SetTabOrder(int Value) {
    if (!FParent) return;
    auto& list = FParent->FTabList;
    std::erase(list, this);
    // This control is already out of the list, so its size is the last valid position: among three
    // controls a Value of 9 becomes 2.
    const int at = std::clamp(Value, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + at, this);
}

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& List) const {
    // Depth first: a container comes right before its own children, which come before its next
    // sibling.
    for (TWinControl* c : FTabList) {
        List.push_back(c);
        c->GetTabOrderList(List);
    }
}

TWinControl* TWinControl::FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop,
                                          bool CheckParent) const {
    std::vector<TWinControl*> list;
    GetTabOrderList(list);
    if (list.empty()) return nullptr;
    const int count = static_cast<int>(list.size());
    auto found = std::find(list.begin(), list.end(), CurControl);
    // For an unknown CurControl the start is chosen so that the first step lands on an end of the
    // list. With four entries, forward goes from 3 to 0 and backward from 0 to 3.
    const int start = found != list.end() ? static_cast<int>(found - list.begin())
                      : GoForward         ? count - 1
                                          : 0;
    int i = start;
    do {
        i = GoForward ? (i + 1) % count : (i + count - 1) % count;
        TWinControl* c = list[static_cast<std::size_t>(i)];
        // The starting entry is tested last, so CurControl itself is returned when it is the sole
        // match.
        if (c->CanFocus() && (!CheckTabStop || c->TabStop()) && (!CheckParent || c->Parent() == this))
            return c;
    } while (i != start);
    return nullptr;
}

void TWinControl::SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop) {
    // Without the tab stop check the search is limited to direct children, as the negated flag is
    // passed for CheckParent.
    if (TWinControl* next = FindNextControl(CurControl, GoForward, CheckTabStop, !CheckTabStop))
        next->SetFocus();
}

void TWinControl::WMSetFocus(TMessage& Message) {
    // The form may refuse the focus, and the message then ends here.
    if (TCustomForm* form = GetParentForm(this); form && !form->SetFocusedControl(this)) return;
    DefaultHandler(Message);
}

void TWinControl::WMKillFocus(TMessage& Message) {
    DefaultHandler(Message);
}

void TWinControl::CMEnter(TMessage&) {
    DoEnter();
}

void TWinControl::CMExit(TMessage&) {
    DoExit();
}

void TWinControl::DoEnter() {
    if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
    if (OnExit) OnExit(this);
}

void TWinControl::CMFocusChanged(TMessage& Message) {
    Broadcast(Message);
}

// ---- keyboard ---------------------------------------------------------------------------------

bool TWinControl::PreprocessKeyDown(Word Key, TShiftState Shift) {
    // True means the key is used up and no key message follows. The control and its parents are
    // asked first, by way of CM_CHILDKEY.
    if (Perform(CM_CHILDKEY, Key, reinterpret_cast<LPARAM>(this)) != 0) return true;
    TCustomForm* form = GetParentForm(this);
    if (!form) return false;
    const bool alphanumeric = (Key >= 'A' && Key <= 'Z') || (Key >= '0' && Key <= '9');
    // Alt with a letter or digit is offered to the form as an accelerator, and its answer is
    // final.
    if (Shift.Contains(ssAlt) && alphanumeric)
        return form->Perform(CM_DIALOGCHAR, Key, ShiftStateToKeyData(Shift)) != 0;
    // Holds the dialog code with which a control claims the key for itself; 0 marks a key that is
    // not used for dialog navigation.
    LRESULT mask = 0;
    switch (Key) {
    case VK_TAB:
        mask = DLGC_WANTTAB;
        break;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
        mask = DLGC_WANTARROWS;
        break;
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_CANCEL:
        mask = DLGC_WANTALLKEYS;
        break;
    default:
        break;
    }
    // The form gets the key only if the control claims it neither by CM_WANTSPECIALKEY nor by its
    // dialog code. Tab, for instance, moves on to the form unless the control reports
    // DLGC_WANTTAB.
    return mask != 0 && Perform(CM_WANTSPECIALKEY, Key) == 0 && (Perform(WM_GETDLGCODE) & mask) == 0 &&
           form->Perform(CM_DIALOGKEY, Key, ShiftStateToKeyData(Shift)) != 0;
}

bool TWinControl::PreprocessChar(Char Key) {
    TCustomForm* form = GetParentForm(this);
    // A control that wants characters keeps them; for others the form may use one as an
    // accelerator. The cast through unsigned char keeps codes from 128 up from turning negative.
    return form && (Perform(WM_GETDLGCODE) & DLGC_WANTCHARS) == 0 &&
           form->Perform(CM_DIALOGCHAR, static_cast<unsigned char>(Key), 0) != 0;
}

void TWinControl::CMChildKey(TMessage& Message) {
    DefaultHandler(Message);
}

void TWinControl::CMDialogKey(TMessage& Message) {
    // Goes down through the children until one of them sets a result.
    Broadcast(Message);
}

void TWinControl::CMDialogChar(TMessage& Message) {
    Broadcast(Message);
}

void TWinControl::WMGetDlgCode(TMessage& Message) {
    DefaultHandler(Message);
}

bool TWinControl::DoKeyDown(TMessage& Message) {
    TCustomForm* form = GetParentForm(this);
    // With KeyPreview the form's handlers run first. A key they change is written back to the
    // message, so this control then reads the changed one.
    if (form && form != this && form->KeyPreview() && static_cast<TWinControl*>(form)->DoKeyDown(Message))
        return true;
    if (FControlStyle.Contains(csNoStdEvents)) return false;
    Word key = static_cast<Word>(Message.WParam);
    KeyDown(key, KeyDataToShiftState(Message.LParam));
    Message.WParam = key;
    // A handler swallows the key by setting it to 0; the caller then skips the default handling.
    return key == 0;
}

bool TWinControl::DoKeyUp(TMessage& Message) {
    TCustomForm* form = GetParentForm(this);
    // The same preview and write-back as in DoKeyDown, with the form ahead of the control.
    if (form && form != this && form->KeyPreview() && static_cast<TWinControl*>(form)->DoKeyUp(Message))
        return true;
    if (FControlStyle.Contains(csNoStdEvents)) return false;
    Word key = static_cast<Word>(Message.WParam);
    KeyUp(key, KeyDataToShiftState(Message.LParam));
    Message.WParam = key;
    return key == 0;
}

bool TWinControl::DoKeyPress(TMessage& Message) {
    TCustomForm* form = GetParentForm(this);
    if (form && form != this && form->KeyPreview() && static_cast<TWinControl*>(form)->DoKeyPress(Message))
        return true;
    if (FControlStyle.Contains(csNoStdEvents)) return false;
    Char key = static_cast<Char>(Message.WParam);
    KeyPress(key);
    // Stored without a sign, so that a character from 128 up has the same WParam as RouteChar gave
    // it.
    Message.WParam = static_cast<unsigned char>(key);
    return key == 0;
}

void TWinControl::WMKeyDown(TMessage& Message) {
    // Default handling sees the key as the handlers left it, and not at all if they set it to 0.
    if (!DoKeyDown(Message)) DefaultHandler(Message);
}

void TWinControl::WMKeyUp(TMessage& Message) {
    if (!DoKeyUp(Message)) DefaultHandler(Message);
}

void TWinControl::WMChar(TMessage& Message) {
    if (!DoKeyPress(Message)) DefaultHandler(Message);
}

void TWinControl::KeyDown(Word& Key, TShiftState Shift) {
    if (OnKeyDown) OnKeyDown(this, Key, Shift);
}

void TWinControl::KeyUp(Word& Key, TShiftState Shift) {
    if (OnKeyUp) OnKeyUp(this, Key, Shift);
}

void TWinControl::KeyPress(Char& Key) {
    if (OnKeyPress) OnKeyPress(this, Key);
}

void RouteKeyDown(TWinControl* Target, Word Key, TShiftState Shift) {
    // Preprocessing runs before the message is sent and thus outside MainWndProc, so it needs its
    // own catch. A key that failed here counts as used up.
    try {
        if (Target->PreprocessKeyDown(Key, Shift)) return;
    } catch (...) {
        HandleDispatchException(Target);
        return;
    }
    SendMessage(Target->Handle(), Shift.Contains(ssAlt) ? WM_SYSKEYDOWN : WM_KEYDOWN, Key,
                ShiftStateToKeyData(Shift));
}

void RouteKeyUp(TWinControl* Target, Word Key, TShiftState Shift) {
    // Releases skip the preprocessing and go straight to the control, as a system key while Alt is
    // held.
    SendMessage(Target->Handle(), Shift.Contains(ssAlt) ? WM_SYSKEYUP : WM_KEYUP, Key,
                ShiftStateToKeyData(Shift));
}

void RouteChar(TWinControl* Target, Char Key) {
    // With Alt held a character is an accelerator, which the key-down already offered.
    if (KeyboardShiftState().Contains(ssAlt)) return;
    try {
        // Runs outside MainWndProc like the key-down step, and a failure likewise ends the
        // character's way.
        if (Target->PreprocessChar(Key)) return;
    } catch (...) {
        HandleDispatchException(Target);
        return;
    }
    SendMessage(Target->Handle(), WM_CHAR, static_cast<unsigned char>(Key));
}

// ---- cursor -----------------------------------------------------------------------------------

void TWinControl::WMSetCursor(TMessage& Message) {
    // The first cursor other than crDefault wins: the screen's, then the child's, then this
    // control's own. DefaultHandler comes last and asks the parents before it falls back to the
    // class cursor.
    const TCursor screen = Screen()->Cursor();
    if (screen != crDefault) {
        Backend().SetCursor(screen);
        Message.Result = 1;
        return;
    }
    const TPoint p = ScreenToClient(Backend().CursorPos());
    TControl* child = GetCaptureControl();
    // A direct child holding the capture decides the cursor even when the pointer has left it.
    if (!child || child->Parent() != this) child = ControlAtPos(p, false);
    if (child && child->Cursor() != crDefault) {
        Backend().SetCursor(child->Cursor());
        Message.Result = 1;
        return;
    }
    if (Cursor() != crDefault) {
        Backend().SetCursor(Cursor());
        Message.Result = 1;
        return;
    }
    DefaultHandler(Message);
}

} // namespace fw
