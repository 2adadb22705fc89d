// TFontFace: an installed face opened at one size, style and angle, with the glyphs it has
// rasterised. Faces are cached per logical font and glyphs per face and character, so the text
// routines (framework/graphics/text_render.h) pay for FreeType once per glyph shape.
#pragma once

#include "framework/core/types.h"
#include "framework/graphics/font.h"
#include "framework/graphics/font_lookup.h"
#include "framework/graphics/text_render.h"

#include <array>
#include <memory>
#include <vector>

struct FT_FaceRec_;

namespace fw {

// One rasterised character, already turned by the face's angle. Coverage holds Width x Rows
// bytes (0 transparent to 255 solid); its top-left pixel sits at (Left, Top) from the pen position
// on the baseline, y growing downwards.
struct TGlyph {
    std::vector<Byte> Coverage;
    int Width = 0;
    int Rows = 0;
    int Left = 0;
    int Top = 0;
    // Along the (unturned) baseline, in whole pixels.
    int Advance = 0;
    unsigned Index = 0;
    bool Loaded = false;
};

class TFontFace {
public:
    // The cached face for a logical font (underline and strike-out do not select a face), valid
    // until the next call: a full cache is emptied to make room.
    static TFontFace& For(const TLogFont& LogFont);

    explicit TFontFace(const TLogFont& LogFont);
    TFontFace(const TFontFace&) = delete;
    TFontFace& operator=(const TFontFace&) = delete;
    ~TFontFace();

    // Metrics of the face as opened; the weight (bold faces serve every weight from 700 up), the
    // underline and the strike-out flags are the caller's.
    const TTextMetric& Metric() const { return FMetric; }
    const TTextLines& Lines() const { return FLines; }

    // Whether glyphs are turned (bitmap faces, like the classic raster fonts, never are), and the
    // cosine and sine of the angle they are turned by (1 and 0 when they are not).
    bool Turned() const { return FTurned; }
    double Cos() const { return FCos; }
    double Sin() const { return FSin; }

    const TGlyph& Glyph(Byte Char);
    // The kerning between two characters, in whole pixels (negative: closer).
    int Kerning(Byte Left, Byte Right);

private:
    void OpenScalable(const TFaceChoice& Choice, const TLogFont& LogFont);
    // False, with nothing opened, when no strike has the asked height.
    bool OpenBitmap(const TFaceChoice& Choice, const TLogFont& LogFont);
    void Rasterise(TGlyph& Glyph, Byte Char);

    struct TCloser {
        void operator()(FT_FaceRec_* Face) const;
    };
    std::unique_ptr<FT_FaceRec_, TCloser> FFace;
    bool FScalable = true;
    bool FKerning = false;
    bool FSynthesizeBold = false;
    bool FSynthesizeItalic = false;
    // Synthesised bold: outline emboldening in 26.6 pixels, and the pixels it adds to advances.
    long FBoldStrength = 0;
    int FBoldAdvance = 0;
    bool FTurned = false;
    double FCos = 1;
    double FSin = 0;
    TTextMetric FMetric;
    TTextLines FLines;
    std::array<TGlyph, 256> FGlyphs;
    // Kerning per character pair, filled as pairs are met; UnknownKerning until then.
    static constexpr signed char UnknownKerning = -128;
    std::vector<signed char> FKerningPairs;
};

// Unicode code point of a Windows-1252 byte. The five bytes the code page leaves undefined map to
// the C1 controls of the same value.
unsigned CodePointOf(Byte Char);

} // namespace fw
