// THeadlessBackend: windows that exist only as the pixels last presented to them. Input is
// injected by code, nothing waits on a wall clock and nothing depends on a real focus, so a test
// driven through it runs the same every time.
#pragma once

#include "framework/backends/backend.h"

#include <deque>
#include <map>
#include <vector>

namespace fw {

class THeadlessBackend : public TBackend {
public:
    struct TWindowState {
        TWindowParams Params;
        bool Visible = false;
        TSurface Shown; // what the window shows: the presented back buffer
    };

    std::string Name() const override { return "headless"; }
    bool IsHeadless() const override { return true; }

    TWindowId CreateWindow(const TWindowParams& Params) override;
    void DestroyWindow(TWindowId Window) override;
    void ShowWindow(TWindowId Window, bool Visible) override;
    void SetWindowBounds(TWindowId Window, const TRect& Bounds) override;
    void SetWindowCaption(TWindowId Window, const std::string& Caption) override;
    void ActivateWindow(TWindowId Window) override;
    void Present(TWindowId Window, const TSurface& BackBuffer, const TRect& Dirty) override;

    bool PollEvent(TBackendEvent& Event) override;
    void WaitEvent(int TimeoutMs) override {}
    void Wake() override {}

    void SetCursor(TCursor Cursor) override { FCursor = Cursor; }
    void SetCapture(TWindowId Window) override { FCapture = Window; }
    TPoint CursorPos() const override { return FCursorPos; }

    std::string ClipboardText() const override { return FClipboard; }
    void SetClipboardText(const std::string& Text) override { FClipboard = Text; }

    void Beep(unsigned Kind) override { FBeeps.push_back(Kind); }

    bool CaptureWindow(TWindowId Window, TSurface& Pixels) const override;

    TSize ScreenSize() const override { return FScreen; }
    void SetScreenSize(TSize Value) { FScreen = Value; }

    // What tests look at.
    const TWindowState* Window(TWindowId Id) const;
    std::vector<TWindowId> Windows() const;
    TWindowId ActiveWindow() const { return FActive; }
    TCursor Cursor() const { return FCursor; }
    TWindowId Capture() const { return FCapture; }
    const std::vector<unsigned>& Beeps() const { return FBeeps; }
    bool HasPendingEvents() const { return !FQueue.empty(); }

    // Input, in client coordinates of a window; each call queues the events a real device sends.
    void Post(const TBackendEvent& Event);
    void MouseMove(TWindowId Window, int X, int Y, TShiftState Shift = {});
    void MouseDown(TWindowId Window, int X, int Y, TMouseButton Button = mbLeft, TShiftState Shift = {});
    void MouseUp(TWindowId Window, int X, int Y, TMouseButton Button = mbLeft, TShiftState Shift = {});
    // Notches of the wheel with the pointer at (X, Y): positive away from the user.
    void MouseWheel(TWindowId Window, int X, int Y, int Notches, TShiftState Shift = {});
    // Move, press and release at one point.
    void Click(TWindowId Window, int X, int Y, TMouseButton Button = mbLeft, TShiftState Shift = {});
    void KeyDown(TWindowId Window, Word Key, TShiftState Shift = {});
    void KeyUp(TWindowId Window, Word Key, TShiftState Shift = {});
    // Key down, the character it types (when it types one) and key up.
    void PressKey(TWindowId Window, Word Key, TShiftState Shift = {});
    // One character event per byte of Text, as a keyboard layout delivers typed text.
    void TypeText(TWindowId Window, const std::string& Text);
    void RequestClose(TWindowId Window);

private:
    TWindowState& State(TWindowId Window);
    void PostMouse(TBackendEventKind Kind, TWindowId Window, int X, int Y, TMouseButton Button,
                   TShiftState Shift);
    void PostKey(TBackendEventKind Kind, TWindowId Window, Word Key, Char Character, TShiftState Shift);

    std::map<TWindowId, TWindowState> FWindows;
    TWindowId FNextId = 1;
    TWindowId FActive = 0;
    TWindowId FCapture = 0;
    TCursor FCursor = crDefault;
    TPoint FCursorPos;
    std::string FClipboard;
    std::vector<unsigned> FBeeps;
    std::deque<TBackendEvent> FQueue;
    TSize FScreen{1920, 1080};
};

} // namespace fw
