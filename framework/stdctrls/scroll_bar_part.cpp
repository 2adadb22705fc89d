/*
 * Does the geometry, painting and mouse handling of a scroll bar drawn inside another control. The
 * setters clamp range, page and position; rectangles, hit tests and drags are worked out afresh
 * from these and the bar rectangle passed in. A press runs through MouseDown, MouseMove and
 * MouseUp and leaves FPosition alone: it sends messages, and the owner moves the position through
 * the setters. FPress ties these calls together, and Repeat, run by a timer, acts for a held press
 * between mouse events.
 */
#include "framework/stdctrls/scroll_bar_part.h"

#include "framework/forms/application.h"
#include "framework/graphics/colors.h"
#include "framework/graphics/edges.h"

#include <algorithm>

namespace fw {

namespace {
constexpr int MinThumbLength = 8;
} // namespace

bool TScrollBarPart::SetRange(int AMin, int AMax) {
    // A maximum below the minimum is raised to it, so FMax >= FMin holds for the clamps and
    // divisions that rely on it.
    AMax = std::max(AMin, AMax);
    const int position = std::clamp(FPosition, AMin, AMax);
    if (AMin == FMin && AMax == FMax && position == FPosition) return false;
    FMin = AMin;
    FMax = AMax;
    FPosition = position;
    return true;
}

bool TScrollBarPart::SetPosition(int Value) {
    Value = std::clamp(Value, FMin, FMax);
    if (Value == FPosition) return false;
    FPosition = Value;
    return true;
}

bool TScrollBarPart::SetPage(int Value) {
    Value = std::max(Value, 0);
    if (Value == FPage) return false;
    FPage = Value;
    return true;
}

bool TScrollBarPart::SetContent(int Count, int Page) {
    Page = std::max(1, Page);
    const bool range = SetRange(0, Count - Page);
    // SetPage stands first so that it runs even when the range changed; the other way round, ||
    // would skip it. With 100 units and 10 in view the range is 0..90.
    return SetPage(Page) || range;
}

int TScrollBarPart::ArrowLength(const TRect& Bar) const {
    // Arrows are as long as the bar is thick until two no longer fit; then each takes half the
    // length.
    return std::min(Vertical() ? Bar.Width() : Bar.Height(), Length(Bar) / 2);
}

int TScrollBarPart::ThumbLength(const TRect& Bar) const {
    const int trough = Length(Bar) - 2 * ArrowLength(Bar);
    const int steps = FMax - FMin + 1;
    // A trough of 200 pixels with positions 0..90 and a page of 10 gives 200 * 10 / (91 + 10 - 1)
    // = 20. The product is taken in 64 bits so that a large page cannot overflow it.
    if (FPage > 0) {
        // The view's share of the positions and the view together.
        const auto share = static_cast<Int64>(trough) * FPage / (static_cast<Int64>(steps) + FPage - 1);
        return std::min(trough, std::max(MinThumbLength, static_cast<int>(share)));
    }
    return std::min(trough, std::max(MinThumbLength, std::min(ScrollBarSize, trough / steps)));
}

TRect TScrollBarPart::ThumbRect(const TRect& Bar) const {
    const int arrow = ArrowLength(Bar);
    const int thumb = ThumbLength(Bar);
    const int travel = Length(Bar) - 2 * arrow - thumb;
    // Scrollable guards the division, as FMax equals FMin otherwise. At position 45 of 0..90 with
    // 180 pixels of travel the offset is 90.
    const int offset =
        Scrollable() ? static_cast<int>(static_cast<Int64>(travel) * (ShownPosition() - FMin) / (FMax - FMin))
                     : 0;
    const int start = arrow + offset;
    return Vertical() ? Rect(Bar.Left, Bar.Top + start, Bar.Right, Bar.Top + start + thumb)
                      : Rect(Bar.Left + start, Bar.Top, Bar.Left + start + thumb, Bar.Bottom);
}

int TScrollBarPart::PositionAt(const TRect& Bar, int Along) const {
    const int arrow = ArrowLength(Bar);
    const int travel = Length(Bar) - 2 * arrow - ThumbLength(Bar);
    if (travel <= 0 || !Scrollable()) return FMin;
    const int offset = std::clamp(Along - arrow, 0, travel);
    // The inverse of ThumbRect. Half the travel is added to round to the nearest position: 45 of
    // 180 pixels over 0..90 is 22.5 and gives 23.
    return FMin + static_cast<int>((static_cast<Int64>(offset) * (FMax - FMin) + travel / 2) / travel);
}

Word TScrollBarPart::HitTest(const TRect& Bar, TPoint P) const {
    if (!Bar.Contains(P) || !Scrollable()) return SB_ENDSCROLL;
    const int along = Along(Bar, P);
    const int arrow = ArrowLength(Bar);
    if (along < arrow) return SB_LINEUP;
    if (along >= Length(Bar) - arrow) return SB_LINEDOWN;
    const TRect thumb = ThumbRect(Bar);
    if (along < Along(Bar, thumb.TopLeft())) return SB_PAGEUP;
    if (along >= Along(Bar, thumb.BottomRight())) return SB_PAGEDOWN;
    return SB_THUMBTRACK;
}

void TScrollBarPart::Paint(TCanvas* Canvas, const TRect& Bar, bool Enabled) const {
    const int arrow = ArrowLength(Bar);
    TRect first = Vertical() ? Rect(Bar.Left, Bar.Top, Bar.Right, Bar.Top + arrow)
                             : Rect(Bar.Left, Bar.Top, Bar.Left + arrow, Bar.Bottom);
    TRect last = Vertical() ? Rect(Bar.Left, Bar.Bottom - arrow, Bar.Right, Bar.Bottom)
                            : Rect(Bar.Right - arrow, Bar.Top, Bar.Right, Bar.Bottom);
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(clScrollBar);
    Canvas->FillRect(Bar);
    const bool active = Enabled && Scrollable();
    const unsigned inactive = active ? 0 : DFCS_INACTIVE;
    DrawFrameControl(Canvas, first, DFC_SCROLL,
                     (Vertical() ? DFCS_SCROLLUP : DFCS_SCROLLLEFT) | inactive |
                         (FPress == SB_LINEUP ? DFCS_PUSHED : 0));
    DrawFrameControl(Canvas, last, DFC_SCROLL,
                     (Vertical() ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT) | inactive |
                         (FPress == SB_LINEDOWN ? DFCS_PUSHED : 0));
    if (!active) return;
    TRect thumb = ThumbRect(Bar);
    DrawEdge(Canvas, thumb, EDGE_RAISED, BF_RECT | BF_MIDDLE);
}

// ---- the mouse ----------------------------------------------------------------------------------

void TScrollBarPart::Send(TControl* Owner, Word Code, int Position) const {
    Owner->Perform(Vertical() ? WM_VSCROLL : WM_HSCROLL, MakeScrollParam(Code, Position));
}

bool TScrollBarPart::MouseDown(TControl* Owner, const TRect& Bar, TPoint P) {
    if (!Bar.Contains(P)) return false;
    const Word code = HitTest(Bar, P);
    // A bar with nothing to scroll reports the press as used but starts nothing: no capture, timer
    // or message.
    if (code == SB_ENDSCROLL) return true;
    StopRepeat(); // a press whose release never came
    FPress = code;
    FOwner = Owner;
    FBar = Bar;
    FPointer = P;
    Owner->SetMouseCapture(true);
    Owner->Invalidate();
    if (code == SB_THUMBTRACK) {
        FGrab = Along(Bar, P) - Along(Bar, ThumbRect(Bar).TopLeft());
        FTrackPosition = FPosition;
    } else {
        FRepeatTimer = Application()->Timers().Add(ScrollRepeatDelay, [this] { Repeat(); });
        Send(Owner, code, 0);
    }
    return true;
}

bool TScrollBarPart::MouseMove(TControl* Owner, const TRect& Bar, TPoint P) {
    if (!Tracking()) return false;
    FBar = Bar;
    FPointer = P;
    // A press on an arrow or the trough only needs the new pointer, for the hit test in Repeat.
    if (FPress != SB_THUMBTRACK) return true;
    const int position = TrackPositionAt(Bar, P);
    if (position != FTrackPosition) {
        FTrackPosition = position;
        Owner->Invalidate();
    }
    Send(Owner, SB_THUMBTRACK, position);
    return true;
}

bool TScrollBarPart::MouseUp(TControl* Owner, const TRect& Bar, TPoint P) {
    if (!Tracking()) return false;
    // Read before EndPress resets FPress. The messages go out after it, so while the owner handles
    // them Tracking is false and the thumb is drawn at FPosition again.
    const bool dragged = FPress == SB_THUMBTRACK;
    const int position = dragged ? TrackPositionAt(Bar, P) : 0;
    Owner->SetMouseCapture(false);
    EndPress(Owner);
    if (dragged) Send(Owner, SB_THUMBPOSITION, position);
    Send(Owner, SB_ENDSCROLL, 0);
    return true;
}

void TScrollBarPart::Repeat() {
    if (!FOwner->MouseCapture()) {
        // EndPress clears FOwner, so the owner is kept for the closing message.
        TControl* owner = FOwner;
        EndPress(owner);
        Send(owner, SB_ENDSCROLL, 0);
        return;
    }
    // Set on each tick, though only the first one changes it, from the 200 ms delay to 50 ms.
    Application()->Timers().SetInterval(FRepeatTimer, ScrollRepeatInterval);
    // The code of the part now under the pointer: the thumb may have come to it.
    if (HitTest(FBar, FPointer) == FPress) Send(FOwner, FPress, 0);
}

void TScrollBarPart::StopRepeat() {
    // An id of 0 means no timer, so a second call does nothing. The destructor comes here too,
    // because the timer's callback holds this.
    if (FRepeatTimer) Application()->Timers().Remove(FRepeatTimer);
    FRepeatTimer = 0;
}

void TScrollBarPart::EndPress(TControl* Owner) {
    StopRepeat();
    FPress = SB_ENDSCROLL;
    FOwner = nullptr;
    Owner->Invalidate();
}

} // namespace fw
