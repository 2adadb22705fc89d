// The three kinds of control that paint themselves: TGraphicControl (no window; paints on its
// parent's), TCustomControl (a window with a canvas and a virtual Paint) and TScrollingWinControl
// (a window whose content can be larger than its client area).
#pragma once

#include "framework/controls/control_canvas.h"
#include "framework/controls/win_control.h"

namespace fw {

class TScrollingWinControl;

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

enum TScrollBarKind : Byte {
    sbHorizontal,
    sbVertical,
};

// One scroll bar of a scrolling control: the content's extent (Range) and how far it is scrolled
// (Position, from 0 to Range less the client extent). Moving it moves every child by the
// difference, windowed ones with their WM_MOVE.
class TControlScrollBar : public TPersistent {
    FW_CLASS(TControlScrollBar, TPersistent)

public:
    TControlScrollBar(TScrollingWinControl* Control, TScrollBarKind Kind) : FControl(Control), FKind(Kind) {}

    TScrollBarKind Kind() const { return FKind; }
    int Position() const { return FPosition; }
    void SetPosition(int Value);
    int Range() const { return FRange; }
    // A range given by hand turns the control's AutoScroll off, so that it stays as given.
    void SetRange(int Value);
    // The range the control works out itself under AutoScroll.
    void DoSetRange(int Value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value) { FVisible = Value; }
    int Increment() const { return FIncrement; }
    void SetIncrement(int Value) { FIncrement = Value; }
    // The largest position: the range beyond the client extent.
    int MaxPosition() const;
    // A WM_HSCROLL/WM_VSCROLL code (and thumb position) applied.
    void Scroll(Word Code, int Thumb);

    void Assign(TPersistent* Source) override;
    static void Published(TPublisher<TControlScrollBar>& P);

private:
    TScrollingWinControl* FControl;
    TScrollBarKind FKind;
    int FPosition = 0;
    int FRange = 0;
    bool FVisible = true;
    int FIncrement = 8;
};

// A window whose content can be larger than its client area, scrolled by two scroll bars.
class TScrollingWinControl : public TWinControl {
    FW_CLASS(TScrollingWinControl, TWinControl)

public:
    explicit TScrollingWinControl(TComponent* AOwner);

    TControlScrollBar* HorzScrollBar() const { return FHorzScrollBar; }
    void SetHorzScrollBar(TControlScrollBar* Value) { FHorzScrollBar->Assign(Value); }
    TControlScrollBar* VertScrollBar() const { return FVertScrollBar; }
    void SetVertScrollBar(TControlScrollBar* Value) { FVertScrollBar->Assign(Value); }
    bool AutoScroll() const { return FAutoScroll; }
    void SetAutoScroll(bool Value) { FAutoScroll = Value; }
    // Moves every child by the distance, graphic and windowed alike.
    void ScrollBy(int DeltaX, int DeltaY);

protected:
    ~TScrollingWinControl() override;
    void Dispatch(TMessage& Message) override;
    virtual void WMHScroll(TMessage& Message);
    virtual void WMVScroll(TMessage& Message);

private:
    TControlScrollBar* FHorzScrollBar;
    TControlScrollBar* FVertScrollBar;
    bool FAutoScroll = true;
};

} // namespace fw
