#include "framework/backends/backend.h"

#include "framework/backends/headless/headless_backend.h"
#include "framework/backends/sdl/sdl_backend.h"

#include "framework/core/keys.h"

#include <cstdlib>

namespace fw {

namespace {

std::unique_ptr<TBackend>& Current() {
    static std::unique_ptr<TBackend> backend;
    return backend;
}

bool DisplayPresent() {
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

} // namespace

std::unique_ptr<TBackend> CreateBackend(const std::string& Name) {
    if (Name == "headless") return std::make_unique<THeadlessBackend>();
    if (Name == "sdl") return CreateSdlBackend();
    return nullptr;
}

TBackend& Backend() {
    std::unique_ptr<TBackend>& backend = Current();
    if (!backend) {
        const char* chosen = std::getenv("VANTIC_BACKEND");
        const std::string name = chosen && *chosen ? chosen : DisplayPresent() ? "sdl" : "headless";
        backend = CreateBackend(name);
        if (!backend) backend = std::make_unique<THeadlessBackend>();
    }
    return *backend;
}

void SetBackend(std::unique_ptr<TBackend> Value) {
    Current() = std::move(Value);
}

void MessageBeep(unsigned Type) {
    Backend().Beep(Type);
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
