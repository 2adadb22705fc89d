// The scroll bars a grid shows along its right and bottom edges: a range, a position, the parts a
// press can land on, and their classic look (arrow buttons, a raised thumb on a dotted trough).
#pragma once

#include "framework/core/geometry.h"
#include "framework/graphics/canvas.h"
#include "framework/stdctrls/scroll_bar_part.h" // ScrollBarSize

namespace fw {

enum TGridBarPart : Byte {
    sbpNone,
    sbpLineUp, // the first arrow (up or left)
    sbpPageUp, // the trough before the thumb
    sbpThumb,
    sbpPageDown, // the trough after the thumb
    sbpLineDown, // the last arrow
};

class TGridScrollBar {
public:
    explicit TGridScrollBar(bool Vertical) : FVertical(Vertical) {}

    int Min() const { return FMin; }
    int Max() const { return FMax; }
    int Position() const { return FPosition; }
    // Keeps the position inside the new range; answers whether anything changed.
    bool SetRange(int AMin, int AMax);
    bool SetPosition(int Value);
    // How many positions one view holds (0: none given); the thumb's length shows that share.
    int Page() const { return FPage; }
    bool SetPage(int Value);
    // A bar with nothing to scroll is not shown.
    bool HasRange() const { return FMax > FMin; }

    // Bounds is the bar's rectangle in the control.
    TGridBarPart PartAt(const TRect& Bounds, TPoint P) const;
    TRect ThumbRect(const TRect& Bounds) const;
    // The position for a thumb whose leading edge is Along pixels from the bar's start.
    int PositionAt(const TRect& Bounds, int Along) const;
    void Paint(TCanvas* Canvas, const TRect& Bounds, TGridBarPart Pressed) const;

private:
    int Length(const TRect& Bounds) const { return FVertical ? Bounds.Height() : Bounds.Width(); }
    int ButtonLength(const TRect& Bounds) const;
    int ThumbLength(const TRect& Bounds) const;

    bool FVertical;
    int FMin = 0;
    int FMax = 0;
    int FPosition = 0;
    int FPage = 0;
};

} // namespace fw
