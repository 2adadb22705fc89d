// What a windowed control asks of its window when the window is made: CreateParams fills a
// TCreateParams, CreateWindowHandle makes the window from it. The styles are the classic numbers, so
// code that tests or adds them reads as it would elsewhere.
#pragma once

#include "framework/backends/backend.h"
#include "framework/core/types.h"

#include <cstdint>
#include <string>

namespace fw {

// A window handle: a number naming a live window of the process; 0 is none.
using HWND = std::uintptr_t;

enum : Cardinal {
    WS_OVERLAPPED = 0x00000000,
    WS_POPUP = 0x80000000,
    WS_CHILD = 0x40000000,
    WS_VISIBLE = 0x10000000,
    WS_DISABLED = 0x08000000,
    WS_CLIPSIBLINGS = 0x04000000,
    WS_CLIPCHILDREN = 0x02000000,
    WS_CAPTION = 0x00C00000,
    WS_BORDER = 0x00800000,
    WS_DLGFRAME = 0x00400000,
    WS_VSCROLL = 0x00200000,
    WS_HSCROLL = 0x00100000,
    WS_SYSMENU = 0x00080000,
    WS_THICKFRAME = 0x00040000,
    WS_GROUP = 0x00020000,
    WS_TABSTOP = 0x00010000,
    WS_MINIMIZEBOX = 0x00020000,
    WS_MAXIMIZEBOX = 0x00010000,
};

enum : Cardinal {
    WS_EX_DLGMODALFRAME = 0x00000001,
    WS_EX_TOPMOST = 0x00000008,
    WS_EX_TOOLWINDOW = 0x00000080,
    WS_EX_CLIENTEDGE = 0x00000200,
    WS_EX_CONTROLPARENT = 0x00010000,
};

// Window-class styles.
enum : Cardinal {
    CS_VREDRAW = 0x0001,
    CS_HREDRAW = 0x0002,
    CS_DBLCLKS = 0x0008,
    CS_SAVEBITS = 0x0800,
};

// Edit and button styles the controls ask for.
enum : Cardinal {
    ES_LEFT = 0x0000,
    ES_MULTILINE = 0x0004,
    ES_AUTOHSCROLL = 0x0080,
    ES_READONLY = 0x0800,
    BS_PUSHBUTTON = 0x0000,
    BS_DEFPUSHBUTTON = 0x0001,
};

struct TWindowClass {
    Cardinal Style = 0;
    // Shown over the window when neither the control nor its parents choose a cursor.
    TCursor Cursor = crArrow;
};

struct TCreateParams {
    std::string Caption;
    Cardinal Style = 0;
    Cardinal ExStyle = 0;
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    HWND WndParent = 0;
    TWindowClass WindowClass;
    std::string WinClassName;
};

// The styles of a single border as the platform gives them: a sunken client edge to a control with
// the three-dimensional look, a line to one without.
inline void AddSingleBorder(TCreateParams& Params, bool Ctl3D) {
    if (Ctl3D)
        Params.ExStyle |= WS_EX_CLIENTEDGE;
    else
        Params.Style |= WS_BORDER;
}

} // namespace fw
