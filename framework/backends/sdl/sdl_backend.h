// TSdlBackend: real windows, mouse, keyboard, text input, cursors and the clipboard through SDL2.
// It is a module of its own (libfw_sdl.so), loaded only when the SDL back end is chosen, so that
// a program that runs headless needs no SDL2.
#pragma once

#include "framework/backends/backend.h"

// The module's one entry: a started SDL2 back end the caller owns, or nullptr when there is no
// display to start it on.
extern "C" fw::TBackend* fwCreateSdlBackend();
