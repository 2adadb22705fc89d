#include "framework/stdctrls/scroll_bar_part.h"

#include "framework/graphics/edges.h"

#include <algorithm>

namespace fw {

namespace {
constexpr int MinThumb = 8;
} // namespace

void TScrollBarPart::SetParams(int Min, int Max, int Page) {
    FMin = Min;
    FMax = std::max(Min, Max);
    FPage = std::max(1, Page);
    SetPosition(FPosition);
}

int TScrollBarPart::MaxPosition() const {
    return std::max(FMin, FMax - FPage + 1);
}

void TScrollBarPart::SetPosition(int Value) {
    FPosition = std::clamp(Value, FMin, MaxPosition());
}

void TScrollBarPart::ThumbSpan(const TRect& Bar, int& Start, int& Size) const {
    const int arrow = std::min(Thickness(Bar), Length(Bar) / 2);
    const int track = Length(Bar) - 2 * arrow;
    const int range = FMax - FMin + 1;
    Size = std::clamp(track * FPage / std::max(1, range), std::min(MinThumb, track), track);
    const int travel = MaxPosition() - FMin;
    Start = arrow + (travel > 0 ? (track - Size) * (FPosition - FMin) / travel : 0);
}

void TScrollBarPart::Paint(TCanvas* Canvas, const TRect& Bar, bool Enabled) const {
    const int arrow = std::min(Thickness(Bar), Length(Bar) / 2);
    const bool active = Enabled && Scrollable();
    const unsigned inactive = active ? 0 : DFCS_INACTIVE;
    TRect first = Vertical() ? Rect(Bar.Left, Bar.Top, Bar.Right, Bar.Top + arrow)
                             : Rect(Bar.Left, Bar.Top, Bar.Left + arrow, Bar.Bottom);
    TRect last = Vertical() ? Rect(Bar.Left, Bar.Bottom - arrow, Bar.Right, Bar.Bottom)
                            : Rect(Bar.Right - arrow, Bar.Top, Bar.Right, Bar.Bottom);
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(clScrollBar);
    Canvas->FillRect(Bar);
    DrawFrameControl(Canvas, first, DFC_SCROLL, (Vertical() ? DFCS_SCROLLUP : DFCS_SCROLLLEFT) | inactive);
    DrawFrameControl(Canvas, last, DFC_SCROLL, (Vertical() ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT) | inactive);
    if (!active) return;
    int start = 0;
    int size = 0;
    ThumbSpan(Bar, start, size);
    TRect thumb = Vertical() ? Rect(Bar.Left, Bar.Top + start, Bar.Right, Bar.Top + start + size)
                             : Rect(Bar.Left + start, Bar.Top, Bar.Left + start + size, Bar.Bottom);
    DrawFrameControl(Canvas, thumb, DFC_BUTTON, DFCS_BUTTONPUSH);
}

Word TScrollBarPart::HitTest(const TRect& Bar, TPoint P) const {
    if (!Bar.Contains(P) || !Scrollable()) return SB_ENDSCROLL;
    const int along = Vertical() ? P.Y - Bar.Top : P.X - Bar.Left;
    const int arrow = std::min(Thickness(Bar), Length(Bar) / 2);
    if (along < arrow) return SB_LINEUP;
    if (along >= Length(Bar) - arrow) return SB_LINEDOWN;
    int start = 0;
    int size = 0;
    ThumbSpan(Bar, start, size);
    if (along < start) return SB_PAGEUP;
    if (along >= start + size) return SB_PAGEDOWN;
    return SB_THUMBTRACK;
}

int TScrollBarPart::DragPosition(const TRect& Bar, TPoint P) const {
    int start = 0;
    int size = 0;
    ThumbSpan(Bar, start, size);
    const int track = Length(Bar) - 2 * std::min(Thickness(Bar), Length(Bar) / 2) - size;
    const int moved = Vertical() ? P.Y - FDragStart.Y : P.X - FDragStart.X;
    const int travel = MaxPosition() - FMin;
    if (track <= 0 || travel <= 0) return FPosition;
    return std::clamp(FDragPosition + moved * travel / track, FMin, MaxPosition());
}

} // namespace fw

namespace fw {

void TScrollBarPart::Send(TControl* Owner, Word Code, int Position) const {
    Owner->Perform(Vertical() ? WM_VSCROLL : WM_HSCROLL, MakeScrollParam(Code, Position));
}

bool TScrollBarPart::MouseDown(TControl* Owner, const TRect& Bar, TPoint P) {
    if (!Bar.Contains(P)) return false;
    FPress = HitTest(Bar, P);
    if (FPress == SB_THUMBTRACK)
        BeginDrag(P);
    else if (FPress != SB_ENDSCROLL)
        Send(Owner, FPress, 0);
    return true;
}

bool TScrollBarPart::MouseMove(TControl* Owner, const TRect& Bar, TPoint P) {
    if (FPress == SB_ENDSCROLL) return false;
    if (FPress == SB_THUMBTRACK) Send(Owner, SB_THUMBTRACK, DragPosition(Bar, P));
    return true;
}

bool TScrollBarPart::MouseUp(TControl* Owner, const TRect& Bar, TPoint P) {
    if (FPress == SB_ENDSCROLL) return false;
    if (FPress == SB_THUMBTRACK) Send(Owner, SB_THUMBPOSITION, DragPosition(Bar, P));
    FPress = SB_ENDSCROLL;
    Send(Owner, SB_ENDSCROLL, 0);
    return true;
}

} // namespace fw
