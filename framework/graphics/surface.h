// TSurface: a 32-bit raster that everything visible is drawn into. Pixels are 0xAARRGGBB words,
// rows top to bottom without padding; alpha is 0xFF for opaque pixels.
#pragma once

#include "framework/core/geometry.h"
#include "framework/graphics/colors.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace fw {

// An RGB colour (0x00BBGGRR) as an opaque surface pixel, and back.
constexpr std::uint32_t RGBToARGB(TColor RGBColor) {
    return 0xFF000000u | static_cast<std::uint32_t>(GetRValue(RGBColor)) << 16 |
           static_cast<std::uint32_t>(GetGValue(RGBColor)) << 8 | GetBValue(RGBColor);
}
constexpr TColor ARGBToColor(std::uint32_t Pixel) {
    return RGB(static_cast<Byte>(Pixel >> 16), static_cast<Byte>(Pixel >> 8), static_cast<Byte>(Pixel));
}
// Any colour, system colours resolved, as an opaque surface pixel.
inline std::uint32_t ColorToARGB(TColor Color) {
    return RGBToARGB(ColorToRGB(Color));
}

class TSurface {
public:
    TSurface() = default;
    TSurface(int Width, int Height, std::uint32_t Fill = 0xFFFFFFFF) { SetSize(Width, Height, Fill); }

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    TRect BoundsRect() const { return {0, 0, FWidth, FHeight}; }

    // Resizes and fills; the previous pixels are gone.
    void SetSize(int Width, int Height, std::uint32_t Fill = 0xFFFFFFFF) {
        FWidth = Width > 0 ? Width : 0;
        FHeight = Height > 0 ? Height : 0;
        FPixels.assign(static_cast<std::size_t>(FWidth) * FHeight, Fill);
    }

    // Resizes keeping the pixels that still fit; the new ones get Fill.
    void Resize(int Width, int Height, std::uint32_t Fill) {
        TSurface resized(Width, Height, Fill);
        for (int y = 0; y < std::min(resized.FHeight, FHeight); ++y)
            std::copy_n(Scanline(y), std::min(resized.FWidth, FWidth), resized.Scanline(y));
        *this = std::move(resized);
    }

    std::uint32_t* Scanline(int Y) { return FPixels.data() + static_cast<std::size_t>(Y) * FWidth; }
    const std::uint32_t* Scanline(int Y) const {
        return FPixels.data() + static_cast<std::size_t>(Y) * FWidth;
    }
    std::uint32_t* Bits() { return FPixels.data(); }
    const std::uint32_t* Bits() const { return FPixels.data(); }

    bool Contains(int X, int Y) const { return X >= 0 && Y >= 0 && X < FWidth && Y < FHeight; }
    std::uint32_t Pixel(int X, int Y) const { return Scanline(Y)[X]; }
    void SetPixel(int X, int Y, std::uint32_t Value) { Scanline(Y)[X] = Value; }

    // PNG files with alpha; failures raise EFOpenError/EFCreateError or EInvalidGraphic.
    void SaveToPNG(const std::string& FileName) const;
    void LoadFromPNG(const std::string& FileName);

    bool operator==(const TSurface&) const = default;

private:
    int FWidth = 0;
    int FHeight = 0;
    std::vector<std::uint32_t> FPixels;
};

} // namespace fw
