/*
 * Holds a picture as 32-bit pixels in one surface, whatever the pixel format says; the format
 * gives the depth used for saving and for fitting colours to a palette. Callers paint through a
 * canvas bound to that surface, load decoded BMP or PNG data, or copy from another graphic.
 * Setting a format or palette of 8 bits or fewer rewrites the stored pixels, while drawing on a
 * low-colour device only remaps a temporary copy.
 */
#include "framework/graphics/bitmap.h"

#include "framework/core/class_impl.h"

#include <unordered_map>

namespace fw {

FW_IMPLEMENT_CLASS(TBitmap)

namespace {

int BitsOf(TPixelFormat Format) {
    switch (Format) {
    case pf1bit:
        return 1;
    case pf4bit:
        return 4;
    case pf8bit:
        return 8;
    case pf32bit:
        return 32;
    // pf16bit lands here too: a bitmap loaded from 16-bit data keeps that format but is saved with
    // 24 bits.
    default:
        return 24;
    }
}

TPixelFormat FormatOf(int BitsPerPixel) {
    switch (BitsPerPixel) {
    case 1:
        return pf1bit;
    case 4:
        return pf4bit;
    case 8:
        return pf8bit;
    case 16:
        return pf16bit;
    case 32:
        return pf32bit;
    default:
        return pf24bit;
    }
}

std::vector<std::uint32_t> ToPixels(const std::vector<TColor>& Colors) {
    std::vector<std::uint32_t> pixels;
    for (TColor c : Colors) pixels.push_back(RGBToARGB(c));
    return pixels;
}

} // namespace

std::vector<TColor> DefaultPalette(int BitsPerPixel) {
    if (BitsPerPixel == 1) return {clBlack, clWhite};
    std::vector<TColor> colors(VgaColors().begin(), VgaColors().end());
    if (BitsPerPixel == 4) return colors;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                colors.push_back(
                    RGB(static_cast<Byte>(r * 51), static_cast<Byte>(g * 51), static_cast<Byte>(b * 51)));
    // The 16 VGA colours and the 6 x 6 x 6 cube (steps of 51, from 0 to 255) make 232 entries; 24
    // greys from 10 to 240 fill the table to 256.
    for (int i = 1; colors.size() < 256; ++i) {
        const Byte level = static_cast<Byte>(i * 10);
        colors.push_back(RGB(level, level, level));
    }
    return colors;
}

TBitmap::TBitmap() : FCanvas(new TCanvas(&FSurface)) {
    // Drawing on the canvas is passed on as a change of the bitmap itself.
    FCanvas->OnChange = [this](TObject* Sender) { Changed(Sender); };
}

TBitmap::~TBitmap() {
    delete FCanvas;
}

void TBitmap::SetSize(int AWidth, int AHeight) {
    AWidth = std::max(AWidth, 0);
    AHeight = std::max(AHeight, 0);
    if (AWidth == Width() && AHeight == Height()) return;
    FSurface.Resize(AWidth, AHeight, 0xFF000000u);
    // The canvas is given the surface again whenever its contents are replaced as a whole; Assign
    // and LoadDecoded do the same.
    FCanvas->SetSurface(&FSurface);
    Changed(this);
}

void TBitmap::SetPixelFormat(TPixelFormat Value) {
    if (FPixelFormat == Value) return;
    FPixelFormat = Value;
    // Going above 8 bits drops the palette, but the pixels keep the colours an earlier fit gave
    // them.
    if (BitsOf(Value) > 8) FPalette.Colors.clear();
    FitToPalette();
    Changed(this);
}

void TBitmap::FitToPalette() {
    const int bits = BitsOf(FPixelFormat);
    if (bits > 8) return;
    // A palette that is too long is replaced, not cut: at pf4bit the limit is 1 << 4 = 16, so 20
    // colours give way to the default ones while 10 are kept.
    if (FPalette.Colors.empty() || FPalette.Colors.size() > (1u << bits))
        FPalette.Colors = DefaultPalette(bits);
    const std::vector<std::uint32_t> palette = ToPixels(FPalette.Colors);
    for (int y = 0; y < Height(); ++y) {
        std::uint32_t* row = FSurface.Scanline(y);
        // The nearest colour overwrites the pixel in place, so the original colour cannot be
        // recovered by raising the depth later.
        for (int x = 0; x < Width(); ++x) row[x] = palette[NearestPaletteIndex(palette, row[x])];
    }
}

TColor TBitmap::TransparentColor() const {
    if (FTransparentMode == tmFixed && FTransparentColor != clDefault) return FTransparentColor;
    // Without this test an empty bitmap would be read at row -1 below, where the bottom-left pixel
    // supplies the automatic colour.
    if (Empty()) return clDefault;
    return ARGBToColor(FSurface.Pixel(0, Height() - 1));
}

void TBitmap::SetTransparentColor(TColor Value) {
    // The colour decides the mode: clDefault means automatic, any other value fixes it.
    const TTransparentMode mode = Value == clDefault ? tmAuto : tmFixed;
    if (FTransparentColor == Value && FTransparentMode == mode) return;
    FTransparentColor = Value;
    FTransparentMode = mode;
    Changed(this);
}

void TBitmap::SetTransparentMode(TTransparentMode Value) {
    if (FTransparentMode == Value) return;
    FTransparentMode = Value;
    // A fixed mode starts from the colour the automatic one shows.
    if (Value == tmFixed && FTransparentColor == clDefault) FTransparentColor = TransparentColor();
    // Forgetting the fixed colour makes a later switch to tmFixed sample the bitmap afresh.
    if (Value == tmAuto) FTransparentColor = clDefault;
    Changed(this);
}

void TBitmap::SetIgnorePalette(bool Value) {
    if (FIgnorePalette == Value) return;
    FIgnorePalette = Value;
    Changed(this);
}

void TBitmap::SetPalette(HPALETTE Value) {
    // A null handle empties the palette, and at 8 bits or fewer the fit below then installs the
    // default one.
    FPalette.Colors = Value ? Value->Colors : std::vector<TColor>{};
    FitToPalette();
    Changed(this);
}

void TBitmap::Assign(TPersistent* Source) {
    if (auto* bitmap = dynamic_cast<TBitmap*>(Source)) {
        if (bitmap == this) return;
        FSurface = bitmap->FSurface;
        FCanvas->SetSurface(&FSurface);
        FPixelFormat = bitmap->FPixelFormat;
        FPalette = bitmap->FPalette;
        FTransparentColor = bitmap->FTransparentColor;
        FTransparentMode = bitmap->FTransparentMode;
        FIgnorePalette = bitmap->FIgnorePalette;
        SetTransparent(bitmap->Transparent());
        Changed(this);
        return;
    }
    if (auto* graphic = dynamic_cast<TGraphic*>(Source)) {
        // Another kind of picture is drawn onto a white bitmap of its size.
        TSurface surface(graphic->Width(), graphic->Height());
        FSurface = std::move(surface);
        FCanvas->SetSurface(&FSurface);
        FPixelFormat = pf24bit;
        FPalette.Colors.clear();
        // Must follow SetSurface, since the canvas paints into the new surface.
        FCanvas->Draw(0, 0, graphic);
        Changed(this);
        return;
    }
    // A null source fails both casts and ends here; the size becomes 0 x 0 while format and
    // palette stay.
    if (!Source) {
        SetSize(0, 0);
        return;
    }
    inherited::Assign(Source);
}

void TBitmap::LoadDecoded(TDecodedImage Image) {
    FSurface = std::move(Image.Pixels);
    FCanvas->SetSurface(&FSurface);
    FPixelFormat = FormatOf(Image.BitsPerPixel);
    FPalette.Colors.clear();
    for (std::uint32_t p : Image.Palette) FPalette.Colors.push_back(ARGBToColor(p));
    Changed(this);
}

void TBitmap::LoadFromStream(TStream* Stream) {
    LoadDecoded(ReadBmp(ReadStreamBytes(Stream)));
}

void TBitmap::SaveToStream(TStream* Stream) {
    // An empty bitmap writes no bytes at all, not even a header.
    if (Empty()) return;
    const std::vector<std::uint32_t> palette = ToPixels(FPalette.Colors);
    WriteStreamBytes(Stream, WriteBmp(FSurface, BitsOf(FPixelFormat), palette));
}

void TBitmap::LoadFromResourceName(HINSTANCE Instance, const String& ResName) {
    const std::span<const Byte> data = LoadResource(Instance, ResName);
    // The data itself tells the two formats apart; a PNG is always treated as 32-bit with no
    // palette.
    if (IsPng(data)) {
        LoadDecoded({ReadPng(data), 32, {}});
        return;
    }
    LoadDecoded(ReadBmp(data));
}

// A palette device shows only its static colours and those of the palette realised in it: the
// bitmap realises its own unless it ignores it, and otherwise gets whatever the canvas holds.
void TBitmap::Draw(TCanvas* ACanvas, const TRect& Rect) {
    const TSurface* source = &FSurface;
    TSurface shown;
    std::uint32_t transparent = ColorToARGB(TransparentColor());
    if (DeviceColorDepth() <= 8) {
        const HPALETTE realised = !FIgnorePalette && Palette() ? Palette() : ACanvas->Palette();
        std::unordered_map<std::uint32_t, std::uint32_t> nearest;
        auto toDevice = [&](std::uint32_t Pixel) {
            // Each distinct colour is looked up once per draw. The mask drops alpha from the key,
            // so 0x80FF0000 and 0xFFFF0000 share one entry.
            auto [it, added] = nearest.try_emplace(Pixel & 0xFFFFFF);
            if (added) it->second = RGBToARGB(GetNearestColor(ARGBToColor(Pixel), realised));
            return it->second;
        };
        // The copy takes the device colours, so the bitmap's own pixels survive for other devices
        // and for saving.
        shown = FSurface;
        for (int y = 0; y < shown.Height(); ++y) {
            std::uint32_t* row = shown.Scanline(y);
            for (int x = 0; x < shown.Width(); ++x) row[x] = toDevice(row[x]);
        }
        // The transparent colour goes through the same mapping, or it would no longer match the
        // remapped pixels.
        transparent = toDevice(transparent);
        source = &shown;
    }
    if (Transparent())
        ACanvas->DrawSurface(Rect, *source, source->BoundsRect(), sbTransparentColor, transparent);
    else
        ACanvas->DrawSurface(Rect, *source, source->BoundsRect());
}

} // namespace fw
