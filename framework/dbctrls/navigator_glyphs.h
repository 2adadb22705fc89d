// The navigator's own button pictures, drawn from small embedded maps.
#pragma once

#include "framework/dbctrls/db_navigator.h"
#include "framework/graphics/bitmap.h"

namespace fw {

// Draws the picture of a button into Glyph: one image whose bottom-left pixel is transparent, so
// the button embosses its disabled image from it.
void DrawNavigatorGlyph(TBitmap* Glyph, TNavigateBtn Button);

} // namespace fw
