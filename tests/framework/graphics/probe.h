// Pixel probes for the graphics tests: read a surface pixel as a TColor, and save what a test
// drew as a PNG in the working directory for a person to look at.
#pragma once

#include "framework/graphics/surface.h"

#include <string>

namespace fw::test {

inline TColor At(const TSurface& Surface, int X, int Y) {
    return ARGBToColor(Surface.Pixel(X, Y));
}

inline void Keep(const TSurface& Surface, const std::string& Name) {
    Surface.SaveToPNG(Name + ".png");
}

} // namespace fw::test
