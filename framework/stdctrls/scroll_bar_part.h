// TScrollBarPart: a scroll bar a control draws inside its own bounds (memos, list boxes, outlines,
// scroll boxes, grids). It keeps a range of positions, a page and a position, paints the arrows,
// trough and thumb in the classic look, and turns presses and drags into the SB_ codes its
// control receives as WM_VSCROLL / WM_HSCROLL. The control decides what a code does and sets the
// position back; while the thumb is dragged it is drawn where the pointer holds it, and a press
// held on an arrow or the trough repeats its code.
#pragma once

#include "framework/controls/control.h"
#include "framework/controls/system_metrics.h"
#include "framework/core/timers.h"
#include "framework/graphics/canvas.h"

namespace fw {

// Which scroll bars a control shows.
FW_ENUM(TScrollStyle, Byte,
        {
            ssNone,
            ssHorizontal,
            ssVertical,
            ssBoth,
        })

// The classic width of a vertical bar (and height of a horizontal one).
inline constexpr int ScrollBarSize = SystemScrollBarSize;
// A press held on an arrow or the trough repeats its code first after this many milliseconds,
// then at the second interval.
inline constexpr Cardinal ScrollRepeatDelay = 200;
inline constexpr Cardinal ScrollRepeatInterval = 50;

class TScrollBarPart {
public:
    explicit TScrollBarPart(int Kind) : FKind(Kind) {}
    ~TScrollBarPart() { StopRepeat(); }
    TScrollBarPart(const TScrollBarPart&) = delete;
    TScrollBarPart& operator=(const TScrollBarPart&) = delete;

    int Kind() const { return FKind; }
    int Min() const { return FMin; }
    int Max() const { return FMax; }
    int Page() const { return FPage; }
    int Position() const { return FPosition; }
    // The positions Min..Max the bar can stand at; the position is kept inside. Each setter
    // answers whether anything changed.
    bool SetRange(int AMin, int AMax);
    bool SetPosition(int Value);
    // How many positions one view holds (0: none given); the thumb's length shows that share.
    bool SetPage(int Value);
    // Count units of content with Page of them in view: positions 0..Count-Page.
    bool SetContent(int Count, int Page);
    // Whether there is more than one position, so that scrolling does something.
    bool Scrollable() const { return FMax > FMin; }

    // The arrows are drawn inactive when the bar is disabled or has nothing to scroll; the
    // thumb only when it can move. An arrow held down is drawn pushed.
    void Paint(TCanvas* Canvas, const TRect& Bar, bool Enabled) const;
    // What a press at P does: SB_LINEUP, SB_LINEDOWN, SB_PAGEUP, SB_PAGEDOWN or SB_THUMBTRACK (on
    // the thumb); SB_ENDSCROLL when P misses the bar or the bar cannot scroll.
    Word HitTest(const TRect& Bar, TPoint P) const;
    TRect ThumbRect(const TRect& Bar) const;
    // The position for a thumb whose leading edge is Along pixels from the bar's start.
    int PositionAt(const TRect& Bar, int Along) const;

    // The mouse on the bar of Owner (points in Owner's client coordinates). A press takes the
    // capture; on an arrow or the trough it sends its code, on the thumb it starts a drag that
    // sends SB_THUMBTRACK as the thumb follows the pointer and SB_THUMBPOSITION where it is let
    // go. A press on an arrow or the trough repeats its code while the pointer stays on that
    // part (in the trough, until the thumb reaches the pointer). Every release ends with
    // SB_ENDSCROLL, as does a press whose owner lost the capture. Each answers whether the bar
    // used the event.
    bool MouseDown(TControl* Owner, const TRect& Bar, TPoint P);
    bool MouseMove(TControl* Owner, const TRect& Bar, TPoint P);
    bool MouseUp(TControl* Owner, const TRect& Bar, TPoint P);
    // Whether a press on the bar is held.
    bool Tracking() const { return FPress != SB_ENDSCROLL; }
    // The WParam of a scroll message.
    static WPARAM MakeScrollParam(Word Code, int Position) {
        return static_cast<WPARAM>(Code) | (static_cast<WPARAM>(static_cast<Word>(Position)) << 16);
    }

private:
    void Send(TControl* Owner, Word Code, int Position) const;
    void Repeat();
    void StopRepeat();
    void EndPress(TControl* Owner);
    bool Vertical() const { return FKind == SB_VERT; }
    int Length(const TRect& Bar) const { return Vertical() ? Bar.Height() : Bar.Width(); }
    int Along(const TRect& Bar, TPoint P) const { return Vertical() ? P.Y - Bar.Top : P.X - Bar.Left; }
    int ArrowLength(const TRect& Bar) const;
    int ThumbLength(const TRect& Bar) const;
    // Where the thumb is drawn: at the drag's position while it is dragged.
    int ShownPosition() const { return FPress == SB_THUMBTRACK ? FTrackPosition : FPosition; }
    // The drag's position for the pointer at P.
    int TrackPositionAt(const TRect& Bar, TPoint P) const { return PositionAt(Bar, Along(Bar, P) - FGrab); }

    int FKind;
    int FMin = 0;
    int FMax = 0;
    int FPage = 0;
    int FPosition = 0;
    // The press held (SB_ENDSCROLL: none); for a drag, where the thumb was taken and where it is.
    Word FPress = SB_ENDSCROLL;
    int FGrab = 0;
    int FTrackPosition = 0;
    // For the repeat: the owner, the bar and the pointer as last seen, and the timer.
    TControl* FOwner = nullptr;
    TRect FBar;
    TPoint FPointer;
    TTimerId FRepeatTimer = 0;
};

} // namespace fw
