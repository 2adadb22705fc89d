/*
 * Draws and operates a container's border and two scroll bars itself. UpdateScrollBars is the hub:
 * under AutoScroll it derives the ranges from the visible children, then copies range, page size
 * and position into the two bar parts. BarsShown decides from the ranges which bars are on screen,
 * and GetClientRect and BarRect build on its answer, so the ranges must be current before any
 * geometry is asked for. Scrolling, resizing, aligning and painting therefore each go through
 * UpdateScrollBars.
 */
#include "framework/stdctrls/scroll_box.h"

#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"
#include "framework/graphics/edges.h"
#include "framework/stdctrls/published_controls.h"

#include <algorithm>

namespace fw {

FW_IMPLEMENT_CLASS(TScrollBox)

namespace {
// The comma expression runs RegisterClasses and then yields true, so the class is registered
// during static initialization.
const bool Registered = (RegisterClasses({TScrollBox::StaticClass()}), true);
} // namespace

// ---- TScrollBox ---------------------------------------------------------------------------------

TScrollBox::TScrollBox(TComponent* AOwner) : TScrollingWinControl(AOwner), FCanvas(new TControlCanvas(this)) {
    FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    // SetBounds resolves to this class's override here and reaches UpdateScrollBars; the bar parts
    // and FBorderStyle are already initialized by then.
    SetBounds(0, 0, 185, 41);
    SetColor(clBtnFace);
    SetParentColor(true);
    SetTabStop(false);
}

TScrollBox::~TScrollBox() {
    delete FCanvas;
}

void TScrollBox::SetBorderStyle(TBorderStyle Value) {
    if (FBorderStyle == Value) return;
    FBorderStyle = Value;
    // The border takes its width off both sides, so the bar parts need the new page size before
    // the children are realigned.
    UpdateScrollBars();
    Realign();
    Invalidate();
}

void TScrollBox::BarsShown(bool& Horz, bool& Vert) const {
    const int width = Width() - 2 * BorderWidth();
    const int height = Height() - 2 * BorderWidth();
    const TControlScrollBar* horz = HorzScrollBar();
    const TControlScrollBar* vert = VertScrollBar();
    // Each bar takes room from the other, so Vert is tested twice. With a 100 by 100 inner area,
    // bars 16 thick and ranges of 120 across and 90 down, Vert is first false, Horz true, and then
    // 90 > 84 makes Vert true. Horz needs no second test: if Vert turns on late, Horz was already
    // true.
    Vert = vert->Visible() && vert->Range() > height;
    Horz = horz->Visible() && horz->Range() > width - (Vert ? ScrollBarSize : 0);
    Vert = vert->Visible() && vert->Range() > height - (Horz ? ScrollBarSize : 0);
}

bool TScrollBox::ScrollBarShown(TScrollBarKind Kind) const {
    bool horz = false;
    bool vert = false;
    BarsShown(horz, vert);
    return Kind == sbHorizontal ? horz : vert;
}

TRect TScrollBox::GetClientRect() const {
    bool horz = false;
    bool vert = false;
    BarsShown(horz, vert);
    // The rectangle starts at 0, 0 and leaves out the border offset, which callers add. The clamp
    // gives an empty area, not a negative one, when the box is smaller than its border and bars.
    return Rect(0, 0, std::max(0, Width() - 2 * BorderWidth() - (vert ? ScrollBarSize : 0)),
                std::max(0, Height() - 2 * BorderWidth() - (horz ? ScrollBarSize : 0)));
}

// Places a bar against the client area in the box's own coordinates, border included, whether or
// not that bar is shown. For a 185 by 41 box with border 2 and both bars 16 thick, the client area
// is 165 by 21 and the horizontal bar is (2, 23, 167, 39).
TRect TScrollBox::BarRect(TScrollBarKind Kind) const {
    const int b = BorderWidth();
    const TRect client = GetClientRect();
    if (Kind == sbHorizontal)
        return Rect(b, b + client.Height(), b + client.Width(), b + client.Height() + ScrollBarSize);
    return Rect(b + client.Width(), b, b + client.Width() + ScrollBarSize, b + client.Height());
}

void TScrollBox::UpdateScrollBars() {
    if (AutoScroll()) {
        int right = 0;
        int bottom = 0;
        for (int i = 0; i < ControlCount(); ++i) {
            const TControl* c = Controls(i);
            if (!c->Visible()) continue;
            // Adding the position and taking off the border turns the child's place into content
            // coordinates, so scrolling does not change the range. With border 2 and position 30,
            // a child 100 wide at Left 72 ends at 200.
            right = std::max(right, c->Left() + c->Width() + HorzScrollBar()->Position() - BorderWidth());
            bottom = std::max(bottom, c->Top() + c->Height() + VertScrollBar()->Position() - BorderWidth());
        }
        HorzScrollBar()->DoSetRange(right);
        VertScrollBar()->DoSetRange(bottom);
    }
    // Read only after the ranges are set, since they decide which bars narrow this area.
    const TRect client = GetClientRect();
    FHorzPart.SetContent(HorzScrollBar()->Range(), client.Width());
    FHorzPart.SetPosition(HorzScrollBar()->Position());
    FVertPart.SetContent(VertScrollBar()->Range(), client.Height());
    FVertPart.SetPosition(VertScrollBar()->Position());
}

void TScrollBox::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    inherited::SetBounds(ALeft, ATop, AWidth, AHeight);
    UpdateScrollBars();
    // A larger area may show more than the position allows now.
    HorzScrollBar()->SetPosition(HorzScrollBar()->Position());
    VertScrollBar()->SetPosition(VertScrollBar()->Position());
}

void TScrollBox::AlignControls(TControl* AControl, TRect& Rect) {
    // The area is moved, not shrunk, because GetClientRect has already taken the border off its
    // size.
    Rect = OffsetRect(Rect, BorderWidth(), BorderWidth());
    inherited::AlignControls(AControl, Rect);
    UpdateScrollBars();
}

void TScrollBox::ScrollInView(TControl* AControl) {
    if (!AControl || !ContainsControl(AControl)) return;
    const TRect client = GetClientRect();
    const int b = BorderWidth();
    int x = HorzScrollBar()->Position();
    int y = VertScrollBar()->Position();
    // Content coordinates, so the edges compare directly with the scroll positions.
    const TRect r = OffsetRect(AControl->BoundsRect(), x - b, y - b);
    if (r.Right > x + client.Width()) x = r.Right - client.Width();
    // Tested after the right edge, so the left edge wins when the control is wider than the area.
    // With a width of 100 and position 0, a control from 150 to 180 gives 80, while one from 150
    // to 300 gives 200 and then 150.
    if (r.Left < x) x = r.Left;
    if (r.Bottom > y + client.Height()) y = r.Bottom - client.Height();
    if (r.Top < y) y = r.Top;
    UpdateScrollBars();
    HorzScrollBar()->SetPosition(x);
    VertScrollBar()->SetPosition(y);
    UpdateScrollBars();
}

void TScrollBox::WMHScroll(TMessage& Message) {
    // The inherited handler works on fresh ranges; the second call hands the new position to the
    // bar parts.
    UpdateScrollBars();
    inherited::WMHScroll(Message);
    UpdateScrollBars();
}

bool TScrollBox::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
    // The box scrolls only if the inherited handler returns false.
    return inherited::DoMouseWheelDown(Shift, MousePos) || ScrollByWheel(true);
}

bool TScrollBox::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
    return inherited::DoMouseWheelUp(Shift, MousePos) || ScrollByWheel(false);
}

void TScrollBox::WMVScroll(TMessage& Message) {
    UpdateScrollBars();
    inherited::WMVScroll(Message);
    UpdateScrollBars();
}

void TScrollBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    inherited::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    bool horz = false;
    bool vert = false;
    // BarRect gives a rectangle even for a hidden bar, so these flags keep a press from reaching
    // one.
    BarsShown(horz, vert);
    // A press on a bar scrolls and is no click on the box.
    if ((horz && FHorzPart.MouseDown(this, BarRect(sbHorizontal), {X, Y})) ||
        (vert && FVertPart.MouseDown(this, BarRect(sbVertical), {X, Y})))
        SetControlState(ControlState() - csClicked);
}

void TScrollBox::MouseMove(TShiftState Shift, int X, int Y) {
    inherited::MouseMove(Shift, X, Y);
    // Both parts are told without asking BarsShown, so a part still follows the mouse if its bar
    // disappears after the press.
    FHorzPart.MouseMove(this, BarRect(sbHorizontal), {X, Y});
    FVertPart.MouseMove(this, BarRect(sbVertical), {X, Y});
}

void TScrollBox::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft) {
        FHorzPart.MouseUp(this, BarRect(sbHorizontal), {X, Y});
        FVertPart.MouseUp(this, BarRect(sbVertical), {X, Y});
    }
    inherited::MouseUp(Button, Shift, X, Y);
}

void TScrollBox::WMPaint(TMessage& Message) {
    auto* dc = reinterpret_cast<HDC>(Message.WParam);
    if (!dc) return;
    UpdateScrollBars();
    FCanvas->Attach(dc);
    TRect frame = Rect(0, 0, Width(), Height());
    if (FBorderStyle == bsSingle)
        DrawEdge(FCanvas, frame, Ctl3D() ? EDGE_SUNKEN : BDR_SUNKENOUTER, BF_RECT | (Ctl3D() ? 0 : BF_MONO));
    // The canvas lets go of the DC before the children paint on it, and is attached again for the
    // bars.
    FCanvas->Release();
    // The graphic children stay inside the border and off the bars.
    const TRect client = GetClientRect();
    // The saved state lifts the clip again afterwards; the bars lie outside it and would otherwise
    // not appear.
    dc->SaveDC();
    dc->IntersectClipRect(OffsetRect(client, BorderWidth(), BorderWidth()));
    PaintControls(dc);
    dc->RestoreDC(-1);
    FCanvas->Attach(dc);
    bool horz = false;
    bool vert = false;
    BarsShown(horz, vert);
    if (horz) FHorzPart.Paint(FCanvas, BarRect(sbHorizontal), Enabled());
    if (vert) FVertPart.Paint(FCanvas, BarRect(sbVertical), Enabled());
    // Neither bar covers the corner where they meet, so it is filled here.
    if (horz && vert) {
        FCanvas->Brush()->SetColor(clBtnFace);
        FCanvas->FillRect(Rect(BarRect(sbVertical).Left, BarRect(sbHorizontal).Top, BarRect(sbVertical).Right,
                               BarRect(sbHorizontal).Bottom));
    }
    FCanvas->Release();
}

void TScrollBox::Published(TPublisher<TScrollBox>& P) {
    PublishWinControl(P, clBtnFace, false, true);
    P.Bool("AutoScroll", &TScrollingWinControl::AutoScroll, &TScrollingWinControl::SetAutoScroll, true);
    P.Enum("BorderStyle", &TScrollBox::BorderStyle, &TScrollBox::SetBorderStyle, bsSingle);
    P.Object("HorzScrollBar", &TScrollingWinControl::HorzScrollBar, &TScrollingWinControl::SetHorzScrollBar);
    P.Object("VertScrollBar", &TScrollingWinControl::VertScrollBar, &TScrollingWinControl::SetVertScrollBar);
}

} // namespace fw
