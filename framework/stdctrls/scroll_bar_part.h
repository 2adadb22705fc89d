// TScrollBarPart: a scroll bar a control draws inside its own bounds (list boxes, scroll boxes,
// outlines). It keeps the range, page and position, paints the arrows, track and thumb in the
// classic look, and turns presses and drags into the SB_ codes its control receives as
// WM_VSCROLL / WM_HSCROLL.
#pragma once

#include "framework/controls/control.h"
#include "framework/graphics/canvas.h"

namespace fw {

// Which scroll bars a control shows.
enum TScrollStyle : Byte {
    ssNone,
    ssHorizontal,
    ssVertical,
    ssBoth,
};
FW_ENUM_INFO(TScrollStyle, "ssNone", "ssHorizontal", "ssVertical", "ssBoth")

// The classic width of a vertical bar (and height of a horizontal one).
inline constexpr int ScrollBarSize = 16;

class TScrollBarPart {
public:
    explicit TScrollBarPart(int Kind) : FKind(Kind) {}

    int Kind() const { return FKind; }
    int Min() const { return FMin; }
    int Max() const { return FMax; }
    int Page() const { return FPage; }
    int Position() const { return FPosition; }
    // Range Min..Max with Page positions seen at once; the position is kept within Min..Max-Page+1.
    void SetParams(int Min, int Max, int Page);
    void SetPosition(int Value);
    // The highest position the range allows.
    int MaxPosition() const;
    // Whether the range is larger than the page, so that scrolling does something.
    bool Scrollable() const { return FMax - FMin + 1 > FPage; }

    void Paint(TCanvas* Canvas, const TRect& Bar, bool Enabled) const;
    // What a press at P does: SB_LINEUP, SB_LINEDOWN, SB_PAGEUP, SB_PAGEDOWN or SB_THUMBTRACK (on
    // the thumb); SB_ENDSCROLL when P misses the bar.
    Word HitTest(const TRect& Bar, TPoint P) const;
    // A drag of the thumb that started at Start: the position that puts the thumb under P.
    void BeginDrag(TPoint Start) { FDragStart = Start, FDragPosition = FPosition; }
    int DragPosition(const TRect& Bar, TPoint P) const;

    // The mouse on the bar of Owner (points in Owner's client coordinates): a press on an arrow
    // or the track sends its code, the thumb follows a drag (SB_THUMBTRACK, SB_THUMBPOSITION on
    // release) and the release ends with SB_ENDSCROLL. Each answers whether the bar used it.
    bool MouseDown(TControl* Owner, const TRect& Bar, TPoint P);
    bool MouseMove(TControl* Owner, const TRect& Bar, TPoint P);
    bool MouseUp(TControl* Owner, const TRect& Bar, TPoint P);
    // The WParam of a scroll message.
    static WPARAM MakeScrollParam(Word Code, int Position) {
        return static_cast<WPARAM>(Code) | (static_cast<WPARAM>(static_cast<Word>(Position)) << 16);
    }

private:
    void Send(TControl* Owner, Word Code, int Position) const;
    bool Vertical() const { return FKind == SB_VERT; }
    int Length(const TRect& Bar) const { return Vertical() ? Bar.Height() : Bar.Width(); }
    int Thickness(const TRect& Bar) const { return Vertical() ? Bar.Width() : Bar.Height(); }
    // The thumb's start and length along the track (the part between the arrows).
    void ThumbSpan(const TRect& Bar, int& Start, int& Size) const;

    int FKind;
    int FMin = 0;
    int FMax = 0;
    int FPage = 1;
    int FPosition = 0;
    TPoint FDragStart;
    int FDragPosition = 0;
    Word FPress = SB_ENDSCROLL;
};

} // namespace fw
