/*
 * Keeps an integer as the text of an edit and steps it from the spin button or the arrow keys. No
 * separate number is stored: Value parses the text on each call, and SetValue writes it back
 * through CheckValue, except while loading. KeyPress filters typed characters and Dispatch stops
 * paste and cut, but typed numbers meet the bounds only in CMExit or at the next step. The button
 * lies inside the edit, so SetEditRect must run again whenever the window is created or resized.
 */
#include "vantic/controls/spin_edit.h"

#include "framework/backends/backend.h"
#include "framework/controls/create_params.h"
#include "framework/controls/messages.h"
#include "framework/controls/system_metrics.h"
#include "framework/controls/window_manager.h"
#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"
#include "framework/core/keys.h"
#include "framework/core/sysutils.h"
#include "vantic/foundation/helpers.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace vantic {

FW_IMPLEMENT_CLASS(TxkSpinEdit)

namespace {
const bool Registered = (fw::RegisterClasses({TxkSpinEdit::StaticClass()}), true);
} // namespace

void TxkSpinEdit::Published(fw::TPublisher<TxkSpinEdit>& P) {
    fw::PublishWinControl(P, fw::clWindow, true);
    P.Bool("AutoSelect", &fw::TCustomEdit::AutoSelect, &fw::TCustomEdit::SetAutoSelect, true);
    P.Bool("AutoSize", &fw::TCustomEdit::AutoSize, &fw::TCustomEdit::SetAutoSize, true);
    P.Int("MaxLength", &fw::TCustomEdit::MaxLength, &fw::TCustomEdit::SetMaxLength, 0);
    P.Bool("ReadOnly", &fw::TCustomEdit::ReadOnly, &fw::TCustomEdit::SetReadOnly, false);
    P.Bool("EditorEnabled", &TxkSpinEdit::EditorEnabled, &TxkSpinEdit::SetEditorEnabled, true);
    P.Int("Increment", &TxkSpinEdit::Increment, &TxkSpinEdit::SetIncrement, 1);
    P.Int("MinValue", &TxkSpinEdit::MinValue, &TxkSpinEdit::SetMinValue, 0).AlwaysStored();
    P.Int("MaxValue", &TxkSpinEdit::MaxValue, &TxkSpinEdit::SetMaxValue, 0).AlwaysStored();
    P.Int("Value", &TxkSpinEdit::Value, &TxkSpinEdit::SetValue, 0).AlwaysStored();
    P.Event("OnChange", &fw::TCustomEdit::OnChange);
}

TxkSpinEdit::TxkSpinEdit(fw::TComponent* AOwner) : fw::TCustomEdit(AOwner), FButton(new TxkSpinButton(this)) {
    FButton->SetName("SpinButton");
    FButton->SetWidth(15);
    FButton->SetHeight(17);
    FButton->SetVisible(true);
    FButton->SetParent(this);
    // A click on the button then focuses this edit, so typing and the arrow keys go on working.
    FButton->SetFocusControl(this);
    FButton->OnUpClick = [this](fw::TObject* Sender) { UpClick(Sender); };
    FButton->OnDownClick = [this](fw::TObject* Sender) { DownClick(Sender); };
    SetText("0");
    fw::TControlStyle style = ControlStyle();
    // Without csSetCaption, naming the component does not replace the number in the text with that
    // name.
    style.Exclude(fw::csSetCaption);
    SetControlStyle(style);
}

void TxkSpinEdit::CreateParams(fw::TCreateParams& Params) {
    inherited::CreateParams(Params);
    // EM_SETRECTNP, which SetEditRect relies on, works only on multi-line edits. Clipping the
    // children keeps the edit from painting over the button.
    Params.Style |= fw::ES_MULTILINE;
    Params.Style |= fw::WS_CLIPCHILDREN;
}

void TxkSpinEdit::CreateWnd() {
    inherited::CreateWnd();
    SetEditRect();
}

void TxkSpinEdit::SetEditRect() {
    // The message needs a window; CreateWnd calls again once there is one.
    if (!HandleAllocated()) return;
    fw::TRect r = fw::Rect(0, 0, ClientWidth() - FButton->Width() - 2, ClientHeight() + 1);
    Perform(fw::EM_SETRECTNP, 0, reinterpret_cast<fw::LPARAM>(&r));
}

int TxkSpinEdit::GetMinHeight() {
    return GetMinFontHeight(Font()) + 4 * fw::GetSystemMetrics(fw::SM_CYBORDER) + 2;
}

void TxkSpinEdit::WMSize(fw::TMessage& Message) {
    inherited::WMSize(Message);
    const int minHeight = GetMinHeight();
    // Growing sends WM_SIZE again, which places the button then.
    if (Height() < minHeight) {
        SetHeight(minHeight);
        return;
    }
    const int w = FButton->Width();
    if (fw::NewStyleControls)
        FButton->SetBounds(Width() - w - 5, 0, w, Height() - 5);
    else
        FButton->SetBounds(Width() - w, 0, w, Height());
    SetEditRect();
}

int TxkSpinEdit::CheckValue(int NewValue) const {
    // Equal bounds, as in the defaults of 0 and 0, mean no limit. With bounds 1 and 10, 0 becomes
    // 1 and 12 becomes 10.
    if (FMinValue == FMaxValue) return NewValue;
    if (NewValue < FMinValue) return FMinValue;
    if (NewValue > FMaxValue) return FMaxValue;
    return NewValue;
}

int TxkSpinEdit::Value() const {
    int value = 0;
    return fw::TryStrToInt(Text(), value) ? value : FMinValue;
}

// A value read from a form file is kept as it was written; leaving the edit brings it inside.
void TxkSpinEdit::SetValue(int NewValue) {
    SetText(fw::IntToStr(ComponentState().Contains(fw::csLoading) ? NewValue : CheckValue(NewValue)));
}

int TxkSpinEdit::SteppedValue(std::int64_t Delta) const {
    // The sum is taken in 64 bits, so a step up from 2147483647 stays there instead of
    // overflowing. SetValue applies the bounds afterwards.
    const std::int64_t sum = Value() + Delta;
    return static_cast<int>(
        std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void TxkSpinEdit::UpClick(fw::TObject*) {
    if (fw::TCustomEdit::ReadOnly())
        fw::MessageBeep(0);
    else
        SetValue(SteppedValue(FIncrement));
}

void TxkSpinEdit::DownClick(fw::TObject*) {
    if (fw::TCustomEdit::ReadOnly())
        fw::MessageBeep(0);
    else
        SetValue(SteppedValue(-std::int64_t(FIncrement)));
}

void TxkSpinEdit::KeyDown(fw::Word& Key, fw::TShiftState Shift) {
    if (Key == fw::VK_UP)
        UpClick(this);
    else if (Key == fw::VK_DOWN)
        DownClick(this);
    inherited::KeyDown(Key, Shift);
}

bool TxkSpinEdit::IsValidChar(fw::Char Key) {
    const auto code = static_cast<unsigned char>(Key);
    // Control codes pass, except 13, which would break the line in this multi-line edit. With the
    // editor disabled, printable characters and backspace (8) are refused as well, while codes
    // such as 3 for copying still pass.
    bool valid = Key == '+' || Key == '-' || (Key >= '0' && Key <= '9') ||
                 Key == fw::FormatSettings().DecimalSeparator || (code < 32 && code != 13);
    if (!FEditorEnabled && valid && (code >= 32 || code == 8)) valid = false;
    return valid;
}

void TxkSpinEdit::KeyPress(fw::Char& Key) {
    if (!IsValidChar(Key)) {
        Key = 0;
        fw::MessageBeep(0);
    }
    if (Key != 0) inherited::KeyPress(Key);
}

void TxkSpinEdit::Dispatch(fw::TMessage& Message) {
    const bool editing = Message.Msg == fw::WM_PASTE || Message.Msg == fw::WM_CUT;
    // Paste and cut can come from a menu without any key press, so they are dropped here before
    // the edit handles them.
    if (editing && (!FEditorEnabled || fw::TCustomEdit::ReadOnly())) return;
    inherited::Dispatch(Message);
}

void TxkSpinEdit::CMEnter(fw::TMessage& Message) {
    // When a mouse click brings the focus, the caret stays where the user clicked.
    if (AutoSelect() && !ControlState().Contains(fw::csLButtonDown)) SelectAll();
    inherited::CMEnter(Message);
}

void TxkSpinEdit::CMExit(fw::TMessage& Message) {
    inherited::CMExit(Message);
    const int value = Value();
    // Text is rewritten only when its number is out of bounds, so leaving the edit does not
    // otherwise change it.
    if (CheckValue(value) != value) SetValue(value);
}

} // namespace vantic
