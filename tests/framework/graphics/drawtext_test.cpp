/*
 * Draws text on one surface and compares it, pixel for pixel, with plain TextOut calls at computed
 * positions on a second surface. The fixture gives both canvases the same font, so a difference
 * can come only from the layout under test. Expected positions are built from measured widths and
 * heights, not from fixed numbers, and so hold for whichever font file answers to the name. Ink
 * stays on the surfaces between drawings, so a test with several cases has to call Reset before
 * the next one. Where no TextOut call can state the result, the tests look at the bounding box of
 * the ink or at single pixels.
 */
#include "framework/graphics/canvas.h"
#include "framework/graphics/device_context.h"
#include "tests/framework/graphics/probe.h"

#include <gtest/gtest.h>

namespace fw {
namespace {

// The smallest rectangle holding every pixel that is not white.
TRect Ink(const TSurface& Surface) {
    // The rectangle starts empty, so the first union yields that pixel's own box. Right and Bottom
    // are exclusive: a lone pixel at (3, 4) gives {3, 4, 4, 5}. The mask leaves the alpha byte out
    // of the comparison.
    TRect ink;
    for (int y = 0; y < Surface.Height(); ++y)
        for (int x = 0; x < Surface.Width(); ++x)
            if ((Surface.Pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) ink = UnionRect(ink, {x, y, x + 1, y + 1});
    return ink;
}

// DrawText is checked against TextOut at the place the layout must choose.
class DrawTextTest : public ::testing::Test {
protected:
    DrawTextTest() {
        for (TCanvas* c : {&Canvas, &Expected}) {
            c->Font()->SetName("Arial");
            c->Font()->SetHeight(-13);
            // A clear brush leaves the cell background unpainted, so only glyph pixels reach the
            // surface unless a test asks for more.
            c->Brush()->SetStyle(bsClear);
        }
    }
    void ExpectSame(const char* What) {
        EXPECT_TRUE(Surface == ExpectedSurface) << What;
        // Both pictures are saved only on a mismatch, under the case's name, so they can be laid
        // side by side.
        if (!(Surface == ExpectedSurface)) {
            test::Keep(Surface, std::string("drawtext_actual_") + What);
            test::Keep(ExpectedSurface, std::string("drawtext_expected_") + What);
        }
    }
    void Reset() {
        // Relies on SetSize giving a white surface even when the size stays the same.
        Surface.SetSize(200, 80);
        ExpectedSurface.SetSize(200, 80);
    }
    // Both helpers measure with Canvas as it is at the time of the call, so they follow font
    // changes made by a test.
    int H() const { return Canvas.TextHeight("Pp"); }
    int W(const char* Text) const { return Canvas.TextWidth(Text); }

    // The surfaces are declared before the canvases because members are built in this order and
    // each canvas receives a pointer to its surface.
    TSurface Surface{200, 80};
    TSurface ExpectedSurface{200, 80};
    TCanvas Canvas{&Surface};
    TCanvas Expected{&ExpectedSurface};
};

TEST_F(DrawTextTest, SingleLineAlignments) {
    const TRect box{10, 10, 190, 70};
    // The box is 180 wide and 60 high. A text 50 pixels wide is centred at 10 + (180 - 50) / 2 =
    // 75 and right-aligned at 190 - 50 = 140. In the last case DT_VCENTER comes without
    // DT_SINGLELINE and has no effect, so Y stays 10.
    struct {
        unsigned Format;
        int X, Y;
        const char* Name;
    } const cases[] = {
        {DT_LEFT | DT_SINGLELINE, 10, 10, "left"},
        {DT_CENTER | DT_SINGLELINE, 10 + (180 - W("Grid cell")) / 2, 10, "centre"},
        {DT_RIGHT | DT_SINGLELINE, 190 - W("Grid cell"), 10, "right"},
        {DT_LEFT | DT_VCENTER | DT_SINGLELINE, 10, 10 + (60 - H()) / 2, "vcentre"},
        {DT_RIGHT | DT_BOTTOM | DT_SINGLELINE, 190 - W("Grid cell"), 70 - H(), "bottom"},
        {DT_CENTER | DT_VCENTER, 10 + (180 - W("Grid cell")) / 2, 10, "vcentre needs single line"},
    };
    for (const auto& c : cases) {
        Reset();
        // DrawText takes the rectangle by reference, so each case gets a copy, which must come
        // back unchanged when DT_CALCRECT is not set.
        TRect r = box;
        const int height = DrawText(&Canvas, "Grid cell", -1, r, c.Format);
        Expected.TextOut(c.X, c.Y, "Grid cell");
        ExpectSame(c.Name);
        // The result runs from the top of the box to the bottom of the text, not just over the
        // line: bottom alignment gives (70 - H()) - 10 + H() = 60.
        EXPECT_EQ(height, c.Y - 10 + H()) << c.Name;
        EXPECT_EQ(r, box);
    }
}

TEST_F(DrawTextTest, WordBreakWrapsAtSpacesAndKeepsLongWordsWhole) {
    // Two spare pixels let "alpha beta" fit on one line while "gamma" still has to wrap.
    const int width = W("alpha beta") + 2;
    TRect r{0, 0, width, 80};
    EXPECT_EQ(Canvas.DrawText("alpha beta gamma", r, DT_WORDBREAK), 2 * H());
    Expected.TextOut(0, 0, "alpha beta");
    Expected.TextOut(0, H(), "gamma");
    ExpectSame("wrap");

    // The rectangle is just wide enough for "ab". The long word is not split but takes a line of
    // its own, and the measured width grows to hold it.
    TRect calc{0, 0, W("ab") + 1, 0};
    Canvas.DrawText("ab extraordinarily cd", calc, DT_WORDBREAK | DT_CALCRECT);
    EXPECT_EQ(calc.Height(), 3 * H());
    EXPECT_EQ(calc.Width(), W("extraordinarily"));
}

TEST_F(DrawTextTest, LineBreaksAndCalcRect) {
    // The one-pixel rectangle shows that measuring keeps Left and Top and replaces Right and
    // Bottom. "\r\n" counts as one break, so the text has three lines, not four.
    TRect r{5, 5, 6, 6};
    EXPECT_EQ(Canvas.DrawText("ab\r\ncdef\nx", r, DT_CALCRECT), 3 * H());
    EXPECT_EQ(r, (TRect{5, 5, 5 + W("cdef"), 5 + 3 * H()}));
    TRect single{0, 0, 0, 0};
    // With DT_SINGLELINE the line feed does not start a new line, so the height is that of one
    // line.
    Canvas.DrawText("ab\ncd", single, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(single.Height(), H());
    TRect empty{0, 0, 10, 10};
    // Empty text has no line at all: the height is 0 and the rectangle shrinks onto its top-left
    // corner.
    EXPECT_EQ(Canvas.DrawText("", empty, DT_CALCRECT), 0);
    EXPECT_EQ(empty, (TRect{0, 0, 0, 0}));
    EXPECT_TRUE(Ink(Surface).IsEmpty()); // measuring draws nothing
}

TEST_F(DrawTextTest, TabsExpandToEightAverageCharacterWidths) {
    TTextMetric tm;
    GetTextMetrics(&Canvas, tm);
    // Tab stops are counted from the left edge, not from the end of the preceding text. With an
    // average width of 6 they lie at 48 and 96, however wide "a" and "b" are.
    const int stop = 8 * tm.tmAveCharWidth;
    TRect r{0, 0, 200, 80};
    Canvas.DrawText("a\tb\tc", r, DT_EXPANDTABS | DT_NOCLIP);
    Expected.TextOut(0, 0, "a");
    Expected.TextOut(stop, 0, "b");
    Expected.TextOut(2 * stop, 0, "c");
    ExpectSame("tabs");
    TRect calc{0, 0, 0, 0};
    Canvas.DrawText("a\tb", calc, DT_EXPANDTABS | DT_CALCRECT);
    EXPECT_EQ(calc.Width(), stop + W("b"));
}

TEST_F(DrawTextTest, PrefixUnderlinesTheAcceleratorUnlessNoPrefix) {
    TRect r{0, 0, 200, 80};
    Canvas.DrawText("&&Fish", r, DT_LEFT);
    Expected.TextOut(0, 0, "&Fish");
    ExpectSame("literal ampersand");

    Reset();
    Canvas.DrawText("&File", r, DT_NOPREFIX);
    Expected.TextOut(0, 0, "&File");
    ExpectSame("no prefix");

    Reset();
    Canvas.DrawText("&File", r, DT_LEFT);
    Expected.TextOut(0, 0, "File");
    const TTextLines lines = GetTextLines(*Canvas.Font());
    // The text is drawn at y = 0, so this offset from the top of the cell is also the surface row.
    const int underline = lines.UnderlineTop;
    // The underline runs below the F only.
    for (int x = 0; x < W("File"); ++x)
        EXPECT_EQ(test::At(Surface, x, underline) == clBlack, x < W("F")) << x;
    // Outside the underline's rows the picture must equal plain "File", which proves that the
    // ampersand takes up no room.
    for (int y = 0; y < 80; ++y) {
        if (y >= underline && y < underline + lines.UnderlineThickness) continue;
        for (int x = 0; x < 200; ++x) ASSERT_EQ(Surface.Pixel(x, y), ExpectedSurface.Pixel(x, y));
    }
}

TEST_F(DrawTextTest, TextIsClippedToTheRectangleUnlessNoClip) {
    // Ten by four pixels is too small for the text in both directions, so clipping has to act on
    // the right and at the bottom.
    TRect r{10, 10, 20, 14};
    Canvas.DrawText("Wide text", r, DT_LEFT);
    const TRect ink = Ink(Surface);
    EXPECT_FALSE(ink.IsEmpty());
    // The intersection equals the ink only if no ink lies outside the rectangle.
    EXPECT_EQ(IntersectRect(ink, r), ink);
    Reset();
    Canvas.DrawText("Wide text", r, DT_LEFT | DT_NOCLIP);
    EXPECT_GT(Ink(Surface).Right, 20);
    EXPECT_GT(Ink(Surface).Bottom, 14);
}

TEST_F(DrawTextTest, TextOutPlacesTheCellByTheTextAlignment) {
    TTextMetric tm;
    GetTextMetrics(&Canvas, tm);
    const int w = W("Total");
    struct {
        unsigned Align;
        int X, Y;
    } const cases[] = {
        {TA_RIGHT, 100 - w, 40},
        {TA_CENTER, 100 - w / 2, 40},
        {TA_BOTTOM, 100, 40 - tm.tmHeight},
        {TA_BASELINE | TA_RIGHT, 100 - w, 40 - tm.tmAscent},
    };
    for (const auto& c : cases) {
        Reset();
        SetTextAlign(&Canvas, c.Align);
        Canvas.TextOut(100, 40, "Total");
        Expected.TextOut(c.X, c.Y, "Total");
        ExpectSame("align");
    }
    // With TA_UPDATECP the text starts at the pen position, so the coordinates 0, 0 in the call
    // below are ignored and the pen moves on by the text's width.
    SetTextAlign(&Canvas, TA_LEFT | TA_UPDATECP);
    Canvas.MoveTo(3, 4);
    ExtTextOut(&Canvas, 0, 0, 0, nullptr, "ab");
    EXPECT_EQ(Canvas.PenPos(), (TPoint{3 + W("ab"), 4}));
    SetTextAlign(&Canvas, TA_LEFT);
    Canvas.TextOut(10, 20, "xy");
    EXPECT_EQ(Canvas.PenPos(), (TPoint{10 + W("xy"), 20}));
}

TEST_F(DrawTextTest, OpaqueBackgroundFillsTheCellAndExtTextOutTheRectangle) {
    // Giving the brush a colour also ends the clear style set by the fixture, so TextOut now fills
    // the cell.
    Canvas.Brush()->SetColor(clYellow);
    Canvas.TextOut(10, 10, "Abc");
    const TSize cell = Canvas.TextExtent("Abc");
    EXPECT_EQ(test::At(Surface, 10, 10), clYellow);
    EXPECT_EQ(test::At(Surface, 10 + cell.cx - 1, 10 + cell.cy - 1), clYellow);
    EXPECT_EQ(test::At(Surface, 10 + cell.cx, 10), clWhite);
    EXPECT_EQ(test::At(Surface, 10, 10 + cell.cy), clWhite);

    Reset();
    SetBkColor(&Canvas, clAqua);
    const TRect r{50, 20, 150, 60};
    // The text starts at 40, left of the rectangle's edge at 50, so both the fill and the clipping
    // are put to the test.
    ExtTextOut(&Canvas, 40, 25, ETO_OPAQUE | ETO_CLIPPED, &r, "Clipped at the left");
    EXPECT_EQ(test::At(Surface, 50, 20), clAqua);
    EXPECT_EQ(test::At(Surface, 149, 59), clAqua);
    EXPECT_EQ(test::At(Surface, 150, 59), clWhite);
    EXPECT_EQ(IntersectRect(Ink(Surface), r), Ink(Surface));

    Reset();
    Canvas.Brush()->SetStyle(bsClear); // TextRect on a clear brush leaves the rectangle alone
    Canvas.TextRect(r, 60, 30, "Label");
    EXPECT_EQ(test::At(Surface, 50, 20), clWhite);
    EXPECT_FALSE(Ink(Surface).IsEmpty());
}

TEST_F(DrawTextTest, TextColourFollowsTheFont) {
    Canvas.Font()->SetColor(clRed);
    EXPECT_EQ(Canvas.TextColor(), clRed);
    // This colour lasts only until the font changes: setting the height below brings the font's
    // own red back.
    SetTextColor(&Canvas, clBlue);
    Canvas.Font()->SetHeight(-20);
    EXPECT_EQ(Canvas.TextColor(), clRed);
    Canvas.TextOut(10, 10, "I");
    const TRect ink = Ink(Surface);
    bool red = false;
    // Half way down, the row crosses the stem of the "I", where at least one pixel should have the
    // full colour and not a blend.
    for (int x = ink.Left; x < ink.Right; ++x)
        red |= test::At(Surface, x, ink.Top + ink.Height() / 2) == clRed;
    EXPECT_TRUE(red);
}

TEST_F(DrawTextTest, RotatedTextRisesFromItsOrigin) {
    // The unit is a tenth of a degree, counter-clockwise, so 900 makes the run climb from y = 70
    // while the height of the cell extends to the right from x = 50.
    Canvas.Font()->SetOrientation(900);
    Canvas.TextOut(50, 70, "Up");
    const TRect ink = Ink(Surface);
    EXPECT_GE(ink.Left, 50);
    EXPECT_LE(ink.Right, 50 + H());
    EXPECT_LE(ink.Bottom, 70);
    EXPECT_GE(ink.Top, 70 - W("Up") - 1);
    test::Keep(Surface, "rotated_text");
}

TEST_F(DrawTextTest, TrueTypeBitOfTheMetrics) {
    TTextMetric tm;
    GetTextMetrics(&Canvas, tm);
    EXPECT_TRUE(tm.tmPitchAndFamily & TMPF_TRUETYPE);
    Canvas.Font()->SetName("MS Sans Serif");
    GetTextMetrics(&Canvas, tm);
    EXPECT_FALSE(tm.tmPitchAndFamily & TMPF_TRUETYPE);
}

} // namespace
} // namespace fw
