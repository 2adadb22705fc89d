// Reading what a control drew: the pixels of a form's window in a colour, as a set of points.
#pragma once

#include "framework/graphics/colors.h"
#include "framework/graphics/surface.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>

namespace vantic::test {

using TInk = std::set<std::pair<int, int>>;

// The points of R (form client coordinates) shown in Color, give or take the rounding of blending
// a glyph's fully covered pixels.
inline TInk InkOf(const fw::TSurface& Shown, const fw::TRect& R, fw::TColor Color) {
    TInk ink;
    const fw::TColor rgb = fw::ColorToRGB(Color);
    const auto near = [](fw::TColor A, fw::TColor B) {
        for (int shift : {0, 8, 16})
            if (std::abs(int((A >> shift) & 0xFF) - int((B >> shift) & 0xFF)) > 4) return false;
        return true;
    };
    for (int y = R.Top; y < R.Bottom; ++y)
        for (int x = R.Left; x < R.Right; ++x)
            if (near(fw::ARGBToColor(Shown.Pixel(x, y)), rgb)) ink.insert({x, y});
    return ink;
}

// True when every point of Copy is a point of Original moved by (D, D).
inline bool IsMovedCopy(const TInk& Copy, const TInk& Original, int D) {
    for (auto [x, y] : Copy)
        if (!Original.count({x - D, y - D})) return false;
    return true;
}

inline fw::TRect InkBounds(const TInk& Ink) {
    fw::TRect r{1 << 20, 1 << 20, -1, -1};
    for (auto [x, y] : Ink) {
        r.Left = std::min(r.Left, x);
        r.Top = std::min(r.Top, y);
        r.Right = std::max(r.Right, x + 1);
        r.Bottom = std::max(r.Bottom, y + 1);
    }
    return r;
}

} // namespace vantic::test
