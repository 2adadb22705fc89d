/*
 * Draws a frame with a caption set into its top edge and keeps child controls clear of both. Paint
 * and AdjustClientRect both take the caption's height from CaptionHeight, so the frame and the
 * usable area follow the same font. A typed accelerator passes the focus to a control inside.
 */
#include "framework/stdctrls/group_box.h"

#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"
#include "framework/graphics/edges.h"
#include "framework/stdctrls/button_control.h"
#include "framework/stdctrls/published_controls.h"

namespace fw {

FW_IMPLEMENT_CLASS(TCustomGroupBox)
FW_IMPLEMENT_CLASS(TGroupBox)

namespace {
const bool Registered = (RegisterClasses({TGroupBox::StaticClass()}), true);
constexpr int CaptionIndent = 8;
} // namespace

TCustomGroupBox::TCustomGroupBox(TComponent* AOwner) : TCustomControl(AOwner) {
    FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents,
                     csSetCaption,      csDoubleClicks, csReplicatable};
    SetBounds(0, 0, 185, 105);
    SetColor(clBtnFace);
    SetParentColor(true);
}

// Copies the control's font to the canvas before measuring. Paint relies on that side effect,
// since its own text calls set no font.
int TCustomGroupBox::CaptionHeight() {
    Canvas()->Font()->Assign(Font());
    return Canvas()->TextHeight("0");
}

void TCustomGroupBox::AdjustClientRect(TRect& Rect) {
    inherited::AdjustClientRect(Rect);
    // With a caption 13 high, an area of (0, 0, 185, 105) becomes (2, 15, 183, 103).
    Rect.Top += CaptionHeight();
    Rect = InflateRect(Rect, -2, -2);
}

void TCustomGroupBox::Paint() {
    TCanvas* c = Canvas();
    c->Brush()->SetColor(Color());
    c->Brush()->SetStyle(bsSolid);
    c->FillRect(ClientRect());
    const int h = CaptionHeight();
    TRect frame = Rect(0, h / 2, Width(), Height());
    if (Ctl3D())
        DrawEdge(c, frame, EDGE_ETCHED, BF_RECT);
    else
        DrawEdge(c, frame, BDR_SUNKENOUTER, BF_RECT | BF_MONO);
    if (Caption().empty()) return;
    TRect text = Rect(0, 0, 0, 0);
    // DT_CALCRECT only measures here; nothing is drawn yet.
    c->DrawText(Caption(), text, DT_SINGLELINE | DT_CALCRECT);
    text = Bounds(CaptionIndent, 0, text.Width(), h);
    c->Brush()->SetStyle(bsSolid);
    // Wipes the edge behind the caption, one pixel wider on each side, so it must come after
    // DrawEdge and before the text.
    c->FillRect(Rect(text.Left - 1, 0, text.Right + 1, h));
    DrawControlCaption(c, Caption(), text, DT_SINGLELINE | DT_LEFT, Enabled());
}

void TCustomGroupBox::CMDialogChar(TMessage& Message) {
    // The accelerator of the caption moves the focus to the first control inside.
    if (IsAccel(static_cast<Word>(Message.WParam), Caption()) && CanFocus()) {
        SelectNext(this, true, true);
        Message.Result = 1;
        return;
    }
    inherited::CMDialogChar(Message);
}

void TCustomGroupBox::CMTextChanged(TMessage& Message) {
    inherited::CMTextChanged(Message);
    Invalidate();
}

void TGroupBox::Published(TPublisher<TGroupBox>& P) {
    PublishWinControl(P, clBtnFace, false, true);
    P.String("Caption", &TControl::Caption, &TControl::SetCaption, "");
}

} // namespace fw
