/*
 * Gives self-painting controls their canvas and scrolling controls their movement. A paint request
 * arrives with a device context, and the canvas is attached to it just while the virtual Paint
 * runs. A scroll message passes from Dispatch to the matching bar, whose SetPosition clamps the
 * new offset and has the owning control shift its children by the difference. The bar's position
 * and the children's bounds thus describe the same scroll state and have to change together.
 */
#include "framework/controls/custom_controls.h"

#include "framework/core/class_impl.h"

#include <algorithm>

namespace fw {

FW_IMPLEMENT_CLASS(TGraphicControl)
FW_IMPLEMENT_CLASS(TCustomControl)
FW_IMPLEMENT_CLASS(TScrollingWinControl)

// ---- TGraphicControl ----------------------------------------------------------------------------

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner), FCanvas(new TControlCanvas(this)) {}

TGraphicControl::~TGraphicControl() {
    delete FCanvas;
}

void TGraphicControl::Dispatch(TMessage& Message) {
    if (Message.Msg == WM_PAINT)
        WMPaint(Message);
    else
        inherited::Dispatch(Message);
}

void TGraphicControl::WMPaint(TMessage& Message) {
    // WParam carries the device context as a pointer; a message without one paints nothing.
    auto* dc = reinterpret_cast<HDC>(Message.WParam);
    if (!dc) return;
    FCanvas->PaintOn(dc, [this] { Paint(); });
}

// ---- TCustomControl -----------------------------------------------------------------------------

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner), FCanvas(new TControlCanvas(this)) {}

TCustomControl::~TCustomControl() {
    delete FCanvas;
}

void TCustomControl::PaintWindow(HDC DC) {
    FCanvas->PaintOn(DC, [this] { Paint(); });
}

// ---- TControlScrollBar -------------------------------------------------------------------------

FW_IMPLEMENT_CLASS(TControlScrollBar)

void TControlScrollBar::Published(TPublisher<TControlScrollBar>& P) {
    P.Int("Increment", &TControlScrollBar::Increment, &TControlScrollBar::SetIncrement, 8);
    P.Int("Position", &TControlScrollBar::Position, &TControlScrollBar::SetPosition, 0);
    P.Int("Range", &TControlScrollBar::Range, &TControlScrollBar::SetRange, 0);
    P.Bool("Visible", &TControlScrollBar::Visible, &TControlScrollBar::SetVisible, true);
}

// Uses DoSetRange, not SetRange, so copying leaves AutoScroll as it is. The range goes first
// because SetPosition clamps against it, using this control's client extent, not the source's.
void TControlScrollBar::Assign(TPersistent* Source) {
    if (auto* other = dynamic_cast<TControlScrollBar*>(Source)) {
        FIncrement = other->FIncrement;
        FVisible = other->FVisible;
        DoSetRange(other->FRange);
        SetPosition(other->FPosition);
        return;
    }
    inherited::Assign(Source);
}

// Range 500 with a client extent of 200 gives 300; a range of 150 gives 0, so content that fits
// can't scroll.
int TControlScrollBar::MaxPosition() const {
    const int client = FKind == sbHorizontal ? FControl->ClientWidth() : FControl->ClientHeight();
    return std::max(0, FRange - client);
}

void TControlScrollBar::SetPosition(int Value) {
    const int position = std::clamp(Value, 0, MaxPosition());
    if (position == FPosition) return;
    // Old minus new, since content moves against the scroll direction: going from 0 to 30 shifts
    // the children by -30.
    const int delta = FPosition - position;
    FPosition = position;
    FKind == sbHorizontal ? FControl->ScrollBy(delta, 0) : FControl->ScrollBy(0, delta);
}

void TControlScrollBar::SetRange(int Value) {
    FControl->SetAutoScroll(false);
    DoSetRange(Value);
}

// Negative ranges count as 0. Setting the position again pulls content back when the range
// shrinks: at position 300 with client extent 200, a range cut from 500 to 350 moves it to 150.
void TControlScrollBar::DoSetRange(int Value) {
    FRange = std::max(0, Value);
    SetPosition(FPosition);
}

// Steps may overshoot either end, as SetPosition clamps them. SB_ENDSCROLL and unknown codes
// change nothing.
void TControlScrollBar::Scroll(Word Code, int Thumb) {
    const int page = FKind == sbHorizontal ? FControl->ClientWidth() : FControl->ClientHeight();
    switch (Code) {
    case SB_LINEUP:
        SetPosition(FPosition - FIncrement);
        break;
    case SB_LINEDOWN:
        SetPosition(FPosition + FIncrement);
        break;
    case SB_PAGEUP:
        SetPosition(FPosition - page);
        break;
    case SB_PAGEDOWN:
        SetPosition(FPosition + page);
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        SetPosition(Thumb);
        break;
    case SB_TOP:
        SetPosition(0);
        break;
    case SB_BOTTOM:
        SetPosition(MaxPosition());
        break;
    default:
        break;
    }
}

// ---- TScrollingWinControl -----------------------------------------------------------------------

TScrollingWinControl::TScrollingWinControl(TComponent* AOwner)
    : TWinControl(AOwner), FHorzScrollBar(new TControlScrollBar(this, sbHorizontal)),
      FVertScrollBar(new TControlScrollBar(this, sbVertical)) {}

TScrollingWinControl::~TScrollingWinControl() {
    delete FHorzScrollBar;
    delete FVertScrollBar;
}

void TScrollingWinControl::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_HSCROLL:
        WMHScroll(Message);
        break;
    case WM_VSCROLL:
        WMVScroll(Message);
        break;
    default:
        inherited::Dispatch(Message);
    }
}

void TScrollingWinControl::ScrollBy(int DeltaX, int DeltaY) {
    if (DeltaX == 0 && DeltaY == 0) return;
    // Alignment is held off for the whole loop, so moving one child doesn't start a layout while
    // others still have their old offsets.
    DisableAlign();
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        c->SetBounds(c->Left() + DeltaX, c->Top() + DeltaY, c->Width(), c->Height());
    }
    EnableAlign();
    Invalidate();
}

void TScrollingWinControl::WMHScroll(TMessage& Message) {
    // The low word is the code and the bits above it the thumb position: 0x00780005 is
    // SB_THUMBTRACK at 120.
    FHorzScrollBar->Scroll(static_cast<Word>(Message.WParam & 0xFFFF),
                           static_cast<int>(Message.WParam >> 16));
}

void TScrollingWinControl::WMVScroll(TMessage& Message) {
    FVertScrollBar->Scroll(static_cast<Word>(Message.WParam & 0xFFFF),
                           static_cast<int>(Message.WParam >> 16));
}

} // namespace fw
