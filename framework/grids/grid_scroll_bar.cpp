/*
 * Keeps the range, position and page of a scroll bar, and turns them into button and thumb
 * rectangles, hit tests and drawing. The bar's rectangle is not stored: each geometry call takes
 * it as Bounds, so painting and hit testing must be given the same one. Both build on ButtonLength
 * and ThumbRect, which keeps what is drawn in step with what PartAt reports. The setters hold the
 * position within FMin to FMax and return whether anything changed.
 */
#include "framework/grids/grid_scroll_bar.h"

#include "framework/graphics/colors.h"
#include "framework/graphics/edges.h"

#include <algorithm>

namespace fw {

namespace {

constexpr int MinThumbLength = 8;

} // namespace

bool TGridScrollBar::SetRange(int AMin, int AMax) {
    // A maximum below the minimum collapses the range to one position. This keeps FMin <= FMax,
    // which std::clamp requires here and in SetPosition.
    AMax = std::max(AMin, AMax);
    const int position = std::clamp(FPosition, AMin, AMax);
    if (AMin == FMin && AMax == FMax && position == FPosition) return false;
    FMin = AMin;
    FMax = AMax;
    FPosition = position;
    return true;
}

bool TGridScrollBar::SetPosition(int Value) {
    Value = std::clamp(Value, FMin, FMax);
    if (Value == FPosition) return false;
    FPosition = Value;
    return true;
}

bool TGridScrollBar::SetPage(int Value) {
    // A page of 0 means no page size, and ThumbLength then sizes the thumb by another rule.
    Value = std::max(Value, 0);
    if (Value == FPage) return false;
    FPage = Value;
    return true;
}

int TGridScrollBar::ButtonLength(const TRect& Bounds) const {
    // On a short bar the buttons shrink to half each, so they can meet but not overlap.
    return std::min(ScrollBarSize, Length(Bounds) / 2);
}

int TGridScrollBar::ThumbLength(const TRect& Bounds) const {
    const int trough = Length(Bounds) - 2 * ButtonLength(Bounds);
    const int steps = FMax - FMin + 1;
    if (FPage > 0) {
        // The view's share of the positions and the view together.
        const auto share = static_cast<Int64>(trough) * FPage / (static_cast<Int64>(steps) + FPage - 1);
        return std::min(trough, std::max(MinThumbLength, static_cast<int>(share)));
    }
    // The trough has the last word, so a trough of 5 gives a thumb of 5 despite MinThumbLength.
    return std::min(trough, std::max(MinThumbLength, std::min(ScrollBarSize, trough / steps)));
}

TRect TGridScrollBar::ThumbRect(const TRect& Bounds) const {
    const int button = ButtonLength(Bounds);
    const int thumb = ThumbLength(Bounds);
    const int travel = Length(Bounds) - 2 * button - thumb;
    // At FMax the offset equals the travel and the thumb touches the last button. A single
    // position would divide by zero, so it gets offset 0.
    const int offset =
        FMax > FMin ? static_cast<int>(static_cast<Int64>(travel) * (FPosition - FMin) / (FMax - FMin)) : 0;
    const int start = button + offset;
    return FVertical ? Rect(Bounds.Left, Bounds.Top + start, Bounds.Right, Bounds.Top + start + thumb)
                     : Rect(Bounds.Left + start, Bounds.Top, Bounds.Left + start + thumb, Bounds.Bottom);
}

// The inverse of ThumbRect: Along is where the thumb's leading edge should be, measured from the
// start of Bounds.
int TGridScrollBar::PositionAt(const TRect& Bounds, int Along) const {
    const int button = ButtonLength(Bounds);
    const int travel = Length(Bounds) - 2 * button - ThumbLength(Bounds);
    if (travel <= 0 || FMax <= FMin) return FMin;
    const int offset = std::clamp(Along - button, 0, travel);
    // Adding half the travel rounds to the nearest position: with a travel of 180 and a range of 0
    // to 90, offset 90 gives 45 and offset 91 gives 46.
    return FMin + static_cast<int>((static_cast<Int64>(offset) * (FMax - FMin) + travel / 2) / travel);
}

TGridBarPart TGridScrollBar::PartAt(const TRect& Bounds, TPoint P) const {
    if (!Bounds.Contains(P)) return sbpNone;
    const int along = FVertical ? P.Y - Bounds.Top : P.X - Bounds.Left;
    const int button = ButtonLength(Bounds);
    if (along < button) return sbpLineUp;
    if (along >= Length(Bounds) - button) return sbpLineDown;
    const TRect thumb = ThumbRect(Bounds);
    const int thumbStart = FVertical ? thumb.Top - Bounds.Top : thumb.Left - Bounds.Left;
    const int thumbEnd = FVertical ? thumb.Bottom - Bounds.Top : thumb.Right - Bounds.Left;
    if (along < thumbStart) return sbpPageUp;
    // Ends are exclusive, so a point exactly at the thumb's end already counts as paging.
    if (along >= thumbEnd) return sbpPageDown;
    return sbpThumb;
}

void TGridScrollBar::Paint(TCanvas* Canvas, const TRect& Bounds, TGridBarPart Pressed) const {
    const int button = ButtonLength(Bounds);
    TRect first = FVertical ? Rect(Bounds.Left, Bounds.Top, Bounds.Right, Bounds.Top + button)
                            : Rect(Bounds.Left, Bounds.Top, Bounds.Left + button, Bounds.Bottom);
    TRect last = FVertical ? Rect(Bounds.Left, Bounds.Bottom - button, Bounds.Right, Bounds.Bottom)
                           : Rect(Bounds.Right - button, Bounds.Top, Bounds.Right, Bounds.Bottom);
    const TRect trough = FVertical ? Rect(Bounds.Left, first.Bottom, Bounds.Right, last.Top)
                                   : Rect(first.Right, Bounds.Top, last.Left, Bounds.Bottom);
    Canvas->Brush()->SetColor(cl3DLight);
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->FillRect(trough);
    const unsigned inactive = HasRange() ? 0 : DFCS_INACTIVE;
    DrawFrameControl(Canvas, first, DFC_SCROLL,
                     (FVertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT) | inactive |
                         (Pressed == sbpLineUp ? DFCS_PUSHED : 0));
    DrawFrameControl(Canvas, last, DFC_SCROLL,
                     (FVertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT) | inactive |
                         (Pressed == sbpLineDown ? DFCS_PUSHED : 0));
    // Without a range only the inactive buttons and the empty trough are shown.
    if (!HasRange()) return;
    TRect thumb = ThumbRect(Bounds);
    DrawEdge(Canvas, thumb, EDGE_RAISED, BF_RECT | BF_MIDDLE);
}

} // namespace fw
