/*
 * Tracks a press by mouse or Space in FPressed and FSpaceDown, and calls the subclass's Toggle
 * when the press is completed. Unlike a push button it doesn't ask for click events; what a toggle
 * raises is up to the subclass. Paint places a mark of fixed size on one side and the caption on
 * the other, and measures the caption so that the focus rectangle fits the text. Leaving the
 * control drops a press that is still under way.
 */
#include "framework/stdctrls/button_control.h"

#include "framework/core/class_impl.h"
#include "framework/core/keys.h"

namespace fw {

FW_IMPLEMENT_CLASS(TButtonControl)

namespace {
constexpr int MarkSize = 13;
constexpr int MarkGap = 4;
} // namespace

// Disabled text is drawn twice: the highlight one pixel right and down, then the shadow over it,
// so the order gives the engraved look. The font colour is put back, but the brush stays clear, so
// a caller that needs a solid one must set it again.
void DrawControlCaption(TCanvas* Canvas, const std::string& Caption, TRect& Rect, unsigned Format,
                        bool Enabled) {
    Canvas->Brush()->SetStyle(bsClear);
    if (Enabled) {
        Canvas->DrawText(Caption, Rect, Format);
        return;
    }
    const TColor saved = Canvas->Font()->Color();
    TRect raised = OffsetRect(Rect, 1, 1);
    Canvas->Font()->SetColor(clBtnHighlight);
    Canvas->DrawText(Caption, raised, Format);
    Canvas->Font()->SetColor(clBtnShadow);
    Canvas->DrawText(Caption, Rect, Format);
    Canvas->Font()->SetColor(saved);
}

TButtonControl::TButtonControl(TComponent* AOwner) : TCustomControl(AOwner) {
    // Click comes from the state change, so a quick second press toggles again.
    FControlStyle = {csSetCaption, csCaptureMouse};
    SetBounds(0, 0, 97, 17);
    SetColor(clBtnFace);
    SetParentColor(true);
    SetTabStop(true);
}

void TButtonControl::SetAlignment(TAlignment Value) {
    if (FAlignment == Value) return;
    FAlignment = Value;
    Invalidate();
}

void TButtonControl::SetPressed(bool Value) {
    if (FPressed == Value) return;
    FPressed = Value;
    Invalidate();
}

// At the initial size of 97 x 17 the mark's top is (17 - 13) / 2 = 2, and its left is 0, or 97 -
// 13 = 84 when the caption stands on the left.
TRect TButtonControl::MarkRect() const {
    const int top = (Height() - MarkSize) / 2;
    const int left = FAlignment == taLeftJustify ? Width() - MarkSize : 0;
    return Bounds(left, top, MarkSize, MarkSize);
}

void TButtonControl::Paint() {
    TCanvas* c = Canvas();
    c->Brush()->SetColor(Color());
    c->Brush()->SetStyle(bsSolid);
    c->FillRect(ClientRect());
    PaintMark(MarkRect());
    c->Font()->Assign(Font());
    // The caption's area is what the mark and gap leave: at width 97 it runs from 17 to 97, or
    // from 0 to 80 with the caption on the left.
    TRect text = FAlignment == taLeftJustify ? Rect(0, 0, Width() - MarkSize - MarkGap, Height())
                                             : Rect(MarkSize + MarkGap, 0, Width(), Height());
    const unsigned format = DT_SINGLELINE | DT_VCENTER | (FAlignment == taLeftJustify ? DT_RIGHT : DT_LEFT);
    TRect measured = text;
    // DT_CALCRECT only measures, and does so in a copy, so the area in text stays whole for the
    // limits below. A caption longer than its area is cut to it.
    c->DrawText(Caption(), measured, format | DT_CALCRECT);
    const int textWidth = std::min(measured.Width(), text.Width());
    const int textHeight = std::min(measured.Height(), text.Height());
    TRect place = FAlignment == taLeftJustify ? Rect(text.Right - textWidth, 0, text.Right, 0)
                                              : Rect(text.Left, 0, text.Left + textWidth, 0);
    // Centred by hand, as place has to be the tight box round the text for the focus rectangle: a
    // text 13 high in 17 runs from 2 to 15.
    place.Top = (Height() - textHeight) / 2;
    place.Bottom = place.Top + textHeight;
    DrawControlCaption(c, Caption(), place, DT_SINGLELINE | DT_LEFT, Enabled());
    if (Focused() && !Caption().empty()) {
        // DrawControlCaption left the brush clear.
        c->Brush()->SetStyle(bsSolid);
        c->DrawFocusRect(InflateRect(place, 1, 1));
    }
}

void TButtonControl::WMLButtonDown(TMessage& Message) {
    if (CanFocus() && !Focused()) {
        SetFocus();
        if (!Focused()) return;
    }
    inherited::WMLButtonDown(Message);
    SetPressed(true);
}

void TButtonControl::MouseMove(TShiftState Shift, int X, int Y) {
    if (MouseCapture()) SetPressed(ClientRect().Contains({X, Y}));
    inherited::MouseMove(Shift, X, Y);
}

void TButtonControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // Worked out before SetPressed clears FPressed. The toggle comes before the inherited call, so
    // handlers run from there see the new state.
    const bool toggles = Button == mbLeft && FPressed && ClientRect().Contains({X, Y});
    if (Button == mbLeft) SetPressed(false);
    if (toggles) Toggle();
    inherited::MouseUp(Button, Shift, X, Y);
}

void TButtonControl::KeyDown(Word& Key, TShiftState Shift) {
    inherited::KeyDown(Key, Shift);
    if (Key == VK_SPACE && !FSpaceDown) {
        FSpaceDown = true;
        SetPressed(true);
    }
}

void TButtonControl::KeyUp(Word& Key, TShiftState Shift) {
    inherited::KeyUp(Key, Shift);
    if (Key == VK_SPACE && FSpaceDown) {
        // The press is ended before Toggle, which may run handlers that move the focus and so
        // reach DoExit.
        FSpaceDown = false;
        SetPressed(false);
        Toggle();
    }
}

void TButtonControl::CMDialogChar(TMessage& Message) {
    if (IsAccel(static_cast<Word>(Message.WParam), Caption()) && CanFocus()) {
        SetFocus();
        // If an exit handler elsewhere refuses to give up the focus, the state stays as it is. The
        // accelerator still counts as handled.
        if (Focused()) Toggle();
        Message.Result = 1;
        return;
    }
    inherited::CMDialogChar(Message);
}

void TButtonControl::DoEnter() {
    Invalidate();
    inherited::DoEnter();
}

void TButtonControl::DoExit() {
    // Without this, a Space released after the focus has come back could toggle a press that was
    // given up.
    FSpaceDown = false;
    SetPressed(false);
    Invalidate();
    inherited::DoExit();
}

} // namespace fw
