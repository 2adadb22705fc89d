// The description library, loaded by module name as the about box loads it.
#include "framework/core/dynlib.h"
#include "framework/core/settings.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Byte 0 holds the length and the text starts at byte 1, with no terminator needed.
std::string Text(const unsigned char* Buffer) {
    return std::string(reinterpret_cast<const char*>(Buffer + 1), Buffer[0]);
}

} // namespace

TEST(DescriptionLibrary, FillsLengthPrefixedBuffers) {
    fw::SetPluginDirectory(VANTIC_PLUGIN_DIR);
    fw::HMODULE Module = fw::LoadLibrary("VEVAVADA.DLL");
    ASSERT_NE(Module, nullptr);
    auto Describe =
        reinterpret_cast<void (*)(unsigned char*, std::int32_t)>(fw::GetProcAddress(Module, "ComponentDesc"));
    auto Support = reinterpret_cast<void (*)(unsigned char*)>(fw::GetProcAddress(Module, "SupportSales"));
    ASSERT_TRUE(Describe && Support);
    // One length byte and up to 255 characters fill exactly 256 bytes.
    unsigned char Buffer[256];
    std::set<std::string> Seen;
    for (std::int32_t Number = 1; Number <= 32; ++Number) {
        // The buffer is reused for each number, so Text copies it before the next call overwrites
        // it.
        Describe(Buffer, Number);
        EXPECT_GT(Buffer[0], 40) << Number;
        EXPECT_TRUE(Seen.insert(Text(Buffer)).second) << "each component its own text: " << Number;
    }
    Describe(Buffer, 8);
    EXPECT_NE(Text(Buffer).find("grid"), std::string::npos) << "number 8 is the grid";
    // The first number past 32 must reset the length to 0; otherwise the grid's text would still
    // be read.
    Describe(Buffer, 33);
    EXPECT_EQ(Buffer[0], 0) << "a class outside the list: the about box's own fallback";
    Support(Buffer);
    EXPECT_NE(Text(Buffer).find("DB Vantic"), std::string::npos);
    // The module is freed last, because both function pointers lead into it.
    fw::FreeLibrary(Module);
}
