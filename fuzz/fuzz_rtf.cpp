// Feeds arbitrary bytes to the RTF reader and writes what it read back out: reading never fails,
// every character gets an attribute that exists, and the written form reads back to the same text.
#include "framework/stdctrls/rich_text.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::string_view rtf(reinterpret_cast<const char*>(Data), Size);
    const fw::TRichText text = fw::ReadRtf(rtf, fw::TRichAttributes{});
    if (text.CharAttributes.size() != text.Text.size()) std::abort();
    for (std::uint16_t a : text.CharAttributes)
        if (a >= text.Attributes.size()) std::abort();
    if (fw::ReadRtf(fw::WriteRtf(text), fw::TRichAttributes{}).Text != text.Text) std::abort();
    return 0;
}
