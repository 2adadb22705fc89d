/*
 * Draws its shape from one-pixel lines in two colours, and the style decides which of them comes
 * first. Both setters only store the value and ask for a repaint; Paint works out all coordinates
 * from the current size, so no geometry is kept between calls.
 */
#include "framework/stdctrls/bevel.h"

#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"

namespace fw {

FW_IMPLEMENT_CLASS(TBevel)

namespace {
const bool Registered = (RegisterClasses({TBevel::StaticClass()}), true);
} // namespace

void TBevel::Published(TPublisher<TBevel>& P) {
    P.Enum("Align", &TControl::Align, &TControl::SetAlign, alNone);
    P.Bool("ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint, true);
    P.Enum("Shape", &TBevel::Shape, &TBevel::SetShape, bsBox);
    P.Bool("ShowHint", &TControl::ShowHint, &TControl::SetShowHint, false);
    P.Enum("Style", &TBevel::Style, &TBevel::SetStyle, bsLowered);
    P.Bool("Visible", &TControl::Visible, &TControl::SetVisible, true);
}

TBevel::TBevel(TComponent* AOwner) : TGraphicControl(AOwner) {
    FControlStyle.Include(csReplicatable);
    SetBounds(0, 0, 50, 50);
}

void TBevel::SetShape(TBevelShape Value) {
    if (FShape == Value) return;
    FShape = Value;
    Invalidate();
}

void TBevel::SetStyle(TBevelStyle Value) {
    if (FStyle == Value) return;
    FStyle = Value;
    Invalidate();
}

void TBevel::Paint() {
    TCanvas* c = Canvas();
    TColor first = FStyle == bsLowered ? clBtnShadow : clBtnHighlight;
    TColor second = FStyle == bsLowered ? clBtnHighlight : clBtnShadow;
    const int w = Width();
    const int h = Height();
    // Top and left in the first colour, bottom and right in the second.
    const auto box = [c](const TRect& R, TColor TopLeft, TColor BottomRight) {
        c->Pen()->SetColor(TopLeft);
        // Each polyline starts at the corner where the other ends, so the outline closes even if
        // the canvas leaves out a polyline's last pixel.
        const TPoint topLeft[] = {{R.Left, R.Bottom}, {R.Left, R.Top}, {R.Right, R.Top}};
        c->Polyline(topLeft);
        c->Pen()->SetColor(BottomRight);
        const TPoint bottomRight[] = {{R.Right, R.Top}, {R.Right, R.Bottom}, {R.Left, R.Bottom}};
        c->Polyline(bottomRight);
    };
    const auto line = [c](TColor Color, int X1, int Y1, int X2, int Y2) {
        c->Pen()->SetColor(Color);
        c->MoveTo(X1, Y1);
        c->LineTo(X2, Y2);
    };
    c->Pen()->SetWidth(1);
    switch (FShape) {
    case bsBox:
        // The far edges are drawn at w - 1 and h - 1, the last pixels inside: 49 for the initial
        // size of 50.
        box(Rect(0, 0, w - 1, h - 1), first, second);
        break;
    case bsFrame:
        // Two boxes offset by a pixel: an etched groove, or a ridge when raised.
        box(Rect(1, 1, w - 1, h - 1), second, second);
        // At 50 by 50 this box spans 0 to 48 and the one before it 1 to 49. It has to come second,
        // so that the first colour wins where the two cross, at (48, 1) and (1, 48).
        box(Rect(0, 0, w - 2, h - 2), first, first);
        break;
    case bsTopLine:
        // The end is w rather than w - 1, so the line still fills the last column when LineTo
        // stops short of its end point.
        line(first, 0, 0, w, 0);
        line(second, 0, 1, w, 1);
        break;
    case bsBottomLine:
        // The pair takes the last two rows, 48 and 49 at a height of 50, with the second colour
        // outermost.
        line(first, 0, h - 2, w, h - 2);
        line(second, 0, h - 1, w, h - 1);
        break;
    case bsLeftLine:
        line(first, 0, 0, 0, h);
        line(second, 1, 0, 1, h);
        break;
    case bsRightLine:
        // Mirrors the left line at the other edge: columns w - 2 and w - 1, again with the second
        // colour outermost.
        line(first, w - 2, 0, w - 2, h);
        line(second, w - 1, 0, w - 1, h);
        break;
    case bsSpacer:
        break;
    }
}

} // namespace fw
