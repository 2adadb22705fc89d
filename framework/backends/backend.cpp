#include "framework/backends/backend.h"

#include "framework/backends/headless/headless_backend.h"
#include "framework/backends/sdl/sdl_backend.h"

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

} // namespace fw
