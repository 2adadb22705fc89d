/*
 * Turns a picture name into a small coloured bitmap. The pictures are text maps with one character
 * per pixel; drawing looks the name up, sizes the target bitmap and paints each cell through a
 * character-to-colour switch. The table is constant and nothing is kept between calls.
 */
#include "framework/dbctrls/navigator_glyphs.h"

#include "framework/graphics/colors.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace fw {

namespace {

constexpr int GlyphWidth = 11;
// A map written with fewer rows would still compile, leaving empty views at its end that the
// drawing loop would read past. Each map therefore needs exactly this many rows, each GlyphWidth
// characters long.
constexpr int GlyphHeight = 10;
using TGlyphMap = std::string_view[GlyphHeight];

struct TNamedGlyph {
    std::string_view Name;
    TGlyphMap Map;
};

// '.' is the transparent background, '#' black, 'g' green, 'r' red.
const TNamedGlyph Glyphs[] = {
    {"First",
     {"...........", "..#.....#..", "..#....##..", "..#...###..", "..#..####..", "..#...###..", "..#....##..",
      "..#.....#..", "...........", "..........."}},
    {"Prior",
     {"...........", "......#....", ".....##....", "....###....", "...####....", "....###....", ".....##....",
      "......#....", "...........", "..........."}},
    {"Next",
     {"...........", "....#......", "....##.....", "....###....", "....####...", "....###....", "....##.....",
      "....#......", "...........", "..........."}},
    {"Last",
     {"...........", "..#.....#..", "..##....#..", "..###...#..", "..####..#..", "..###...#..", "..##....#..",
      "..#.....#..", "...........", "..........."}},
    {"Insert",
     {"...........", ".....#.....", ".....#.....", ".....#.....", "..#######..", ".....#.....", ".....#.....",
      ".....#.....", "...........", "..........."}},
    {"Delete",
     {"...........", "...........", "...........", "...........", "..#######..", "...........", "...........",
      "...........", "...........", "..........."}},
    {"Edit",
     {"...........", "...........", ".....#.....", "....###....", "...#####...", "..#######..", "...........",
      "...........", "...........", "..........."}},
    {"Post",
     {"...........", ".........g.", "........gg.", ".......gg..", "..g...gg...", "..gg.gg....", "...ggg.....",
      "....g......", "...........", "..........."}},
    {"Cancel",
     {"...........", "..r.....r..", "...r...r...", "....r.r....", ".....r.....", "....r.r....", "...r...r...",
      "..r.....r..", "...........", "..........."}},
    {"Refresh",
     {"...........", "....####...", "...#....#..", "..#.....###", "..#......#.", "..#........", "...#....#..",
      "....####...", "...........", "..........."}},
};

TColor ColorOf(char Cell) {
    switch (Cell) {
    case '#':
        return clBlack;
    case 'g':
        return clGreen;
    case 'r':
        return clMaroon;
    default:
        // Every map ends in a row of '.', so the bottom-left pixel gets this colour and marks it
        // as the transparent one. Olive must not be used for a stroke, or that stroke would vanish
        // too.
        return clOlive;
    }
}

} // namespace

void DrawNavigatorGlyph(TBitmap* Glyph, std::string_view Name) {
    // The match is exact and case-sensitive: "first" finds nothing and returns before the bitmap
    // is resized.
    const auto glyph = std::find_if(std::begin(Glyphs), std::end(Glyphs),
                                    [&](const TNamedGlyph& g) { return g.Name == Name; });
    if (glyph == std::end(Glyphs)) return;
    Glyph->SetSize(GlyphWidth, GlyphHeight);
    TCanvas* canvas = Glyph->Canvas();
    // y picks the row and x the character: in "First", y = 1 and x = 2 is '#', painted black.
    for (int y = 0; y < GlyphHeight; ++y)
        for (int x = 0; x < GlyphWidth; ++x) canvas->SetPixels(x, y, ColorOf(glyph->Map[y][x]));
}

} // namespace fw
