/*
 * Turns mouse, key and dialog messages into two flags, FPressed for the sunken look and FActive
 * for the claim on Enter, and into calls of Click. Mouse and Space presses go through SetPressed,
 * which repaints on a change; Space, Enter, Esc and the accelerator call Click directly. FActive
 * is worked out again whenever CM_FOCUSCHANGED arrives, so one button gives up Enter as another
 * takes it. Paint draws the shared face from both flags and leaves the rest to PaintContent, which
 * subclasses can replace.
 */
#include "framework/stdctrls/button.h"

#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"
#include "framework/core/keys.h"
#include "framework/forms/form.h"
#include "framework/graphics/edges.h"

namespace fw {

FW_IMPLEMENT_CLASS(TButton)

namespace {
// Streams name these classes; the reader finds them in the registry.
const bool Registered = (RegisterClasses({TButton::StaticClass()}), true);
} // namespace

// The last argument of an entry is the property's default. For Cancel, Default, ModalResult and
// TabStop it equals what the field initialisers and the constructor set, so change both together.
void TButton::Published(TPublisher<TButton>& P) {
    P.Bool("Cancel", &TButton::Cancel, &TButton::SetCancel, false);
    P.String("Caption", &TControl::Caption, &TControl::SetCaption, "");
    P.Bool("Default", &TButton::Default, &TButton::SetDefault, false);
    P.Bool("Enabled", &TControl::Enabled, &TControl::SetEnabled, true);
    P.Object("Font", &TControl::Font, &TControl::SetFont).StoredIf(&TControl::IsFontStored);
    P.Int("ModalResult", &TButton::ModalResult, &TButton::SetModalResult, 0);
    P.Bool("ParentFont", &TControl::ParentFont, &TControl::SetParentFont, true);
    P.Bool("ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint, true);
    P.Bool("ShowHint", &TControl::ShowHint, &TControl::SetShowHint, false);
    P.Int("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder, -1);
    P.Bool("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop, true);
    P.Bool("Visible", &TControl::Visible, &TControl::SetVisible, true);
    P.Event("OnClick", &TControl::OnClick);
    P.Event("OnEnter", &TWinControl::OnEnter);
    P.Event("OnExit", &TWinControl::OnExit);
    P.Event("OnKeyDown", &TWinControl::OnKeyDown);
    P.Event("OnKeyPress", &TWinControl::OnKeyPress);
    P.Event("OnKeyUp", &TWinControl::OnKeyUp);
    P.Event("OnMouseDown", &TControl::OnMouseDown);
    P.Event("OnMouseMove", &TControl::OnMouseMove);
    P.Event("OnMouseUp", &TControl::OnMouseUp);
}

TButton::TButton(TComponent* AOwner) : TCustomControl(AOwner) {
    // A quick second press is a second click, as push buttons have it.
    FControlStyle = {csSetCaption, csCaptureMouse, csClickEvents, csOpaque};
    SetBounds(0, 0, 75, 25);
    SetColor(clBtnFace);
    SetTabStop(true);
}

// The result is passed on even when it is 0, so a click on a plain button overwrites a result set
// on the form earlier. A button without a form just runs the inherited click.
void TButton::Click() {
    if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(FModalResult);
    inherited::Click();
}

// FDefault has to change before the message goes out, since CMFocusChanged reads it. Passing the
// form's present active control keeps the focus rule intact: making OK the default while another
// button is focused does not make OK active. Without a form there is no focus to weigh, so FActive
// simply follows.
void TButton::SetDefault(bool Value) {
    if (FDefault == Value) return;
    FDefault = Value;
    if (TCustomForm* form = GetParentForm(this))
        form->Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(form->ActiveControl()));
    else
        FActive = Value;
    Invalidate();
}

// The early return matters during a drag, when MouseMove calls this for each movement: only
// crossing the button's edge repaints.
void TButton::SetPressed(bool Value) {
    if (FPressed == Value) return;
    FPressed = Value;
    Invalidate();
}

void TButton::WMLButtonDown(TMessage& Message) {
    // A press first takes the focus; when an exit handler keeps it elsewhere, nothing is pressed.
    if (CanFocus() && !Focused()) {
        SetFocus();
        if (!Focused()) return;
    }
    inherited::WMLButtonDown(Message);
    SetPressed(true);
}

void TButton::MouseMove(TShiftState Shift, int X, int Y) {
    // While the mouse is captured, dragging off the button lifts it and dragging back pushes it in
    // again.
    if (MouseCapture()) SetPressed(ClientRect().Contains({X, Y}));
    inherited::MouseMove(Shift, X, Y);
}

void TButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // Releasing the mouse lifts the button unless Space still holds it down.
    if (Button == mbLeft) SetPressed(FSpaceDown);
    inherited::MouseUp(Button, Shift, X, Y);
}

void TButton::KeyDown(Word& Key, TShiftState Shift) {
    // The inherited call comes first so that a key handler can change Key or set it to 0, in which
    // case Space does nothing here. FSpaceDown then filters out the repeats of a held key.
    inherited::KeyDown(Key, Shift);
    if (Key == VK_SPACE && !FSpaceDown) {
        FSpaceDown = true;
        SetPressed(true);
    }
}

void TButton::KeyUp(Word& Key, TShiftState Shift) {
    inherited::KeyUp(Key, Shift);
    // A Space released here but pressed elsewhere finds FSpaceDown false and doesn't click. Both
    // flags are reset before Click, because a handler may move the focus or open another window.
    if (Key == VK_SPACE && FSpaceDown) {
        FSpaceDown = false;
        SetPressed(false);
        Click();
    }
}

void TButton::WMGetDlgCode(TMessage& Message) {
    Message.Result = DLGC_BUTTON | (FActive ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
}

void TButton::CMDialogKey(TMessage& Message) {
    // Enter goes by FActive, not FDefault, so a focused button takes it from the default one; Esc
    // goes by FCancel wherever the focus is. A modifier key or a button that can't take the focus
    // sends the message on to the inherited handler.
    const bool enter = Message.WParam == VK_RETURN && FActive;
    const bool escape = Message.WParam == VK_ESCAPE && FCancel;
    if ((enter || escape) && KeyDataToShiftState(Message.LParam).Empty() && CanFocus()) {
        Click();
        Message.Result = 1;
        return;
    }
    inherited::CMDialogKey(Message);
}

void TButton::CMDialogChar(TMessage& Message) {
    if (IsAccel(static_cast<Word>(Message.WParam), Caption()) && CanFocus()) {
        Click();
        Message.Result = 1;
        return;
    }
    inherited::CMDialogChar(Message);
}

void TButton::CMFocusChanged(TMessage& Message) {
    auto* focused = reinterpret_cast<TWinControl*>(Message.LParam);
    // With OK as the default and Cancel focused, Cancel becomes active and OK does not. When the
    // focus moves on to an edit, both fall back to FDefault and OK is active again.
    const bool active = Is<TButton>(focused) ? focused == this : FDefault;
    if (active != FActive) {
        FActive = active;
        Invalidate();
    }
    inherited::CMFocusChanged(Message);
}

void TButton::DoEnter() {
    Invalidate();
    inherited::DoEnter();
}

void TButton::DoExit() {
    // Losing the focus while Space is down cancels the press; otherwise a later release could
    // still click.
    FSpaceDown = false;
    SetPressed(false);
    Invalidate();
    inherited::DoExit();
}

void TButton::Paint() {
    TCanvas* c = Canvas();
    TRect r = ClientRect();
    if (FActive) {
        c->Brush()->SetColor(clWindowFrame);
        c->FrameRect(r);
        // The frame takes one pixel on each side, so a 75 x 25 button keeps a face of 73 x 23.
        r = InflateRect(r, -1, -1);
    }
    c->Brush()->SetColor(Color());
    c->Brush()->SetStyle(bsSolid);
    c->FillRect(r);
    TRect edge = r;
    DrawEdge(c, edge, FPressed ? BDR_SUNKENOUTER | BDR_SUNKENINNER : EDGE_RAISED, BF_RECT);
    // Assigned afresh at each paint, which also undoes the grey that PaintContent sets while
    // disabled.
    c->Font()->Assign(Font());
    PaintContent(r);
    if (Focused()) c->DrawFocusRect(InflateRect(r, -3, -3));
}

void TButton::PaintContent(const TRect& Face) {
    TCanvas* c = Canvas();
    if (!Enabled()) c->Font()->SetColor(clGrayText);
    c->Brush()->SetStyle(bsClear);
    // The caption moves one pixel right and down with the sunken face.
    TRect text = FPressed ? OffsetRect(Face, 1, 1) : Face;
    c->DrawText(Caption(), text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

} // namespace fw
