/*
 * Draws a bevelled panel with a caption and keeps the space left for aligned children in step with
 * what is drawn. AdjustClientRect and Paint both work from the same frame, bevel and border
 * fields, so a change to one of these two methods needs the same change in the other. Setters that
 * alter the inset call Realign to move the children and then Invalidate to redraw, while
 * SetAlignment only redraws.
 */
#include "framework/stdctrls/panel.h"

#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"
#include "framework/graphics/edges.h"

#include <algorithm>

namespace fw {

FW_IMPLEMENT_CLASS(TCustomPanel)
FW_IMPLEMENT_CLASS(TPanel)

namespace {
// Runs during static initialisation; the comma expression exists only to give the call a value to
// store. TCustomPanel is not registered, only TPanel.
const bool Registered = (RegisterClasses({TPanel::StaticClass()}), true);

// Tests for bvLowered alone, so bvSpace comes out with the raised colours and the callers replace
// them afterwards.
void BevelColors(TPanelBevel Bevel, TColor& TopColor, TColor& BottomColor) {
    TopColor = Bevel == bvLowered ? clBtnShadow : clBtnHighlight;
    BottomColor = Bevel == bvLowered ? clBtnHighlight : clBtnShadow;
}
} // namespace

void TCustomPanel::Published(TPublisher<TCustomPanel>&) {}

// The defaults given here and in PublishPanelFrame repeat the constructor's colour and the fields'
// initial values, and the two sets must stay equal.
void TPanel::Published(TPublisher<TPanel>& P) {
    PublishWinControlWithoutKeys(P, clBtnFace, false);
    PublishDragEvents(P);
    P.Enum("Alignment", &TCustomPanel::Alignment, &TCustomPanel::SetAlignment, taCenter);
    PublishPanelFrame(P);
    P.Bool("FullRepaint", &TCustomPanel::FullRepaint, &TCustomPanel::SetFullRepaint, true);
}

TCustomPanel::TCustomPanel(TComponent* AOwner) : TCustomControl(AOwner) {
    // csOpaque holds because Paint covers the whole client rectangle, ring by ring and then with
    // the fill.
    FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption,
                     csOpaque,          csDoubleClicks, csReplicatable};
    SetBounds(0, 0, 185, 41);
    SetColor(clBtnFace);
}

void TCustomPanel::SetAlignment(TAlignment Value) {
    if (FAlignment == Value) return;
    FAlignment = Value;
    Invalidate();
}

void TCustomPanel::SetBevelInner(TPanelBevel Value) {
    if (FBevelInner == Value) return;
    FBevelInner = Value;
    Realign();
    Invalidate();
}

void TCustomPanel::SetBevelOuter(TPanelBevel Value) {
    if (FBevelOuter == Value) return;
    FBevelOuter = Value;
    Realign();
    Invalidate();
}

void TCustomPanel::SetBevelWidth(TBevelWidth Value) {
    // Clamped before the comparison, so setting 0 on a panel of width 1 counts as no change.
    const int width = std::max(1, Value);
    if (FBevelWidth == width) return;
    FBevelWidth = width;
    Realign();
    Invalidate();
}

void TCustomPanel::SetBorderWidth(TBorderWidth Value) {
    const int width = std::max(0, Value);
    if (FBorderWidth == width) return;
    FBorderWidth = width;
    Realign();
    Invalidate();
}

void TCustomPanel::SetBorderStyle(TBorderStyle Value) {
    if (FBorderStyle == Value) return;
    FBorderStyle = Value;
    Realign();
    Invalidate();
}

int TCustomPanel::BorderFrameWidth() const {
    return FBorderStyle == bsSingle ? (Ctl3D() ? 2 : 1) : 0;
}

void TCustomPanel::AdjustClientRect(TRect& Rect) {
    inherited::AdjustClientRect(Rect);
    // bvSpace takes room like a drawn bevel. With a 3-D single border (2), BorderWidth 3 and two
    // bevels of width 2 the inset is 2 + 3 + 4 = 9 on each side.
    const int bevels = (FBevelOuter != bvNone ? FBevelWidth : 0) + (FBevelInner != bvNone ? FBevelWidth : 0);
    const int inset = BorderFrameWidth() + FBorderWidth + bevels;
    Rect = InflateRect(Rect, -inset, -inset);
}

void TCustomPanel::Dispatch(TMessage& Message) {
    inherited::Dispatch(Message);
    // Only a single border changes width with Ctl3D, between 1 and 2, so other panels need no
    // realignment.
    if (Message.Msg == CM_CTL3DCHANGED && FBorderStyle == bsSingle) Realign();
}

void TCustomPanel::WMSize(TMessage& Message) {
    inherited::WMSize(Message);
    if (FFullRepaint) Invalidate();
}

void TCustomPanel::Paint() {
    TCanvas* c = Canvas();
    // Each frame below shrinks r, so the drawing order decides where the next ring lands and what
    // remains for the fill and the caption.
    TRect r = ClientRect();
    if (FBorderStyle == bsSingle) {
        if (Ctl3D())
            DrawEdge(c, r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
        else
            Frame3D(c, r, clWindowFrame, clWindowFrame, 1);
    }
    TColor top = Color();
    TColor bottom = Color();
    if (FBevelOuter != bvNone) {
        BevelColors(FBevelOuter, top, bottom);
        if (FBevelOuter == bvSpace) top = bottom = Color();
        Frame3D(c, r, top, bottom, FBevelWidth);
    }
    Frame3D(c, r, Color(), Color(), FBorderWidth);
    if (FBevelInner != bvNone) {
        BevelColors(FBevelInner, top, bottom);
        if (FBevelInner == bvSpace) top = bottom = Color();
        Frame3D(c, r, top, bottom, FBevelWidth);
    }
    c->Brush()->SetColor(Color());
    c->Brush()->SetStyle(bsSolid);
    c->FillRect(r);
    if (Caption().empty()) return;
    // Indexed by the numeric value of FAlignment, so the order must follow TAlignment.
    static constexpr unsigned Alignments[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
    // A clear brush keeps the text from painting a background box.
    c->Brush()->SetStyle(bsClear);
    c->Font()->Assign(Font());
    if (!Enabled()) c->Font()->SetColor(clGrayText);
    c->DrawText(Caption(), r, DT_SINGLELINE | DT_VCENTER | DT_EXPANDTABS | Alignments[FAlignment]);
}

} // namespace fw
