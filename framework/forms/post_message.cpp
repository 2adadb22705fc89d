/*
 * The handle is checked before posting; the queued lambda holds copies of the four values, never a
 * control pointer.
 */
#include "framework/forms/post_message.h"

#include "framework/controls/window_manager.h"
#include "framework/forms/application.h"

extern "C" int fw_PostMessage(std::uintptr_t Window, unsigned Message, std::uintptr_t WParam,
                              std::intptr_t LParam) {
    if (!fw::FindControl(Window)) return 0;
    fw::Application()->Post([=] { fw::SendMessage(Window, Message, WParam, LParam); });
    return 1;
}
