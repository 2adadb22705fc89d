// Text measuring and glyph drawing for one run of text (one line, no layout).
//
// A TFont's attributes resolve to an installed face (framework/graphics/font_lookup.h): "Arial",
// "Times New Roman" and "Courier New" to the metric-compatible Liberation faces, "MS Sans Serif"
// and "System" to a bitmap face that reports itself as not TrueType, anything unknown to the
// Liberation face of its pitch (Sans unless fixed or roman). Resolved faces and rendered glyphs are cached
// (keyed by face, size, style, angle and character), so drawing repeated text costs a blend per glyph. Text
// is one byte per character in Windows-1252. Everything here runs on the UI thread only.
//
// Coordinates: a run is placed by the top-left corner of its text cell, (X, Y); the cell is the
// run's extent wide and tmHeight high, with the baseline tmAscent below the top. A font with an
// escapement turns the whole cell counter-clockwise around (X, Y); bitmap faces stay level, as
// raster fonts do. Line layout, alignment and prefix handling belong to the canvas.
#pragma once

#include "framework/core/geometry.h"
#include "framework/core/types.h"
#include "framework/graphics/font.h"
#include "framework/graphics/surface.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace fw {

// Bits of tmPitchAndFamily. TMPF_FIXED_PITCH is set when the font is NOT fixed-pitch, as the classic
// API has it.
inline constexpr Byte TMPF_FIXED_PITCH = 1;
inline constexpr Byte TMPF_VECTOR = 2;
inline constexpr Byte TMPF_TRUETYPE = 4;
inline constexpr Byte TMPF_DEVICE = 8;

// The metrics of a resolved font, in pixels. tmHeight = tmAscent + tmDescent is the cell height;
// tmInternalLeading = tmHeight - the character (em) height.
struct TTextMetric {
    int tmHeight = 0;
    int tmAscent = 0;
    int tmDescent = 0;
    int tmInternalLeading = 0;
    int tmExternalLeading = 0;
    int tmAveCharWidth = 0;
    int tmMaxCharWidth = 0;
    int tmWeight = 0;
    bool tmItalic = false;
    bool tmUnderlined = false;
    bool tmStruckOut = false;
    Byte tmPitchAndFamily = 0;
    TFontCharset tmCharSet = DEFAULT_CHARSET;
};

// Where the font's underline and strike-out bars go, as rows below the top of the text cell.
struct TTextLines {
    int UnderlineTop = 0;
    int UnderlineThickness = 1;
    int StrikeOutTop = 0;
    int StrikeOutThickness = 1;
};

TTextMetric GetTextMetrics(const TFont& Font);
TTextLines GetTextLines(const TFont& Font);

// The size of the run's (unrotated) cell: the sum of the advances with kerning applied, and
// tmHeight. An empty run is 0 wide and still tmHeight high.
TSize TextExtent(const TFont& Font, std::string_view Text);
int TextWidth(const TFont& Font, std::string_view Text);

// For each character, the width of the run up to and including it (kerning included), so that
// the caret after character i sits at X + result[i].
std::vector<int> TextPartialExtents(const TFont& Font, std::string_view Text);

// Draws the run with its cell's top-left corner at (X, Y), turned by the font's escapement, in the
// colour Argb (0xAARRGGBB; the alpha byte is ignored: glyph coverage decides the opacity).
// Underline and strike-out are drawn with the run. Only pixels inside Clip (and the surface) change;
// nothing is drawn behind the glyphs.
void DrawTextRun(TSurface& Surface, const TRect& Clip, int X, int Y, std::string_view Text, const TFont& Font,
                 std::uint32_t Argb);

// The smallest rectangle holding the run's cell as DrawTextRun places it at (X, Y), rotation
// included. With no escapement it is Bounds(X, Y, cx, cy) of TextExtent.
TRect TextRunBounds(const TFont& Font, int X, int Y, std::string_view Text);

} // namespace fw
