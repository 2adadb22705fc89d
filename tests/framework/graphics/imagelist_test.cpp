/*
 * Checks how an image list stores bitmaps and draws them through masks. The bitmaps are small
 * strips with one key-coloured column on the left, so a missing or misplaced mask shows up at once
 * in a few probed pixels. The lists are held by a pointer that ends them through Free, and they
 * draw onto yellow surfaces, where yellow at a probe means that nothing was painted there.
 */
#include "framework/graphics/image_list.h"
#include "tests/framework/graphics/probe.h"

#include <gtest/gtest.h>

#include <memory>

namespace fw {
namespace {

using test::At;

// Components end through Free().
struct TFree {
    void operator()(TObject* Object) const { Object->Free(); }
};
using TImageListPtr = std::unique_ptr<TImageList, TFree>;

// A Width x 3 bitmap filled with Face and a Key-coloured left column (the mask colour).
void Strip(TBitmap& Bitmap, int Width, TColor Face, TColor Key) {
    Bitmap.SetSize(Width, 3);
    Bitmap.Canvas()->Brush()->SetColor(Face);
    Bitmap.Canvas()->FillRect({0, 0, Width, 3});
    // The key column is painted last, over the face, so the bottom-left pixel also has the key
    // colour.
    Bitmap.Canvas()->Brush()->SetColor(Key);
    Bitmap.Canvas()->FillRect({0, 0, 1, 3});
}

TEST(ImageList, SizeComesFromTheFirstImageAndWiderBitmapsSplit) {
    TImageListPtr owned(new TImageList(nullptr));
    TImageList& list = *owned;
    TBitmap first;
    Strip(first, 4, clRed, clFuchsia);
    EXPECT_EQ(list.AddMasked(&first, clFuchsia), 0);
    EXPECT_EQ(list.Width(), 4);
    EXPECT_EQ(list.Height(), 3);
    TBitmap wide;
    Strip(wide, 8, clBlue, clFuchsia);
    // The result is the index of the first new image. Eight pixels make two images of width 4, at
    // 1 and 2, so the count becomes 3.
    EXPECT_EQ(list.AddMasked(&wide, clFuchsia), 1);
    EXPECT_EQ(list.Count(), 3);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_THROW(list.Draw(nullptr, 0, 0, 0), EInvalidOperation);
}

TEST(ImageList, DrawsThroughTheMask) {
    TImageListPtr owned(new TImageList(nullptr));
    TImageList& list = *owned;
    TBitmap image;
    Strip(image, 4, clRed, clFuchsia);
    list.AddMasked(&image, clFuchsia);
    TBitmap other;
    Strip(other, 4, clBlue, clLime);
    list.AddMasked(&other, clDefault); // the bitmap's own transparent colour, its bottom-left pixel

    TSurface target(10, 5, RGBToARGB(clYellow));
    TCanvas canvas(&target);
    list.Draw(&canvas, 2, 1, 0);
    list.Draw(&canvas, 6, 1, 1);
    struct {
        // The images cover x 2 to 5 and 6 to 9, and y 1 to 3. Columns 2 and 6 are masked and stay
        // yellow, and (9, 4) lies just below the second image.
        int X, Y;
        TColor Expected;
    } const probes[] = {{2, 1, clYellow}, {3, 1, clRed},  {5, 3, clRed},    {6, 2, clYellow},
                        {7, 2, clBlue},   {9, 3, clBlue}, {9, 4, clYellow}, {1, 1, clYellow}};
    for (const auto& p : probes) EXPECT_EQ(At(target, p.X, p.Y), p.Expected) << p.X << "," << p.Y;
}

TEST(ImageList, SeparateMaskBitmapAndDisabledDrawing) {
    TImageListPtr owned(new TImageList(nullptr, 3, 3));
    TImageList& list = *owned;
    TBitmap image;
    // The image is black all over, so the shape drawn can come only from the mask.
    Strip(image, 3, clBlack, clBlack);
    TBitmap mask;
    Strip(mask, 3, clBlack, clWhite); // white leaves the left column out
    list.Add(&image, &mask);
    TSurface target(6, 6, RGBToARGB(clYellow));
    TCanvas canvas(&target);
    list.Draw(&canvas, 0, 0, 0);
    EXPECT_EQ(At(target, 0, 0), clYellow);
    EXPECT_EQ(At(target, 1, 0), clBlack);

    target.SetSize(6, 6, RGBToARGB(clYellow));
    list.Draw(&canvas, 0, 0, 0, false); // embossed: highlight one pixel down-right, shadow on top
    // Here the shadow covers the highlight. (3, 3) lies outside the 3 by 3 image, so only the
    // shifted highlight reaches it.
    EXPECT_EQ(At(target, 1, 1), clGray);
    EXPECT_EQ(At(target, 3, 3), clWhite);
    EXPECT_EQ(At(target, 0, 0), clYellow);
}

} // namespace
} // namespace fw
