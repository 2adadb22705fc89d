// The C entry through which a library the program loaded posts a message to one of its windows by
// handle (an engine reporting progress to the window it was given). The message is delivered by
// the application's loop after the messages pending now, through the window's MainWndProc; a
// window that is gone by then gets nothing.
#pragma once

#include <cstdint>

extern "C" {
// 1 when Window names a live window, 0 (nothing posted) otherwise.
int fw_PostMessage(std::uintptr_t Window, unsigned Message, std::uintptr_t WParam, std::intptr_t LParam);
}
