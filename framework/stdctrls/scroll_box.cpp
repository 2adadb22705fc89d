#include "framework/stdctrls/scroll_box.h"

#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"
#include "framework/graphics/edges.h"
#include "framework/stdctrls/published_controls.h"

#include <algorithm>

namespace fw {

FW_IMPLEMENT_CLASS(TControlScrollBar)
FW_IMPLEMENT_CLASS(TScrollBox)

namespace {
const bool Registered = (RegisterClasses({TScrollBox::StaticClass()}), true);
} // namespace

// ---- TControlScrollBar --------------------------------------------------------------------------

void TControlScrollBar::Assign(TPersistent* Source) {
    if (auto* bar = dynamic_cast<TControlScrollBar*>(Source)) {
        FVisible = bar->FVisible;
        FIncrement = bar->FIncrement;
        SetRange(bar->Range());
        SetPosition(bar->Position());
        return;
    }
    inherited::Assign(Source);
}

int TControlScrollBar::Position() const {
    return FKind == sbHorizontal ? FControl->HorzPosition() : FControl->VertPosition();
}

void TControlScrollBar::SetPosition(int Value) {
    FControl->UpdateScrollBars();
    if (FKind == sbHorizontal)
        FControl->ScrollTo(Value, FControl->VertPosition());
    else
        FControl->ScrollTo(FControl->HorzPosition(), Value);
    FControl->UpdateScrollBars();
}

int TControlScrollBar::Range() const {
    return FKind == sbHorizontal ? FControl->HorzRange() : FControl->VertRange();
}

void TControlScrollBar::SetRange(int Value) {
    if (FKind == sbHorizontal)
        FControl->SetHorzRange(std::max(0, Value));
    else
        FControl->SetVertRange(std::max(0, Value));
    FControl->UpdateScrollBars();
    FControl->Invalidate();
}

void TControlScrollBar::SetVisible(bool Value) {
    if (FVisible == Value) return;
    FVisible = Value;
    FControl->UpdateScrollBars();
    FControl->Invalidate();
}

bool TControlScrollBar::IsScrollBarVisible() const {
    bool horz = false;
    bool vert = false;
    FControl->BarsShown(horz, vert);
    return FKind == sbHorizontal ? horz : vert;
}

void TControlScrollBar::Published(TPublisher<TControlScrollBar>& P) {
    P.Int("Increment", &TControlScrollBar::Increment, &TControlScrollBar::SetIncrement, 8);
    P.Int("Range", &TControlScrollBar::Range, &TControlScrollBar::SetRange, 0);
    P.Int("Position", &TControlScrollBar::Position, &TControlScrollBar::SetPosition, 0);
    P.Bool("Visible", &TControlScrollBar::Visible, &TControlScrollBar::SetVisible, true);
}

// ---- TScrollBox ---------------------------------------------------------------------------------

TScrollBox::TScrollBox(TComponent* AOwner)
    : TScrollingWinControl(AOwner), FHorzScrollBar(new TControlScrollBar(this, sbHorizontal)),
      FVertScrollBar(new TControlScrollBar(this, sbVertical)), FCanvas(new TControlCanvas(this)) {
    FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    SetBounds(0, 0, 185, 41);
    SetColor(clBtnFace);
    SetParentColor(true);
    SetTabStop(false);
}

TScrollBox::~TScrollBox() {
    delete FHorzScrollBar;
    delete FVertScrollBar;
    delete FCanvas;
}

void TScrollBox::SetBorderStyle(TBorderStyle Value) {
    if (FBorderStyle == Value) return;
    FBorderStyle = Value;
    UpdateScrollBars();
    Realign();
    Invalidate();
}

void TScrollBox::BarsShown(bool& Horz, bool& Vert) const {
    const int width = Width() - 2 * BorderWidth();
    const int height = Height() - 2 * BorderWidth();
    Vert = FVertScrollBar->Visible() && VertRange() > height;
    Horz = FHorzScrollBar->Visible() && HorzRange() > width - (Vert ? ScrollBarSize : 0);
    Vert = FVertScrollBar->Visible() && VertRange() > height - (Horz ? ScrollBarSize : 0);
}

TRect TScrollBox::GetClientRect() const {
    bool horz = false;
    bool vert = false;
    BarsShown(horz, vert);
    return Rect(0, 0, std::max(0, Width() - 2 * BorderWidth() - (vert ? ScrollBarSize : 0)),
                std::max(0, Height() - 2 * BorderWidth() - (horz ? ScrollBarSize : 0)));
}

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
            right = std::max(right, c->Left() + c->Width() + HorzPosition() - BorderWidth());
            bottom = std::max(bottom, c->Top() + c->Height() + VertPosition() - BorderWidth());
        }
        SetHorzRange(right);
        SetVertRange(bottom);
    }
    const TRect client = GetClientRect();
    FHorzPart.SetParams(0, std::max(0, HorzRange() - 1), client.Width());
    FHorzPart.SetPosition(HorzPosition());
    FVertPart.SetParams(0, std::max(0, VertRange() - 1), client.Height());
    FVertPart.SetPosition(VertPosition());
}

void TScrollBox::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    inherited::SetBounds(ALeft, ATop, AWidth, AHeight);
    UpdateScrollBars();
    // A larger area may show more than the position allows now.
    ScrollTo(HorzPosition(), VertPosition());
}

void TScrollBox::AlignControls(TControl* AControl, TRect& Rect) {
    Rect = OffsetRect(Rect, BorderWidth(), BorderWidth());
    inherited::AlignControls(AControl, Rect);
    UpdateScrollBars();
}

void TScrollBox::ScrollInView(TControl* AControl) {
    if (!AControl || !ContainsControl(AControl)) return;
    const TRect client = GetClientRect();
    const int b = BorderWidth();
    int x = HorzPosition();
    int y = VertPosition();
    const TRect r = OffsetRect(AControl->BoundsRect(), HorzPosition() - b, VertPosition() - b);
    if (r.Right > x + client.Width()) x = r.Right - client.Width();
    if (r.Left < x) x = r.Left;
    if (r.Bottom > y + client.Height()) y = r.Bottom - client.Height();
    if (r.Top < y) y = r.Top;
    UpdateScrollBars();
    ScrollTo(x, y);
    UpdateScrollBars();
}

void TScrollBox::Scroll(TScrollBarKind Kind, const TMessage& Message) {
    UpdateScrollBars();
    const Word code = static_cast<Word>(Message.WParam & 0xFFFF);
    const int thumb = static_cast<int>(Message.WParam >> 16);
    const TControlScrollBar* bar = Kind == sbHorizontal ? FHorzScrollBar : FVertScrollBar;
    const int page = Kind == sbHorizontal ? ClientWidth() : ClientHeight();
    const int range = bar->Range();
    int position = bar->Position();
    switch (code) {
    case SB_LINEUP:
        position -= bar->Increment();
        break;
    case SB_LINEDOWN:
        position += bar->Increment();
        break;
    case SB_PAGEUP:
        position -= page;
        break;
    case SB_PAGEDOWN:
        position += page;
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        position = thumb;
        break;
    case SB_TOP:
        position = 0;
        break;
    case SB_BOTTOM:
        position = range;
        break;
    default:
        return;
    }
    if (Kind == sbHorizontal)
        ScrollTo(position, VertPosition());
    else
        ScrollTo(HorzPosition(), position);
    UpdateScrollBars();
}

void TScrollBox::WMHScroll(TMessage& Message) {
    Scroll(sbHorizontal, Message);
}

void TScrollBox::WMVScroll(TMessage& Message) {
    Scroll(sbVertical, Message);
}

void TScrollBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    inherited::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    bool horz = false;
    bool vert = false;
    BarsShown(horz, vert);
    // A press on a bar scrolls and is no click on the box.
    if ((horz && FHorzPart.MouseDown(this, BarRect(sbHorizontal), {X, Y})) ||
        (vert && FVertPart.MouseDown(this, BarRect(sbVertical), {X, Y})))
        SetControlState(ControlState() - csClicked);
}

void TScrollBox::MouseMove(TShiftState Shift, int X, int Y) {
    inherited::MouseMove(Shift, X, Y);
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
    FCanvas->Release();
    // The graphic children stay inside the border and off the bars.
    const TRect client = GetClientRect();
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
    if (horz && vert) {
        FCanvas->Brush()->SetColor(clBtnFace);
        FCanvas->FillRect(Rect(BarRect(sbVertical).Left, BarRect(sbHorizontal).Top, BarRect(sbVertical).Right,
                               BarRect(sbHorizontal).Bottom));
    }
    FCanvas->Release();
}

void TScrollBox::Published(TPublisher<TScrollBox>& P) {
    PublishWinControl(P, clBtnFace, false);
    P.Bool("AutoScroll", &TScrollingWinControl::AutoScroll, &TScrollingWinControl::SetAutoScroll, true);
    P.Enum("BorderStyle", &TScrollBox::BorderStyle, &TScrollBox::SetBorderStyle, bsSingle);
    P.Object("HorzScrollBar", &TScrollBox::HorzScrollBar, &TScrollBox::SetHorzScrollBar);
    P.Object("VertScrollBar", &TScrollBox::VertScrollBar, &TScrollBox::SetVertScrollBar);
}

} // namespace fw
