/*
 * Reads pixels of a screenshot to check where an image control puts its bitmap, and checks a paint
 * box whose canvas is used before its form is shown. The fixture makes a 20 by 10 blue bitmap with
 * one red pixel at its top left and puts it in a 100 by 80 image, so the red spot tells where the
 * picture starts and how far it is scaled.
 */
#include "framework/stdctrls/image.h"
#include "framework/stdctrls/paint_box.h"

#include "../controls/ui_fixture.h"
#include "../graphics/probe.h"

namespace fw::test {
namespace {

class ImageTest : public UiTest {
protected:
    ImageTest() {
        Image = Add<TImage>("Image", Form, Bounds(20, 20, 100, 80));
        auto* bitmap = new TBitmap;
        bitmap->SetSize(20, 10);
        bitmap->Canvas()->Brush()->SetColor(clBlue);
        bitmap->Canvas()->FillRect(Rect(0, 0, 20, 10));
        bitmap->Canvas()->SetPixels(0, 0, clRed);
        Image->Picture()->SetBitmap(bitmap);
        // The tests go on drawing the picture after this, so it must not depend on the caller's
        // bitmap staying alive.
        delete bitmap;
        Form->Show();
        Driver.ProcessMessages();
    }
    TColor Shown(int X, int Y) {
        const TPoint p = Image->ClientToTopLevel({X, Y});
        return At(Form->Screenshot(), p.X, p.Y);
    }
    TImage* Image;
};

TEST_F(ImageTest, NaturalSizeCentredAndStretched) {
    EXPECT_EQ(clRed, Shown(0, 0));
    EXPECT_EQ(clBlue, Shown(19, 9));
    EXPECT_NE(clBlue, Shown(30, 30));
    Image->SetCenter(true);
    // Half the room left over on each axis: (100 - 20) / 2 = 40 and (80 - 10) / 2 = 35.
    EXPECT_EQ(Bounds(40, 35, 20, 10), Image->DestRect());
    EXPECT_EQ(clRed, Shown(40, 35));
    Image->SetStretch(true);
    EXPECT_EQ(clBlue, Shown(99, 79));
    // Stretching makes each bitmap pixel 5 wide and 8 high, so the red one covers 0 to 4 by 0 to 7
    // and this is its last corner.
    EXPECT_EQ(clRed, Shown(4, 7));
    Keep(Form->Screenshot(), "image");
}

TEST_F(ImageTest, AutoSizeFitsThePicture) {
    Image->SetAutoSize(true);
    EXPECT_EQ(20, Image->Width());
    EXPECT_EQ(10, Image->Height());
    auto* bigger = new TBitmap;
    bigger->SetSize(30, 40);
    Image->Picture()->SetBitmap(bigger);
    delete bigger;
    EXPECT_EQ(30, Image->Width());
    EXPECT_EQ(40, Image->Height());
}

TEST_F(ImageTest, TransparentLeavesTheParentShowing) {
    Image->SetTransparent(true);
    EXPECT_TRUE(Image->Picture()->Graphic()->Transparent());
}

TEST_F(ImageTest, APaintBoxCanvasMeasuresBeforeTheFormIsShownAndPaintsWhenItIs) {
    auto* hidden = new TForm(Application());
    auto* box = new TPaintBox(hidden);
    box->SetParent(hidden);
    box->Font()->SetSize(12);
    box->Canvas()->Font()->Assign(box->Font());
    const int early = box->Canvas()->TextWidth("Measure me");
    EXPECT_GT(early, 40);
    int paints = 0;
    box->OnPaint = [&](TObject*) {
        ++paints;
        EXPECT_EQ(early, box->Canvas()->TextWidth("Measure me"));
    };
    hidden->Show();
    hidden->Screenshot();
    EXPECT_GT(paints, 0);
}

} // namespace
} // namespace fw::test
