// The glyphs of the bitmap-button kinds, as 16 x 16 pixel maps. Each becomes a bitmap of two
// images, up and disabled (embossed from the up image), on the olive background that is their
// transparent colour.
#include "framework/stdctrls/bit_btn.h"

#include <array>

namespace fw {

namespace {

using TPixelMap = std::array<const char*, 16>;

// One string is one row, top to bottom, and one character is one pixel, so each map needs sixteen
// strings of sixteen characters: LoadBitBtnGlyph indexes both without a check. The first character
// of the last row must stay a dot, because TButtonGlyph::DrawImage takes the transparent colour
// from the bottom-left pixel. The last row and column are blank too, which leaves room for the
// highlight that embossing puts one pixel right and down.
constexpr TPixelMap Check = {
    "................", "................", "................", "............gg..",
    "...........gGg..", "..........gGg...", ".........gGg....", "..gg....gGg.....",
    "..gGg..gGg......", "..gGGggGg.......", "...gGGGg........", "....gGg.........",
    ".....g..........", "................", "................", "................",
};
constexpr TPixelMap Cross = {
    "................", "................", "...rr......rr...", "...rRr....rRr...",
    "....rRr..rRr....", ".....rRrrRr.....", "......rRRr......", "......rRRr......",
    ".....rRrrRr.....", "....rRr..rRr....", "...rRr....rRr...", "...rr......rr...",
    "................", "................", "................", "................",
};
constexpr TPixelMap Question = {
    "................", ".....bbbbbb.....", "....bBBBBBBb....", "...bBBb..bBBb...",
    "...bBb....bBb...", "..........bBb...", ".........bBBb...", "........bBBb....",
    ".......bBBb.....", ".......bBb......", ".......bBb......", "................",
    ".......bBb......", ".......bBb......", "................", "................",
};
constexpr TPixelMap NoEntry = {
    "................", ".....rrrrrr.....", "....rRRRRRRr....", "...rRRrrrrRRr...",
    "..rRRr....rRRr..", "..rRr....rRRRr..", "..rRr...rRRrRr..", "..rRr..rRRr.Rr..",
    "..rRr.rRRr..Rr..", "..rRrrRRr...Rr..", "..rRRRRr...rRr..", "...rRRRrrrRRr...",
    "....rRRRRRRr....", ".....rrrrrr.....", "................", "................",
};
constexpr TPixelMap Door = {
    "................", "...kkkkkkkkkk...", "...kyyyyyyyyk...", "...kykkkkkkyk...",
    "...kykwwwwkyk...", "...kykwwwwkyk...", "...kykwwwwkyk...", "...kykwwwkkyk...",
    "...kykwwwkkyk...", "...kykwwwwkyk...", "...kykwwwwkyk...", "...kykwwwwkyk...",
    "...kykkkkkkyk...", "...kyyyyyyyyk...", "...kkkkkkkkkk...", "................",
};
constexpr TPixelMap Arrow = {
    "................", "................", "......gggg......", "....ggGGGGgg....",
    "...gGGggggGGg...", "..gGg......gGg..", "..gGg.......g...", "..gGg....ggggg..",
    "..gGg.....gGg...", "..gGg......g....", "...gGg..........", "....gGGggggg....",
    "......gGGGGg....", "........gggg....", "................", "................",
};
constexpr TPixelMap DoubleCheck = {
    "................", "................", "..........g...g.", ".........gG..gG.",
    "........gG..gG..", ".......gG..gG...", "..g...gG..gG....", "..gg.gG..gG.....",
    "..gGgG..gG......", "...gG.gGgG......", "......gGG.......", ".......g........",
    "................", "................", "................", "................",
};

// Small letters give the dark shade and capitals the bright one of the same hue. The dot has no
// case of its own: it reaches the default, as would a mistyped letter, which therefore shows up as
// a hole in the picture and not as an error.
TColor PixelColor(char C) {
    switch (C) {
    case 'g':
        return clGreen;
    case 'G':
        return clLime;
    case 'r':
        return clMaroon;
    case 'R':
        return clRed;
    case 'b':
        return clNavy;
    case 'B':
        return clBlue;
    case 'k':
        return clBlack;
    case 'y':
        return clYellow;
    case 'w':
        return clWhite;
    default:
        return clOlive;
    }
}

// Kinds with the same meaning share one map. The result points at a constant, so the caller
// doesn't own it; null means the kind has no stock picture.
const TPixelMap* KindMap(TBitBtnKind Kind) {
    switch (Kind) {
    case bkOK:
    case bkYes:
        return &Check;
    case bkCancel:
    case bkAbort:
        return &Cross;
    case bkHelp:
        return &Question;
    case bkNo:
    case bkIgnore:
        return &NoEntry;
    case bkClose:
        return &Door;
    case bkRetry:
        return &Arrow;
    case bkAll:
        return &DoubleCheck;
    case bkCustom:
        break;
    }
    return nullptr;
}

} // namespace

void LoadBitBtnGlyph(TBitBtnKind Kind, TBitmap* Bitmap) {
    const TPixelMap* map = KindMap(Kind);
    if (!map) {
        // Zero size is what TButtonGlyph::Empty tests for, so a button kind without a picture is
        // laid out as caption only.
        Bitmap->SetSize(0, 0);
        return;
    }
    // The up image; the disabled one beside it, embossed from it.
    TButtonGlyph up;
    // A new TButtonGlyph counts one image, and the embossing below depends on that.
    up.Glyph()->SetSize(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) up.Glyph()->Canvas()->SetPixels(x, y, PixelColor((*map)[y][x]));
    Bitmap->SetSize(32, 16);
    TCanvas* c = Bitmap->Canvas();
    // The whole strip is filled first because DrawImage skips transparent pixels: what it skips
    // has to be olive already, including the bottom-left pixel that later names the transparent
    // colour.
    c->Brush()->SetColor(clOlive);
    c->Brush()->SetStyle(bsSolid);
    c->FillRect(Rect(0, 0, 32, 16));
    up.DrawImage(c, 0, 0, bsUp);
    // With one image, bsDisabled falls back to image 0 and is embossed. Only dark pixels survive
    // that: in Door the yellow (luminance 226) and the white (255) drop out and the black lines
    // remain.
    up.DrawImage(c, 16, 0, bsDisabled);
}

} // namespace fw
