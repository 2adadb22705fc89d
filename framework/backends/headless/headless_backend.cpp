/*
 * Keeps a map of simulated windows and one first-in, first-out queue of input events. The
 * injection methods build events and append them through Post, and PollEvent hands them back in
 * that order, so input takes effect only when the program polls. Window calls change the stored
 * state directly and queue nothing: activating, moving or resizing a window produces no event.
 * Most window calls go through State, which throws on an unknown id, while Window and
 * CaptureWindow report one with a null pointer or false.
 */
#include "framework/backends/headless/headless_backend.h"

#include "framework/core/exceptions.h"
#include "framework/core/keys.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>

namespace fw {

// Ids count up from 1 and are not reused after a window is destroyed, so 0 keeps its meaning of no
// window. The new window starts hidden and inactive.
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
    // Without this, PollEvent could still return input for a window that is gone.
    std::erase_if(FQueue, [Window](const TBackendEvent& e) { return e.Window == Window; });
}

THeadlessBackend::TWindowState& THeadlessBackend::State(TWindowId Window) {
    auto it = FWindows.find(Window);
    if (it == FWindows.end()) throw EInvalidOperation("No window " + std::to_string(Window));
    return it->second;
}

void THeadlessBackend::ShowWindow(TWindowId Window, bool Visible) {
    State(Window).Visible = Visible;
    // A hidden window cannot stay active, and no other window takes its place. Mouse capture is
    // left as it was.
    if (!Visible && FActive == Window) FActive = 0;
}

void THeadlessBackend::SetWindowBounds(TWindowId Window, const TRect& Bounds) {
    TWindowState& w = State(Window);
    // A pure move keeps the pixels last presented; only a new width or height touches the surface.
    if (w.Params.Bounds.Width() != Bounds.Width() || w.Params.Bounds.Height() != Bounds.Height())
        w.Shown.SetSize(Bounds.Width(), Bounds.Height());
    w.Params.Bounds = Bounds;
}

void THeadlessBackend::SetWindowCaption(TWindowId Window, const std::string& Caption) {
    State(Window).Params.Caption = Caption;
}

void THeadlessBackend::ActivateWindow(TWindowId Window) {
    // Called only for its exception on an unknown id, so FActive never gets one from here.
    State(Window);
    FActive = Window;
}

void THeadlessBackend::Present(TWindowId Window, const TSurface& BackBuffer, const TRect& Dirty) {
    TWindowState& w = State(Window);
    // Rows of different sizes would not line up, so the whole back buffer is taken and Dirty is
    // ignored.
    if (w.Shown.Width() != BackBuffer.Width() || w.Shown.Height() != BackBuffer.Height()) {
        w.Shown = BackBuffer;
        return;
    }
    // Both surfaces have the same size here, so clipping Dirty to one keeps the row copies inside
    // both.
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

// The pointer stays valid until that window is destroyed, since map entries do not move when
// others are added or removed.
const THeadlessBackend::TWindowState* THeadlessBackend::Window(TWindowId Id) const {
    auto it = FWindows.find(Id);
    return it == FWindows.end() ? nullptr : &it->second;
}

// Ids come out in ascending order, which is the order of creation.
std::vector<TWindowId> THeadlessBackend::Windows() const {
    std::vector<TWindowId> ids;
    for (const auto& [id, state] : FWindows) ids.push_back(id);
    return ids;
}

// The window id is not checked, so an event for an unknown window can be queued.
void THeadlessBackend::Post(const TBackendEvent& Event) {
    FQueue.push_back(Event);
}

void THeadlessBackend::PostMouse(TBackendEventKind Kind, TWindowId Window, int X, int Y, TMouseButton Button,
                                 TShiftState Shift) {
    TBackendEvent e;
    e.Kind = Kind;
    e.Window = Window;
    e.X = X;
    e.Y = Y;
    e.Button = Button;
    e.Shift = Shift;
    Post(e);
}

void THeadlessBackend::MouseMove(TWindowId Window, int X, int Y, TShiftState Shift) {
    const TRect b = State(Window).Params.Bounds;
    // Turns client into screen coordinates: with the window at (100, 50), a move to (10, 5) puts
    // the cursor at (110, 55).
    FCursorPos = {b.Left + X, b.Top + Y};
    PostMouse(bekMouseMove, Window, X, Y, mbLeft, Shift);
}

void THeadlessBackend::MouseDown(TWindowId Window, int X, int Y, TMouseButton Button, TShiftState Shift) {
    PostMouse(bekMouseDown, Window, X, Y, Button, Shift);
}

void THeadlessBackend::MouseUp(TWindowId Window, int X, int Y, TMouseButton Button, TShiftState Shift) {
    PostMouse(bekMouseUp, Window, X, Y, Button, Shift);
}

void THeadlessBackend::MouseWheel(TWindowId Window, int X, int Y, int Notches, TShiftState Shift) {
    MouseMove(Window, X, Y, Shift);
    TBackendEvent e;
    e.Kind = bekMouseWheel;
    e.Window = Window;
    e.X = X;
    e.Y = Y;
    // Two notches give 240 and minus one gives -120.
    e.WheelDelta = Notches * 120;
    e.Shift = Shift;
    Post(e);
}

void THeadlessBackend::Click(TWindowId Window, int X, int Y, TMouseButton Button, TShiftState Shift) {
    // Moving first also means that an unknown window throws before anything is queued.
    MouseMove(Window, X, Y, Shift);
    MouseDown(Window, X, Y, Button, Shift);
    MouseUp(Window, X, Y, Button, Shift);
}

void THeadlessBackend::PostKey(TBackendEventKind Kind, TWindowId Window, Word Key, Char Character,
                               TShiftState Shift) {
    TBackendEvent e;
    e.Kind = Kind;
    e.Window = Window;
    e.Key = Key;
    e.Character = Character;
    e.Shift = Shift;
    Post(e);
}

void THeadlessBackend::KeyDown(TWindowId Window, Word Key, TShiftState Shift) {
    PostKey(bekKeyDown, Window, Key, 0, Shift);
}

void THeadlessBackend::KeyUp(TWindowId Window, Word Key, TShiftState Shift) {
    PostKey(bekKeyUp, Window, Key, 0, Shift);
}

void THeadlessBackend::PressKey(TWindowId Window, Word Key, TShiftState Shift) {
    // The modifier keys go down before the key and up after it, as on a keyboard, so nothing
    // stays held once the press is over.
    static constexpr std::pair<TShiftStateMember, Word> Modifiers[] = {
        {ssShift, VK_SHIFT}, {ssCtrl, VK_CONTROL}, {ssAlt, VK_MENU}};
    // Tracks the modifiers down so far, so each event carries the state just after it.
    // Ctrl+Shift+A sends Shift down, Ctrl down, A down, character 1, A up, Ctrl up with Shift
    // still held, then Shift up with none.
    TShiftState held;
    for (const auto& [member, key] : Modifiers)
        if (Shift.Contains(member)) KeyDown(Window, key, held.Include(member));
    KeyDown(Window, Key, Shift);
    if (const Char c = CharacterOfKey(Key, Shift)) PostKey(bekChar, Window, 0, c, Shift);
    KeyUp(Window, Key, Shift);
    for (auto it = std::rbegin(Modifiers); it != std::rend(Modifiers); ++it)
        if (held.Contains(it->first)) KeyUp(Window, it->second, held.Exclude(it->first));
}

void THeadlessBackend::TypeText(TWindowId Window, const std::string& Text) {
    // Sends no key events, so handlers of key down and key up see nothing of this text.
    for (const char c : Text) PostKey(bekChar, Window, 0, c, {});
}

void THeadlessBackend::RequestClose(TWindowId Window) {
    TBackendEvent e;
    e.Kind = bekClose;
    e.Window = Window;
    Post(e);
}

} // namespace fw
