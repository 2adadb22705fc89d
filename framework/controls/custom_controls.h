// The three kinds of control that paint themselves: TGraphicControl (no window; paints on its
// parent's), TCustomControl (a window with a canvas and a virtual Paint) and TScrollingWinControl
// (a window whose content can be larger than its client area).
#pragma once

#include "framework/controls/control_canvas.h"
#include "framework/controls/win_control.h"

namespace fw {

class TGraphicControl : public TControl {
    FW_CLASS(TGraphicControl, TControl)

public:
    explicit TGraphicControl(TComponent* AOwner);
    TControlCanvas* Canvas() const { return FCanvas; }

protected:
    ~TGraphicControl() override;
    void Dispatch(TMessage& Message) override;
    virtual void Paint() {}
    virtual void WMPaint(TMessage& Message);

private:
    TControlCanvas* FCanvas;
};

class TCustomControl : public TWinControl {
    FW_CLASS(TCustomControl, TWinControl)

public:
    explicit TCustomControl(TComponent* AOwner);
    TControlCanvas* Canvas() const { return FCanvas; }

protected:
    ~TCustomControl() override;
    virtual void Paint() {}
    void PaintWindow(HDC DC) override;

private:
    TControlCanvas* FCanvas;
};

// Scroll ranges and positions of the vertical and horizontal bars.
class TScrollingWinControl : public TWinControl {
    FW_CLASS(TScrollingWinControl, TWinControl)

public:
    explicit TScrollingWinControl(TComponent* AOwner);

    int HorzPosition() const { return FHorzPosition; }
    int VertPosition() const { return FVertPosition; }
    // Scrolls so that the content point (X, Y) is at the client's top-left; children move by the
    // difference (windowed ones get WM_MOVE).
    void ScrollTo(int X, int Y);
    int HorzRange() const { return FHorzRange; }
    void SetHorzRange(int Value) { FHorzRange = Value; }
    int VertRange() const { return FVertRange; }
    void SetVertRange(int Value) { FVertRange = Value; }
    bool AutoScroll() const { return FAutoScroll; }
    void SetAutoScroll(bool Value) { FAutoScroll = Value; }
    void ScrollBy(int DeltaX, int DeltaY);

protected:
    void Dispatch(TMessage& Message) override;
    virtual void WMHScroll(TMessage& Message);
    virtual void WMVScroll(TMessage& Message);

private:
    int ScrolledPosition(int Position, int Range, int Page, Word Code, int Thumb) const;

    int FHorzPosition = 0;
    int FVertPosition = 0;
    int FHorzRange = 0;
    int FVertRange = 0;
    bool FAutoScroll = true;
};

} // namespace fw
