// TBitmap: a raster picture with a canvas. The pixels are always kept at 32 bits; PixelFormat is
// the format the bitmap is stored in (an indexed format maps the pixels to its palette) and was
// loaded from. BMP streams and files; named bitmaps from the program's embedded resources.
#pragma once

#include "framework/graphics/canvas.h"
#include "framework/graphics/codecs/codecs.h"
#include "framework/graphics/graphic.h"
#include "framework/graphics/resources.h"

namespace fw {

enum TPixelFormat : Byte {
    pfDevice, // the display's format: stored as 24 bits
    pf1bit,
    pf4bit,
    pf8bit,
    pf15bit, // stored as 24 bits
    pf16bit, // stored as 24 bits
    pf24bit,
    pf32bit,
    pfCustom, // stored as 24 bits
};

enum TTransparentMode : Byte {
    tmAuto,  // the transparent colour is the bottom-left pixel's
    tmFixed, // the transparent colour is TransparentColor
};

class TBitmap : public TRasterGraphic {
    FW_CLASS(TBitmap, TRasterGraphic)

public:
    TBitmap();
    ~TBitmap() override;

    // Keeps the pixels that still fit; new ones are black. The canvas's clipping starts afresh.
    void SetSize(int AWidth, int AHeight) override;

    TCanvas* Canvas() const { return FCanvas; }

    TPixelFormat PixelFormat() const { return FPixelFormat; }
    // An indexed format without a palette gets the default one of its size.
    void SetPixelFormat(TPixelFormat Value);
    bool Monochrome() const { return FPixelFormat == pf1bit; }

    TColor TransparentColor() const;
    // clDefault goes back to the automatic colour; any other colour fixes it.
    void SetTransparentColor(TColor Value);
    TTransparentMode TransparentMode() const { return FTransparentMode; }
    void SetTransparentMode(TTransparentMode Value);

    // Drawing through the palette is skipped (only meaningful on palette devices).
    bool IgnorePalette() const { return FIgnorePalette; }
    void SetIgnorePalette(bool Value);
    HPALETTE Palette() const override { return FPalette.Colors.empty() ? nullptr : &FPalette; }
    // Takes a copy of the entries; the pixels are mapped to them in an indexed format.
    void SetPalette(HPALETTE Value);

    void Assign(TPersistent* Source) override;
    void LoadFromStream(TStream* Stream) override;
    void SaveToStream(TStream* Stream) override;
    // A BMP or PNG resource; a missing name raises EResNotFound.
    void LoadFromResourceName(HINSTANCE Instance, const String& ResName);

protected:
    void Draw(TCanvas* ACanvas, const TRect& Rect) override;

private:
    void LoadDecoded(TDecodedImage Image);
    // An indexed format gets a palette that fits it and pixels taken from that palette.
    void FitToPalette();

    TCanvas* FCanvas;
    TPixelFormat FPixelFormat = pfDevice;
    TPaletteEntries FPalette;
    TColor FTransparentColor = clDefault;
    TTransparentMode FTransparentMode = tmAuto;
    bool FIgnorePalette = false;
};

// The palette an indexed format gets when none is given: black and white, the 16 VGA colours,
// or those and a 6 x 6 x 6 colour cube and greys.
std::vector<TColor> DefaultPalette(int BitsPerPixel);

} // namespace fw
