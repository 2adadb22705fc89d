// The classic system-wide queries: GetSystemMetrics for the sizes the framework draws window parts
// with, so code that sizes itself by them agrees with what the controls paint, and GetDC for a device
// context that carries the system font, as a new one does on the platform, so its text metrics can
// be read.
#pragma once

#include "framework/controls/create_params.h"
#include "framework/graphics/canvas.h"

namespace fw {

// Indices of GetSystemMetrics.
enum : int {
    SM_CXSCREEN = 0,
    SM_CYSCREEN = 1,
    SM_CXVSCROLL = 2, // the width of a vertical scroll bar
    SM_CYHSCROLL = 3, // the height of a horizontal one
    SM_CXBORDER = 5,  // a window's line border (WS_BORDER)
    SM_CYBORDER = 6,
    SM_CYVTHUMB = 9, // the arrow buttons and least thumb of a vertical bar
    SM_CXHTHUMB = 10,
    SM_CYVSCROLL = 20,
    SM_CXHSCROLL = 21,
    SM_CXEDGE = 45, // a three-dimensional edge (WS_EX_CLIENTEDGE)
    SM_CYEDGE = 46,
};

// The sizes themselves, for the controls that draw these parts.
inline constexpr int SystemScrollBarSize = 16;
inline constexpr int SystemBorderSize = 1;
inline constexpr int SystemEdgeSize = 2;

// The lines a notch of the wheel scrolls a list or a text.
inline constexpr int WheelScrollLines = 3;

// 0 for an index it does not know, as the platform answers.
int GetSystemMetrics(int Index);

// The frame a child window's styles put around its client area, on each side.
int WindowFrameSize(Cardinal Style, Cardinal ExStyle);

// The system font: what a new device context carries.
void AssignSystemFont(TFont* Font);

// A device context for the window (0: the screen) carrying the system font. Drawing on it outside
// the window's painting reaches no pixels; it serves for measuring. Give it back with ReleaseDC.
HDC GetDC(HWND Wnd);
// 1 when DC was given out by GetDC, 0 otherwise.
int ReleaseDC(HWND Wnd, HDC DC);

} // namespace fw
