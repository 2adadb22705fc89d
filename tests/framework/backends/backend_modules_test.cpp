// What a run-time program loads: the headless back end needs neither SDL2 nor the designer.
#include "framework/backends/backend.h"
#include "framework/core/dynlib.h"

#include <gtest/gtest.h>

namespace fw {
namespace {

TEST(BackendModules, AHeadlessProgramLoadsNeitherSdlNorTheDesigner) {
    SetBackend(CreateBackend("headless"));
    EXPECT_EQ(Backend().Name(), "headless");
    ASSERT_NE(GetModuleHandle("fw"), nullptr); // the query sees what is loaded
    for (const char* module : {"libSDL2-2.0.so.0", "fw_sdl", "fw_designer"})
        EXPECT_EQ(GetModuleHandle(module), nullptr) << module;
}

} // namespace
} // namespace fw
