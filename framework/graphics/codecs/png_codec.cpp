#include "framework/graphics/codecs/codecs.h"

#include "framework/core/exceptions.h"

#include <bit>
#include <cstring>
#include <png.h>

namespace fw {

namespace {

// png_image frees its reader state on failure and on finish; this frees it on an early exit too.
struct TPngImage {
    png_image Image;
    TPngImage() {
        std::memset(&Image, 0, sizeof Image);
        Image.version = PNG_IMAGE_VERSION;
    }
    ~TPngImage() { png_image_free(&Image); }
};

[[noreturn]] void Fail(const png_image& Image) {
    throw EInvalidGraphic(std::string("Invalid graphic format: ") + Image.message);
}

} // namespace

bool IsPng(std::span<const Byte> Data) {
    return Data.size() >= 8 && png_sig_cmp(Data.data(), 0, 8) == 0;
}

TSurface ReadPng(std::span<const Byte> Data) {
    if (!IsPng(Data)) throw EInvalidGraphic("Invalid graphic format: not a PNG image");
    TPngImage png;
    if (!png_image_begin_read_from_memory(&png.Image, Data.data(), Data.size())) Fail(png.Image);
    const std::int64_t pixels = std::int64_t(png.Image.width) * png.Image.height;
    if (png.Image.width == 0 || png.Image.height == 0 || pixels > MaxImagePixels ||
        png.Image.width > 0x7FFFFFFF / 4)
        throw EInvalidGraphic("Invalid graphic format: image too large");
    // Deflate expands at most 1032 times and a pixel takes at least a bit, so larger claims are lies.
    if (pixels > std::int64_t(Data.size()) * 1032 * 8)
        throw EInvalidGraphic("Invalid graphic format: the image data is too short for its size");
    // Surface words are 0xAARRGGBB, which is B, G, R, A in memory on the hosts we build for.
    static_assert(std::endian::native == std::endian::little);
    png.Image.format = PNG_FORMAT_BGRA;
    TSurface result(static_cast<int>(png.Image.width), static_cast<int>(png.Image.height), 0);
    if (!png_image_finish_read(&png.Image, nullptr, result.Bits(), 0, nullptr)) Fail(png.Image);
    return result;
}

TBytes WritePng(const TSurface& Image) {
    if (Image.Width() == 0 || Image.Height() == 0)
        throw EInvalidGraphic("Invalid graphic format: cannot write an empty image");
    TPngImage png;
    png.Image.width = static_cast<png_uint_32>(Image.Width());
    png.Image.height = static_cast<png_uint_32>(Image.Height());
    png.Image.format = PNG_FORMAT_BGRA;
    png_alloc_size_t size = 0;
    if (!png_image_write_get_memory_size(png.Image, size, 0, Image.Bits(), 0, nullptr)) Fail(png.Image);
    TBytes result(size);
    if (!png_image_write_to_memory(&png.Image, result.data(), &size, 0, Image.Bits(), 0, nullptr))
        Fail(png.Image);
    result.resize(size);
    return result;
}

} // namespace fw
