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
    auto* dc = reinterpret_cast<HDC>(Message.WParam);
    if (!dc) return;
    FCanvas->Attach(dc);
    try {
        Paint();
    } catch (...) {
        FCanvas->Release();
        throw;
    }
    FCanvas->Release();
}

// ---- TCustomControl -----------------------------------------------------------------------------

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner), FCanvas(new TControlCanvas(this)) {}

TCustomControl::~TCustomControl() {
    delete FCanvas;
}

void TCustomControl::PaintWindow(HDC DC) {
    FCanvas->Attach(DC);
    try {
        Paint();
    } catch (...) {
        FCanvas->Release();
        throw;
    }
    FCanvas->Release();
}

// ---- TScrollingWinControl -----------------------------------------------------------------------

TScrollingWinControl::TScrollingWinControl(TComponent* AOwner) : TWinControl(AOwner) {}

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
    DisableAlign();
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        c->SetBounds(c->Left() + DeltaX, c->Top() + DeltaY, c->Width(), c->Height());
    }
    EnableAlign();
    Invalidate();
}

void TScrollingWinControl::ScrollTo(int X, int Y) {
    const int x = std::clamp(X, 0, std::max(0, FHorzRange - ClientWidth()));
    const int y = std::clamp(Y, 0, std::max(0, FVertRange - ClientHeight()));
    const int dx = FHorzPosition - x;
    const int dy = FVertPosition - y;
    FHorzPosition = x;
    FVertPosition = y;
    ScrollBy(dx, dy);
}

int TScrollingWinControl::ScrolledPosition(int Position, int Range, int Page, Word Code, int Thumb) const {
    const int line = 8;
    switch (Code) {
    case SB_LINEUP:
        return Position - line;
    case SB_LINEDOWN:
        return Position + line;
    case SB_PAGEUP:
        return Position - Page;
    case SB_PAGEDOWN:
        return Position + Page;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        return Thumb;
    case SB_TOP:
        return 0;
    case SB_BOTTOM:
        return Range;
    default:
        return Position;
    }
}

void TScrollingWinControl::WMHScroll(TMessage& Message) {
    const Word code = static_cast<Word>(Message.WParam & 0xFFFF);
    const int thumb = static_cast<int>(Message.WParam >> 16);
    ScrollTo(ScrolledPosition(FHorzPosition, FHorzRange, ClientWidth(), code, thumb), FVertPosition);
}

void TScrollingWinControl::WMVScroll(TMessage& Message) {
    const Word code = static_cast<Word>(Message.WParam & 0xFFFF);
    const int thumb = static_cast<int>(Message.WParam >> 16);
    ScrollTo(FHorzPosition, ScrolledPosition(FVertPosition, FVertRange, ClientHeight(), code, thumb));
}

} // namespace fw
