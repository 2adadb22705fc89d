// The platform seam: everything the framework needs from a windowing system goes through
// TBackend — top-level windows that show a back buffer, mouse and keyboard input, cursors,
// mouse capture, the clipboard, the beep and the screen. Two implementations: headless (off
// screen, deterministic, input injected by code) and SDL2 (real windows). Nothing above this
// folder includes a windowing library.
#pragma once

#include "framework/core/events.h"
#include "framework/core/geometry.h"
#include "framework/core/types.h"
#include "framework/graphics/surface.h"

#include <cstdint>
#include <memory>
#include <string>

namespace fw {

using TWindowId = std::uint32_t; // 0 is no window

using TCursor = SmallInt;
enum : TCursor {
    crDefault = 0,
    crNone = -1,
    crArrow = -2,
    crCross = -3,
    crIBeam = -4,
    crSizeNESW = -6,
    crSizeNS = -7,
    crSizeNWSE = -8,
    crSizeWE = -9,
    crUpArrow = -10,
    crHourGlass = -11,
    crDrag = -12,
    crNoDrop = -13,
    crHSplit = -14,
    crVSplit = -15,
    crMultiDrag = -16,
    crSQLWait = -17,
    crNo = -18,
    crAppStart = -19,
    crHelp = -20,
    crHandPoint = -21,
    crSizeAll = -22,
};

struct TWindowParams {
    std::string Caption;
    TRect Bounds;          // the client area in screen coordinates
    bool Resizable = true; // a sizeable border
    bool Decorated = true; // caption and border; popups and hint windows have none
    bool StayOnTop = false;
    bool Popup = false; // drop-down lists and hints: never takes the keyboard focus
};

enum TBackendEventKind : Byte {
    bekNone,
    bekMouseDown,
    bekMouseUp,
    bekMouseMove,
    bekMouseWheel,
    bekMouseLeave, // the pointer left the window
    bekKeyDown,
    bekKeyUp,
    bekChar,    // a typed character, after keyboard layout
    bekClose,   // the user asked to close the window
    bekResized, // the window's client size changed by the user or the system
    bekMoved,
    bekActivated,
    bekDeactivated,
    bekExposed, // the window's pixels need presenting again
    bekQuit,    // the session ends (all windows closed by the system)
};

struct TBackendEvent {
    TBackendEventKind Kind = bekNone;
    TWindowId Window = 0;
    int X = 0; // client coordinates for mouse events; the new position for bekMoved
    int Y = 0;
    int Width = 0; // bekResized
    int Height = 0;
    TMouseButton Button = mbLeft;
    TShiftState Shift;
    int WheelDelta = 0; // multiples of 120, positive away from the user
    Word Key = 0;       // virtual-key code for key events
    Char Character = 0; // bekChar: one Windows-1252 character
    bool Repeat = false;
};

// The beep kinds MessageBeep passes on (MB_OK and the icon flags).
enum : unsigned {
    MB_OK_BEEP = 0x00000000,
    MB_ICONHAND_BEEP = 0x00000010,
    MB_ICONQUESTION_BEEP = 0x00000020,
    MB_ICONEXCLAMATION_BEEP = 0x00000030,
    MB_ICONASTERISK_BEEP = 0x00000040,
    MB_SIMPLE_BEEP = 0xFFFFFFFF,
};

class TBackend {
public:
    virtual ~TBackend() = default;

    virtual std::string Name() const = 0;
    virtual bool IsHeadless() const = 0;

    virtual TWindowId CreateWindow(const TWindowParams& Params) = 0;
    virtual void DestroyWindow(TWindowId Window) = 0;
    virtual void ShowWindow(TWindowId Window, bool Visible) = 0;
    virtual void SetWindowBounds(TWindowId Window, const TRect& Bounds) = 0;
    virtual void SetWindowCaption(TWindowId Window, const std::string& Caption) = 0;
    virtual void ActivateWindow(TWindowId Window) = 0;
    // Shows the part Dirty of a window's back buffer (client coordinates).
    virtual void Present(TWindowId Window, const TSurface& BackBuffer, const TRect& Dirty) = 0;

    // Takes the next pending event; false when there is none.
    virtual bool PollEvent(TBackendEvent& Event) = 0;
    // Waits until an event is pending or TimeoutMs has passed (-1: no limit).
    virtual void WaitEvent(int TimeoutMs) = 0;
    // Wakes a WaitEvent from inside the program (a posted message, a quit).
    virtual void Wake() = 0;

    virtual void SetCursor(TCursor Cursor) = 0;
    virtual void SetCapture(TWindowId Window) = 0; // 0 releases
    virtual TPoint CursorPos() const = 0;          // screen coordinates

    virtual std::string ClipboardText() const = 0;
    virtual void SetClipboardText(const std::string& Text) = 0;

    virtual void Beep(unsigned Kind) = 0;

    // What a window shows now, read back from the window system; false when it cannot be read.
    virtual bool CaptureWindow(TWindowId Window, TSurface& Pixels) const = 0;

    virtual TSize ScreenSize() const = 0;
    virtual int PixelsPerInch() const { return 96; }
};

// The process's back end. The first call picks one: SDL2 when a display is there and the setting
// VANTIC_BACKEND (environment) is not "headless"; headless otherwise.
TBackend& Backend();
// Replaces the back end (tests install a fresh headless one); the old one is destroyed.
void SetBackend(std::unique_ptr<TBackend> Value);
// Builds the back end named "headless" or "sdl"; nullptr when it cannot start (no display).
std::unique_ptr<TBackend> CreateBackend(const std::string& Name);

// The beep of a kind (0, the MB_ICON flags, or 0xFFFFFFFF for the simple one) on the back end.
void MessageBeep(unsigned Type);

// The character a key types with the given shift state on a US layout, or 0 for none; Ctrl with
// a letter types the control codes 1 to 26.
Char CharacterOfKey(Word Key, TShiftState Shift);

} // namespace fw
