// Image codecs: BMP and PNG between bytes and 32-bit surfaces. Decoders take untrusted input: a
// malformed image raises EInvalidGraphic and never reads outside its bytes or allocates more than
// MaxImagePixels pixels.
#pragma once

#include "framework/core/streams.h"
#include "framework/core/types.h"
#include "framework/graphics/surface.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace fw {

using TBytes = std::vector<Byte>;

#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
inline constexpr std::int64_t MaxImagePixels = std::int64_t(1) << 20; // keeps fuzzing fast
#else
inline constexpr std::int64_t MaxImagePixels = std::int64_t(1) << 26;
#endif

// A decoded image with the pixel format it was stored in. Indexed images (1, 4 and 8 bits per
// pixel) keep their palette, as opaque ARGB values, so that they can be written back alike.
struct TDecodedImage {
    TSurface Pixels;
    int BitsPerPixel = 32;
    std::vector<std::uint32_t> Palette;
};

bool IsBmp(std::span<const Byte> Data);
TDecodedImage ReadBmp(std::span<const Byte> Data);
// BitsPerPixel 1, 4 or 8 maps each pixel to the nearest of Palette (at most 2^bits entries);
// 24 and 32 store the pixels themselves. A bottom-up file with a BITMAPINFOHEADER.
TBytes WriteBmp(const TSurface& Image, int BitsPerPixel, std::span<const std::uint32_t> Palette = {});

bool IsPng(std::span<const Byte> Data);
TSurface ReadPng(std::span<const Byte> Data);
TBytes WritePng(const TSurface& Image);

// The bytes of a stream from its position to its end, and bytes written at its position.
TBytes ReadStreamBytes(TStream* Stream);
void WriteStreamBytes(TStream* Stream, std::span<const Byte> Data);

// The index of the palette entry nearest to an ARGB pixel.
std::size_t NearestPaletteIndex(std::span<const std::uint32_t> Palette, std::uint32_t Pixel);

} // namespace fw
