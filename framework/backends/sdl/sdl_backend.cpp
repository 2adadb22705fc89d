/*
 * Implements the back end on SDL2: windows are drawn through their SDL window surfaces, and SDL
 * events are turned into TBackendEvent by Translate. The factory function at the end calls Start
 * before it hands the object out, because the other methods need SDL running and the two private
 * event types registered. PollEvent pulls SDL events until one translates into something to
 * deliver. Typed characters take a detour: they wait in FPendingChars while a marker event for
 * each goes through SDL's own queue. Text crosses the SDL boundary as UTF-8 and is Windows-1252 on
 * the framework's side.
 */
#include "framework/backends/sdl/sdl_backend.h"

#include "framework/backends/sound_device.h"
#include "framework/core/codepage.h"
#include "framework/core/exceptions.h"
#include "framework/core/keys.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <vector>

namespace fw {

namespace {

// Gives 0 for a key without a counterpart here, which makes Translate drop the key event. Letters,
// digits, F1 to F12 and keypad 1 to 9 are mapped by offset because their codes run consecutively
// on both sides: keypad 3 becomes VK_NUMPAD0 + 1 + 2.
Word VirtualKey(SDL_Keycode Key) {
    if (Key >= SDLK_a && Key <= SDLK_z) return static_cast<Word>('A' + (Key - SDLK_a));
    if (Key >= SDLK_0 && Key <= SDLK_9) return static_cast<Word>('0' + (Key - SDLK_0));
    if (Key >= SDLK_F1 && Key <= SDLK_F12) return static_cast<Word>(VK_F1 + (Key - SDLK_F1));
    if (Key >= SDLK_KP_1 && Key <= SDLK_KP_9) return static_cast<Word>(VK_NUMPAD0 + 1 + (Key - SDLK_KP_1));
    switch (Key) {
    case SDLK_BACKSPACE:
        return VK_BACK;
    case SDLK_TAB:
        return VK_TAB;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return VK_RETURN;
    case SDLK_ESCAPE:
        return VK_ESCAPE;
    case SDLK_SPACE:
        return VK_SPACE;
    case SDLK_PAGEUP:
        return VK_PRIOR;
    case SDLK_PAGEDOWN:
        return VK_NEXT;
    case SDLK_END:
        return VK_END;
    case SDLK_HOME:
        return VK_HOME;
    case SDLK_LEFT:
        return VK_LEFT;
    case SDLK_UP:
        return VK_UP;
    case SDLK_RIGHT:
        return VK_RIGHT;
    case SDLK_DOWN:
        return VK_DOWN;
    case SDLK_INSERT:
        return VK_INSERT;
    case SDLK_DELETE:
        return VK_DELETE;
    // Left and right modifier keys share one code, so the framework cannot tell them apart.
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT:
        return VK_MENU;
    // SDL numbers keypad 0 after keypad 9, so it falls outside the range handled above.
    case SDLK_KP_0:
        return VK_NUMPAD0;
    case SDLK_KP_MULTIPLY:
        return VK_MULTIPLY;
    case SDLK_KP_PLUS:
        return VK_ADD;
    case SDLK_KP_MINUS:
        return VK_SUBTRACT;
    case SDLK_KP_PERIOD:
        return VK_DECIMAL;
    case SDLK_KP_DIVIDE:
        return VK_DIVIDE;
    case SDLK_PAUSE:
        return VK_PAUSE;
    case SDLK_CAPSLOCK:
        return VK_CAPITAL;
    case SDLK_NUMLOCKCLEAR:
        return VK_NUMLOCK;
    case SDLK_SCROLLLOCK:
        return VK_SCROLL;
    case SDLK_APPLICATION:
        return VK_APPS;
    default:
        return 0;
    }
}

// Mod is a mask of SDL's KMOD bits and Buttons a mask as SDL_GetMouseState returns it, not a
// button number. The Shift, Ctrl and Alt masks each cover the left and the right key.
TShiftState ShiftOf(Uint16 Mod, Uint32 Buttons) {
    TShiftState s;
    if (Mod & KMOD_SHIFT) s.Include(ssShift);
    if (Mod & KMOD_CTRL) s.Include(ssCtrl);
    if (Mod & KMOD_ALT) s.Include(ssAlt);
    if (Buttons & SDL_BUTTON_LMASK) s.Include(ssLeft);
    if (Buttons & SDL_BUTTON_RMASK) s.Include(ssRight);
    if (Buttons & SDL_BUTTON_MMASK) s.Include(ssMiddle);
    return s;
}

// Reads the state SDL holds now, for events that do not carry their own modifiers.
TShiftState CurrentShift() {
    return ShiftOf(SDL_GetModState(), SDL_GetMouseState(nullptr, nullptr));
}

// Characters that SDL reports as keys only, never as text input: the control codes.
Char ControlCharacter(Word Key, TShiftState Shift) {
    const Char c = CharacterOfKey(Key, Shift);
    // Printable characters must give 0 here because SDL also sends them as text input and they
    // would arrive twice. Enter gives 13 and Ctrl+C gives 3, while a plain A gives 97 and is left
    // to text input.
    return static_cast<unsigned char>(c) < 0x20 ? c : 0;
}

// Several cursors share one SDL shape, and those without a close match fall back to the arrow.
// crNone does not belong here: SetCursor handles it first.
SDL_SystemCursor SystemCursor(TCursor Cursor) {
    switch (Cursor) {
    case crCross:
        return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case crIBeam:
        return SDL_SYSTEM_CURSOR_IBEAM;
    case crSizeNESW:
        return SDL_SYSTEM_CURSOR_SIZENESW;
    case crSizeNS:
    // A vertical split is dragged up and down, hence the north-south arrows; crHSplit gets the
    // west-east ones.
    case crVSplit:
        return SDL_SYSTEM_CURSOR_SIZENS;
    case crSizeNWSE:
        return SDL_SYSTEM_CURSOR_SIZENWSE;
    case crSizeWE:
    case crHSplit:
        return SDL_SYSTEM_CURSOR_SIZEWE;
    case crHourGlass:
    case crSQLWait:
        return SDL_SYSTEM_CURSOR_WAIT;
    case crAppStart:
        return SDL_SYSTEM_CURSOR_WAITARROW;
    case crNo:
    case crNoDrop:
        return SDL_SYSTEM_CURSOR_NO;
    case crHandPoint:
        return SDL_SYSTEM_CURSOR_HAND;
    case crSizeAll:
        return SDL_SYSTEM_CURSOR_SIZEALL;
    default:
        return SDL_SYSTEM_CURSOR_ARROW;
    }
}

class TSdlBackend : public TBackend {
public:
    // Cursors, windows and the audio device must go before SDL_Quit shuts down the subsystems they
    // belong to. This also runs when Start has failed.
    ~TSdlBackend() override {
        for (auto& [shape, cursor] : FCursors) SDL_FreeCursor(cursor);
        for (auto& [id, window] : FWindows) SDL_DestroyWindow(window);
        if (FAudio) SDL_CloseAudioDevice(FAudio);
        SDL_Quit();
    }

    std::string Name() const override { return "sdl"; }
    bool IsHeadless() const override { return false; }

    TWindowId CreateWindow(const TWindowParams& Params) override {
        // Windows are created hidden and appear only through ShowWindow.
        Uint32 flags = SDL_WINDOW_HIDDEN;
        // A sizeable border needs a border at all, so Resizable has no effect on an undecorated
        // window.
        if (Params.Resizable && Params.Decorated) flags |= SDL_WINDOW_RESIZABLE;
        if (!Params.Decorated) flags |= SDL_WINDOW_BORDERLESS;
        if (Params.StayOnTop) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
        if (Params.Popup) flags |= SDL_WINDOW_POPUP_MENU | SDL_WINDOW_SKIP_TASKBAR;
        SDL_Window* w =
            SDL_CreateWindow(Cp1252ToUtf8(Params.Caption).c_str(), Params.Bounds.Left, Params.Bounds.Top,
                             std::max(1, Params.Bounds.Width()), std::max(1, Params.Bounds.Height()), flags);
        if (!w) throw EOSError(std::string("Cannot create a window: ") + SDL_GetError());
        // SDL's own id serves as the TWindowId, so the windowID in an SDL event can be passed on
        // without a lookup. SDL counts these from 1, which leaves 0 for no window.
        const TWindowId id = SDL_GetWindowID(w);
        FWindows[id] = w;
        return id;
    }

    void DestroyWindow(TWindowId Window) override {
        // An unknown id is ignored, here and in the other window methods, where the headless back
        // end mostly throws.
        if (auto* w = Find(Window)) {
            SDL_DestroyWindow(w);
            FWindows.erase(Window);
        }
    }

    void ShowWindow(TWindowId Window, bool Visible) override {
        if (auto* w = Find(Window)) Visible ? SDL_ShowWindow(w) : SDL_HideWindow(w);
    }

    void SetWindowBounds(TWindowId Window, const TRect& Bounds) override {
        if (auto* w = Find(Window)) {
            SDL_SetWindowPosition(w, Bounds.Left, Bounds.Top);
            // An empty rectangle becomes a window of 1 by 1, as in CreateWindow.
            SDL_SetWindowSize(w, std::max(1, Bounds.Width()), std::max(1, Bounds.Height()));
        }
    }

    void SetWindowCaption(TWindowId Window, const std::string& Caption) override {
        if (auto* w = Find(Window)) SDL_SetWindowTitle(w, Cp1252ToUtf8(Caption).c_str());
    }

    void ActivateWindow(TWindowId Window) override {
        if (auto* w = Find(Window)) SDL_RaiseWindow(w);
    }

    void Present(TWindowId Window, const TSurface& BackBuffer, const TRect& Dirty) override {
        SDL_Window* w = Find(Window);
        if (!w || BackBuffer.Width() == 0 || BackBuffer.Height() == 0) return;
        // Fetched anew for each call because SDL invalidates the window surface when the window is
        // resized.
        SDL_Surface* target = SDL_GetWindowSurface(w);
        if (!target) return;
        // Wraps the back buffer's pixels without copying them, which is why the const_cast is
        // needed; the blit only reads them. The row length of Width * 4 bytes relies on rows being
        // stored without padding.
        SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<std::uint32_t*>(BackBuffer.Bits()), BackBuffer.Width(), BackBuffer.Height(), 32,
            BackBuffer.Width() * 4, SDL_PIXELFORMAT_ARGB8888);
        if (!source) return;
        // SDL blends surfaces that have an alpha channel by default; the back buffer must replace
        // what is shown, whatever its alpha bytes hold.
        SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
        const TRect r = IntersectRect(Dirty, BackBuffer.BoundsRect());
        SDL_Rect area{r.Left, r.Top, r.Width(), r.Height()};
        // SDL writes the rectangle it really copied, after clipping to the window surface, back
        // into the destination argument. The update below therefore covers just that part, even
        // when the back buffer is larger than the window.
        SDL_BlitSurface(source, &area, target, &area);
        // Frees only the wrapper; the pixels still belong to BackBuffer.
        SDL_FreeSurface(source);
        SDL_UpdateWindowSurfaceRects(w, &area, 1);
    }

    bool PollEvent(TBackendEvent& Event) override {
        SDL_Event e;
        // Events that translate to nothing are skipped here, wake events among them, so false
        // means that SDL's queue has run dry. Event may have been overwritten even then.
        while (SDL_PollEvent(&e))
            if (Translate(e, Event)) return true;
        return false;
    }

    void WaitEvent(int TimeoutMs) override {
        if (TimeoutMs < 0)
            SDL_WaitEvent(nullptr);
        else
            SDL_WaitEventTimeout(nullptr, TimeoutMs);
    }

    void Wake() override {
        // The event carries no data: its arrival ends the wait, and Translate drops it.
        SDL_Event e{};
        e.type = FWakeEvent;
        SDL_PushEvent(&e);
    }

    void SetCursor(TCursor Cursor) override {
        if (Cursor == crNone) {
            SDL_ShowCursor(SDL_DISABLE);
            return;
        }
        // Undoes an earlier crNone, which hides the pointer until another cursor is set.
        SDL_ShowCursor(SDL_ENABLE);
        const SDL_SystemCursor shape = SystemCursor(Cursor);
        // Each SDL shape is created once and kept until the destructor, so crSizeNS and crVSplit
        // share one object. A failed creation leaves null in the map, keeps the current cursor and
        // is tried again next time.
        SDL_Cursor*& c = FCursors[shape];
        if (!c) c = SDL_CreateSystemCursor(shape);
        if (c) SDL_SetCursor(c);
    }

    // SDL's capture is a plain switch without a window argument, so any nonzero id only turns it
    // on.
    void SetCapture(TWindowId Window) override { SDL_CaptureMouse(Window ? SDL_TRUE : SDL_FALSE); }

    TPoint CursorPos() const override {
        int x = 0, y = 0;
        SDL_GetGlobalMouseState(&x, &y);
        return {x, y};
    }

    std::string ClipboardText() const override {
        char* text = SDL_GetClipboardText();
        std::string result = text ? Utf8ToCp1252(text) : std::string();
        // SDL allocated this text, so SDL must free it, and only after the conversion above has
        // read it.
        SDL_free(text);
        return result;
    }

    void SetClipboardText(const std::string& Text) override {
        SDL_SetClipboardText(Cp1252ToUtf8(Text).c_str());
    }

    void Beep(unsigned Kind) override {
        // A short tone; pitch tells the kinds apart. Machines without sound stay silent.
        if (!OpenAudio()) return;
        const double pitch = Kind == MB_ICONHAND_BEEP          ? 440.0
                             : Kind == MB_ICONEXCLAMATION_BEEP ? 660.0
                                                               : 880.0;
        // An eighth of a second: at 22050 samples per second that is 2756 samples. The amplitude
        // of 6000 is under a fifth of the 16-bit maximum of 32767.
        std::vector<Sint16> tone(static_cast<std::size_t>(FAudioRate / 8));
        for (std::size_t i = 0; i < tone.size(); ++i)
            tone[i] = static_cast<Sint16>(
                std::sin(2 * std::numbers::pi * pitch * static_cast<double>(i) / FAudioRate) * 6000);
        // Queueing copies the samples and returns at once, so the tone plays on after this call,
        // and beeps in quick succession follow one another.
        SDL_QueueAudio(FAudio, tone.data(), static_cast<Uint32>(tone.size() * sizeof(Sint16)));
    }

    // Reads the window surface that Present draws into, not the screen, so anything covering the
    // window does not show up.
    bool CaptureWindow(TWindowId Window, TSurface& Pixels) const override {
        SDL_Window* w = Find(Window);
        SDL_Surface* shown = w ? SDL_GetWindowSurface(w) : nullptr;
        if (!shown) return false;
        // The window surface has whatever format the system prefers; the copy gives 32-bit pixels
        // laid out as Present supplies them.
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(shown, SDL_PIXELFORMAT_ARGB8888, 0);
        if (!argb) return false;
        Pixels.SetSize(argb->w, argb->h);
        SDL_LockSurface(argb);
        for (int y = 0; y < argb->h; ++y) {
            // Rows are found by pitch, in bytes, because SDL may pad them beyond the width.
            const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(argb->pixels) +
                                                                     y * argb->pitch);
            // Forces every pixel opaque, since a window surface need not hold a meaningful alpha:
            // 0x00336699 is stored as 0xFF336699.
            for (int x = 0; x < argb->w; ++x) Pixels.SetPixel(x, y, row[x] | 0xFF000000u);
        }
        SDL_UnlockSurface(argb);
        SDL_FreeSurface(argb);
        return true;
    }

    TSize ScreenSize() const override {
        SDL_DisplayMode mode;
        // Display 0 stands for the whole screen; 1024 by 768 is the fallback when its mode cannot
        // be read.
        if (SDL_GetCurrentDisplayMode(0, &mode) != 0) return {1024, 768};
        return {mode.w, mode.h};
    }

    // Must succeed before any other use of the object. Audio is left out, so a machine without
    // sound can still open windows; OpenAudio starts it when needed.
    bool Start() {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
        // Two separate types, so that a wake-up is never taken for the marker of a waiting
        // character.
        FWakeEvent = SDL_RegisterEvents(1);
        FPendingEvent = SDL_RegisterEvents(1);
        // SDL sends the SDL_TEXTINPUT events that Translate relies on only while text input is
        // started.
        SDL_StartTextInput();
        return true;
    }

private:
    SDL_Window* Find(TWindowId Window) const {
        auto it = FWindows.find(Window);
        return it == FWindows.end() ? nullptr : it->second;
    }

    // Returns true when Out is an event to deliver. False means that the SDL event is dropped or,
    // for text input, has been turned into waiting characters. Out is reset first, so fields an
    // event does not use hold their defaults.
    bool Translate(const SDL_Event& e, TBackendEvent& Out) {
        Out = TBackendEvent{};
        switch (e.type) {
        case SDL_QUIT:
            Out.Kind = bekQuit;
            return true;
        case SDL_MOUSEMOTION:
            Out.Kind = bekMouseMove;
            Out.Window = e.motion.windowID;
            Out.X = e.motion.x;
            Out.Y = e.motion.y;
            Out.Shift = ShiftOf(SDL_GetModState(), e.motion.state);
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            Out.Kind = e.type == SDL_MOUSEBUTTONDOWN ? bekMouseDown : bekMouseUp;
            Out.Window = e.button.windowID;
            Out.X = e.button.x;
            Out.Y = e.button.y;
            Out.Button = e.button.button == SDL_BUTTON_RIGHT    ? mbRight
                         : e.button.button == SDL_BUTTON_MIDDLE ? mbMiddle
                                                                : mbLeft;
            Out.Shift = CurrentShift();
            // Extra buttons number above the right one and are dropped, although the line for
            // Button has set them to mbLeft.
            return e.button.button <= SDL_BUTTON_RIGHT;
        case SDL_MOUSEWHEEL:
            Out.Kind = bekMouseWheel;
            Out.Window = e.wheel.windowID;
            // Natural scrolling reports the fingers' direction; the delta is the wheel's.
            Out.WheelDelta = (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y) * 120;
            Out.Shift = CurrentShift();
            // The position is asked for separately, so it is where the pointer is now, not where
            // it was when the wheel turned.
            SDL_GetMouseState(&Out.X, &Out.Y);
            return true;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            Out.Kind = e.type == SDL_KEYDOWN ? bekKeyDown : bekKeyUp;
            Out.Window = e.key.windowID;
            Out.Key = VirtualKey(e.key.keysym.sym);
            Out.Shift = ShiftOf(e.key.keysym.mod, SDL_GetMouseState(nullptr, nullptr));
            Out.Repeat = e.key.repeat != 0;
            // Keys without a virtual code, such as punctuation, send no key event; what they type
            // still arrives as text input.
            if (Out.Key == 0) return false;
            if (Out.Kind == bekKeyDown)
                if (const Char c = ControlCharacter(Out.Key, Out.Shift)) {
                    // The copy keeps the key, modifiers and repeat flag of the key event. The key
                    // down itself is returned first, and the character follows when its marker is
                    // polled.
                    FPendingChars.push_back(Out);
                    FPendingChars.back().Kind = bekChar;
                    FPendingChars.back().Character = c;
                    QueuePending();
                }
            return true;
        }
        case SDL_TEXTINPUT: {
            // One character can take several UTF-8 bytes but becomes one event: the two bytes of é
            // turn into the single byte 0xE9.
            const std::string text = Utf8ToCp1252(e.text.text);
            for (const char c : text) {
                TBackendEvent ch;
                ch.Kind = bekChar;
                ch.Window = e.text.windowID;
                ch.Character = c;
                ch.Shift = CurrentShift();
                FPendingChars.push_back(ch);
                QueuePending();
            }
            return false;
        }
        case SDL_WINDOWEVENT:
            Out.Window = e.window.windowID;
            switch (e.window.event) {
            case SDL_WINDOWEVENT_CLOSE:
                // Only reports the request; the window stays until DestroyWindow is called.
                Out.Kind = bekClose;
                return true;
            // SDL sends this for size changes made by the program too, so SetWindowBounds can lead
            // to a bekResized.
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                Out.Kind = bekResized;
                Out.Width = e.window.data1;
                Out.Height = e.window.data2;
                return true;
            case SDL_WINDOWEVENT_MOVED:
                Out.Kind = bekMoved;
                Out.X = e.window.data1;
                Out.Y = e.window.data2;
                return true;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                Out.Kind = bekActivated;
                return true;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                Out.Kind = bekDeactivated;
                return true;
            case SDL_WINDOWEVENT_EXPOSED:
                Out.Kind = bekExposed;
                return true;
            case SDL_WINDOWEVENT_LEAVE:
                Out.Kind = bekMouseLeave;
                return true;
            default:
                return false;
            }
        default:
            // Each marker releases the oldest waiting character. Characters and markers are added
            // in pairs, so both queues run in the same order.
            if (e.type == FPendingEvent && !FPendingChars.empty()) {
                Out = FPendingChars.front();
                FPendingChars.erase(FPendingChars.begin());
                return true;
            }
            return false;
        }
    }

    // Characters are delivered after the key event that typed them, one queued SDL event each, so
    // that they keep their place among the events that follow.
    void QueuePending() {
        SDL_Event e{};
        e.type = FPendingEvent;
        SDL_PushEvent(&e);
    }

    std::map<TWindowId, SDL_Window*> FWindows;
    std::map<SDL_SystemCursor, SDL_Cursor*> FCursors;
    // Characters in typing order, each waiting for its FPendingEvent marker to come round.
    std::vector<TBackendEvent> FPendingChars;
    Uint32 FWakeEvent = 0;
    Uint32 FPendingEvent = 0;
    // Opens the audio device on the first beep; a machine without one is asked once only.
    bool OpenAudio() {
        if (FAudio || FAudioTried) return FAudio != 0;
        // Set before the attempt, so a failure at any step below is final and later beeps return
        // at once.
        FAudioTried = true;
        if (!SoundDevicePresent() || SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        SDL_AudioSpec want{}, have{};
        want.freq = 22050;
        want.format = AUDIO_S16SYS;
        want.channels = 1;
        want.samples = 1024;
        // Allowing no changes makes SDL convert to the hardware's format itself, so the 16-bit
        // mono samples from Beep fit. The spec has no callback, as SDL_QueueAudio requires.
        FAudio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (!FAudio) return false;
        FAudioRate = have.freq;
        // SDL opens devices paused; without this, queued tones would never be heard.
        SDL_PauseAudioDevice(FAudio, 0);
        return true;
    }

    SDL_AudioDeviceID FAudio = 0;
    bool FAudioTried = false;
    int FAudioRate = 22050;
};

} // namespace

} // namespace fw

// C linkage keeps the exported name plain, so that LoadSdlBackend can look it up by that string.
// The caller takes ownership of the returned object. If Start fails, the unique_ptr destroys the
// half-started back end and the caller gets null.
extern "C" fw::TBackend* fwCreateSdlBackend() {
    auto backend = std::make_unique<fw::TSdlBackend>();
    if (!backend->Start()) return nullptr;
    return backend.release();
}
