// The navigator's own button pictures, drawn from small embedded maps.
#pragma once

#include "framework/graphics/bitmap.h"

#include <string_view>

namespace fw {

// Draws the picture named Name (a row's Glyph: "First" to "Refresh") into Glyph: one image whose
// bottom-left pixel is transparent, so the button embosses its disabled image from it. An unknown
// name leaves Glyph empty.
void DrawNavigatorGlyph(TBitmap* Glyph, std::string_view Name);

} // namespace fw
