/*
 * Paints small images and sends them through streams, files, assignment and canvases, then
 * compares single pixels or whole surfaces with what went in. Most of the bitmap tests start from
 * the 4 x 3 image made by Paint, whose corner colours show where each part ends up. The picture
 * tests add PNG graphics, change events and a filer that plays the part of a form writer and
 * reader. The palette test alters the device colour depth, which lives outside the objects under
 * test, so it sets the depth to 32 again when its cases are done.
 */
#include "framework/core/filer.h"
#include "framework/graphics/bitmap.h"
#include "framework/graphics/picture.h"
#include "framework/graphics/png_graphic.h"
#include "tests/framework/graphics/probe.h"

#include <gtest/gtest.h>

#include <map>

namespace fw {
namespace {

using test::At;

// A 4 x 3 bitmap: white, with a red pixel at the top left and a blue bottom-left corner.
void Paint(TBitmap& Bitmap) {
    // The size comes first, because an empty bitmap has no pixels for the canvas to draw on.
    Bitmap.SetSize(4, 3);
    Bitmap.Canvas()->Brush()->SetColor(clWhite);
    Bitmap.Canvas()->FillRect({0, 0, 4, 3});
    Bitmap.Canvas()->SetPixels(0, 0, clRed);
    // Row 2 is the last of the three rows, so this is the bottom-left pixel that automatic
    // transparency picks.
    Bitmap.Canvas()->SetPixels(0, 2, clBlue);
}

// TempDir ends in a path separator, so the name can be joined on directly.
std::string TempFile(const std::string& Name) {
    return ::testing::TempDir() + "vantic_graphics_" + Name;
}

TEST(Bitmap, SizeKeepsWhatFitsAndTheCanvasDrawsOnIt) {
    TBitmap bitmap;
    EXPECT_TRUE(bitmap.Empty());
    int changes = 0;
    bitmap.OnChange = [&](TObject*) { ++changes; };
    Paint(bitmap);
    // Paint makes several canvas calls, so the test asks only that some change was reported, not
    // how many.
    EXPECT_GT(changes, 0);
    bitmap.SetWidth(6);
    EXPECT_EQ(bitmap.Width(), 6);
    EXPECT_EQ(At(bitmap.Surface(), 0, 0), clRed);
    // Widening from 4 to 6 adds columns 4 and 5. They come up black, although the brush is still
    // white.
    EXPECT_EQ(At(bitmap.Surface(), 5, 0), clBlack);
    bitmap.Canvas()->Brush()->SetColor(clLime);
    bitmap.Canvas()->FillRect({0, 0, 10, 10}); // the canvas follows the new size
    // The rectangle is larger than the 6 x 3 bitmap and is cut off at its edges. Column 5 exists
    // only since the widening.
    EXPECT_EQ(At(bitmap.Surface(), 5, 2), clLime);
}

TEST(Bitmap, TransparentColourIsTheBottomLeftPixelUnlessFixed) {
    TBitmap bitmap;
    Paint(bitmap);
    EXPECT_EQ(bitmap.TransparentMode(), tmAuto);
    EXPECT_EQ(bitmap.TransparentColor(), clBlue);
    bitmap.SetTransparentColor(clRed);
    EXPECT_EQ(bitmap.TransparentMode(), tmFixed);
    EXPECT_EQ(bitmap.TransparentColor(), clRed);
    // clDefault is not taken as a colour to match: it switches back to automatic mode, so the
    // bottom-left pixel decides again.
    bitmap.SetTransparentColor(clDefault);
    EXPECT_EQ(bitmap.TransparentMode(), tmAuto);
    EXPECT_EQ(bitmap.TransparentColor(), clBlue);

    // Drawn at (1, 1), the bitmap covers x 1 to 4 and y 1 to 3, so its blue pixel (0, 2) lands on
    // target pixel (1, 3).
    TSurface target(6, 5, RGBToARGB(clYellow));
    TCanvas canvas(&target);
    canvas.Draw(1, 1, &bitmap);
    EXPECT_EQ(At(target, 1, 3), clBlue); // opaque until Transparent is set
    // The target is wiped to yellow again, because blue left from the first drawing would show
    // through the transparent pixel.
    target.SetSize(6, 5, RGBToARGB(clYellow));
    bitmap.SetTransparent(true);
    canvas.Draw(1, 1, &bitmap);
    EXPECT_EQ(At(target, 1, 3), clYellow);
    EXPECT_EQ(At(target, 1, 1), clRed);
    // (4, 3) is the bitmap's last pixel (3, 2), while (5, 3) lies one column outside it.
    EXPECT_EQ(At(target, 4, 3), clWhite);
    EXPECT_EQ(At(target, 5, 3), clYellow);
}

TEST(Bitmap, StreamsRoundTripInEveryPixelFormat) {
    struct {
        TPixelFormat Format;
        // Number of palette entries expected after loading: two to the power of the bit count up
        // to 8 bits, and 0 where no palette is expected.
        std::size_t PaletteSize;
    } const cases[] = {{pf1bit, 2}, {pf4bit, 16}, {pf8bit, 256}, {pf24bit, 0}, {pf32bit, 0}};
    for (const auto& c : cases) {
        TBitmap bitmap;
        Paint(bitmap);
        // The format is set after painting, so the surface already holds the reduced colours when
        // it is saved. With pf1bit the red pixel has become black by then, and the comparison
        // below can be exact.
        bitmap.SetPixelFormat(c.Format);
        TMemoryStream stream;
        bitmap.SaveToStream(&stream);
        // Writing leaves the position behind the last byte, so without the rewind there would be
        // nothing to load.
        stream.SetPosition(0);
        TBitmap back;
        back.LoadFromStream(&stream);
        EXPECT_EQ(back.PixelFormat(), c.Format);
        EXPECT_TRUE(back.Surface() == bitmap.Surface()) << int(c.Format);
        EXPECT_EQ(back.Palette() ? back.Palette()->Colors.size() : 0, c.PaletteSize);
    }
    TBitmap mono;
    Paint(mono);
    mono.SetPixelFormat(pf1bit); // red maps to black, the nearer of the two
    EXPECT_EQ(At(mono.Surface(), 0, 0), clBlack);
    EXPECT_TRUE(mono.Monochrome());
}

TEST(Bitmap, FilesAssignAndBadStreams) {
    TBitmap bitmap;
    Paint(bitmap);
    bitmap.SetPixelFormat(pf4bit);
    bitmap.SaveToFile(TempFile("four.bmp"));
    TBitmap copy;
    copy.LoadFromFile(TempFile("four.bmp"));
    EXPECT_TRUE(copy.Surface() == bitmap.Surface());

    TBitmap assigned;
    assigned.Assign(&bitmap);
    assigned.Canvas()->SetPixels(1, 1, clGreen);
    EXPECT_EQ(At(bitmap.Surface(), 1, 1), clWhite); // a copy, not a share
    EXPECT_EQ(assigned.PixelFormat(), pf4bit);

    // The text starts with the two letters of the BMP signature, so checking those alone would not
    // be enough to reject it.
    TStringStream garbage("BM not really a bitmap");
    EXPECT_THROW(copy.LoadFromStream(&garbage), EInvalidGraphic);
    EXPECT_TRUE(copy.Surface() == bitmap.Surface()); // a failed load changes nothing
    // A file that cannot be opened raises the file error, not EInvalidGraphic, so callers can tell
    // the two apart.
    EXPECT_THROW(copy.LoadFromFile(TempFile("missing.bmp")), EFOpenError);
}

TEST(Bitmap, StretchDrawScalesToTheRectangle) {
    TBitmap bitmap;
    Paint(bitmap);
    // The target is twice the bitmap's size, so source pixel (x, y) fills the 2 x 2 block at (2x,
    // 2y). Target (1, 5) therefore comes from (0, 2), and (2, 1) from (1, 0).
    TSurface target(8, 6);
    TCanvas canvas(&target);
    canvas.StretchDraw({0, 0, 8, 6}, &bitmap);
    EXPECT_EQ(At(target, 1, 1), clRed);
    EXPECT_EQ(At(target, 2, 1), clWhite);
    EXPECT_EQ(At(target, 1, 5), clBlue);
    EXPECT_EQ(At(target, 1, 3), clWhite);
}

TEST(Bitmap, APaletteDeviceShowsThePaletteTheBitmapRealisesOrTheStaticColours) {
    const TColor Slate = RGB(17, 34, 51); // none of the static colours; black is the nearest
    const TPaletteEntries Own{{Slate, clWhite}};
    TBitmap bitmap;
    bitmap.SetSize(2, 1);
    bitmap.SetPixelFormat(pf8bit);
    bitmap.SetPalette(&Own);
    bitmap.Canvas()->SetPixels(0, 0, Slate);
    bitmap.Canvas()->SetPixels(1, 0, clWhite);
    // At 32 bits Slate appears as it is. At 8 bits it needs a palette holding it, either the
    // bitmap's own or, if that is ignored, the one already selected into the canvas; otherwise the
    // nearest static colour, black, appears. At 4 bits the bitmap's palette does not help.
    struct Case {
        int Depth;
        bool IgnorePalette;
        HPALETTE Selected; // what the canvas holds before the bitmap is drawn
        TColor Shown;
    } cases[] = {
        {32, true, nullptr, Slate}, {8, false, nullptr, Slate},   {8, true, nullptr, clBlack},
        {8, true, &Own, Slate},     {4, false, nullptr, clBlack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Depth << (c.IgnorePalette ? " ignoring" : ""));
        SetDeviceColorDepth(c.Depth);
        bitmap.SetIgnorePalette(c.IgnorePalette);
        TSurface target(2, 1);
        TCanvas canvas(&target);
        canvas.SelectPalette(c.Selected);
        canvas.Draw(0, 0, &bitmap);
        EXPECT_EQ(At(target, 0, 0), c.Shown);
        EXPECT_EQ(At(target, 1, 0), clWhite);
    }
    // The depth applies beyond this test's objects, so later tests would see the last case's 4
    // bits without this.
    SetDeviceColorDepth(32);
}

TEST(Picture, LoadsByExtensionAndSignatureAndSavesBlobsAsBitmaps) {
    TPortableNetworkGraphic png;
    png.SetSize(2, 2);
    // Surface pixels are written as alpha, red, green, blue from the top byte down, so this is
    // opaque red.
    png.Surface().SetPixel(0, 0, 0xFFFF0000);
    png.Surface().SetPixel(1, 0, 0x80000000); // half-transparent black
    png.SaveToFile(TempFile("pic.png"));

    TPicture picture;
    int changes = 0;
    picture.OnChange = [&](TObject*) { ++changes; };
    picture.LoadFromFile(TempFile("pic.png"));
    ASSERT_TRUE(Is<TPortableNetworkGraphic>(picture.Graphic()));
    EXPECT_TRUE(picture.Graphic()->Transparent());
    EXPECT_EQ(picture.Width(), 2);
    EXPECT_EQ(changes, 1);
    // No pic.gif was written, yet the error is not EFOpenError: the extension is refused before
    // the file is opened.
    EXPECT_THROW(picture.LoadFromFile(TempFile("pic.gif")), EInvalidGraphic);

    TMemoryStream blob;
    picture.SaveToStream(&blob);
    blob.SetPosition(0);
    TPicture fromBlob;
    // A stream has no file name, so the kind of graphic has to be found from the data itself.
    fromBlob.LoadFromStream(&blob);
    ASSERT_TRUE(Is<TBitmap>(fromBlob.Graphic()));
    const TSurface& pixels = static_cast<TBitmap*>(fromBlob.Graphic())->Surface();
    EXPECT_EQ(At(pixels, 0, 0), clRed);
    // Alpha 0x80 is 128 of 255, which leaves 127 parts of white: 255 * 127 / 255 = 127 in each
    // channel.
    EXPECT_EQ(At(pixels, 1, 0), RGB(127, 127, 127)); // blended onto white
    EXPECT_EQ(At(pixels, 0, 1), clWhite);

    TStringStream empty;
    // An empty stream is valid input and clears the graphic instead of raising an error.
    fromBlob.LoadFromStream(&empty);
    EXPECT_EQ(fromBlob.Graphic(), nullptr);
}

TEST(Picture, AssignCopiesTheGraphicAndBitmapReplacesOtherKinds) {
    TBitmap bitmap;
    Paint(bitmap);
    TPicture picture;
    picture.Assign(&bitmap);
    ASSERT_NE(picture.Graphic(), &bitmap);
    EXPECT_TRUE(picture.Bitmap()->Surface() == bitmap.Surface());

    TPicture other;
    other.Assign(&picture);
    int changes = 0;
    other.OnChange = [&](TObject*) { ++changes; };
    // Bitmap() gives access to the picture's own bitmap, so a change on its canvas travels up to
    // the picture. The single event also shows that fetching the bitmap and its canvas reports
    // nothing.
    other.Bitmap()->Canvas()->SetPixels(2, 2, clLime);
    EXPECT_EQ(changes, 1); // drawing on the bitmap changes the picture
    EXPECT_EQ(At(picture.Bitmap()->Surface(), 2, 2), clWhite);

    TPortableNetworkGraphic png;
    png.SetSize(3, 3);
    // The PNG is a local variable, so the picture must not take ownership of the pointer.
    other.SetGraphic(&png);
    ASSERT_TRUE(Is<TPortableNetworkGraphic>(other.Graphic()));
    EXPECT_EQ(other.Width(), 3);
    // Asking for Bitmap() discards the PNG, so the checks on its kind and width have to come
    // before this call.
    EXPECT_TRUE(other.Bitmap()->Empty()); // another kind gives way to an empty bitmap
    other.Assign(nullptr);
    EXPECT_EQ(other.Graphic(), nullptr);
    EXPECT_EQ(other.Width(), 0);
}

// Keeps the binary properties an object defines, as a form writer would, and plays them back.
class TBinaryFiler : public TFiler {
public:
    // Ordinary properties are dropped, as the tests look only at binary ones.
    void DefineProperty(const std::string&, std::function<void(TReader*)>, std::function<void(TWriter*)>,
                        bool) override {}
    void DefineBinaryProperty(const std::string& Name, std::function<void(TStream*)> ReadData,
                              std::function<void(TStream*)> WriteData, bool HasData) override {
        if (Reading) {
            auto found = Saved.find(Name);
            // With nothing saved under the name, the reader is not called and the object keeps its
            // present state.
            if (found == Saved.end()) return;
            TStringStream stream(found->second);
            ReadData(&stream);
        } else if (HasData) {
            // Reached only when the object has data, so an empty one leaves no entry at all rather
            // than an empty string.
            TStringStream stream;
            WriteData(&stream);
            Saved[Name] = stream.DataString();
        }
    }
    // Chooses the direction; a new filer writes.
    bool Reading = false;
    std::map<std::string, std::string> Saved;
};

// Makes DefineProperties public, so that the test can call it without a real form writer.
struct TStreamedPicture : TPicture {
    using TPicture::DefineProperties;
};

TEST(Picture, PublishedPicturesStreamTheirGraphicWithItsClassName) {
    TPortableNetworkGraphic png;
    png.SetSize(2, 1);
    // Saving as a bitmap would blend this alpha of 0x40 onto white, so equal surfaces below show
    // that the PNG itself was streamed.
    png.Surface().SetPixel(1, 0, 0x40FF0000);
    TStreamedPicture picture;
    picture.Assign(&png);
    TBinaryFiler filer;
    picture.DefineProperties(&filer);
    ASSERT_EQ(filer.Saved.count("Data"), 1u);
    // The data opens with a length byte and the class name: 0x17 is 23, the length of the name,
    // which makes 24 characters in all.
    EXPECT_EQ(filer.Saved["Data"].substr(0, 24), "\x17TPortableNetworkGraphic");

    filer.Reading = true;
    TStreamedPicture back;
    back.DefineProperties(&filer);
    ASSERT_TRUE(Is<TPortableNetworkGraphic>(back.Graphic()));
    EXPECT_TRUE(static_cast<TPortableNetworkGraphic*>(back.Graphic())->Surface() == png.Surface());

    TStreamedPicture empty;
    TBinaryFiler nothing;
    empty.DefineProperties(&nothing);
    EXPECT_TRUE(nothing.Saved.empty());
    // The length byte 5 matches TJunk, so the entry is well formed up to the name, and loading
    // fails because no such graphic class is known.
    filer.Saved["Data"] = "\x05TJunkxxxx";
    EXPECT_THROW(back.DefineProperties(&filer), EInvalidGraphic);
}

} // namespace
} // namespace fw
