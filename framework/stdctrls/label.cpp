/*
 * Draws a text label and, with AutoSize, fits the control to its text. DoDrawText serves both
 * painting and measuring, so Paint and AdjustBounds work from the same text, font and prefix
 * handling. Changes of text, font, wrapping or accelerator display measure again, while alignment
 * and layout only repaint. The caption's accelerator hands the focus to the linked control.
 */
#include "framework/stdctrls/label.h"

#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"

namespace fw {

FW_IMPLEMENT_CLASS(TCustomLabel)
FW_IMPLEMENT_CLASS(TLabel)

namespace {
const bool Registered = (RegisterClasses({TLabel::StaticClass()}), true);
} // namespace

void TCustomLabel::Published(TPublisher<TCustomLabel>&) {}

void TLabel::Published(TPublisher<TLabel>& P) {
    PublishLabel(P);
    P.Bool("AutoSize", &TCustomLabel::AutoSize, &TCustomLabel::SetAutoSize, true);
    P.Enum("Layout", &TCustomLabel::Layout, &TCustomLabel::SetLayout, tlTop);
}

TCustomLabel::TCustomLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
    FControlStyle = {csCaptureMouse, csClickEvents, csSetCaption, csOpaque, csDoubleClicks, csReplicatable};
    SetBounds(0, 0, 65, 17);
    SetParentColor(true);
}

std::string TCustomLabel::GetLabelText() {
    return Caption();
}

unsigned TCustomLabel::TextFlags() const {
    // Indexed by the numeric value of FAlignment, so the entries must keep the order of the
    // TAlignment values.
    static constexpr unsigned Alignments[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
    return DT_EXPANDTABS | (FWordWrap ? DT_WORDBREAK : 0) | Alignments[FAlignment];
}

void TCustomLabel::DoDrawText(TRect& Rect, unsigned Flags) {
    std::string text = GetLabelText();
    // An empty text (or a lone accelerator mark) still measures one line high.
    if ((Flags & DT_CALCRECT) && (text.empty() || (FShowAccelChar && text == "&"))) text += ' ';
    // Without accelerators, an ampersand is drawn as an ordinary character instead of underlining
    // the next one.
    if (!FShowAccelChar) Flags |= DT_NOPREFIX;
    TCanvas* c = Canvas();
    c->Font()->Assign(Font());
    if (!Enabled()) {
        // Disabled text looks engraved: a highlight copy one pixel right and down, then the
        // shadow-coloured text over it. The offset is applied to a copy, so a measuring call still
        // returns the plain text's size in Rect.
        TRect shifted = OffsetRect(Rect, 1, 1);
        c->Font()->SetColor(clBtnHighlight);
        c->DrawText(text, shifted, Flags);
        c->Font()->SetColor(clBtnShadow);
    }
    c->DrawText(text, Rect, Flags);
}

void TCustomLabel::Paint() {
    TCanvas* c = Canvas();
    if (!FTransparent) {
        c->Brush()->SetColor(Color());
        c->Brush()->SetStyle(bsSolid);
        c->FillRect(ClientRect());
    }
    c->Brush()->SetStyle(bsClear);
    TRect r = ClientRect();
    if (FLayout != tlTop) {
        // Measuring overwrites its rectangle, so it works on a copy and r keeps the full width for
        // aligning. In a label 41 high with text 13 high, offset is 28: centred text starts at 14,
        // bottom text at 28.
        TRect measured = r;
        DoDrawText(measured, TextFlags() | DT_CALCRECT);
        const int offset = r.Height() - measured.Height();
        r.Top += FLayout == tlCenter ? offset / 2 : offset;
    }
    DoDrawText(r, TextFlags());
}

void TCustomLabel::AdjustBounds() {
    // While loading, properties arrive one by one; Loaded measures once when they are all set.
    if (!FAutoSize || ComponentState().Contains(csLoading)) return;
    TRect r = ClientRect();
    // Measured left-aligned so that r still starts at 0 and its Right and Bottom are the text's
    // width and height. When wrapping, the current width is the limit at which lines break.
    DoDrawText(r, (TextFlags() & ~(DT_RIGHT | DT_CENTER)) | DT_CALCRECT);
    // Right-justified text keeps its right edge in place: at Left 100 and Width 65, shrinking to
    // 40 moves Left to 125, and the edge stays at 165.
    const int left = FAlignment == taRightJustify ? Left() + Width() - r.Right : Left();
    SetBounds(left, Top(), r.Right, r.Bottom);
}

void TCustomLabel::Loaded() {
    inherited::Loaded();
    AdjustBounds();
}

void TCustomLabel::SetAlignment(TAlignment Value) {
    if (FAlignment == Value) return;
    FAlignment = Value;
    Invalidate();
}

void TCustomLabel::SetAutoSize(bool Value) {
    if (FAutoSize == Value) return;
    FAutoSize = Value;
    AdjustBounds();
}

void TCustomLabel::SetFocusControl(TWinControl* Value) {
    FFocusControl = Value;
    // Asks to be told when the control is destroyed, so that Notification can clear the pointer
    // before CMDialogChar would use it.
    if (Value) Value->FreeNotification(this);
}

void TCustomLabel::SetLayout(TTextLayout Value) {
    if (FLayout == Value) return;
    FLayout = Value;
    Invalidate();
}

void TCustomLabel::SetShowAccelChar(bool Value) {
    if (FShowAccelChar == Value) return;
    FShowAccelChar = Value;
    Invalidate();
    AdjustBounds();
}

void TCustomLabel::SetTransparent(bool Value) {
    if (FTransparent == Value) return;
    FTransparent = Value;
    // A transparent label does not fill its background, so it must not claim to be opaque, or what
    // lies beneath might not be painted.
    if (Value)
        FControlStyle.Exclude(csOpaque);
    else
        FControlStyle.Include(csOpaque);
    Invalidate();
}

void TCustomLabel::SetWordWrap(bool Value) {
    if (FWordWrap == Value) return;
    FWordWrap = Value;
    AdjustBounds();
    Invalidate();
}

void TCustomLabel::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FFocusControl) FFocusControl = nullptr;
}

void TCustomLabel::Dispatch(TMessage& Message) {
    // This message ends here even when the accelerator does not match; Result is then left as it
    // came.
    if (Message.Msg == CM_DIALOGCHAR)
        CMDialogChar(Message);
    else
        inherited::Dispatch(Message);
}

void TCustomLabel::CMTextChanged(TMessage& Message) {
    inherited::CMTextChanged(Message);
    AdjustBounds();
}

void TCustomLabel::CMFontChanged(TMessage& Message) {
    inherited::CMFontChanged(Message);
    AdjustBounds();
}

void TCustomLabel::CMDialogChar(TMessage& Message) {
    if (FFocusControl && Enabled() && FShowAccelChar &&
        IsAccel(static_cast<Word>(Message.WParam), GetLabelText()) && FFocusControl->CanFocus()) {
        FFocusControl->SetFocus();
        Message.Result = 1;
    }
}

} // namespace fw
