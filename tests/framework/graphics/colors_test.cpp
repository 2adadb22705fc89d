/*
 * Checks the colour helpers by their results: how system colours resolve to RGB, how colours turn
 * into names, numeric strings and back, and which colour a device of a given depth would show.
 * Tables and single calls compare each result with a fixed value, and the string tests run both
 * directions so that writing and reading must agree. The colour depth set in the last test is
 * state that outlasts the call, so that test puts 32 back when it ends.
 */
#include "framework/core/exceptions.h"
#include "framework/core/properties.h"
#include "framework/graphics/colors.h"

#include <gtest/gtest.h>

namespace fw {
namespace {

TEST(Colors, SystemColoursAreNegativeAndResolveInTheClassicScheme) {
    struct {
        TColor Color;
        TColor Rgb;
    } const cases[] = {
        {clBtnFace, RGB(192, 192, 192)},
        {clBtnShadow, RGB(128, 128, 128)},
        {clBtnHighlight, RGB(255, 255, 255)},
        {clBtnText, clBlack},
        {clWindow, clWhite},
        {clWindowText, clBlack},
        {clWindowFrame, clBlack},
        {clHighlight, RGB(0, 0, 128)},
        {clHighlightText, clWhite},
        {clGrayText, RGB(128, 128, 128)},
        {clInactiveCaptionText, clSilver},
        {clInfoBk, RGB(255, 255, 225)},
        {cl3DDkShadow, clBlack},
        {cl3DLight, clSilver},
    };
    for (const auto& c : cases) {
        // System colours have the high bit set, which makes them negative in the signed TColor.
        EXPECT_LT(c.Color, 0);
        EXPECT_EQ(ColorToRGB(c.Color), c.Rgb) << ColorToString(c.Color);
    }
    // 0x80000000 is -2147483648 as a signed value, and adding 0x0F gives -2147483633.
    EXPECT_EQ(clBtnFace, -2147483633); // what an INI file stores
    EXPECT_EQ(ColorToRGB(clRed), 0x0000FF);
    EXPECT_EQ(ColorToRGB(0x02FF8040), 0xFF8040); // the high byte is not part of the colour
}

TEST(Colors, ComponentsAndNamedValues) {
    const TColor c = RGB(10, 20, 30);
    // Red sits in the lowest byte: 10, 20 and 30 are 0x0A, 0x14 and 0x1E, which gives 0x1E140A.
    EXPECT_EQ(c, 0x1E140A);
    EXPECT_EQ(GetRValue(c), 10);
    EXPECT_EQ(GetGValue(c), 20);
    EXPECT_EQ(GetBValue(c), 30);
    EXPECT_EQ(clNavy, RGB(0, 0, 128));
    EXPECT_EQ(clMaroon, RGB(128, 0, 0));
    EXPECT_EQ(clLtGray, clSilver);
    EXPECT_EQ(clDkGray, clGray);
}

TEST(Colors, IdentifiersAndStringsRoundTrip) {
    EXPECT_EQ(ColorToIdent(clBtnFace), "clBtnFace");
    EXPECT_EQ(ColorToIdent(clSilver), "clSilver"); // the first name of a shared value
    EXPECT_EQ(ColorToIdent(RGB(1, 2, 3)), std::nullopt);
    EXPECT_EQ(IdentToColor("CLWINDOW"), clWindow);
    EXPECT_EQ(IdentToColor("clLtGray"), clSilver);
    EXPECT_EQ(IdentToColor("clNothing"), std::nullopt);

    EXPECT_EQ(ColorToString(clNone), "clNone");
    // The hex digits read blue, green, red, so RGB(1, 2, 3) becomes 00 03 02 01.
    EXPECT_EQ(ColorToString(RGB(1, 2, 3)), "$00030201");
    EXPECT_EQ(StringToColor("$00030201"), RGB(1, 2, 3));
    EXPECT_EQ(StringToColor("clBlack"), clBlack);
    EXPECT_EQ(StringToColor("-2147483633"), clBtnFace);
    EXPECT_EQ(StringToColor("$8000000F"), clBtnFace);
    // The whole string has to be one name or number that fits 32 bits: a bare "$", trailing
    // letters, a leading blank and a ninth hex digit all raise.
    for (const char* bad : {"", "clNothing", "$", "12x", "$1FFFFFFFF", " 1"})
        EXPECT_THROW(StringToColor(bad), EConvertError) << bad;
}

TEST(Colors, StreamingKnowsTheColourIdentifiers) {
    std::string ident;
    ASSERT_TRUE(IntToIdent("TColor", clBtnFace, ident));
    EXPECT_EQ(ident, "clBtnFace");
    Int64 value = 0;
    ASSERT_TRUE(IdentToInt("TColor", "clwindowtext", value));
    EXPECT_EQ(value, clWindowText);
    EXPECT_FALSE(IntToIdent("TColor", RGB(1, 2, 3), ident));
}

TEST(Colors, NearestDeviceColourTellsSolidFromDithered) {
    struct {
        int Depth;
        TColor Color;
        TColor Nearest;
    } const cases[] = {
        {32, RGB(1, 2, 3), RGB(1, 2, 3)},
        {32, clBtnFace, clSilver},
        {4, clBtnFace, clSilver},
        {4, RGB(250, 10, 10), clRed},
        {4, RGB(255, 255, 225), clWhite},            // the tooltip colour dithers on 16 colours
        {8, RGB(192, 220, 192), RGB(192, 220, 192)}, // a static colour of palette devices
        {8, RGB(190, 219, 195), RGB(192, 220, 192)},
    };
    for (const auto& c : cases) {
        SetDeviceColorDepth(c.Depth);
        EXPECT_EQ(GetNearestColor(c.Color), c.Nearest) << c.Depth << " " << ColorToString(c.Color);
    }
    SetDeviceColorDepth(8);
    // With a palette passed in, its entries count as device colours too, so this colour matches
    // itself exactly at depth 8.
    const TPaletteEntries palette{{RGB(17, 34, 51)}};
    EXPECT_EQ(GetNearestColor(RGB(17, 34, 51), &palette), RGB(17, 34, 51));
    SetDeviceColorDepth(32);
}

} // namespace
} // namespace fw
