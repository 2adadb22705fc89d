// Face lookup: which installed font file draws a logical font, found through fontconfig.
//
// The classic face names map to installed equivalents: "Arial" to Liberation Sans, "Times New
// Roman" to Liberation Serif, "Courier New" to Liberation Mono; "MS Sans Serif" and "System" to
// a bitmap (raster) family, which reports itself as not TrueType even when no bitmap font is
// installed and a scalable face has to stand in. A name that is not installed falls back to the
// Liberation face of the asked pitch and family. Bitmap fonts are looked up although fontconfig's
// default configuration hides them.
#pragma once

#include "framework/core/types.h"

#include <string>
#include <vector>

namespace fw {

// Family bits of the pitch-and-family byte (the high nibble).
inline constexpr Byte FF_DONTCARE = 0x00;
inline constexpr Byte FF_ROMAN = 0x10;
inline constexpr Byte FF_SWISS = 0x20;
inline constexpr Byte FF_MODERN = 0x30;

// One font file (and face within it). For bitmap faces, PixelSize is the size of its one strike.
struct TFaceFile {
    std::string Path;
    int Index = 0;
    int PixelSize = 0;
};

struct TFaceChoice {
    // Scalable: one file; bitmap: one file per strike size, to pick the nearest from.
    std::vector<TFaceFile> Files;
    bool Scalable = true;
    // Reported in the text metrics; false for the raster face names whatever stands in for them.
    bool TrueType = true;
    bool FixedPitch = false;
    Byte Family = FF_SWISS;
    // The asked style has no face of its own: embolden or slant the glyphs.
    bool SynthesizeBold = false;
    bool SynthesizeItalic = false;
};

// The face for a face name and style; PitchAndFamily steers the fallback for unknown names.
// Raises EInvalidOperation when not even the fallback faces are installed.
TFaceChoice FindFace(const std::string& FaceName, bool Bold, bool Italic, Byte PitchAndFamily);
// The scalable face that draws a raster face where no bitmap strike of it serves (none installed,
// or none of the asked height); it reports itself as not TrueType. No files when not installed.
TFaceChoice FindRasterStandIn(bool Bold, bool Italic);

} // namespace fw
