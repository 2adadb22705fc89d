/*
 * Draws with a canvas on small surfaces and probes chosen pixels just inside and just outside each
 * shape. The fixture gives each test a new white 12 x 12 surface with a canvas on it, and
 * ExpectPixels compares a list of points. Pen, brush, clip and modes stay set between calls, so
 * later steps in a test build on earlier ones; setting the surface's size wipes its pixels but not
 * that state. Rectangles include their left and top edges and leave out the right and bottom ones.
 * The palette test also changes the device colour depth and sets it to 32 at its end.
 */
#include "framework/core/properties.h"
#include "framework/graphics/canvas.h"
#include "framework/graphics/device_context.h"
#include "framework/graphics/edges.h"
#include "tests/framework/graphics/probe.h"

#include <gtest/gtest.h>

namespace fw {
namespace {

using test::At;

struct TProbe {
    int X, Y;
    TColor Expected;
};

// A mismatch is reported with its coordinates and does not stop the remaining probes.
void ExpectPixels(const TSurface& Surface, std::initializer_list<TProbe> Probes) {
    for (const TProbe& p : Probes)
        EXPECT_EQ(At(Surface, p.X, p.Y), p.Expected) << "pixel (" << p.X << ", " << p.Y << ")";
}

class CanvasTest : public ::testing::Test {
protected:
    // Must stay declared before Canvas, which keeps its address: members are built in this order
    // and destroyed in reverse.
    TSurface Surface{12, 12};
    TCanvas Canvas{&Surface};
};

TEST_F(CanvasTest, RectangleOutlinesWithThePenAndFillsWithTheBrushLeavingRightAndBottomOut) {
    Canvas.Brush()->SetColor(clRed);
    // Covers x 2 to 6 and y 2 to 5. The pen takes the outermost pixels, which leaves x 3 to 5 and
    // y 3 to 4 for the brush.
    Canvas.Rectangle(2, 2, 7, 6);
    ExpectPixels(Surface, {{2, 2, clBlack},
                           {6, 2, clBlack},
                           {2, 5, clBlack},
                           {6, 5, clBlack},
                           {3, 3, clRed},
                           {5, 4, clRed},
                           {7, 2, clWhite},
                           {2, 6, clWhite},
                           {7, 6, clWhite},
                           {1, 1, clWhite}});
}

TEST_F(CanvasTest, RectangleWithoutAPenFillsOnePixelLess) {
    Canvas.Pen()->SetStyle(psClear);
    Canvas.Brush()->SetColor(clBlue);
    // The same corners now fill only x 2 to 5 and y 2 to 4: the column and row where the right and
    // bottom outline would run stay unpainted.
    Canvas.Rectangle(2, 2, 7, 6);
    ExpectPixels(Surface, {{2, 2, clBlue}, {5, 4, clBlue}, {6, 4, clWhite}, {5, 5, clWhite}});
}

TEST_F(CanvasTest, WidePenOutlineIsCentredOnTheEdgeOrInsideTheFrame) {
    Canvas.Pen()->SetWidth(3);
    Canvas.Brush()->SetStyle(bsClear);
    // The outline runs along x 3 and x 8. Three pixels centred on it cover 2 to 4 and 7 to 9, so
    // the pen reaches one pixel outside the rectangle.
    Canvas.Rectangle(3, 3, 9, 9);
    ExpectPixels(Surface,
                 {{2, 2, clBlack}, {4, 4, clBlack}, {5, 5, clWhite}, {9, 9, clBlack}, {10, 10, clWhite}});
    // Same size, but the call wipes the surface to white; the pen width of 3 and the clear brush
    // stay in force.
    Surface.SetSize(12, 12);
    Canvas.Pen()->SetStyle(psInsideFrame);
    // Here the pen stays within x 2 to 9, covering 2 to 4 and 7 to 9, and only 5 and 6 remain
    // open.
    Canvas.Rectangle(2, 2, 10, 10);
    ExpectPixels(Surface, {{1, 1, clWhite},
                           {2, 2, clBlack},
                           {4, 4, clBlack},
                           {5, 5, clWhite},
                           {6, 6, clWhite},
                           {7, 7, clBlack},
                           {9, 9, clBlack},
                           {10, 10, clWhite}});
}

TEST_F(CanvasTest, LinesLeaveOutTheirEndPoint) {
    struct {
        TPoint From, To;
    } const lines[] = {
        {{1, 1}, {8, 1}}, {{8, 3}, {1, 3}}, {{5, 0}, {5, 9}}, {{1, 1}, {7, 7}}, {{9, 2}, {3, 5}},
    };
    for (const auto& l : lines) {
        // Wiped for each line, since the count below takes in the whole surface.
        Surface.SetSize(12, 12);
        Canvas.MoveTo(l.From.X, l.From.Y);
        Canvas.LineTo(l.To.X, l.To.Y);
        EXPECT_EQ(At(Surface, l.From.X, l.From.Y), clBlack);
        EXPECT_EQ(At(Surface, l.To.X, l.To.Y), clWhite);
        int drawn = 0;
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x) drawn += At(Surface, x, y) == clBlack;
        // One pixel is drawn per step along the longer axis, without the end point. From (9, 2) to
        // (3, 5) that is max(6, 3) = 6 pixels.
        EXPECT_EQ(drawn, std::max(std::abs(l.To.X - l.From.X), std::abs(l.To.Y - l.From.Y)));
        // The pen moves to the end point although that pixel is not drawn, so a following LineTo
        // starts there and closes the gap.
        EXPECT_EQ(Canvas.PenPos(), l.To);
    }
}

TEST_F(CanvasTest, PolylineJoinsItsPointsAndLeavesOutTheLast) {
    const TPoint points[] = {{1, 1}, {5, 1}, {5, 5}};
    Canvas.Polyline(points);
    // The corner (5, 1) is left out by the first segment but drawn as the start of the second.
    ExpectPixels(Surface, {{1, 1, clBlack}, {5, 1, clBlack}, {5, 4, clBlack}, {5, 5, clWhite}});
    // Unlike LineTo, Polyline leaves the pen position where it was, here still at the origin.
    EXPECT_EQ(Canvas.PenPos(), TPoint{});
}

TEST_F(CanvasTest, PenModesCombineWithWhatIsThere) {
    Canvas.Brush()->SetColor(RGB(0x12, 0x34, 0x56));
    Canvas.FillRect({0, 0, 12, 12});
    Canvas.Pen()->SetColor(RGB(0xF0, 0x0F, 0xFF));
    Canvas.Pen()->SetMode(pmXor);
    Canvas.MoveTo(0, 0);
    Canvas.LineTo(6, 0);
    EXPECT_EQ(At(Surface, 0, 0), RGB(0x12 ^ 0xF0, 0x34 ^ 0x0F, 0x56 ^ 0xFF));
    // The first line left the pen at (6, 0), so it has to go back before the same pixels can be
    // drawn again. A second xor with the same colour restores them.
    Canvas.MoveTo(0, 0);
    Canvas.LineTo(6, 0);
    EXPECT_EQ(At(Surface, 3, 0), RGB(0x12, 0x34, 0x56));
    Canvas.Pen()->SetMode(pmNot);
    Canvas.MoveTo(0, 1);
    Canvas.LineTo(6, 1);
    // pmNot inverts what is there and ignores the pen colour: 0x12 becomes 0xED, 0x34 becomes 0xCB
    // and 0x56 becomes 0xA9.
    EXPECT_EQ(At(Surface, 3, 1), RGB(0xED, 0xCB, 0xA9));
    Canvas.Pen()->SetMode(pmMask);
    Canvas.MoveTo(0, 2);
    Canvas.LineTo(6, 2);
    // pmMask ands the pen with the surface, giving 0x10, 0x04 and 0x56.
    EXPECT_EQ(At(Surface, 3, 2), RGB(0x12 & 0xF0, 0x34 & 0x0F, 0x56));
}

TEST_F(CanvasTest, StyledPensFillTheirGapsOnlyOnAnOpaqueBackground) {
    Canvas.Pen()->SetStyle(psDot);
    Canvas.SetBkColor(clYellow);
    Canvas.MoveTo(0, 0);
    Canvas.LineTo(12, 0);
    // Pixels 0 to 2 belong to the first dot, the gap starts at 3 and the next dot is on at 6. The
    // background is opaque until told otherwise, so the gap turns yellow.
    ExpectPixels(Surface, {{0, 0, clBlack}, {2, 0, clBlack}, {3, 0, clYellow}, {6, 0, clBlack}});
    Canvas.SetBkMode(TRANSPARENT);
    Canvas.MoveTo(0, 1);
    Canvas.LineTo(12, 1);
    ExpectPixels(Surface, {{0, 1, clBlack}, {3, 1, clWhite}, {6, 1, clBlack}});
}

TEST_F(CanvasTest, BrushChangesSetTheBackgroundModeAndAClearBrushFillsNothing) {
    // Set first so that the switch back to OPAQUE by the brush can be seen.
    Canvas.SetBkMode(TRANSPARENT);
    Canvas.Brush()->SetColor(clLime);
    // Setting the brush colour also overwrites the canvas's background mode and colour. Code that
    // wants a transparent background has to set the mode after the brush.
    EXPECT_EQ(Canvas.BkMode(), OPAQUE);
    EXPECT_EQ(Canvas.BkColor(), clLime);
    Canvas.Brush()->SetStyle(bsClear);
    EXPECT_EQ(Canvas.BkMode(), TRANSPARENT);
    Canvas.FillRect({0, 0, 12, 12});
    EXPECT_EQ(At(Surface, 5, 5), clWhite);
    Canvas.Brush()->SetColor(clRed); // a colour makes the brush solid again
    EXPECT_EQ(Canvas.Brush()->Style(), bsSolid);
}

TEST_F(CanvasTest, FillAndFrameRectangles) {
    Canvas.Brush()->SetColor(clNavy);
    // Covers x 1 to 3 and y 1 to 2; the right column 4 and the bottom row 3 are left out.
    Canvas.FillRect({1, 1, 4, 3});
    ExpectPixels(Surface, {{1, 1, clNavy}, {3, 2, clNavy}, {4, 2, clWhite}, {3, 3, clWhite}});
    Canvas.Brush()->SetColor(clRed);
    // The frame is one pixel wide and uses the brush, not the pen. It runs along x 5 and 9 and y 5
    // and 8, and the inside is not filled.
    Canvas.FrameRect({5, 5, 10, 9});
    ExpectPixels(Surface, {{5, 5, clRed}, {9, 5, clRed}, {9, 8, clRed}, {6, 6, clWhite}, {10, 5, clWhite}});
}

TEST_F(CanvasTest, PixelsReadAndWriteWithinTheClip) {
    Canvas.SetPixels(3, 4, clPurple);
    EXPECT_EQ(Canvas.Pixels(3, 4), clPurple);
    // -1 is the answer for a point that cannot be read, whether it is off the surface or, as
    // below, outside the clip.
    EXPECT_EQ(Canvas.Pixels(-1, 0), -1);
    EXPECT_EQ(Canvas.Pixels(12, 0), -1);
    Canvas.SetPixels(40, 40, clRed); // ignored
    Canvas.IntersectClipRect({0, 0, 2, 2});
    // The purple pixel is still on the surface, but the clip now hides it from reading.
    EXPECT_EQ(Canvas.Pixels(3, 4), -1);
    Canvas.SetPixels(1, 1, clGreen);
    Canvas.SetPixels(3, 3, clGreen);
    // Read from the surface itself, because Pixels would answer -1 for (3, 3) whether or not it
    // had been painted.
    EXPECT_EQ(At(Surface, 1, 1), clGreen);
    EXPECT_EQ(At(Surface, 3, 3), clWhite);
}

TEST_F(CanvasTest, Frame3DDrawsTopLeftThenBottomRightAndShrinksTheRectangle) {
    TRect r{1, 1, 9, 7};
    Frame3D(&Canvas, r, clWhite, clGray, 1);
    EXPECT_EQ(r, (TRect{2, 2, 8, 6}));
    // A lime ground makes the white parts of the frame visible, which they would not be on white.
    Surface.SetSize(12, 12, 0xFF00FF00);
    // The rectangle is passed by reference and was shrunk by the first call, so it is set afresh.
    r = {1, 1, 9, 7};
    // Width 2 draws two rings, each one pixel further in: x 1 to 8 and y 1 to 6, then x 2 to 7 and
    // y 2 to 5. In both, the dark sides take the shared corners.
    Frame3D(&Canvas, r, clWhite, clGray, 2);
    EXPECT_EQ(r, (TRect{3, 3, 7, 5}));
    ExpectPixels(Surface, {
                              {1, 1, clWhite},
                              {7, 1, clWhite},
                              {8, 1, clGray}, // the top-right corner is dark
                              {1, 5, clWhite},
                              {1, 6, clGray},
                              {8, 6, clGray}, // so is the bottom-left
                              {2, 2, clWhite},
                              {7, 2, clGray},
                              {2, 5, clGray},
                              {6, 2, clWhite},
                              {3, 3, clLime},
                              {9, 7, clLime},
                          });
}

TEST_F(CanvasTest, FocusRectangleInvertsEveryOtherPixelAndTwiceRestores) {
    Canvas.Brush()->SetColor(clBtnFace);
    Canvas.FillRect({0, 0, 12, 12});
    // A copy of the pixels, taken before the first inversion.
    const TSurface before = Surface;
    // Along the border, pixels with an even x + y are inverted: (2, 2) and (9, 3) are, (3, 2) is
    // not. The button face is silver, 192 per channel, so they become 255 - 192 = 63.
    Canvas.DrawFocusRect({2, 2, 10, 9});
    ExpectPixels(Surface, {{2, 2, RGB(63, 63, 63)},
                           {3, 2, clSilver},
                           {4, 2, RGB(63, 63, 63)},
                           {9, 3, RGB(63, 63, 63)},
                           {5, 5, clSilver},
                           {10, 2, clSilver}});
    Canvas.DrawFocusRect({2, 2, 10, 9});
    EXPECT_TRUE(Surface == before);
}

TEST_F(CanvasTest, ClippingIntersectsExcludesAndResets) {
    Canvas.Brush()->SetColor(clRed);
    Canvas.IntersectClipRect({2, 2, 10, 10});
    Canvas.ExcludeClipRect({4, 4, 6, 6});
    // ClipRect reports the bounding box, so the hole cut from the middle does not show in it.
    EXPECT_EQ(Canvas.ClipRect(), (TRect{2, 2, 10, 10}));
    Canvas.FillRect({0, 0, 12, 12});
    ExpectPixels(Surface, {{1, 1, clWhite},
                           {2, 2, clRed},
                           {4, 4, clWhite},
                           {5, 5, clWhite},
                           {6, 6, clRed},
                           {9, 9, clRed},
                           {10, 10, clWhite}});
    Canvas.ResetClip();
    Canvas.Brush()->SetColor(clBlue);
    Canvas.FillRect({0, 0, 1, 1});
    EXPECT_EQ(At(Surface, 0, 0), clBlue);
    // The free function returns the kind of region that is left. The rectangle misses the 12 x 12
    // surface altogether, so nothing remains.
    EXPECT_EQ(IntersectClipRect(&Canvas, 20, 20, 30, 30), NULLREGION);
}

TEST_F(CanvasTest, OriginAndDeviceClipPlaceAControlThatCannotPaintOutsideIt) {
    // As the controls layer paints a child at (4, 3), 5 x 4 pixels.
    const int saved = Canvas.SaveDC();
    Canvas.SetViewportOrg({4, 3});
    // Given in device coordinates, so the origin set above does not shift it: x 4 to 8 and y 3 to
    // 6.
    Canvas.SetDeviceClip(Bounds(4, 3, 5, 4));
    Canvas.ResetClip(); // the child's own reset does not widen the device clip
    Canvas.Brush()->SetColor(clRed);
    Canvas.FillRect({-10, -10, 100, 100});
    // Reported in logical coordinates: device (4, 3) to (9, 7) less the origin (4, 3).
    EXPECT_EQ(Canvas.ClipRect(), (TRect{0, 0, 5, 4}));
    // Adds to the present origin, moving it from (4, 3) to (5, 4), where the blue pixel is looked
    // for below.
    Canvas.MoveWindowOrg(1, 1);
    Canvas.SetPixels(0, 0, clBlue); // logical (0, 0) is now one pixel in
    // Brings back the origin and the clip together, the device clip included, as the last two
    // checks show.
    Canvas.RestoreDC(saved);
    ExpectPixels(
        Surface,
        {{3, 3, clWhite}, {4, 3, clRed}, {8, 6, clRed}, {9, 6, clWhite}, {8, 7, clWhite}, {5, 4, clBlue}});
    EXPECT_EQ(Canvas.ClipRect(), Surface.BoundsRect());
    EXPECT_EQ(Canvas.ViewportOrg(), TPoint{});
}

TEST_F(CanvasTest, RaisedAndSunkenEdges) {
    TRect r{1, 1, 9, 9};
    // The edge is two pixels deep: an outer ring of silver and black, an inner one of white and
    // gray. BF_ADJUST therefore shrinks the rectangle by 2 on each side, and BF_MIDDLE fills what
    // is left with silver.
    DrawEdge(&Canvas, r, EDGE_RAISED, BF_RECT | BF_ADJUST | BF_MIDDLE);
    EXPECT_EQ(r, (TRect{3, 3, 7, 7}));
    ExpectPixels(Surface, {{1, 1, clSilver},
                           {8, 1, clBlack},
                           {1, 8, clBlack},
                           {8, 8, clBlack},
                           {2, 2, clWhite},
                           {7, 2, clGray},
                           {2, 7, clGray},
                           {5, 5, clSilver}});
    r = {1, 1, 9, 9};
    // Without BF_ADJUST the rectangle stays as it was. The sunken edge puts the dark colours at
    // the top left and the light ones at the bottom right.
    DrawEdge(&Canvas, r, EDGE_SUNKEN, BF_RECT);
    EXPECT_EQ(r, (TRect{1, 1, 9, 9}));
    ExpectPixels(Surface, {{1, 1, clGray}, {8, 8, clWhite}, {2, 2, clBlack}, {7, 7, clSilver}});
    r = {0, 0, 4, 4};
    // A single inner edge on one side only: row 3, x 0 to 3. The point (0, 0) is still untouched,
    // as the earlier edges began at (1, 1).
    DrawEdge(&Canvas, r, BDR_RAISEDINNER, BF_BOTTOM);
    ExpectPixels(Surface, {{0, 3, clGray}, {3, 3, clGray}, {0, 0, clWhite}});
}

TEST_F(CanvasTest, ComboButtonArrowFollowsPushedAndInactive) {
    // The fixture's 12 x 12 surface is too small for this button, so it gets its own.
    TSurface big(17, 17);
    TCanvas canvas(&big);
    TRect r{0, 0, 17, 17};
    // The arrow narrows by one pixel at each side per row, from x 5 to 11 in row 6 to the single
    // tip at (8, 9).
    DrawFrameControl(&canvas, r, DFC_SCROLL, DFCS_SCROLLCOMBOBOX);
    // A seven-pixel-wide arrow of four lines pointing down, centred; a raised button.
    ExpectPixels(big, {{8, 7, clBlack},
                       {5, 6, clBlack},
                       {11, 6, clBlack},
                       {4, 6, clSilver},
                       {8, 9, clBlack},
                       {8, 10, clSilver},
                       {16, 16, clBlack},
                       {1, 1, clWhite}});
    // Pushing moves the arrow one pixel right and down, so its corner goes from (5, 6) to (6, 7)
    // and its tip from (8, 9) to (9, 10). The border turns gray at both corners.
    DrawFrameControl(&canvas, r, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | DFCS_PUSHED);
    ExpectPixels(big,
                 {{5, 6, clSilver}, {6, 7, clBlack}, {9, 10, clBlack}, {16, 16, clGray}, {0, 0, clGray}});
    // The inactive arrow is gray with a white copy one pixel right and down, visible past the tip
    // at (9, 10). The flat border is a single pixel, so (1, 1) already shows the face.
    DrawFrameControl(&canvas, r, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | DFCS_INACTIVE | DFCS_FLAT);
    ExpectPixels(big, {{8, 9, clGray}, {9, 10, clWhite}, {0, 0, clGray}, {1, 1, clSilver}});
    test::Keep(big, "combo_button");
}

TEST_F(CanvasTest, CheckBoxFrameControl) {
    // The lime start proves that white pixels come from the control and not from an untouched
    // surface.
    TSurface box(13, 13, 0xFF00FF00);
    TCanvas canvas(&box);
    TRect r{0, 0, 13, 13};
    DrawFrameControl(&canvas, r, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED);
    ExpectPixels(box, {{0, 0, clGray},
                       {1, 1, clBlack},
                       {12, 12, clWhite},
                       {2, 2, clWhite},
                       {9, 3, clBlack},
                       {3, 5, clBlack},
                       {5, 9, clBlack},
                       {3, 3, clWhite}});
    // Drawn over the checked box without DFCS_CHECKED, so the tick at (9, 3) must be gone;
    // DFCS_INACTIVE makes the inside silver instead of white.
    DrawFrameControl(&canvas, r, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_INACTIVE);
    ExpectPixels(box, {{9, 3, clSilver}, {2, 2, clSilver}});
    // A kind of control that is not drawn is reported by the result, not by an exception.
    EXPECT_FALSE(DrawFrameControl(&canvas, r, DFC_CAPTION, 0));
}

TEST_F(CanvasTest, CopyRectStretchesThroughTheCopyMode) {
    TSurface source(2, 2);
    TCanvas from(&source);
    from.SetPixels(0, 0, clRed);
    from.SetPixels(1, 1, clBlue);
    // Each source pixel becomes a 2 x 2 block, so red (0, 0) fills x and y 2 to 3, and blue (1, 1)
    // fills 4 to 5.
    Canvas.CopyRect({2, 2, 6, 6}, &from, {0, 0, 2, 2});
    ExpectPixels(
        Surface,
        {{2, 2, clRed}, {3, 3, clRed}, {4, 3, clWhite}, {4, 4, clBlue}, {5, 5, clBlue}, {6, 6, clWhite}});
    Canvas.SetCopyMode(cmSrcInvert);
    Canvas.CopyRect({2, 2, 6, 6}, &from, {0, 0, 2, 2});
    // The same red is already there from the first copy, and red xor red is black.
    EXPECT_EQ(At(Surface, 2, 2), clBlack);
    Canvas.SetCopyMode(cmDstInvert);
    Canvas.CopyRect({0, 0, 1, 1}, &from, {0, 0, 1, 1});
    // cmDstInvert ignores the source, whose pixel here is red: the white target pixel is simply
    // inverted.
    EXPECT_EQ(At(Surface, 0, 0), clBlack);
}

TEST_F(CanvasTest, PolygonAndEllipseFillInsideTheirOutline) {
    Canvas.Brush()->SetColor(clYellow);
    const TPoint triangle[] = {{1, 1}, {10, 1}, {1, 10}};
    Canvas.Polygon(triangle);
    // (1, 9) lies on the side from the last point back to the first, which shows that Polygon
    // closes the shape itself.
    ExpectPixels(Surface, {{1, 1, clBlack}, {3, 3, clYellow}, {9, 9, clWhite}, {1, 9, clBlack}});
    Surface.SetSize(12, 12);
    Canvas.Ellipse(1, 1, 10, 8);
    // The ellipse covers x 1 to 9 and y 1 to 7 with its centre at (5, 4), so x mirrors to 10 - x
    // and y to 8 - y.
    for (int y = 1; y < 8; ++y)
        for (int x = 1; x < 10; ++x) {
            EXPECT_EQ(At(Surface, x, y), At(Surface, 10 - x, y)) << x << "," << y;
            EXPECT_EQ(At(Surface, x, y), At(Surface, x, 8 - y)) << x << "," << y;
        }
    ExpectPixels(Surface, {{5, 1, clBlack},
                           {1, 4, clBlack},
                           {9, 4, clBlack},
                           {5, 4, clYellow},
                           {1, 1, clWhite},
                           {10, 4, clWhite}});
}

TEST_F(CanvasTest, ASelectedPaletteShowsItsColoursSolidOnPaletteDevices) {
    const TPaletteEntries palette{{RGB(17, 34, 51)}};
    // Returns the palette selected before, none at first. The canvas hands back this same pointer
    // later, so the palette has to outlive its selection.
    EXPECT_EQ(SelectPalette(&Canvas, &palette, false), nullptr);
    EXPECT_EQ(RealizePalette(&Canvas), 0u); // true colour: nothing to map
    EXPECT_EQ(GetNearestColor(&Canvas, RGB(17, 34, 51)), RGB(17, 34, 51));
    SetDeviceColorDepth(8);
    EXPECT_EQ(RealizePalette(&Canvas), 1u);
    // The colour is one step off in red and blue and snaps to the palette's entry. Once the
    // palette is deselected, the nearest match is black.
    EXPECT_EQ(GetNearestColor(&Canvas, RGB(18, 34, 50)), RGB(17, 34, 51));
    EXPECT_EQ(SelectPalette(&Canvas, nullptr, false), &palette);
    EXPECT_EQ(GetNearestColor(&Canvas, RGB(18, 34, 50)), clBlack);
    // The depth outlives the canvas, so later tests would otherwise run at 8 bits.
    SetDeviceColorDepth(32);
}

TEST(PenAndBrush, PublishTheirPropertiesWithIdentifiers) {
    TPen pen;
    int changes = 0;
    pen.OnChange = [&](TObject*) { ++changes; };
    SetPropText(&pen, "Style", "psDot");
    SetPropText(&pen, "Color", "clBtnShadow");
    SetPropText(&pen, "Color", "clBtnShadow"); // the same value again changes nothing
    EXPECT_EQ(pen.Style(), psDot);
    EXPECT_EQ(pen.Color(), clBtnShadow);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(GetPropText(&pen, "Mode"), "pmCopy");
    TBrush brush;
    SetPropText(&brush, "Style", "bsClear");
    // Clearing the style leaves the colour at white, so the two properties stay separate in this
    // direction, although setting a colour makes a clear brush solid.
    EXPECT_EQ(GetPropText(&brush, "Color"), "clWhite");
    TBrush copy;
    copy.Assign(&brush);
    EXPECT_EQ(copy.Style(), bsClear);
}

TEST_F(CanvasTest, ChangeEventsSurroundEveryDrawing) {
    int changing = 0, changed = 0;
    Canvas.OnChanging = [&](TObject*) { ++changing; };
    Canvas.OnChange = [&](TObject*) { ++changed; };
    Canvas.FillRect({0, 0, 2, 2});
    Canvas.LineTo(3, 3);
    // One pair of events per call, however many pixels it touches: the rectangle paints four and
    // the line three.
    EXPECT_EQ(changing, 2);
    EXPECT_EQ(changed, 2);
}

} // namespace
} // namespace fw
