#include "framework/backends/backend.h"

#include "framework/backends/headless/headless_backend.h"
#include "framework/backends/sdl/sdl_backend.h"
#include "framework/core/dynlib.h"
#include "framework/core/keys.h"

#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>

namespace fw {

namespace {

std::unique_ptr<TBackend>& Current() {
    static std::unique_ptr<TBackend> backend;
    return backend;
}

bool DisplayPresent() {
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

// The back-end modules are installed beside the framework's own library. They are loaded by that
// path: the loader's search depends on which library calls dlopen (a sanitizer's, under one).
String ModuleBesideFramework(const char* FileName) {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&CreateBackend), &info) || !info.dli_fname) return FileName;
    return (std::filesystem::path(info.dli_fname).parent_path() / FileName).string();
}

// The SDL back end from its module. The module stays loaded once a back end came from it: the back
// end's code is there.
std::unique_ptr<TBackend> LoadSdlBackend() {
    HMODULE module = LoadLibrary(ModuleBesideFramework("libfw_sdl.so"));
    if (!module) return nullptr;
    using TCreate = decltype(&fwCreateSdlBackend);
    auto create = reinterpret_cast<TCreate>(GetProcAddress(module, "fwCreateSdlBackend"));
    std::unique_ptr<TBackend> backend(create ? create() : nullptr);
    if (!backend) FreeLibrary(module);
    return backend;
}

} // namespace

std::unique_ptr<TBackend> CreateBackend(const std::string& Name) {
    if (Name == "headless") return std::make_unique<THeadlessBackend>();
    if (Name == "sdl") return LoadSdlBackend();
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
