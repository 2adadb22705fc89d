// TScrollBox: a bordered container whose content can be larger than its area. It draws the scroll
// bars (HorzScrollBar, VertScrollBar) when their range exceeds the area and works them by mouse;
// with AutoScroll the ranges follow the children. Scrolling moves every child, windowed ones (which get
// WM_MOVE) and graphic ones alike.
#pragma once

#include "framework/controls/custom_controls.h"
#include "framework/stdctrls/scroll_bar_part.h"

namespace fw {

class TScrollBox : public TScrollingWinControl {
    FW_CLASS(TScrollBox, TScrollingWinControl)

public:
    explicit TScrollBox(TComponent* AOwner);

    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value);
    // Scrolls as little as needed to show the whole control.
    void ScrollInView(TControl* AControl);
    // The area children are seen in: the bounds less the border and the bars shown.
    TRect GetClientRect() const override;
    // Whether a bar is on screen now: visible, and its range larger than the area.
    bool ScrollBarShown(TScrollBarKind Kind) const;

    static void Published(TPublisher<TScrollBox>& P);

protected:
    ~TScrollBox() override;
    void WMPaint(TMessage& Message) override;
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void WMHScroll(TMessage& Message) override;
    void WMVScroll(TMessage& Message) override;
    bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
    bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void AlignControls(TControl* AControl, TRect& Rect) override;

private:
    int BorderWidth() const { return FBorderStyle == bsSingle ? SystemEdgeSize : 0; }
    // With AutoScroll, the ranges that hold every child; then the bars' parts follow.
    void UpdateScrollBars();
    TRect BarRect(TScrollBarKind Kind) const;
    // Which bars are on screen: each one's range against the area the other leaves.
    void BarsShown(bool& Horz, bool& Vert) const;

    TScrollBarPart FHorzPart{SB_HORZ};
    TScrollBarPart FVertPart{SB_VERT};
    TBorderStyle FBorderStyle = bsSingle;
    TControlCanvas* FCanvas;
};

} // namespace fw
