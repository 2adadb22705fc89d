// TScrollBox: a bordered container whose content can be larger than its area. Its scroll bars
// (HorzScrollBar, VertScrollBar) show when the range exceeds the area; with AutoScroll the range
// follows the children. Scrolling moves every child, windowed ones (which get WM_MOVE) and graphic
// ones alike.
#pragma once

#include "framework/controls/custom_controls.h"
#include "framework/stdctrls/scroll_bar_part.h"

namespace fw {

class TScrollBox;

enum TScrollBarKind : Byte {
    sbHorizontal,
    sbVertical,
};
FW_ENUM_INFO(TScrollBarKind, "sbHorizontal", "sbVertical")

// One of a scroll box's bars: its position and range in pixels of content.
class TControlScrollBar : public TPersistent {
    FW_CLASS(TControlScrollBar, TPersistent)

public:
    TControlScrollBar(TScrollBox* Control, TScrollBarKind Kind) : FControl(Control), FKind(Kind) {}
    void Assign(TPersistent* Source) override;

    TScrollBarKind Kind() const { return FKind; }
    int Position() const;
    void SetPosition(int Value);
    int Range() const;
    void SetRange(int Value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    // Pixels a line step scrolls.
    int Increment() const { return FIncrement; }
    void SetIncrement(int Value) { FIncrement = std::max(1, Value); }
    // Whether the bar is on screen now: visible, and the range larger than the area.
    bool IsScrollBarVisible() const;

    static void Published(TPublisher<TControlScrollBar>& P);

private:
    TScrollBox* FControl;
    TScrollBarKind FKind;
    bool FVisible = true;
    int FIncrement = 8;
};

class TScrollBox : public TScrollingWinControl {
    FW_CLASS(TScrollBox, TScrollingWinControl)

public:
    explicit TScrollBox(TComponent* AOwner);

    TControlScrollBar* HorzScrollBar() const { return FHorzScrollBar; }
    void SetHorzScrollBar(TControlScrollBar* Value) { FHorzScrollBar->Assign(Value); }
    TControlScrollBar* VertScrollBar() const { return FVertScrollBar; }
    void SetVertScrollBar(TControlScrollBar* Value) { FVertScrollBar->Assign(Value); }
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value);
    // Scrolls as little as needed to show the whole control.
    void ScrollInView(TControl* AControl);
    // The area children are seen in: the bounds less the border and the bars shown.
    TRect GetClientRect() const override;

    static void Published(TPublisher<TScrollBox>& P);

protected:
    ~TScrollBox() override;
    void WMPaint(TMessage& Message) override;
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void WMHScroll(TMessage& Message) override;
    void WMVScroll(TMessage& Message) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void AlignControls(TControl* AControl, TRect& Rect) override;

private:
    friend class TControlScrollBar;
    int BorderWidth() const { return FBorderStyle == bsSingle ? 2 : 0; }
    // With AutoScroll, the ranges that hold every child; then the bars' parts follow.
    void UpdateScrollBars();
    TRect BarRect(TScrollBarKind Kind) const;
    // Which bars are on screen: each one's range against the area the other leaves.
    void BarsShown(bool& Horz, bool& Vert) const;
    void Scroll(TScrollBarKind Kind, const TMessage& Message);

    TControlScrollBar* FHorzScrollBar;
    TControlScrollBar* FVertScrollBar;
    TScrollBarPart FHorzPart{SB_HORZ};
    TScrollBarPart FVertPart{SB_VERT};
    TBorderStyle FBorderStyle = bsSingle;
    TControlCanvas* FCanvas;
};

} // namespace fw
