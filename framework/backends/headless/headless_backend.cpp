#include "framework/backends/headless/headless_backend.h"

#include "framework/core/exceptions.h"
#include "framework/core/keys.h"

#include <algorithm>
#include <cstring>

namespace fw {

TWindowId THeadlessBackend::CreateWindow(const TWindowParams& Params) {
    const TWindowId id = FNextId++;
    TWindowState& w = FWindows[id];
    w.Params = Params;
    w.Shown.SetSize(Params.Bounds.Width(), Params.Bounds.Height());
    return id;
}

void THeadlessBackend::DestroyWindow(TWindowId Window) {
    FWindows.erase(Window);
    if (FActive == Window) FActive = 0;
    if (FCapture == Window) FCapture = 0;
    std::erase_if(FQueue, [Window](const TBackendEvent& e) { return e.Window == Window; });
}

THeadlessBackend::TWindowState& THeadlessBackend::State(TWindowId Window) {
    auto it = FWindows.find(Window);
    if (it == FWindows.end()) throw EInvalidOperation("No window " + std::to_string(Window));
    return it->second;
}

void THeadlessBackend::ShowWindow(TWindowId Window, bool Visible) {
    State(Window).Visible = Visible;
    if (!Visible && FActive == Window) FActive = 0;
}

void THeadlessBackend::SetWindowBounds(TWindowId Window, const TRect& Bounds) {
    TWindowState& w = State(Window);
    if (w.Params.Bounds.Width() != Bounds.Width() || w.Params.Bounds.Height() != Bounds.Height())
        w.Shown.SetSize(Bounds.Width(), Bounds.Height());
    w.Params.Bounds = Bounds;
}

void THeadlessBackend::SetWindowCaption(TWindowId Window, const std::string& Caption) {
    State(Window).Params.Caption = Caption;
}

void THeadlessBackend::ActivateWindow(TWindowId Window) {
    State(Window);
    FActive = Window;
}

void THeadlessBackend::Present(TWindowId Window, const TSurface& BackBuffer, const TRect& Dirty) {
    TWindowState& w = State(Window);
    if (w.Shown.Width() != BackBuffer.Width() || w.Shown.Height() != BackBuffer.Height()) {
        w.Shown = BackBuffer;
        return;
    }
    const TRect r = IntersectRect(Dirty, BackBuffer.BoundsRect());
    for (int y = r.Top; y < r.Bottom; ++y)
        std::memcpy(w.Shown.Scanline(y) + r.Left, BackBuffer.Scanline(y) + r.Left,
                    sizeof(std::uint32_t) * static_cast<std::size_t>(r.Width()));
}

bool THeadlessBackend::PollEvent(TBackendEvent& Event) {
    if (FQueue.empty()) return false;
    Event = FQueue.front();
    FQueue.pop_front();
    return true;
}

bool THeadlessBackend::CaptureWindow(TWindowId Id, TSurface& Pixels) const {
    const TWindowState* w = Window(Id);
    if (!w) return false;
    Pixels = w->Shown;
    return true;
}

const THeadlessBackend::TWindowState* THeadlessBackend::Window(TWindowId Id) const {
    auto it = FWindows.find(Id);
    return it == FWindows.end() ? nullptr : &it->second;
}

std::vector<TWindowId> THeadlessBackend::Windows() const {
    std::vector<TWindowId> ids;
    for (const auto& [id, state] : FWindows) ids.push_back(id);
    return ids;
}

void THeadlessBackend::Post(const TBackendEvent& Event) {
    FQueue.push_back(Event);
}

void THeadlessBackend::MouseMove(TWindowId Window, int X, int Y, TShiftState Shift) {
    const TRect b = State(Window).Params.Bounds;
    FCursorPos = {b.Left + X, b.Top + Y};
    TBackendEvent e;
    e.Kind = bekMouseMove;
    e.Window = Window;
    e.X = X;
    e.Y = Y;
    e.Shift = Shift;
    Post(e);
}

void THeadlessBackend::MouseDown(TWindowId Window, int X, int Y, TMouseButton Button, TShiftState Shift) {
    TBackendEvent e;
    e.Kind = bekMouseDown;
    e.Window = Window;
    e.X = X;
    e.Y = Y;
    e.Button = Button;
    e.Shift = Shift;
    Post(e);
}

void THeadlessBackend::MouseUp(TWindowId Window, int X, int Y, TMouseButton Button, TShiftState Shift) {
    TBackendEvent e;
    e.Kind = bekMouseUp;
    e.Window = Window;
    e.X = X;
    e.Y = Y;
    e.Button = Button;
    e.Shift = Shift;
    Post(e);
}

void THeadlessBackend::Click(TWindowId Window, int X, int Y, TMouseButton Button, TShiftState Shift) {
    MouseMove(Window, X, Y, Shift);
    MouseDown(Window, X, Y, Button, Shift);
    MouseUp(Window, X, Y, Button, Shift);
}

void THeadlessBackend::KeyDown(TWindowId Window, Word Key, TShiftState Shift) {
    TBackendEvent e;
    e.Kind = bekKeyDown;
    e.Window = Window;
    e.Key = Key;
    e.Shift = Shift;
    Post(e);
}

void THeadlessBackend::KeyUp(TWindowId Window, Word Key, TShiftState Shift) {
    TBackendEvent e;
    e.Kind = bekKeyUp;
    e.Window = Window;
    e.Key = Key;
    e.Shift = Shift;
    Post(e);
}

void THeadlessBackend::PressKey(TWindowId Window, Word Key, TShiftState Shift) {
    KeyDown(Window, Key, Shift);
    if (const Char c = CharacterOfKey(Key, Shift)) {
        TBackendEvent e;
        e.Kind = bekChar;
        e.Window = Window;
        e.Character = c;
        e.Shift = Shift;
        Post(e);
    }
    KeyUp(Window, Key, Shift);
}

void THeadlessBackend::TypeText(TWindowId Window, const std::string& Text) {
    for (const char c : Text) {
        TBackendEvent e;
        e.Kind = bekChar;
        e.Window = Window;
        e.Character = c;
        Post(e);
    }
}

void THeadlessBackend::RequestClose(TWindowId Window) {
    TBackendEvent e;
    e.Kind = bekClose;
    e.Window = Window;
    Post(e);
}

Char CharacterOfKey(Word Key, TShiftState Shift) {
    const bool shift = Shift.Contains(ssShift);
    if (Shift.Contains(ssCtrl) && Key >= 'A' && Key <= 'Z') return static_cast<Char>(Key - 'A' + 1);
    if (Shift.Contains(ssCtrl) || Shift.Contains(ssAlt)) return 0;
    if (Key >= 'A' && Key <= 'Z') return static_cast<Char>(shift ? Key : Key + ('a' - 'A'));
    if (Key >= '0' && Key <= '9') return shift ? ")!@#$%^&*("[Key - '0'] : static_cast<Char>(Key);
    if (Key >= VK_NUMPAD0 && Key <= VK_NUMPAD9) return static_cast<Char>('0' + (Key - VK_NUMPAD0));
    switch (Key) {
    case VK_SPACE:
        return ' ';
    case VK_RETURN:
        return '\r';
    case VK_ESCAPE:
        return '\x1B';
    case VK_BACK:
        return '\b';
    case VK_TAB:
        return '\t';
    default:
        return 0;
    }
}

} // namespace fw
