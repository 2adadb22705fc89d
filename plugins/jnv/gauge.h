// Progress of the engine's long calls (creating a table, packing, building an order), posted to
// the window jn_SetGaugeHook named as key-down messages whose 16-bit key code is the negated
// percentage. A report of 0 % carries no key code and is not posted.
#pragma once

#include "engine/dbi.h"

#include <cstdint>

namespace jnv {

void SetGaugeWindow(std::uintptr_t Window);
std::uintptr_t GaugeWindow();

// For one engine call: puts the gauge in as the engine's progress callback and restores the one
// that was registered before (an application's own progress display) when it goes.
class TGaugeScope {
public:
    TGaugeScope();
    ~TGaugeScope();
    TGaugeScope(const TGaugeScope&) = delete;
    TGaugeScope& operator=(const TGaugeScope&) = delete;

private:
    std::uintptr_t FClientData = 0;
    std::uint16_t FBufferLength = 0;
    void* FBuffer = nullptr;
    engine::pfDBICallBack FCallback = nullptr;
    engine::CBPROGRESSDesc FReport;
};

} // namespace jnv
