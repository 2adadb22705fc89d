/*
 * Answers size queries from shared constants and the backend's screen size, and hands out device
 * contexts for measuring text. GetDC notes each context it creates in one static set, and
 * ReleaseDC frees just those it finds there.
 */
#include "framework/controls/system_metrics.h"

#include "framework/backends/backend.h"
#include "framework/controls/control_canvas.h"
#include "framework/controls/win_control.h"
#include "framework/controls/window_manager.h"

#include <set>

namespace fw {

namespace {

std::set<HDC>& GivenOut() {
    static std::set<HDC> contexts;
    return contexts;
}

} // namespace

int GetSystemMetrics(int Index) {
    switch (Index) {
    case SM_CXSCREEN:
        return Backend().ScreenSize().cx;
    case SM_CYSCREEN:
        return Backend().ScreenSize().cy;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
        return SystemScrollBarSize;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return SystemBorderSize;
    case SM_CXEDGE:
    case SM_CYEDGE:
        return SystemEdgeSize;
    default:
        return 0;
    }
}

// A window with both WS_BORDER and WS_EX_CLIENTEDGE gets 1 + 2 = 3 on each side.
int WindowFrameSize(Cardinal Style, Cardinal ExStyle) {
    int frame = 0;
    if (Style & WS_BORDER) frame += GetSystemMetrics(SM_CXBORDER);
    if (ExStyle & WS_EX_CLIENTEDGE) frame += GetSystemMetrics(SM_CXEDGE);
    return frame;
}

void AssignSystemFont(TFont* Font) {
    Font->SetName("System");
    Font->SetHeight(16);
    Font->SetStyle({fsBold});
}

HDC GetDC(HWND Wnd) {
    TControl* control = nullptr;
    // Handle 0 passes with a null control, while a handle that belongs to no control gives a null
    // context.
    if (Wnd != 0 && !(control = FindControl(Wnd))) return nullptr;
    HDC dc = new TControlCanvas(control);
    AssignSystemFont(dc->Font());
    GivenOut().insert(dc);
    return dc;
}

int ReleaseDC(HWND, HDC DC) {
    // Taking the entry out first means that a second release of the same context finds nothing and
    // returns 0.
    if (!GivenOut().erase(DC)) return 0;
    DC->Free();
    return 1;
}

} // namespace fw
