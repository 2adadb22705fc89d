// Feeds arbitrary bytes to the PNG reader: it either decodes or raises EInvalidGraphic.
#include "framework/core/exceptions.h"
#include "framework/graphics/codecs/codecs.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    try {
        fw::ReadPng({Data, Size});
    } catch (const fw::EInvalidGraphic&) {
    }
    return 0;
}
