// Feeds arbitrary bytes to the BMP reader: it either decodes or raises EInvalidGraphic.
#include "framework/core/exceptions.h"
#include "framework/graphics/codecs/codecs.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    try {
        const fw::TDecodedImage image = fw::ReadBmp({Data, Size});
        // What was read must also write.
        std::vector<std::uint32_t> palette = image.Palette;
        fw::WriteBmp(image.Pixels, image.BitsPerPixel == 16 ? 24 : image.BitsPerPixel, palette);
    } catch (const fw::EInvalidGraphic&) {
    }
    return 0;
}
