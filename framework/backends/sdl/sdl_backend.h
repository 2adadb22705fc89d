// TSdlBackend: real windows, mouse, keyboard, text input, cursors and the clipboard through SDL2.
#pragma once

#include "framework/backends/backend.h"

#include <memory>

namespace fw {

// A started SDL2 back end, or nullptr when there is no display to start it on.
std::unique_ptr<TBackend> CreateSdlBackend();

} // namespace fw
