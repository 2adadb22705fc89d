/*
 * Implements top-level forms: their back-end window, showing and closing, the modal loop, keyboard
 * focus, event routing and painting. Back-end events enter through one method, which updates the
 * form or routes them to its controls, while invalidation only gathers a dirty rectangle for the
 * application loop to paint later. Activation, focus and the screen's list of forms depend on each
 * other, so state is generally updated before a handler is called, since handlers may move the
 * focus, hide the form or open another one.
 */
#include "framework/forms/form.h"

#include "framework/controls/mouse_input.h"
#include "framework/controls/window_manager.h"
#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"
#include "framework/core/keys.h"
#include "framework/core/sysutils.h"
#include "framework/forms/application.h"
#include "framework/forms/data_module.h"
#include "framework/forms/modal_responder.h"
#include "framework/forms/screen.h"

namespace fw {

FW_IMPLEMENT_CLASS(TCustomForm)
FW_IMPLEMENT_CLASS(TForm)

namespace {
// Streams name these classes; the reader finds them in the registry.
const bool Registered = (RegisterClasses({TForm::StaticClass()}), true);
} // namespace

// The last argument of a simple property is its default. Those for Color and Visible match what
// the constructor sets, so change both places together.
void TCustomForm::Published(TPublisher<TCustomForm>& P) {
    P.Component("ActiveControl", &TCustomForm::ActiveControl, &TCustomForm::SetActiveControl);
    P.Bool("AutoScroll", &TScrollingWinControl::AutoScroll, &TScrollingWinControl::SetAutoScroll, true);
    P.Set("BorderIcons", &TCustomForm::BorderIcons, &TCustomForm::SetBorderIcons,
          TBorderIcons{biSystemMenu, biMinimize, biMaximize});
    P.Enum("BorderStyle", &TCustomForm::BorderStyle, &TCustomForm::SetBorderStyle, bsSizeable);
    P.String("Caption", &TControl::Caption, &TControl::SetCaption, "");
    P.Int("ClientHeight", &TControl::ClientHeight, &TControl::SetClientHeight, 0).AlwaysStored();
    P.Int("ClientWidth", &TControl::ClientWidth, &TControl::SetClientWidth, 0).AlwaysStored();
    P.Color("Color", &TControl::Color, &TControl::SetColor, clBtnFace);
    P.Object("Font", &TControl::Font, &TControl::SetFont);
    P.Enum("FormStyle", &TCustomForm::FormStyle, &TCustomForm::SetFormStyle, fsNormal);
    P.Object("HorzScrollBar", &TScrollingWinControl::HorzScrollBar, &TScrollingWinControl::SetHorzScrollBar);
    P.Bool("KeyPreview", &TCustomForm::KeyPreview, &TCustomForm::SetKeyPreview, false);
    P.Int("PixelsPerInch", &TCustomForm::PixelsPerInch, &TCustomForm::SetPixelsPerInch, 96);
    P.Enum("Position", &TCustomForm::Position, &TCustomForm::SetPosition, poDesigned);
    P.Bool("Scaled", &TCustomForm::Scaled, &TCustomForm::SetScaled, true);
    P.Bool("ShowHint", &TControl::ShowHint, &TControl::SetShowHint, false);
    P.Object("VertScrollBar", &TScrollingWinControl::VertScrollBar, &TScrollingWinControl::SetVertScrollBar);
    P.Bool("Visible", &TControl::Visible, &TControl::SetVisible, false);
    P.Event("OnActivate", &TCustomForm::OnActivate);
    P.Event("OnClick", &TControl::OnClick);
    P.Event("OnClose", &TCustomForm::OnClose);
    P.Event("OnCloseQuery", &TCustomForm::OnCloseQuery);
    P.Event("OnCreate", &TCustomForm::OnCreate);
    P.Event("OnDblClick", &TControl::OnDblClick);
    P.Event("OnDeactivate", &TCustomForm::OnDeactivate);
    P.Event("OnDestroy", &TCustomForm::OnDestroy);
    P.Event("OnHide", &TCustomForm::OnHide);
    P.Event("OnKeyDown", &TWinControl::OnKeyDown);
    P.Event("OnKeyPress", &TWinControl::OnKeyPress);
    P.Event("OnKeyUp", &TWinControl::OnKeyUp);
    P.Event("OnMouseDown", &TControl::OnMouseDown);
    P.Event("OnMouseMove", &TControl::OnMouseMove);
    P.Event("OnMouseUp", &TControl::OnMouseUp);
    P.Event("OnPaint", &TCustomForm::OnPaint);
    P.Event("OnResize", &TControl::OnResize);
    P.Event("OnShow", &TCustomForm::OnShow);
}

TCustomForm::TCustomForm(TComponent* AOwner)
    : TScrollingWinControl(AOwner), FCanvas(new TControlCanvas(this)) {
    // The field is set directly, so the new form starts hidden without passing through the setter.
    FVisible = false;
    FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    SetBounds(0, 0, 320, 240);
    SetColor(clBtnFace);
    SetParentFont(false);
    // The application's exception boundary is in place before the form's first message.
    Application();
    Screen()->AddForm(this);
}

TForm::TForm(TComponent* AOwner) : TCustomForm(AOwner) {}

TCustomForm::~TCustomForm() {
    delete FCanvas;
}

void TCustomForm::AfterConstruction() {
    ReadDesignedComponent(this);
    DoCreate();
    // CMVisibleChanged ignores changes made during loading, so a form designed as visible gets its
    // window here, after OnCreate.
    if (Visible()) ShowWindowNow();
}

// OnDestroy comes first, while the window and the components still exist. The form is hidden while
// still on the screen's list, because HideWindowNow uses that list to pick the next active form.
void TCustomForm::Destroy() {
    Destroying();
    DoDestroy();
    if (Application()->MainForm() == this) Application()->SetMainForm(nullptr);
    if (Visible()) HideWindowNow();
    Screen()->RemoveForm(this);
    inherited::Destroy();
}

void TCustomForm::DoCreate() {
    if (OnCreate) OnCreate(this);
}
void TCustomForm::DoShow() {
    if (OnShow) OnShow(this);
}
void TCustomForm::DoHide() {
    if (OnHide) OnHide(this);
}
// Action arrives holding the caller's default, and OnClose may change it by reference; without a
// handler the default stands.
void TCustomForm::DoClose(TCloseAction& Action) {
    if (OnClose) OnClose(this, Action);
}
void TCustomForm::DoDestroy() {
    if (OnDestroy) OnDestroy(this);
}

// ---- window -----------------------------------------------------------------------------------

void TCustomForm::CreateParams(TCreateParams& Params) {
    inherited::CreateParams(Params);
    // Replaces the inherited style outright and drops the parent, since a form is a top-level
    // window. CreateWindowHandle reads these bits back: bsDialog, for example, yields a decorated
    // window that cannot be resized.
    Params.Style = WS_CLIPCHILDREN;
    Params.WndParent = 0;
    switch (FBorderStyle) {
    case bsNone:
        Params.Style |= WS_POPUP;
        break;
    case bsSingle:
    case bsToolWindow:
        Params.Style |= WS_CAPTION | WS_BORDER;
        break;
    case bsSizeable:
    case bsSizeToolWin:
        Params.Style |= WS_CAPTION | WS_THICKFRAME;
        break;
    case bsDialog:
        Params.Style |= WS_POPUP | WS_CAPTION;
        Params.ExStyle |= WS_EX_DLGMODALFRAME;
        break;
    }
    if (FBorderStyle != bsNone && FBorderIcons.Contains(biSystemMenu)) Params.Style |= WS_SYSMENU;
    if (FBorderStyle == bsToolWindow || FBorderStyle == bsSizeToolWin) Params.ExStyle |= WS_EX_TOOLWINDOW;
    if (FFormStyle == fsStayOnTop) Params.ExStyle |= WS_EX_TOPMOST;
}

void TCustomForm::CreateWindowHandle(const TCreateParams& Params) {
    TWindowParams w;
    w.Caption = Params.Caption;
    w.Bounds = BoundsRect();
    w.Resizable = (Params.Style & WS_THICKFRAME) != 0;
    w.Decorated = (Params.Style & WS_CAPTION) != 0;
    w.StayOnTop = (Params.ExStyle & WS_EX_TOPMOST) != 0;
    // Needs both bits, which no border style above sets together, so a descendant has to add the
    // missing one in CreateParams.
    w.Popup = (Params.ExStyle & WS_EX_TOOLWINDOW) != 0 && (Params.Style & WS_POPUP) != 0;
    FWindow = Backend().CreateWindow(w);
    inherited::CreateWindowHandle(Params);
}

void TCustomForm::DestroyWindowHandle() {
    inherited::DestroyWindowHandle();
    if (FWindow) Backend().DestroyWindow(FWindow);
    FWindow = 0;
    // Nothing is left to paint on; a new window starts with its own invalidation in ShowWindowNow.
    FDirty = {};
}

void TCustomForm::WindowBoundsChanged() {
    // While a move or resize reported by the back end is being applied, the new bounds are not
    // sent back to it.
    if (!FFollowingWindow && FWindow) Backend().SetWindowBounds(FWindow, BoundsRect());
}

void TCustomForm::SetText(const TCaption& Value) {
    inherited::SetText(Value);
    if (FWindow) Backend().SetWindowCaption(FWindow, GetText());
}

void TCustomForm::SetBorderStyle(TFormBorderStyle Value) {
    if (FBorderStyle == Value) return;
    FBorderStyle = Value;
    // The style is turned into window parameters only at creation, so a change needs a new window.
    RecreateWnd();
}

void TCustomForm::SetFormStyle(TFormStyle Value) {
    if (FFormStyle == Value) return;
    FFormStyle = Value;
    RecreateWnd();
}

void TCustomForm::GetChildren(TGetChildProc Proc, TComponent* Root) {
    // Non-visual components first, then the controls in z-order.
    for (int i = 0; i < ComponentCount(); ++i)
        if (TComponent* c = Components(i); !c->HasParent()) Proc(c);
    inherited::GetChildren(Proc, Root);
}

// ---- showing ----------------------------------------------------------------------------------

void TCustomForm::Show() {
    SetVisible(true);
    // Showing a form that is already visible still brings it to the front.
    Activate();
}

void TCustomForm::PlaceOnScreen() {
    // Placement happens once, so a form that is hidden and shown again stays where the user moved
    // it.
    if (FPlaced) return;
    FPlaced = true;
    if (FPosition == poScreenCenter || FPosition == poDesktopCenter ||
        ((FPosition == poMainFormCenter || FPosition == poOwnerFormCenter) && !Application()->MainForm())) {
        // A 320 by 240 form on a 1920 by 1080 screen lands at 800, 420. The two form-centered
        // positions also come here when there is no main form.
        SetBounds((Screen()->Width() - Width()) / 2, (Screen()->Height() - Height()) / 2, Width(), Height());
    } else if (FPosition == poMainFormCenter || FPosition == poOwnerFormCenter) {
        const TCustomForm* center = Application()->MainForm();
        // An owner that is not a form, such as the application, leaves the main form as the
        // center.
        if (auto* owner = dynamic_cast<TCustomForm*>(Owner()); owner && FPosition == poOwnerFormCenter)
            center = owner;
        SetBounds(center->Left() + (center->Width() - Width()) / 2,
                  center->Top() + (center->Height() - Height()) / 2, Width(), Height());
    }
}

void TCustomForm::CMVisibleChanged(TMessage& Message) {
    if (FComponentState.Contains(csLoading)) return;
    if (Visible())
        ShowWindowNow();
    else
        HideWindowNow();
    TControl::CMVisibleChanged(Message);
}

void TCustomForm::ShowWindowNow() {
    // Placed before the handle is created, so a new window opens at its final position.
    PlaceOnScreen();
    HandleNeeded();
    DoShow();
    // OnShow may have hidden the form again or destroyed its window.
    if (!Visible() || !FWindow) return;
    Backend().ShowWindow(FWindow, true);
    Invalidate();
}

void TCustomForm::HideWindowNow() {
    // A form that never got a window has nothing to hide, and OnHide does not run for it.
    if (!FWindow) return;
    DoHide();
    Backend().ShowWindow(FWindow, false);
    if (GetCaptureControl() && GetCaptureControl()->TopLevel() == this) SetCaptureControl(nullptr);
    // Noted before the deactivation calls below, which could change the answer.
    const bool wasFocused = Screen()->FocusedForm() == this;
    if (FActive) {
        FActive = false;
        Screen()->FormDeactivated(this);
    }
    // Only a form that held the focus passes it on; hiding a background form leaves the active one
    // alone.
    if (!wasFocused) return;
    Perform(CM_DEACTIVATE);
    fw::SetFocus(0);
    // The next visible, enabled form takes over, as the window system would activate it.
    for (int i = 0; i < Screen()->FormCount(); ++i) {
        TCustomForm* f = Screen()->Forms(i);
        if (f != this && f->Visible() && f->Enabled() && f->HandleAllocated()) {
            f->Activate();
            break;
        }
    }
}

void TCustomForm::Activate() {
    if (!Visible() || !FWindow || !Enabled()) return;
    // Called even for the active form, so its window is brought forward; the rest runs only on a
    // real change.
    Backend().ActivateWindow(FWindow);
    if (FActive) return;
    // Clears the flag of the old form directly; its OnDeactivate comes later, from
    // SetFocusedControl, when the focus actually moves.
    if (TCustomForm* old = Screen()->ActiveForm(); old && old != this) old->FActive = false;
    FActive = true;
    Screen()->FormActivated(this);
    // On first activation the form picks a starting control; later ones return to the control that
    // was last active.
    if (!FActiveControl) FActiveControl = FindNextControl(nullptr, true, true, false);
    SetWindowFocus();
}

void TCustomForm::SetWindowFocus() {
    // With no control able to take the focus, the form takes it itself so that keys still arrive
    // somewhere.
    TWinControl* target = FActiveControl && FActiveControl->CanFocus() ? FActiveControl : this;
    fw::SetFocus(target->Handle());
}

bool TCustomForm::CloseQuery() {
    bool canClose = true;
    if (OnCloseQuery) OnCloseQuery(this, canClose);
    return canClose;
}

void TCustomForm::Close() {
    // A modal form only records the answer here. The loop in ShowModal then calls CloseModal, so
    // OnCloseQuery and OnClose run once, from there.
    if (FModal) {
        FModalResult = mrCancel;
        return;
    }
    if (!CloseQuery()) return;
    TCloseAction action = caHide;
    DoClose(action);
    if (action == caNone) return;
    // Any action but caNone ends the program when this is the main form, even caFree or caHide.
    if (Application()->MainForm() == this)
        Application()->Terminate();
    else if (action == caFree)
        Release();
    else
        Hide();
}

// Freeing is put off because the caller may be one of the form's own handlers, which still needs
// the object after this returns. The posted work only compares the address until it finds the form
// on the list.
void TCustomForm::Release() {
    // The form may be freed before the posted work runs: then there is nothing left to free.
    Application()->Post([this] {
        TScreen* screen = Screen();
        for (int i = 0; i < screen->FormCount(); ++i)
            if (screen->Forms(i) == this) {
                Free();
                return;
            }
    });
}

void TCustomForm::CloseModal() {
    TCloseAction action = caNone;
    if (CloseQuery()) {
        action = caHide;
        DoClose(action);
    }
    // A refusal by OnCloseQuery or OnClose wipes the result, so ShowModal sees mrNone and keeps
    // the form open.
    if (action == caNone) FModalResult = mrNone;
    // The freeing is posted, so the object still exists when ShowModal hides it and reads its
    // result.
    if (action == caFree) Release();
}

TModalResult TCustomForm::ShowModal() {
    // The form must start hidden, enabled and not already modal, because the loop shows it itself
    // and hides it at the end.
    if (Visible() || !Enabled() || FModal) throw EInvalidOperation("Cannot make a visible window modal");
    SetCaptureControl(nullptr);
    TCustomForm* previous = Screen()->ActiveForm();
    // Holds only the forms disabled by this call, which makes nesting work. If dialog A has
    // disabled the main form and then opens B, B records A alone, and closing B leaves the main
    // form disabled for A.
    std::vector<TCustomForm*> disabled;
    for (int i = 0; i < Screen()->FormCount(); ++i) {
        TCustomForm* f = Screen()->Forms(i);
        if (f != this && f->Enabled()) {
            f->SetEnabled(false);
            disabled.push_back(f);
        }
    }
    FModal = true;
    FModalResult = mrNone;
    auto restore = [&] {
        FModal = false;
        // The others are enabled before this form is hidden, because HideWindowNow and Activate
        // pass over disabled forms.
        for (TCustomForm* f : disabled) f->SetEnabled(true);
        if (Visible()) Hide();
        if (previous && previous != this && previous->Visible()) previous->Activate();
    };
    try {
        Show();
        // Runs after Show, so a responder finds a visible form and may set the result before the
        // loop starts.
        CallModalResponder(this);
        for (;;) {
            if (FModalResult != mrNone) {
                CloseModal();
                // CloseModal may have reset the result to mrNone; the loop then goes on waiting
                // for another answer.
                if (FModalResult != mrNone) break;
            }
            if (Application()->Terminated()) {
                // Termination ends the loop without asking OnCloseQuery, so a form cannot hold up
                // the exit.
                FModalResult = mrCancel;
                break;
            }
            if (Application()->ProcessMessage()) continue;
            if (Application()->WaitsInVain())
                throw EInvalidOperation("The modal form '" + Name() + "' (" + GetText() +
                                        ") waits for input that cannot arrive; a test answers it "
                                        "through SetModalResponder");
            Application()->HandleMessage();
        }
    } catch (...) {
        // Restores the other forms on failure too; otherwise they would stay disabled after the
        // exception.
        restore();
        throw;
    }
    restore();
    return FModalResult;
}

// ---- focus ------------------------------------------------------------------------------------

void TCustomForm::SetActiveControl(TWinControl* Control) {
    if (FActiveControl == Control) return;
    // Null is accepted and clears the choice. Otherwise the control must sit on this form and be
    // able to take the focus, except during loading, when it may not be ready yet.
    if (Control && !(Control != this && GetParentForm(Control) == this &&
                     (FComponentState.Contains(csLoading) || Control->CanFocus())))
        throw EInvalidOperation("Cannot focus a disabled or invisible window");
    FActiveControl = Control;
    // An inactive form just remembers the control; Activate focuses it later.
    if (!FComponentState.Contains(csLoading) && FActive) SetWindowFocus();
}

void TCustomForm::FocusControl(TWinControl* Control) {
    // On an active form SetActiveControl moves the focus itself, so only an inactive one still
    // needs activating.
    const bool wasActive = FActive;
    SetActiveControl(Control);
    if (!wasActive) SetFocus();
}

void TCustomForm::SetFocus() {
    if (FActive) return;
    if (!Visible() || !Enabled()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
    Activate();
}

namespace {

// Sends a focus notice through the window's entry; false when the focus moved meanwhile.
bool SendFocusMessage(TWinControl* Control, Cardinal Msg, const int& FocusCount) {
    // FocusCount refers to the form's live counter. If it is 7 before the message and a handler
    // moves the focus, it returns as 8 and the caller must stop.
    const int saved = FocusCount;
    SendMessage(Control->Handle(), Msg);
    return saved == FocusCount;
}

} // namespace

bool TCustomForm::SetFocusedControl(TWinControl* Control) {
    // Counts each attempt, so an outer call still sending notices can tell that a newer one has
    // taken over.
    ++FFocusCount;
    FActiveControl = Control != this ? Control : nullptr;
    Screen()->SetFocus(this, Control);
    // The control is already in the middle of receiving the focus, so a nested call for it stops
    // here.
    if (Control->ControlState().Contains(csFocusing)) return false;
    Control->SetControlState(Control->ControlState() + csFocusing);
    // Clears the csFocusing mark on every way out, including the early returns and exceptions.
    struct TFocusingGuard {
        TWinControl* C;
        ~TFocusingGuard() { C->SetControlState(C->ControlState() - csFocusing); }
    } guard{Control};
    if (Screen()->FocusedForm() != this) {
        if (TCustomForm* old = Screen()->FocusedForm()) {
            // The old form is dropped before it is told, so its handler already sees it as
            // unfocused.
            Screen()->SetFocusedForm(nullptr);
            if (!SendFocusMessage(old, CM_DEACTIVATE, FFocusCount)) return false;
        }
        Screen()->SetFocusedForm(this);
        if (!SendFocusMessage(this, CM_ACTIVATE, FFocusCount)) return false;
    }
    if (!FFocusedControl) FFocusedControl = this;
    if (FFocusedControl != Control) {
        // Leaves controls upward until one contains the target, then enters downward. Going from
        // an edit in one panel to an edit in a sibling panel sends CM_EXIT to the first edit and
        // its panel, then CM_ENTER to the second panel and its edit.
        while (FFocusedControl && !FFocusedControl->ContainsControl(Control)) {
            TWinControl* leaving = FFocusedControl;
            // Moved on before the message goes out, so a focus change made by the handler
            // continues from the right place.
            FFocusedControl = FFocusedControl->Parent();
            if (!SendFocusMessage(leaving, CM_EXIT, FFocusCount)) return false;
        }
        while (FFocusedControl != Control) {
            // Climbs from the target to the ancestor directly below the current position, the next
            // one to enter.
            TWinControl* entering = Control;
            while (entering->Parent() != FFocusedControl) entering = entering->Parent();
            FFocusedControl = entering;
            if (!SendFocusMessage(entering, CM_ENTER, FFocusCount)) return false;
        }
        Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(Control));
    }
    return true;
}

void TCustomForm::DefocusControl(TWinControl* Control, bool Removing) {
    // A control being removed must not stay behind as the focused one, so its parent takes its
    // place.
    if (Removing && Control->ContainsControl(FFocusedControl)) FFocusedControl = Control->Parent();
    if (Control->ContainsControl(FActiveControl)) {
        FActiveControl = nullptr;
        // Moves the focus to the form itself, but not while the form is being destroyed.
        if (FActive && !FComponentState.Contains(csDestroying) && HandleAllocated()) fw::SetFocus(Handle());
    }
}

void TCustomForm::WMSetFocus(TMessage& Message) {
    // When the focus has already moved on, the default handling for this message is skipped.
    if (!SetFocusedControl(this)) return;
    DefaultHandler(Message);
}

// ---- messages ---------------------------------------------------------------------------------

void TCustomForm::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case CM_ACTIVATE:
        CMActivate(Message);
        break;
    case CM_DEACTIVATE:
        CMDeactivate(Message);
        break;
    default:
        inherited::Dispatch(Message);
    }
}

void TCustomForm::CMActivate(TMessage&) {
    if (OnActivate) OnActivate(this);
}

void TCustomForm::CMDeactivate(TMessage&) {
    if (OnDeactivate) OnDeactivate(this);
}

void TCustomForm::CMDialogKey(TMessage& Message) {
    const TShiftState shift = KeyDataToShiftState(Message.LParam);
    if (!shift.Contains(ssAlt)) {
        switch (Message.WParam) {
        case VK_TAB:
            // Tab steps through the tab order and Shift+Tab goes backward; with Ctrl or Alt held
            // the key goes to the inherited handling.
            if (!shift.Contains(ssCtrl)) {
                SelectNext(FActiveControl, !shift.Contains(ssShift), true);
                Message.Result = 1;
                return;
            }
            break;
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN:
            // Arrow keys move among the siblings in the active control's parent, Right and Down
            // forward, Left and Up backward. The last argument is false here, unlike for Tab, so
            // controls outside the tab order can be reached too.
            if (FActiveControl && FActiveControl->Parent()) {
                FActiveControl->Parent()->SelectNext(
                    FActiveControl, Message.WParam == VK_RIGHT || Message.WParam == VK_DOWN, false);
                Message.Result = 1;
            }
            return;
        default:
            break;
        }
    }
    inherited::CMDialogKey(Message);
}

TWinControl* TCustomForm::KeyboardTarget() {
    TWinControl* focused = FindControl(GetFocus());
    // Focus that is nowhere or on another form does not count; the keys then go to this form.
    return focused && GetParentForm(focused) == this ? focused : this;
}

void TCustomForm::HandleBackendEvent(const TBackendEvent& Event) {
    switch (Event.Kind) {
    case bekMouseDown:
    case bekMouseUp:
    case bekMouseMove:
        if (Event.Kind == bekMouseDown) Application()->CancelHint();
        // Activation comes before the routing, so the control under the pointer gets the press in
        // a form that is already active. A disabled form, such as one behind a modal dialog, is
        // not activated.
        if (Event.Kind == bekMouseDown && Enabled()) Activate();
        RouteMouseEvent(this, Event);
        break;
    case bekMouseLeave:
        RouteMouseLeave(this);
        break;
    case bekMouseWheel:
        SetKeyboardShiftState(Event.Shift * TShiftState{ssShift, ssCtrl, ssAlt});
        if (Enabled()) RouteMouseWheel(this, Event);
        break;
    case bekKeyDown:
    case bekKeyUp:
        if (Event.Kind == bekKeyDown) Application()->CancelHint();
        // The * is a set intersection that keeps only Shift, Ctrl and Alt. The state is updated
        // even when the form is disabled, so it does not go stale.
        SetKeyboardShiftState(Event.Shift * TShiftState{ssShift, ssCtrl, ssAlt});
        if (!Enabled()) break;
        if (Event.Kind == bekKeyDown)
            RouteKeyDown(KeyboardTarget(), Event.Key, Event.Shift);
        else
            RouteKeyUp(KeyboardTarget(), Event.Key, Event.Shift);
        break;
    case bekChar:
        if (Enabled()) RouteChar(KeyboardTarget(), Event.Character);
        break;
    case bekClose:
        // A close request is ignored while the form is disabled, as it is behind a modal one.
        if (Enabled()) Close();
        break;
    case bekResized:
        // The window already has the new size, so WindowBoundsChanged must not send it back.
        FFollowingWindow = true;
        SetBounds(Left(), Top(), Event.Width, Event.Height);
        FFollowingWindow = false;
        break;
    case bekMoved:
        FFollowingWindow = true;
        SetBounds(Event.X, Event.Y, Width(), Height());
        FFollowingWindow = false;
        break;
    case bekActivated:
        if (Enabled()) Activate();
        break;
    case bekExposed:
        InvalidateTopLevelRect(Rect(0, 0, Width(), Height()));
        break;
    default:
        break;
    }
}

// ---- painting ---------------------------------------------------------------------------------

void TCustomForm::InvalidateTopLevelRect(const TRect& R) {
    // One rectangle covers all pending areas: 0,0,10,10 and 100,100,120,120 grow into 0,0,120,120.
    // Anything outside the form is cut off.
    FDirty = UnionRect(FDirty, IntersectRect(R, Rect(0, 0, Width(), Height())));
}

void TCustomForm::PaintTopLevelNow() {
    PaintInvalidated();
}

bool TCustomForm::PaintInvalidated() {
    // The dirty area of a hidden form is kept for when it is shown.
    if (FDirty.IsEmpty() || !FWindow || !Visible()) return false;
    const TRect dirty = FDirty;
    // Cleared before painting, so whatever a paint handler invalidates is kept for the next round.
    FDirty = {};
    // The buffer is kept between paints, since only the dirty part is drawn anew; it is rebuilt
    // when the form's size changes.
    if (FBackBuffer.Width() != Width() || FBackBuffer.Height() != Height())
        FBackBuffer.SetSize(Width(), Height(), ColorToARGB(Color()));
    TCanvas dc(&FBackBuffer);
    PaintTree(&dc, dirty);
    Backend().Present(FWindow, FBackBuffer, dirty);
    return true;
}

void TCustomForm::PaintWindow(HDC DC) {
    FCanvas->PaintOn(DC, [this] { Paint(); });
}

void TCustomForm::Paint() {
    if (OnPaint) OnPaint(this);
}

TSurface TCustomForm::Screenshot() {
    // Draws into a fresh surface filled with the form's color, so the picture does not depend on
    // what was last presented.
    TSurface shot(Width(), Height(), ColorToARGB(Color()));
    TCanvas dc(&shot);
    PaintTo(&dc, 0, 0);
    return shot;
}

void TCustomForm::SaveScreenshot(const std::string& FileName) {
    Screenshot().SaveToPNG(FileName);
}

} // namespace fw
