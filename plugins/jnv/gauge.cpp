/*
 * Passes the engine's progress reports on to one process-wide window while a scope object lives.
 * The constructor saves the callback it finds before registering Report, so that the destructor
 * can put it back.
 */
#include "plugins/jnv/gauge.h"

#include "framework/controls/messages.h"
#include "framework/forms/post_message.h"

namespace jnv {

using namespace engine;

namespace {

std::uintptr_t TheGaugeWindow = 0;

CBRType Report(CBType, std::uintptr_t, void* Info) {
    const int Percent = static_cast<const CBPROGRESSDesc*>(Info)->iPercentDone;
    // 45 % goes out as key code 65491, which is 65536 - 45; negative percentages are dropped too.
    if (TheGaugeWindow && Percent > 0)
        fw_PostMessage(TheGaugeWindow, fw::WM_KEYDOWN, std::uint16_t(-Percent), 0);
    return cbrCONTINUE;
}

} // namespace

void SetGaugeWindow(std::uintptr_t Window) {
    TheGaugeWindow = Window;
}

std::uintptr_t GaugeWindow() {
    return TheGaugeWindow;
}

TGaugeScope::TGaugeScope() {
    DbiGetCallBack(0, cbGENPROGRESS, FClientData, FBufferLength, FBuffer, FCallback);
    if (TheGaugeWindow) DbiRegisterCallBack(0, cbGENPROGRESS, 0, sizeof FReport, &FReport, Report);
}

TGaugeScope::~TGaugeScope() {
    if (TheGaugeWindow) DbiRegisterCallBack(0, cbGENPROGRESS, FClientData, FBufferLength, FBuffer, FCallback);
}

} // namespace jnv
