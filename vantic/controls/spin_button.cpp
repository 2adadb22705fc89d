/*
 * Runs two stacked speed buttons as one control. Timer ticks on a held button and the arrow and
 * Space keys call the inner button's Click, whose OnClick leads to BtnClick and from there to
 * OnUpClick or OnDownClick. FFocusedButton is shared by the mouse, key and focus handlers: it is
 * the button that Space clicks and that carries the focus mark while the control has the focus.
 * AdjustSize places the buttons but declines while the form is loading, so Loaded lays them out
 * afterwards.
 */
#include "vantic/controls/spin_button.h"

#include "framework/controls/messages.h"
#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"
#include "framework/core/keys.h"
#include "framework/core/streams.h"
#include "framework/stdctrls/published_controls.h"

#include <vector>

namespace vantic {

FW_IMPLEMENT_CLASS(TxkTimerSpeedButton)
FW_IMPLEMENT_CLASS(TxkSpinButton)

namespace {
const bool Registered = (fw::RegisterClasses({TxkSpinButton::StaticClass()}), true);

const char* const UpArrow = "XK_UPARROW";
const char* const DownArrow = "XK_DOWNARROW";

// The bytes are copied into a vector because the stream's memory ends with this function. IsArrow
// needs them to compare pictures by content, since a glyph is a separate bitmap object even when
// it shows the built-in arrow.
std::vector<fw::Byte> BitmapBytes(fw::TBitmap* Bitmap) {
    fw::TMemoryStream stream;
    Bitmap->SaveToStream(&stream);
    return {stream.Memory(), stream.Memory() + stream.Size()};
}

// Whether Glyph holds the built-in arrow of that resource.
bool IsArrow(fw::TBitmap* Glyph, const char* Resource) {
    fw::TBitmap arrow;
    arrow.LoadFromResourceName(fw::HInstance, Resource);
    return BitmapBytes(Glyph) == BitmapBytes(&arrow);
}

void LoadArrow(fw::TBitmap* Glyph, fw::TBitmap* Value, const char* Resource) {
    if (Value)
        Glyph->Assign(Value);
    else
        Glyph->LoadFromResourceName(fw::HInstance, Resource);
}
} // namespace

// ---- TxkTimerSpeedButton ----------------------------------------------------------------------

void TxkTimerSpeedButton::MouseDown(fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y) {
    inherited::MouseDown(Button, Shift, X, Y);
    if (!FTimeBtnState.Contains(tbAllowTimer)) return;
    // The timer is created on the first press and reused. Its interval must be set again each
    // time, because the previous hold left it at RepeatPause. Held for 650 ms, the button gets
    // ticks at about 400, 500 and 600 ms.
    if (!FRepeatTimer) FRepeatTimer = new fw::TTimer(this);
    FRepeatTimer->OnTimer = [this](fw::TObject*) { TimerExpired(); };
    FRepeatTimer->SetInterval(InitRepeatPause);
    FRepeatTimer->SetEnabled(true);
}

void TxkTimerSpeedButton::MouseUp(fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y) {
    inherited::MouseUp(Button, Shift, X, Y);
    if (FRepeatTimer) FRepeatTimer->SetEnabled(false);
}

// Off the button the state is not down, so the ticks do nothing until the pointer comes back.
void TxkTimerSpeedButton::TimerExpired() {
    FRepeatTimer->SetInterval(RepeatPause);
    if (State() != fw::bsDown || !MouseCapture()) return;
    try {
        Click();
    } catch (...) {
        // Without this a handler that throws would be called again at the next tick, raising the
        // same error every 100 ms while the button is held.
        FRepeatTimer->SetEnabled(false);
        throw;
    }
}

void TxkTimerSpeedButton::Paint() {
    inherited::Paint();
    if (!FTimeBtnState.Contains(tbFocusRect)) return;
    fw::TRect r = fw::Rect(3, 3, Width() - 3, Height() - 3);
    // The mark moves one pixel with the pressed face: on a 20 by 12 button it goes from (3, 3, 17,
    // 9) to (4, 4, 18, 10).
    if (State() == fw::bsDown) r = fw::OffsetRect(r, 1, 1);
    Canvas()->DrawFocusRect(r);
}

// ---- TxkSpinButton ----------------------------------------------------------------------------

void TxkSpinButton::Published(fw::TPublisher<TxkSpinButton>& P) {
    fw::PublishWinControlWithoutKeys(P, fw::clWindow, false);
    // The built-in arrows are the resources' and need not be stored.
    P.Object("UpGlyph", &TxkSpinButton::UpGlyph, &TxkSpinButton::SetUpGlyph)
        .StoredIf([](const TxkSpinButton& c) { return !IsArrow(c.UpGlyph(), UpArrow); });
    P.Object("DownGlyph", &TxkSpinButton::DownGlyph, &TxkSpinButton::SetDownGlyph)
        .StoredIf([](const TxkSpinButton& c) { return !IsArrow(c.DownGlyph(), DownArrow); });
    P.Component("FocusControl", &TxkSpinButton::FocusControl, &TxkSpinButton::SetFocusControl);
    P.Event("OnUpClick", &TxkSpinButton::OnUpClick);
    P.Event("OnDownClick", &TxkSpinButton::OnDownClick);
}

TxkSpinButton::TxkSpinButton(fw::TComponent* AOwner) : fw::TWinControl(AOwner) {
    fw::TControlStyle style = ControlStyle();
    style.Exclude(fw::csAcceptsControls);
    style.Exclude(fw::csSetCaption);
    style.Include(fw::csFramed);
    style.Include(fw::csOpaque);
    SetControlStyle(style);
    // Both buttons must exist before a size is set, as AdjustSize tests only FUpButton and then
    // places the two. The null glyphs load the built-in arrows.
    FUpButton = CreateButton("UpButton");
    FDownButton = CreateButton("DownButton");
    SetUpGlyph(nullptr);
    SetDownGlyph(nullptr);
    SetWidth(20);
    SetHeight(25);
    // This pointer must not be null from here on: the focus handlers, SetFocusBtn and Space use it
    // without a check.
    FFocusedButton = FUpButton;
}

TxkTimerSpeedButton* TxkSpinButton::CreateButton(const char* Name) {
    auto* button = new TxkTimerSpeedButton(this);
    button->SetName(Name);
    button->OnClick = [this](fw::TObject* Sender) { BtnClick(Sender); };
    button->OnMouseDown = [this](fw::TObject* Sender, fw::TMouseButton Button, fw::TShiftState, int, int) {
        BtnMouseDown(Sender, Button);
    };
    button->SetVisible(true);
    button->SetEnabled(true);
    button->SetTimeBtnState({tbAllowTimer});
    button->SetNumGlyphs(1);
    button->SetParent(this);
    return button;
}

void TxkSpinButton::SetUpGlyph(fw::TBitmap* Value) {
    LoadArrow(FUpButton->Glyph(), Value, UpArrow);
}

void TxkSpinButton::SetDownGlyph(fw::TBitmap* Value) {
    LoadArrow(FDownButton->Glyph(), Value, DownArrow);
}

void TxkSpinButton::SetFocusControl(fw::TWinControl* Value) {
    FFocusControl = Value;
    // Asks to be told when the control is destroyed, even if it has another owner; Notification
    // then clears the pointer, which BtnMouseDown would otherwise follow to a dead object.
    if (Value) Value->FreeNotification(this);
}

void TxkSpinButton::Notification(fw::TComponent* AComponent, fw::TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    if (Operation == fw::opRemove && AComponent == FFocusControl) FFocusControl = nullptr;
}

bool TxkSpinButton::AdjustSize(int& W, int& H) {
    if (!FUpButton || ComponentState().Contains(fw::csLoading)) return false;
    W = std::max(W, MinWidth);
    // The buttons overlap by one pixel so that their borders share a line. With H = 25 the upper
    // one is 12 high, and the lower one starts at 11 with height 14, ending exactly at 25.
    FUpButton->SetBounds(0, 0, W, H / 2);
    const int up = FUpButton->Height();
    FDownButton->SetBounds(0, up - 1, W, H - up + 1);
    return true;
}

void TxkSpinButton::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    // AdjustSize changes its arguments by reference, so a width of 10 reaches the inherited method
    // as 15.
    AdjustSize(AWidth, AHeight);
    inherited::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TxkSpinButton::FitToButtons() {
    int w = Width(), h = Height();
    // Calls the inherited SetBounds directly, as AdjustSize has already placed the buttons for
    // this size.
    if (AdjustSize(w, h) && (w != Width() || h != Height())) inherited::SetBounds(Left(), Top(), w, h);
}

void TxkSpinButton::WMSize(fw::TMessage& Message) {
    inherited::WMSize(Message);
    FitToButtons();
    Message.Result = 0;
}

void TxkSpinButton::Loaded() {
    inherited::Loaded();
    FitToButtons();
}

void TxkSpinButton::WMGetDlgCode(fw::TMessage& Message) {
    // Dialog navigation would otherwise use the arrow keys to move between controls, and KeyDown
    // would not see them.
    Message.Result = fw::DLGC_WANTARROWS;
}

void TxkSpinButton::WMSetFocus(fw::TMessage& Message) {
    inherited::WMSetFocus(Message);
    FFocusedButton->SetTimeBtnState(FFocusedButton->TimeBtnState() + tbFocusRect);
    FFocusedButton->Invalidate();
}

void TxkSpinButton::WMKillFocus(fw::TMessage& Message) {
    inherited::WMKillFocus(Message);
    FFocusedButton->SetTimeBtnState(FFocusedButton->TimeBtnState() - tbFocusRect);
    FFocusedButton->Invalidate();
}

void TxkSpinButton::SetFocusBtn(TxkTimerSpeedButton* Button) {
    // A control that cannot take the focus by Tab keeps its current button; the callers still
    // click the button they want.
    if (!TabStop() || !CanFocus() || Button == FFocusedButton) return;
    FFocusedButton->SetTimeBtnState(FFocusedButton->TimeBtnState() - tbFocusRect);
    FFocusedButton = Button;
    // The mark is added only with the focus held; otherwise WMSetFocus adds it later. The whole
    // control is redrawn because both buttons change.
    if (Focused()) {
        FFocusedButton->SetTimeBtnState(FFocusedButton->TimeBtnState() + tbFocusRect);
        Invalidate();
    }
}

void TxkSpinButton::KeyDown(fw::Word& Key, fw::TShiftState Shift) {
    switch (Key) {
    case fw::VK_UP:
        SetFocusBtn(FUpButton);
        FUpButton->Click();
        break;
    case fw::VK_DOWN:
        SetFocusBtn(FDownButton);
        FDownButton->Click();
        break;
    case fw::VK_SPACE:
        FFocusedButton->Click();
        break;
    default:
        inherited::KeyDown(Key, Shift);
    }
}

void TxkSpinButton::BtnMouseDown(fw::TObject* Sender, fw::TMouseButton Button) {
    if (Button != fw::mbLeft) return;
    SetFocusBtn(static_cast<TxkTimerSpeedButton*>(Sender));
    // The linked control has priority for the focus, which lets an edit keep it while its buttons
    // are clicked. The spin button takes the focus itself only when that branch does not apply and
    // it is a tab stop.
    if (FFocusControl && FFocusControl->TabStop() && FFocusControl->CanFocus() && !FFocusControl->Focused())
        FFocusControl->SetFocus();
    else if (TabStop() && !Focused() && CanFocus())
        SetFocus();
}

void TxkSpinButton::BtnClick(fw::TObject* Sender) {
    const fw::TNotifyEvent& event = Sender == FUpButton ? OnUpClick : OnDownClick;
    // Listeners receive the spin button as the sender, not the inner button.
    if (event) event(this);
}

} // namespace vantic
