/*
 * Gives a control message handling, bounds, parent-following appearance, painting requests and
 * z-order. A message enters at Perform or WindowProc, passes WndProc, which tracks the left
 * button, and Dispatch, which picks a handler; the mouse handlers call virtual methods that fire
 * the events. Many setters follow one pattern: leave on an equal value, store, then Perform a CM_
 * notice whose handler marks the control for painting. Font, colour and hint display copy the
 * parent's while their flag is set, and Loaded catches up on copies put off during reading.
 * Painting, alignment, context menus and unhandled wheel turns go up through FParent.
 */
#include "framework/controls/control.h"

#include "framework/controls/mouse_input.h"
#include "framework/controls/win_control.h"
#include "framework/controls/window_manager.h"
#include "framework/core/class_impl.h"

#include <cctype>
#include <cstdlib>

namespace fw {

namespace {

TPopupMenuHandler& PopupHandler() {
    static TPopupMenuHandler handler;
    return handler;
}

Cardinal& DoubleClickTime() {
    static Cardinal time = 500;
    return time;
}

void RegisterCursorIdents() {
    RegisterIntegerConsts(
        "TCursor", {{crDefault, "crDefault"},     {crNone, "crNone"},           {crArrow, "crArrow"},
                    {crCross, "crCross"},         {crIBeam, "crIBeam"},         {crSizeNESW, "crSizeNESW"},
                    {crSizeNS, "crSizeNS"},       {crSizeNWSE, "crSizeNWSE"},   {crSizeWE, "crSizeWE"},
                    {crUpArrow, "crUpArrow"},     {crHourGlass, "crHourGlass"}, {crDrag, "crDrag"},
                    {crNoDrop, "crNoDrop"},       {crHSplit, "crHSplit"},       {crVSplit, "crVSplit"},
                    {crMultiDrag, "crMultiDrag"}, {crSQLWait, "crSQLWait"},     {crNo, "crNo"},
                    {crAppStart, "crAppStart"},   {crHelp, "crHelp"},           {crHandPoint, "crHandPoint"},
                    {crSizeAll, "crSizeAll"}});
}

TPoint MessagePos(const TMessage& Message) {
    return {LoWord(Message.LParam), HiWord(Message.LParam)};
}

} // namespace

void SetPopupMenuHandler(TPopupMenuHandler Handler) {
    PopupHandler() = std::move(Handler);
}

Cardinal GetDoubleClickTime() {
    return DoubleClickTime();
}
void SetDoubleClickTime(Cardinal Value) {
    DoubleClickTime() = Value;
}

TShiftState KeysToShiftState(WPARAM Keys) {
    TShiftState s;
    if (Keys & MK_SHIFT) s.Include(ssShift);
    if (Keys & MK_CONTROL) s.Include(ssCtrl);
    if (Keys & MK_LBUTTON) s.Include(ssLeft);
    if (Keys & MK_RBUTTON) s.Include(ssRight);
    if (Keys & MK_MBUTTON) s.Include(ssMiddle);
    if (KeyboardShiftState().Contains(ssAlt)) s.Include(ssAlt);
    return s;
}

WPARAM ShiftStateToKeys(TShiftState Shift) {
    WPARAM k = 0;
    if (Shift.Contains(ssShift)) k |= MK_SHIFT;
    if (Shift.Contains(ssCtrl)) k |= MK_CONTROL;
    if (Shift.Contains(ssLeft)) k |= MK_LBUTTON;
    if (Shift.Contains(ssRight)) k |= MK_RBUTTON;
    if (Shift.Contains(ssMiddle)) k |= MK_MBUTTON;
    return k;
}

std::string GetShortHint(const std::string& Hint) {
    return Hint.substr(0, Hint.find('|'));
}

// Without a bar both hints are the whole text; "Save|Save the file" gives "Save" and "Save the
// file".
std::string GetLongHint(const std::string& Hint) {
    const auto bar = Hint.find('|');
    return bar == std::string::npos ? Hint : Hint.substr(bar + 1);
}

// The first single '&' decides. "&&" stands for a plain ampersand and both characters are skipped,
// so "A&&B &Copy" answers to C, not B. The loop bound leaves out a trailing '&' and an empty
// caption.
bool IsAccel(Word Key, const std::string& Caption) {
    for (std::size_t i = 0; i + 1 < Caption.size(); ++i) {
        if (Caption[i] != '&') continue;
        if (Caption[i + 1] == '&') {
            ++i;
            continue;
        }
        return std::toupper(static_cast<unsigned char>(Caption[i + 1])) ==
               std::toupper(static_cast<unsigned char>(Key));
    }
    return false;
}

FW_IMPLEMENT_CLASS(TControl)

void TControl::Published(TPublisher<TControl>& P) {
    RegisterCursorIdents();
    P.Int("Left", &TControl::Left, &TControl::SetLeft, 0).AlwaysStored();
    P.Int("Top", &TControl::Top, &TControl::SetTop, 0).AlwaysStored();
    P.Int("Width", &TControl::Width, &TControl::SetWidth, 0).AlwaysStored();
    P.Int("Height", &TControl::Height, &TControl::SetHeight, 0).AlwaysStored();
    P.Int("Cursor", &TControl::Cursor, &TControl::SetCursor, crDefault).IntegerConsts("TCursor");
    P.String("Hint", &TControl::Hint, &TControl::SetHint, "");
}

TControl::TControl(TComponent* AOwner) : TComponent(AOwner), FFont(new TFont) {
    // The lambda calls the virtual WndProc, so overrides in derived classes are reached.
    WindowProc = [this](TMessage& Message) { WndProc(Message); };
    FFont->OnChange = [this](TObject* Sender) { FontChanged(Sender); };
}

TControl::~TControl() {
    delete FFont;
}

// The mouse code and the parent may still point at the control, so it leaves them while it is
// still whole, before the inherited Destroy.
void TControl::Destroy() {
    if (GetCaptureControl() == this) SetCaptureControl(nullptr);
    MouseControlDestroyed(this);
    SetParent(nullptr);
    inherited::Destroy();
}

// ---- messages ---------------------------------------------------------------------------------

LRESULT TControl::Perform(Cardinal Msg, WPARAM WParam, LPARAM LParam) {
    TMessage m{Msg, WParam, LParam, 0};
    WindowProc(m);
    return m.Result;
}

void TControl::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    // Without csDoubleClicks the second press is turned into a plain press before Dispatch, so two
    // quick clicks give two Click calls and no DblClick.
    case WM_LBUTTONDBLCLK:
        if (!FControlStyle.Contains(csDoubleClicks)) Message.Msg = WM_LBUTTONDOWN;
        FControlState.Include(csLButtonDown);
        break;
    case WM_LBUTTONDOWN:
        FControlState.Include(csLButtonDown);
        break;
    case WM_LBUTTONUP:
        FControlState.Exclude(csLButtonDown);
        break;
    default:
        break;
    }
    Dispatch(Message);
}

// Right and middle double clicks share the press handler, which tells them apart by Message.Msg.
// Numbers not listed, such as CM_CHANGED and CM_CURSORCHANGED, end in DefaultHandler unless an
// override takes them.
void TControl::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_LBUTTONDOWN:
        WMLButtonDown(Message);
        break;
    case WM_LBUTTONUP:
        WMLButtonUp(Message);
        break;
    case WM_LBUTTONDBLCLK:
        WMLButtonDblClk(Message);
        break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        WMRButtonDown(Message);
        break;
    case WM_RBUTTONUP:
        WMRButtonUp(Message);
        break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
        WMMButtonDown(Message);
        break;
    case WM_MBUTTONUP:
        WMMButtonUp(Message);
        break;
    case WM_MOUSEMOVE:
        WMMouseMove(Message);
        break;
    case WM_CONTEXTMENU:
        WMContextMenu(Message);
        break;
    case WM_MOUSEWHEEL:
        WMMouseWheel(Message);
        break;
    case CM_ENABLEDCHANGED:
        CMEnabledChanged(Message);
        break;
    case CM_VISIBLECHANGED:
        CMVisibleChanged(Message);
        break;
    case CM_FONTCHANGED:
        CMFontChanged(Message);
        break;
    case CM_COLORCHANGED:
        CMColorChanged(Message);
        break;
    case CM_TEXTCHANGED:
        CMTextChanged(Message);
        break;
    case CM_PARENTFONTCHANGED:
        CMParentFontChanged(Message);
        break;
    case CM_PARENTCOLORCHANGED:
        CMParentColorChanged(Message);
        break;
    case CM_PARENTSHOWHINTCHANGED:
        CMParentShowHintChanged(Message);
        break;
    case CM_MOUSEENTER:
        CMMouseEnter(Message);
        break;
    case CM_MOUSELEAVE:
        CMMouseLeave(Message);
        break;
    case CM_HITTEST:
        CMHitTest(Message);
        break;
    default:
        DefaultHandler(Message);
    }
}

void TControl::DefaultHandler(TMessage& Message) {
    Message.Result = 0;
}

// ---- mouse ------------------------------------------------------------------------------------

void TControl::DoMouseDown(TMessage& Message, TMouseButton Button, TShiftState Shift) {
    // csNoStdEvents holds back MouseDown, MouseUp and MouseMove; Click and DblClick are called by
    // the left-button handlers and still come.
    if (FControlStyle.Contains(csNoStdEvents)) return;
    const TPoint p = MessagePos(Message);
    MouseDown(Button, KeysToShiftState(Message.WParam) + Shift, p.X, p.Y);
}

void TControl::DoMouseUp(TMessage& Message, TMouseButton Button) {
    if (FControlStyle.Contains(csNoStdEvents)) return;
    const TPoint p = MessagePos(Message);
    MouseUp(Button, KeysToShiftState(Message.WParam), p.X, p.Y);
}

void TControl::WMLButtonDown(TMessage& Message) {
    // Capture comes first so that a release outside the control still arrives here and can end the
    // click begun by csClicked.
    if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(true);
    if (FControlStyle.Contains(csClickEvents)) FControlState.Include(csClicked);
    DoMouseDown(Message, mbLeft, {});
}

void TControl::WMLButtonDblClk(TMessage& Message) {
    if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(true);
    // csClicked is not set here, so the release after a double click makes no second Click. The
    // full order is MouseDown, Click, MouseUp, DblClick, MouseDown with ssDouble, MouseUp.
    if (FControlStyle.Contains(csClickEvents)) DblClick();
    DoMouseDown(Message, mbLeft, {ssDouble});
}

void TControl::WMLButtonUp(TMessage& Message) {
    // Capture is let go before Click runs, so a handler that takes the capture itself keeps it.
    // With a client area of 75 by 25, a release at (80, 10) gives MouseUp but no Click.
    if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(false);
    if (FControlState.Contains(csClicked)) {
        FControlState.Exclude(csClicked);
        if (ClientRect().Contains(MessagePos(Message))) Click();
    }
    DoMouseUp(Message, mbLeft);
}

void TControl::WMRButtonDown(TMessage& Message) {
    DoMouseDown(Message, mbRight, Message.Msg == WM_RBUTTONDBLCLK ? TShiftState{ssDouble} : TShiftState{});
}

void TControl::WMRButtonUp(TMessage& Message) {
    DoMouseUp(Message, mbRight);
    // WM_CONTEXTMENU carries a screen point, so each parent can be handed the same LParam
    // unchanged.
    const TPoint s = ClientToScreen(MessagePos(Message));
    Perform(WM_CONTEXTMENU, 0, MakeLParam(s.X, s.Y));
}

void TControl::WMMButtonDown(TMessage& Message) {
    DoMouseDown(Message, mbMiddle, Message.Msg == WM_MBUTTONDBLCLK ? TShiftState{ssDouble} : TShiftState{});
}

void TControl::WMMButtonUp(TMessage& Message) {
    DoMouseUp(Message, mbMiddle);
}

void TControl::WMMouseMove(TMessage& Message) {
    if (FControlStyle.Contains(csNoStdEvents)) return;
    const TPoint p = MessagePos(Message);
    MouseMove(KeysToShiftState(Message.WParam), p.X, p.Y);
}

// The nearest control upwards with a menu shows it and is passed to the handler as the control,
// even when the click was on a child.
void TControl::WMContextMenu(TMessage& Message) {
    if (FPopupMenu && PopupHandler()) {
        PopupHandler()(FPopupMenu, this, MessagePos(Message));
        Message.Result = 1;
        return;
    }
    if (FParent) Message.Result = FParent->Perform(WM_CONTEXTMENU, Message.WParam, Message.LParam);
}

void TControl::WMMouseWheel(TMessage& Message) {
    const int delta = HiWord(static_cast<LPARAM>(Message.WParam));
    const TPoint at{LoWord(Message.LParam), HiWord(Message.LParam)};
    if (DoMouseWheel(KeysToShiftState(Message.WParam), delta, at))
        Message.Result = 1;
    else if (FParent)
        Message.Result = FParent->Perform(WM_MOUSEWHEEL, Message.WParam, Message.LParam);
}

bool TControl::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
    bool handled = false;
    // Small turns add up until a whole notch is reached, and the rest is kept. With a WHEEL_DELTA
    // of 120, three turns of 50 make 150: one DoMouseWheelUp at the third, 30 left over.
    FWheelAccumulator += WheelDelta;
    while (std::abs(FWheelAccumulator) >= WHEEL_DELTA) {
        const bool down = FWheelAccumulator < 0;
        FWheelAccumulator += down ? WHEEL_DELTA : -WHEEL_DELTA;
        // The call stands before handled in the ||, so later notches are still delivered once one
        // has been handled.
        handled = (down ? DoMouseWheelDown(Shift, MousePos) : DoMouseWheelUp(Shift, MousePos)) || handled;
    }
    return handled;
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y) {
    if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

void TControl::Click() {
    if (OnClick) OnClick(this);
}

void TControl::DblClick() {
    if (OnDblClick) OnDblClick(this);
}

void TControl::Resize() {
    if (OnResize) OnResize(this);
}

void TControl::Changed() {
    Perform(CM_CHANGED);
}

bool TControl::MouseCapture() const {
    return GetCaptureControl() == this;
}

void TControl::SetMouseCapture(bool Value) {
    // Asking for false while another control has the capture does nothing, so it cannot take that
    // away.
    if (MouseCapture() == Value) return;
    SetCaptureControl(Value ? this : nullptr);
}

void TControl::CMMouseEnter(TMessage&) {}
void TControl::CMMouseLeave(TMessage&) {}

void TControl::CMHitTest(TMessage& Message) {
    Message.Result = 1;
}

// ---- parent and bounds ------------------------------------------------------------------------

void TControl::SetParent(TWinControl* AParent) {
    if (FParent == AParent) return;
    // A control that was its own parent would keep the loops in TopLevel and ClientToTopLevel from
    // ending.
    if (AParent == this) throw EInvalidOperation("A control cannot have itself as its parent");
    if (FParent) FParent->RemoveControl(this);
    if (AParent) AParent->InsertControl(this);
}

TComponent* TControl::GetParentComponent() const {
    return FParent;
}

void TControl::SetParentComponent(TComponent* Value) {
    if (auto* w = dynamic_cast<TWinControl*>(Value)) SetParent(w);
}

void TControl::SetName(const std::string& NewName) {
    // Worked out before the name changes, as it compares the caption with the old name: a Button1
    // captioned "Button1" takes the new name as its caption, one captioned "OK" keeps it. Loading
    // leaves the caption alone.
    const bool changeText =
        FControlStyle.Contains(csSetCaption) && !FComponentState.Contains(csLoading) && Name() == GetText() &&
        !(Owner() && Is<TControl>(Owner()) && Owner()->ComponentState().Contains(csLoading));
    inherited::SetName(NewName);
    if (changeText) SetText(NewName);
}

void TControl::StoreBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    // The old area is marked before the fields change, the new one after; otherwise a moved
    // control would leave its old picture behind.
    if (FParent && Visible()) FParent->InvalidateRect(BoundsRect());
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
    Invalidate();
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    // Leaving on equal bounds ends the round in which alignment sets bounds and SetBounds asks for
    // alignment. Resize also runs after a mere move, but not during loading.
    if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
    StoreBounds(ALeft, ATop, AWidth, AHeight);
    RequestAlign();
    if (!FComponentState.Contains(csLoading)) Resize();
}

void TControl::UpdateBoundsRect(const TRect& R) {
    SetBounds(R.Left, R.Top, R.Width(), R.Height());
}

void TControl::SetClientSize(int AWidth, int AHeight) {
    const TRect c = GetClientRect();
    // The frame is kept: with a width of 200 and a client width of 196, asking for 300 gives 200 -
    // 196 + 300 = 304.
    SetBounds(FLeft, FTop, FWidth - c.Width() + AWidth, FHeight - c.Height() + AHeight);
}

TPoint TControl::ClientToTopLevel(TPoint P) const {
    // Each step up adds the child's place and the parent's ClientOrigin. Point (0, 0) of a button
    // at (10, 20) in a panel at (100, 50) whose ClientOrigin is (2, 2) becomes (12, 22), then
    // (112, 72), if the other origins are 0.
    TPoint p{P.X + ClientOrigin().X, P.Y + ClientOrigin().Y};
    for (const TControl* c = this; c->FParent; c = c->FParent) {
        const TPoint po = c->FParent->ClientOrigin();
        p.X += c->FLeft + po.X;
        p.Y += c->FTop + po.Y;
    }
    return p;
}

TWinControl* TControl::TopLevel() const {
    const TControl* c = this;
    while (c->FParent) c = c->FParent;
    // A parentless control that is no TWinControl gives nullptr; a parentless TWinControl gives
    // itself.
    return dynamic_cast<TWinControl*>(const_cast<TControl*>(c));
}

TPoint TControl::ClientToScreen(TPoint P) const {
    const TPoint t = ClientToTopLevel(P);
    const TControl* top = TopLevel();
    if (!top) top = this;
    return {t.X + top->Left(), t.Y + top->Top()};
}

TPoint TControl::ScreenToClient(TPoint P) const {
    const TPoint origin = ClientToScreen({0, 0});
    return {P.X - origin.X, P.Y - origin.Y};
}

void TControl::SetAlign(TAlign Value) {
    if (FAlign == Value) return;
    FAlign = Value;
    RequestAlign();
}

void TControl::RequestAlign() {
    if (FParent) FParent->AlignControl(this);
}

// ---- state ------------------------------------------------------------------------------------

void TControl::SetVisible(bool Value) {
    if (FVisible == Value) return;
    if (FParent) FParent->InvalidateRect(BoundsRect());
    FVisible = Value;
    Perform(CM_VISIBLECHANGED, Value ? 1 : 0);
    RequestAlign();
}

bool TControl::Showing() const {
    // This answers false without a parent, so a top-level window must override it, or
    // InvalidateRect would mark nothing on it.
    return FVisible && FParent && FParent->Showing();
}

void TControl::SetEnabled(bool Value) {
    if (FEnabled == Value) return;
    FEnabled = Value;
    Perform(CM_ENABLEDCHANGED);
}

bool TControl::IsControlVisibleAt(TPoint P) const {
    return FVisible && BoundsRect().Contains(P);
}

void TControl::CMEnabledChanged(TMessage&) {
    Invalidate();
}

void TControl::CMVisibleChanged(TMessage&) {
    Invalidate();
}

// ---- appearance -------------------------------------------------------------------------------

void TControl::FontChanged(TObject*) {
    // A change from outside makes the font the control's own; the copy made in CMParentFontChanged
    // is marked by the flag and keeps it following the parent.
    if (!FSettingParentFont) FParentFont = false;
    Perform(CM_FONTCHANGED);
}

void TControl::SetParentFont(bool Value) {
    if (FParentFont == Value) return;
    FParentFont = Value;
    // While csReading is set the copy waits for Loaded. Turning the flag off keeps the font last
    // copied.
    if (Value && FParent && !FComponentState.Contains(csReading)) Perform(CM_PARENTFONTCHANGED);
}

void TControl::CMParentFontChanged(TMessage&) {
    if (!FParentFont || !FParent) return;
    // Assign fires OnChange and so FontChanged, which would clear FParentFont without this flag.
    // It is put back on an exception too, or later edits of the font would pass for the parent's.
    FSettingParentFont = true;
    try {
        FFont->Assign(FParent->Font());
    } catch (...) {
        FSettingParentFont = false;
        throw;
    }
    FSettingParentFont = false;
}

void TControl::CMFontChanged(TMessage&) {
    Invalidate();
}

void TControl::SetColor(TColor Value) {
    if (FColor == Value) return;
    FColor = Value;
    FParentColor = false;
    Perform(CM_COLORCHANGED);
}

void TControl::SetParentColor(bool Value) {
    if (FParentColor == Value) return;
    FParentColor = Value;
    if (Value && FParent && !FComponentState.Contains(csReading)) Perform(CM_PARENTCOLORCHANGED);
}

void TControl::CMParentColorChanged(TMessage&) {
    if (!FParentColor || !FParent || FColor == FParent->Color()) return;
    // Written straight to the field, as SetColor would turn FParentColor off.
    FColor = FParent->Color();
    Perform(CM_COLORCHANGED);
}

void TControl::CMColorChanged(TMessage&) {
    Invalidate();
}

void TControl::SetText(const TCaption& Value) {
    if (FText == Value) return;
    FText = Value;
    Perform(CM_TEXTCHANGED);
}

void TControl::CMTextChanged(TMessage&) {
    Invalidate();
}

void TControl::SetCursor(TCursor Value) {
    if (FCursor == Value) return;
    FCursor = Value;
    Perform(CM_CURSORCHANGED);
}

void TControl::SetShowHint(bool Value) {
    // An equal value still goes on while ParentShowHint is set, because it must end the following.
    if (FShowHint == Value && !FParentShowHint) return;
    FShowHint = Value;
    FParentShowHint = false;
    Perform(CM_SHOWHINTCHANGED);
}

void TControl::SetParentShowHint(bool Value) {
    if (FParentShowHint == Value) return;
    FParentShowHint = Value;
    if (Value && FParent && !FComponentState.Contains(csReading)) Perform(CM_PARENTSHOWHINTCHANGED);
}

void TControl::CMParentShowHintChanged(TMessage&) {
    if (FParentShowHint && FParent) FShowHint = FParent->ShowHint();
}

void TControl::SetPopupMenu(TComponent* Value) {
    if (FPopupMenu == Value) return;
    // The menu is not owned. The free notification makes its removal reach Notification, which
    // clears the pointer that WMContextMenu would otherwise use after the menu is gone.
    if (FPopupMenu) FPopupMenu->RemoveFreeNotification(this);
    FPopupMenu = Value;
    if (Value) Value->FreeNotification(this);
}

void TControl::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FPopupMenu) FPopupMenu = nullptr;
}

void TControl::Loaded() {
    inherited::Loaded();
    if (!FParent) return;
    if (FParentColor) Perform(CM_PARENTCOLORCHANGED);
    if (FParentFont) Perform(CM_PARENTFONTCHANGED);
    if (FParentShowHint) Perform(CM_PARENTSHOWHINTCHANGED);
}

// ---- painting and z-order ---------------------------------------------------------------------

void TControl::InvalidateRect(const TRect& R) {
    if (!Showing() || R.IsEmpty()) return;
    TWinControl* top = TopLevel();
    if (!top) return;
    const TPoint o = ClientToTopLevel({0, 0});
    top->InvalidateTopLevelRect(OffsetRect(R, o.X, o.Y));
}

void TControl::Invalidate() {
    // The parent's Showing is what counts here, not the control's own, so a control that has just
    // been hidden still gets its old area painted over.
    if (FParent) FParent->InvalidateRect(BoundsRect());
}

void TControl::Update() {
    if (FParent) FParent->Update();
}

void TControl::Repaint() {
    Invalidate();
    Update();
}

void TControl::SetZOrder(bool TopMost) {
    if (!FParent) return;
    // The list runs from back to front, graphic controls first. In [g1, g2, w1, w2], bringing g1
    // to front gives [g2, g1, w1, w2] and sending w2 to back gives [g1, g2, w2, w1].
    std::vector<TControl*>& list = FParent->FControls;
    std::erase(list, this);
    // Graphic controls stay below windowed ones, so each kind moves within its own part.
    const bool windowed = Is<TWinControl>(this);
    auto isWindowed = [](TControl* c) { return Is<TWinControl>(c); };
    // Looked up after the erase, which invalidates iterators. With no windowed child it is the
    // list's end.
    auto firstWindowed = std::find_if(list.begin(), list.end(), isWindowed);
    if (windowed)
        list.insert(TopMost ? list.end() : firstWindowed, this);
    else
        list.insert(TopMost ? firstWindowed : list.begin(), this);
    Invalidate();
}

} // namespace fw
