// TButtonGlyph: the picture and caption of the bitmap and speed buttons. The glyph bitmap holds
// NumGlyphs images side by side (up, disabled, down, held down); its bottom-left pixel's colour
// is transparent. Without a disabled image one is embossed from the up image. Layout, Margin and
// Spacing place the glyph and the caption: a margin of -1 centres both, a spacing of -1 spreads
// them evenly.
#pragma once

#include "framework/core/events.h"
#include "framework/graphics/bitmap.h"

#include <string>

namespace fw {

FW_ENUM(TButtonLayout, Byte,
        {
            blGlyphLeft,
            blGlyphRight,
            blGlyphTop,
            blGlyphBottom,
        })

enum TButtonState : Byte {
    bsUp,
    bsDisabled,
    bsDown,
    bsExclusive, // held down in a group
};

using TNumGlyphs = int;

class TButtonGlyph {
public:
    TButtonGlyph();
    ~TButtonGlyph();
    TButtonGlyph(const TButtonGlyph&) = delete;
    TButtonGlyph& operator=(const TButtonGlyph&) = delete;

    TBitmap* Glyph() const { return FGlyph; }
    void SetGlyph(TBitmap* Value) { FGlyph->Assign(Value); }
    TNumGlyphs NumGlyphs() const { return FNumGlyphs; }
    void SetNumGlyphs(TNumGlyphs Value);
    bool Empty() const { return FGlyph->Width() == 0 || FGlyph->Height() == 0; }
    TSize ImageSize() const;
    // Fires when the bitmap changes.
    TNotifyEvent& OnChange() { return FGlyph->OnChange; }

    // Draws glyph and caption in Client, moved by Offset (a pressed button's shift).
    void Draw(TCanvas* Canvas, const TRect& Client, TPoint Offset, const std::string& Caption,
              TButtonLayout Layout, int Margin, int Spacing, TButtonState State, bool Enabled) const;
    // Draws the image for State with its top-left at (X, Y).
    void DrawImage(TCanvas* Canvas, int X, int Y, TButtonState State) const;

private:
    TBitmap* FGlyph;
    TNumGlyphs FNumGlyphs = 1;
};

} // namespace fw
