/*
 * Checks the text renderer on real fonts: the metrics, the measured widths, and the pixels drawn
 * for level, styled, clipped and rotated runs. Measuring and drawing are tested against each
 * other, since ink has to lie inside the box that the measuring calls promise. Most expectations
 * are relations, such as wider, taller or inside, because exact values depend on the installed
 * font files. Runs are mostly red on white, which lets a pixel's colour channels tell how much of
 * it is covered. Two tests also save sheets to the temporary directory for viewing.
 */
#include "framework/graphics/text_render.h"

#include "framework/graphics/font_lookup.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>

namespace {

using namespace fw;

// Surface pixels are ARGB with red in the third byte from the bottom, unlike TColor, where red is
// the lowest byte.
constexpr std::uint32_t White = 0xFFFFFFFF;
constexpr std::uint32_t Red = 0xFFFF0000;

struct TFontCase {
    const char* Name;
    int Height;
    // The defaults let a table row stop after the name and height when the style is plain and the
    // text level.
    TFontStyles Style = {};
    int Orientation = 0;
};

void Apply(TFont& Font, const TFontCase& Want) {
    Font.SetName(Want.Name);
    Font.SetHeight(Want.Height);
    Font.SetStyle(Want.Style);
    Font.SetOrientation(Want.Orientation);
}

// The smallest rectangle holding every pixel that is no longer Background; empty when none is.
TRect InkBounds(const TSurface& Surface, std::uint32_t Background = White) {
    TRect ink;
    for (int y = 0; y < Surface.Height(); ++y)
        for (int x = 0; x < Surface.Width(); ++x)
            if (Surface.Pixel(x, y) != Background) ink = UnionRect(ink, Rect(x, y, x + 1, y + 1));
    return ink;
}

bool Holds(const TRect& Outer, const TRect& Inner) {
    // An empty inner rectangle counts as held, so a caller that needs ink to be there has to check
    // that separately.
    return Inner.IsEmpty() || (Inner.Left >= Outer.Left && Inner.Top >= Outer.Top &&
                               Inner.Right <= Outer.Right && Inner.Bottom <= Outer.Bottom);
}

TEST(TextMetrics, TrueTypeBitFollowsTheFace) {
    struct TCase {
        const char* Name;
        TFontPitch Pitch;
        bool TrueType;
        bool FixedPitch;
    };
    // An unknown face falls back on a TrueType one, and the requested pitch then decides whether
    // that is a fixed-width face.
    for (const TCase c : {TCase{"Arial", fpDefault, true, false},
                          {"Times New Roman", fpDefault, true, false},
                          {"Courier New", fpDefault, true, true},
                          {"MS Sans Serif", fpDefault, false, false},
                          {"System", fpDefault, false, false},
                          {"No Such Face Anywhere", fpDefault, true, false},
                          {"No Such Face Anywhere", fpFixed, true, true}}) {
        TFont f;
        f.SetName(c.Name);
        f.SetPitch(c.Pitch);
        const TTextMetric tm = GetTextMetrics(f);
        EXPECT_EQ((tm.tmPitchAndFamily & TMPF_TRUETYPE) != 0, c.TrueType) << c.Name;
        // The classic API sets the "fixed pitch" bit for fonts that are not fixed.
        EXPECT_EQ((tm.tmPitchAndFamily & TMPF_FIXED_PITCH) == 0, c.FixedPitch) << c.Name << " " << c.Pitch;
    }
}

TEST(TextMetrics, RasterFaceIsARealBitmapFaceWhenOneIsInstalled) {
    const TFaceChoice choice = FindFace("MS Sans Serif", false, false, 0);
    ASSERT_FALSE(choice.Files.empty());
    EXPECT_FALSE(choice.TrueType);
    // TrueType and Scalable are separate answers: at heights without a strike the face is still
    // reported as not TrueType, although it is then drawn smoothed.
    EXPECT_FALSE(choice.Scalable)
        << "a bitmap font is expected to be installed (see scripts/install-deps.sh)";
}

// Whether a run of the font is drawn in the text colour alone, as a bitmap strike draws it.
bool DrawsUnsmoothed(const TFont& Font) {
    // Smoothing would leave blends of red and white at the glyph edges, and one such pixel is
    // enough to answer false. A surface without ink would answer true.
    TSurface s(120, 60);
    DrawTextRun(s, s.BoundsRect(), 2, 2, "Raster", Font, Red);
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            if (s.Pixel(x, y) != White && s.Pixel(x, y) != Red) return false;
    return true;
}

TEST(TextMetrics, RasterFaceComesOutAtTheAskedHeight) {
    struct TCase {
        int Height;
        bool Strike; // the installed strikes have 11, 14, 17, 20, 25 and 34 pixels
    };
    for (const TCase c : {TCase{-11, true},
                          {-12, false},
                          {-13, false},
                          {-14, true},
                          {-16, false},
                          {-17, true},
                          {-21, false},
                          {-100, false}}) {
        // A new font is already "MS Sans Serif", so the table needs only heights.
        TFont f;
        f.SetHeight(c.Height);
        const TTextMetric tm = GetTextMetrics(f);
        // Height without the internal leading is the character height, which a negative value asks
        // for. It must be met even at -13, where no strike fits and the text is drawn smoothed
        // instead.
        EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, -c.Height) << c.Height;
        EXPECT_EQ(tm.tmPitchAndFamily & TMPF_TRUETYPE, 0) << c.Height;
        EXPECT_EQ(DrawsUnsmoothed(f), c.Strike) << c.Height;
        TFont trueType;
        trueType.SetName("Arial");
        trueType.SetHeight(c.Height);
        // Arial at the same height sets the limit, so the raster face cannot outgrow layouts that
        // have room for a TrueType one.
        EXPECT_LE(tm.tmHeight, GetTextMetrics(trueType).tmHeight) << c.Height;
    }
    TFont byCell;
    byCell.SetHeight(GetTextMetrics(TFont()).tmHeight); // a positive height asks for the cell
    EXPECT_EQ(GetTextMetrics(byCell).tmHeight, GetTextMetrics(TFont()).tmHeight);
    // The cell height of the default font leads back to its own strike, so the text is unsmoothed
    // again.
    EXPECT_TRUE(DrawsUnsmoothed(byCell));
    byCell.SetHeight(13);
    EXPECT_EQ(GetTextMetrics(byCell).tmHeight, 13);
}

TEST(RotatedText, RasterFacesStayLevelAtHeightsTheirStrikesLack) {
    TFont f;
    // No strike has 13 pixels, so this run is drawn smoothed. It still must not turn, because the
    // face behaves as a raster font at each height.
    f.SetHeight(-13);
    f.SetOrientation(900);
    const TSize extent = TextExtent(f, "Level");
    // Bounds takes a width and a height, so this is the level cell with its top-left corner at the
    // origin.
    EXPECT_EQ(TextRunBounds(f, 10, 20, "Level"), Bounds(10, 20, extent.cx, extent.cy));
}

TEST(TextMetrics, HeightAscentDescentAndLeadingAgree) {
    for (const TFontCase want : {TFontCase{"Arial", -11},
                                 {"Arial", -16, {fsBold}},
                                 {"Times New Roman", -21},
                                 {"Courier New", -13, {fsItalic}},
                                 {"MS Sans Serif", -11},
                                 {"MS Sans Serif", -13},
                                 {"System", -16, {fsBold}},
                                 {"Arial", 20}}) {
        TFont f;
        Apply(f, want);
        const TTextMetric tm = GetTextMetrics(f);
        // Names the row in each failure message, since many checks share the loop.
        const std::string what = std::string(want.Name) + " " + std::to_string(want.Height);
        EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent) << what;
        EXPECT_GT(tm.tmAscent, tm.tmDescent) << what;
        EXPECT_GE(tm.tmInternalLeading, 0) << what;
        EXPECT_GT(tm.tmAveCharWidth, 0) << what;
        EXPECT_GE(tm.tmMaxCharWidth, tm.tmAveCharWidth) << what;
        EXPECT_EQ(tm.tmWeight, want.Style.Contains(fsBold) ? FW_BOLD : FW_NORMAL) << what;
        EXPECT_EQ(tm.tmItalic, want.Style.Contains(fsItalic)) << what;
        // The height of an extent is that of the cell and does not depend on which letters are in
        // the text.
        EXPECT_EQ(TextExtent(f, "Pp").cy, tm.tmHeight) << what;
        if (tm.tmPitchAndFamily & TMPF_TRUETYPE) {
            // Scalable faces are sized exactly: a negative height is the em, a positive one the cell.
            const int expected = want.Height < 0 ? -want.Height : want.Height;
            // Arial at -16 must give 16 without the leading, while Arial at 20 must give a whole
            // cell of 20.
            EXPECT_EQ(want.Height < 0 ? tm.tmHeight - tm.tmInternalLeading : tm.tmHeight, expected) << what;
        }
    }
}

TEST(TextMetrics, AbsurdHeightsAndWidthsStayDrawable) {
    for (const char* name : {"Arial", "MS Sans Serif"})
        for (int height : {INT_MIN, INT_MAX, -1000000, 0, 1, -1}) {
            TFont f;
            f.SetName(name);
            f.SetHeight(height);
            const TTextMetric tm = GetTextMetrics(f);
            EXPECT_GE(tm.tmHeight, 1) << name << " " << height;
            EXPECT_LE(tm.tmHeight, 3000) << name << " " << height;
            TSurface s(16, 16);
            // Nothing is compared here: the call only has to return for each of these heights.
            DrawTextRun(s, s.BoundsRect(), 0, 0, "W", f, Red);
        }
    TFont wide;
    wide.SetName("Arial");
    // The handle brings its own name and height, so it replaces both values set above. The width
    // is the extreme one this time.
    wide.SetHandle(CreateFont(-12, INT_MIN, 0, 0, FW_NORMAL, false, false, false, DEFAULT_CHARSET,
                              OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                              "Arial"));
    const int w = TextWidth(wide, "W"); // stretched to the largest width that can be drawn
    EXPECT_GT(w, 1000);
    EXPECT_LT(w, 4 * 2048);
}

TEST(TextMetrics, WidthStretchesTheFace) {
    TFont f;
    f.SetName("Arial");
    f.SetHeight(-16);
    // Measured first, because the handle assigned below replaces the font's attributes.
    const int natural = GetTextMetrics(f).tmAveCharWidth;
    f.SetHandle(CreateFont(-16, natural * 2, 0, 0, FW_NORMAL, false, false, false, DEFAULT_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "Arial"));
    // The width asked for is the average character width. One pixel of tolerance allows for
    // rounding.
    EXPECT_NEAR(GetTextMetrics(f).tmAveCharWidth, natural * 2, 1);
    EXPECT_EQ(GetTextMetrics(f).tmHeight - GetTextMetrics(f).tmInternalLeading, 16) << "the height stays";
}

TEST(TextMetrics, BiggerFontsAreTaller) {
    for (const char* name : {"Arial", "MS Sans Serif"}) {
        int previous = 0;
        // The heights run from small to large, so each cell may equal the one before but not be
        // lower.
        for (int height : {-8, -11, -16, -24, -34}) {
            TFont f;
            f.SetName(name);
            f.SetHeight(height);
            const int h = GetTextMetrics(f).tmHeight;
            EXPECT_GE(h, previous) << name << " " << height;
            previous = h;
        }
        // After the loop this holds the cell height for -34. Without this check, a face that
        // stayed at one small height would pass.
        EXPECT_GT(previous, 30) << name;
    }
}

TEST(TextExtentTest, GrowsWithTheTextAndKerns) {
    TFont f;
    f.SetName("Arial");
    f.SetHeight(-16);
    // Empty text has no width but keeps the full line height, so an empty line still takes up
    // room.
    EXPECT_EQ(TextExtent(f, "").cx, 0);
    EXPECT_EQ(TextExtent(f, "").cy, GetTextMetrics(f).tmHeight);
    int previous = 0;
    for (const char* text : {"W", "Wi", "Wid", "Wide", "Wider", "Wider text"}) {
        const int w = TextWidth(f, text);
        // Each text extends the one before by at least one character, so a width that fails to
        // grow means that an advance was lost.
        EXPECT_GT(w, previous) << text;
        previous = w;
    }
    EXPECT_LT(TextWidth(f, "AV"), TextWidth(f, "A") + TextWidth(f, "V")) << "the pair is kerned";
    EXPECT_EQ(TextWidth(f, "HH"), 2 * TextWidth(f, "H")) << "no kerning between straight stems";

    TFont mono;
    mono.SetName("Courier New");
    mono.SetHeight(-13);
    // In a fixed-width face the narrowest and widest letters take the same room.
    EXPECT_EQ(TextWidth(mono, "iiii"), TextWidth(mono, "WWWW"));
}

TEST(TextExtentTest, PartialExtentsPlaceTheCaret) {
    TFont f;
    f.SetName("Times New Roman");
    f.SetHeight(-15);
    // "AVA" contains kerned pairs, so adding up the widths of single letters would give wrong
    // caret positions.
    const std::string text = "AVAST ye";
    const std::vector<int> extents = TextPartialExtents(f, text);
    ASSERT_EQ(extents.size(), text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
        EXPECT_EQ(extents[i], TextWidth(f, text.substr(0, i + 1))) << i;
    EXPECT_TRUE(TextPartialExtents(f, "").empty());
}

TEST(TextExtentTest, WindowsCodePageBytesHaveGlyphs) {
    TFont f;
    f.SetName("Arial");
    f.SetHeight(-16);
    // The euro sign, curly quotes and the e with acute accent, as Windows-1252 bytes.
    for (const char* text : {"\x80", "\x93", "\x94", "\xE9"})
        EXPECT_GT(TextWidth(f, text), 2) << int(text[0]);
    EXPECT_EQ(TextWidth(f, "\xE9"), TextWidth(f, "e")) << "an accent does not widen the letter";
}

TEST(DrawTextRunTest, InkStaysInTheCellInTheTextColour) {
    for (const TFontCase want : {TFontCase{"Arial", -11},
                                 {"Arial", -16, {fsBold}},
                                 {"Times New Roman", -21},
                                 {"MS Sans Serif", -11},
                                 {"Courier New", -13}}) {
        TFont f;
        Apply(f, want);
        TSurface s(240, 40);
        DrawTextRun(s, s.BoundsRect(), 10, 6, "Hello, Grid", f, Red);
        const TSize extent = TextExtent(f, "Hello, Grid");
        const TRect ink = InkBounds(s);
        // The cell has its top-left corner at the drawing origin (10, 6) and the size that
        // TextExtent reports.
        EXPECT_TRUE(Holds(Bounds(10, 6, extent.cx, extent.cy), ink)) << want.Name;
        // A lower limit on the width keeps the test from passing when only the first letters are
        // drawn.
        EXPECT_GT(ink.Width(), extent.cx * 3 / 4) << want.Name;
        bool solid = false;
        for (int y = ink.Top; y < ink.Bottom; ++y)
            for (int x = ink.Left; x < ink.Right; ++x) {
                const std::uint32_t p = s.Pixel(x, y);
                // Some pixel must be fully covered, or the text would be a mere tint of its
                // colour.
                solid |= p == Red;
                // Every touched pixel lies between the background and the colour.
                EXPECT_EQ(p & 0xFF0000, 0xFF0000u) << want.Name;
                // Red on white leaves the red channel at 0xFF and lowers green and blue alike:
                // half coverage gives about 0xFF8080. Unequal values would mean colour fringes.
                EXPECT_EQ((p >> 8) & 0xFF, p & 0xFF) << want.Name;
            }
        EXPECT_TRUE(solid) << want.Name;
    }
}

// Total coverage of the ink, in 255ths of a pixel of the red on white the tests draw.
long Ink(const TSurface& Surface) {
    long ink = 0;
    for (int y = 0; y < Surface.Height(); ++y)
        for (int x = 0; x < Surface.Width(); ++x) ink += 255 - (Surface.Pixel(x, y) & 0xFF);
    return ink;
}

TEST(DrawTextRunTest, MissingStylesAreSynthesised) {
    const char* regularOnly = "DejaVu Math TeX Gyre"; // a family with no bold or italic file
    const TFaceChoice choice = FindFace(regularOnly, true, true, 0);
    // The test makes sense only if both styles have to be imitated. If the lookup says otherwise,
    // it is skipped and not failed.
    if (!choice.SynthesizeBold || !choice.SynthesizeItalic)
        GTEST_SKIP() << regularOnly << " is not installed";
    TFont f;
    f.SetName(regularOnly);
    f.SetHeight(-16);
    const std::string text = "Imitation";
    TSurface regular(200, 100), styled(200, 100); // the face has a very tall cell
    DrawTextRun(regular, regular.BoundsRect(), 4, 4, text, f, Red);
    // Taken before the style changes, as the plain width to compare with.
    const int width = TextWidth(f, text);
    f.SetStyle({fsBold, fsItalic});
    DrawTextRun(styled, styled.BoundsRect(), 4, 4, text, f, Red);
    // Imitated bold adds one pixel to each advance, so the nine letters of "Imitation" make the
    // run nine pixels wider.
    EXPECT_EQ(TextWidth(f, text), width + static_cast<int>(text.size())) << "emboldening widens each advance";
    EXPECT_GT(Ink(styled), Ink(regular) * 5 / 4) << "heavier strokes";
    // Slanted: the top of the capital I leans right of its foot.
    const TRect ink = InkBounds(styled);
    // Returns the x of the leftmost inked pixel in a row, or -1 if the row is blank.
    auto firstInked = [&](int y) {
        for (int x = 0; x < styled.Width(); ++x)
            if (styled.Pixel(x, y) != White) return x;
        return -1;
    };
    // Bottom is exclusive, so Bottom - 2 is the last row but one. Both probes stay one row inside
    // the ink, where the capital's stem or serif is well covered.
    EXPECT_GT(firstInked(ink.Top + 1), firstInked(ink.Bottom - 2));
}

TEST(DrawTextRunTest, BitmapFacesDrawUnsmoothed) {
    TFont f;
    TSurface s(120, 30);
    // The default height of -11 has a strike, so red is the only colour that may appear on the
    // white.
    DrawTextRun(s, s.BoundsRect(), 2, 2, "Raster text", f, Red);
    int inked = 0;
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            if (s.Pixel(x, y) != White) {
                EXPECT_EQ(s.Pixel(x, y), Red);
                ++inked;
            }
    // Without this count, a run that drew nothing would pass the colour check.
    EXPECT_GT(inked, 50);
}

TEST(DrawTextRunTest, ChangesNothingOutsideTheClip) {
    TFont f;
    f.SetName("Arial");
    f.SetHeight(-24);
    // The bars are drawn as well as the glyphs, so clipping has to hold for both.
    f.SetStyle({fsUnderline, fsStrikeOut});
    TSurface whole(200, 40);
    // The unclipped run is the reference for each clipped one below.
    DrawTextRun(whole, whole.BoundsRect(), 5, 5, "Clipped text", f, Red);
    // Each left edge splits the glyph rows at another place; the pixels must not depend on it.
    for (int left = 30; left < 34; ++left) {
        const TRect clip = Rect(left, 12, 90, 25);
        TSurface clipped(200, 40);
        DrawTextRun(clipped, clip, 5, 5, "Clipped text", f, Red);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 200; ++x)
                ASSERT_EQ(clipped.Pixel(x, y), clip.Contains(Point(x, y)) ? whole.Pixel(x, y) : White)
                    << x << "," << y << " clipped from " << left;
    }

    // Partly or wholly off the surface: only the part on it is drawn.
    TSurface small(10, 10);
    // The clip is far larger than the surface and the origin is negative, so the drawing has to be
    // limited to the surface itself.
    DrawTextRun(small, Rect(-50, -50, 500, 500), -8, -3, "Off the edge", f, Red);
    EXPECT_FALSE(InkBounds(small).IsEmpty());
    TSurface untouched(10, 10);
    // Here the whole run misses the surface, although the origin's x still lies within the clip.
    DrawTextRun(untouched, Rect(-50, -50, 500, 500), 400, -400, "Far away", f, Red);
    EXPECT_TRUE(InkBounds(untouched).IsEmpty());
}

TEST(DrawTextRunTest, UnderlineAndStrikeOutSpanTheRun) {
    TFont f;
    f.SetName("Arial");
    f.SetHeight(-16);
    // The line positions count from the top of the cell, so y is added to them when a surface row
    // is probed.
    const TTextLines lines = GetTextLines(f);
    const TTextMetric tm = GetTextMetrics(f);
    EXPECT_GT(lines.UnderlineTop, tm.tmAscent - 1) << "below the baseline";
    EXPECT_LT(lines.StrikeOutTop, tm.tmAscent) << "above the baseline";

    const int x = 4, y = 3;
    const char* text = "a  a"; // the gap shows the bars are drawn, not the letters
    const int width = TextWidth(f, text);
    // True only if each pixel over the run's full width has the pure text colour, which letters
    // alone cannot achieve with a gap between them.
    auto rowIsSolid = [&](const TSurface& s, int row) {
        for (int i = x; i < x + width; ++i)
            if (s.Pixel(i, row) != Red) return false;
        return true;
    };
    // The same text without the styles shows that the solid rows come from the bars and not from
    // the glyphs.
    TSurface plain(100, 30);
    DrawTextRun(plain, plain.BoundsRect(), x, y, text, f, Red);
    EXPECT_FALSE(rowIsSolid(plain, y + lines.UnderlineTop));
    EXPECT_FALSE(rowIsSolid(plain, y + lines.StrikeOutTop));

    f.SetStyle({fsUnderline, fsStrikeOut});
    TSurface barred(100, 30);
    DrawTextRun(barred, barred.BoundsRect(), x, y, text, f, Red);
    EXPECT_TRUE(rowIsSolid(barred, y + lines.UnderlineTop));
    EXPECT_TRUE(rowIsSolid(barred, y + lines.StrikeOutTop));
    // The bar covers x up to x + width - 1, so this pixel is the first one past it. The next check
    // looks at the one just before its start.
    EXPECT_NE(barred.Pixel(x + width, y + lines.UnderlineTop), Red) << "the bar ends with the run";
    EXPECT_NE(barred.Pixel(x - 1, y + lines.UnderlineTop), Red);
}

TEST(RotatedText, NinetyDegreesSwapsTheBoxAndRunsUpward) {
    TFont f;
    f.SetName("Times New Roman");
    f.SetHeight(-21);
    const TSize flat = TextExtent(f, "Rotated");
    f.SetOrientation(900);
    EXPECT_EQ(TextExtent(f, "Rotated"), flat) << "extents are measured along the run";
    const TRect box = TextRunBounds(f, 40, 150, "Rotated");
    // The origin is the cell's top-left corner and the cell turns about it counter-clockwise. A
    // flat size of 60 by 24 would give the box from (40, 90) to (64, 150).
    EXPECT_EQ(box, Rect(40, 150 - flat.cx, 40 + flat.cy, 150));

    TSurface s(120, 170);
    DrawTextRun(s, s.BoundsRect(), 40, 150, "Rotated", f, Red);
    const TRect ink = InkBounds(s);
    EXPECT_TRUE(Holds(box, ink));
    // The length of the run must now show in the ink's height, which fails if the text was drawn
    // level.
    EXPECT_GT(ink.Height(), flat.cx * 3 / 4);
    EXPECT_LT(ink.Width(), flat.cy + 1);
    // The first letter sits at the bottom, near the origin.
    TSurface first(120, 170);
    DrawTextRun(first, first.BoundsRect(), 40, 150, "R", f, Red);
    // The run starts at y = 150 and goes up, so its first letter must reach down to within ten
    // pixels of that.
    EXPECT_GT(InkBounds(first).Bottom, 140);
}

TEST(RotatedText, InkStaysInTheTurnedBoxAtAnyAngle) {
    TFont f;
    f.SetName("Arial");
    f.SetHeight(-16);
    f.SetStyle({fsUnderline});
    const std::string text = "Turning";
    const TSize flat = TextExtent(f, text);
    // The sheet has two columns of 180 pixels and four rows of 120, one place for each of the
    // eight angles.
    TSurface sheet(360, 120 * 4);
    int row = 0;
    for (int angle : {0, 450, 900, 1350, 1800, 2250, 2700, 3150}) {
        f.SetOrientation(angle);
        // Even numbers go to the left column and odd ones to the right: number 3 lands at 90 + 180
        // = 270 and 60 + 120 = 180.
        const int ox = 90 + (row % 2) * 180, oy = 60 + (row / 2) * 120;
        const TRect box = TextRunBounds(f, ox, oy, text);
        // The box is the cell's turned corners: as large as the flat cell in each direction.
        EXPECT_GE(box.Width(), std::min(flat.cx, flat.cy)) << angle;
        // The check uses a surface of its own, so ink from neighbours on the sheet cannot disturb
        // the bounds.
        TSurface s(360, 240);
        DrawTextRun(s, s.BoundsRect(), 180, 120, text, f, Red);
        const TRect ink = InkBounds(s);
        // One pixel is added on each side, because smoothing and rounding at slanted edges may
        // touch the pixel next to the box.
        const TRect around = InflateRect(TextRunBounds(f, 180, 120, text), 1, 1);
        EXPECT_TRUE(Holds(around, ink)) << angle;
        EXPECT_FALSE(ink.IsEmpty()) << angle;
        DrawTextRun(sheet, sheet.BoundsRect(), ox, oy, text, f, 0xFF000080);
        ++row;
    }
    sheet.SaveToPNG((std::filesystem::temp_directory_path() / "vantic_text_rotated.png").string());
}

TEST(RotatedText, ManyAnglesOutgrowTheFaceCacheSafely) {
    TFont f;
    f.SetName("Arial");
    const TRect first = TextRunBounds(f, 100, 100, "Spin");
    // Steps of five degrees from 5 to 355 make 71 different orientations of one face.
    for (int angle = 50; angle < 3600; angle += 50) {
        f.SetOrientation(angle);
        EXPECT_FALSE(TextRunBounds(f, 100, 100, "Spin").IsEmpty()) << angle;
    }
    f.SetOrientation(0);
    // The level box must come out as it did before all the others, even if its face had to be
    // loaded again.
    EXPECT_EQ(TextRunBounds(f, 100, 100, "Spin"), first);
}

TEST(RotatedText, BitmapFacesStayLevelAsRasterFontsDo) {
    TFont f;
    // This is the default raster face at -11, a height with a strike, so the strike must not be
    // turned either.
    f.SetOrientation(900);
    const TSize extent = TextExtent(f, "Level");
    EXPECT_EQ(TextRunBounds(f, 10, 20, "Level"), Bounds(10, 20, extent.cx, extent.cy));
}

// A sheet of the faces, sizes and styles the library uses, for a person to look at.
TEST(TextSheet, RendersEveryFaceLegibly) {
    TSurface sheet(520, 330);
    int y = 4;
    for (const TFontCase want : {TFontCase{"MS Sans Serif", -11},
                                 {"MS Sans Serif", -11, {fsBold}},
                                 {"MS Sans Serif", -13, {fsItalic}},
                                 {"System", -16},
                                 {"Arial", -11},
                                 {"Arial", -12, {fsBold}},
                                 {"Arial", -15, {fsItalic, fsUnderline}},
                                 {"Times New Roman", -21},
                                 {"Times New Roman", -16, {fsBold, fsItalic}},
                                 {"Courier New", -13},
                                 {"Courier New", -13, {fsStrikeOut}},
                                 {"Arial", -25, {fsBold}}}) {
        TFont f;
        Apply(f, want);
        // The bytes above 0x7F are the euro sign, an accented letter and curly quotes. The "q"
        // ends the hex escape before it, which a letter from a to f would not do.
        const std::string text = std::string(want.Name) + " " + std::to_string(want.Height) +
                                 ": AVAST Wavy jiggle 0123 \x80\xE9\x93q\x94";
        DrawTextRun(sheet, sheet.BoundsRect(), 6, y, text, f, 0xFF000000);
        // These are the bounds of the whole sheet so far. Each line lies below the one before, so
        // Bottom tells whether the newest line has reached its baseline.
        const TRect ink = InkBounds(sheet);
        EXPECT_GE(ink.Bottom, y + GetTextMetrics(f).tmAscent) << want.Name;
        // The next line starts below this font's own cell plus a gap of four pixels, so tall faces
        // do not overlap their neighbours.
        y += GetTextMetrics(f).tmHeight + 4;
    }
    sheet.SaveToPNG((std::filesystem::temp_directory_path() / "vantic_text_sheet.png").string());
}

} // namespace
