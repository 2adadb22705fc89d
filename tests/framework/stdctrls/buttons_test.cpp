// Bitmap and speed buttons: the kinds' captions, results and roles; the speed button's press
// while captured and over it, the click on release, groups and Down; glyphs with and without a
// disabled image.
#include "framework/stdctrls/bit_btn.h"
#include "framework/stdctrls/speed_button.h"

#include "tests/framework/controls/ui_fixture.h"

namespace fw::test {
namespace {

// The form is shown and its first messages are handled before a test begins, so there is a window
// to point at and to read pixels from. Speed buttons made here report their clicks to Events.
class Buttons : public UiTest {
protected:
    Buttons() {
        Form->Show();
        Driver.ProcessMessages();
    }
    // X and Y count from the form, not from a control. Pending messages run first, so a property
    // set just before is already painted when the pixel is read.
    TColor At(int X, int Y) {
        Driver.ProcessMessages();
        return ARGBToColor(Driver.Shown(Form).Pixel(X, Y));
    }
    // Makes a button of 23 by 22 pixels at height 10; tests place them 30 pixels apart so that
    // they do not overlap. The handler keeps its own copy of Name because it is called long after
    // this returns.
    TSpeedButton* Speed(const std::string& Name, int X) {
        auto* b = Add<TSpeedButton>(Name, nullptr, Rect(X, 10, X + 23, 32));
        b->SetParent(Form);
        b->OnClick = [this, Name](TObject*) { Log("click " + Name); };
        return b;
    }
    // A bitmap of Count 8 x 8 images in the given colours on a white (transparent) corner.
    static void Fill(TBitmap* Bitmap, std::initializer_list<TColor> Colors) {
        // Two colours give a bitmap of 16 by 8: the first image covers x 0 to 7, the second 8 to
        // 15.
        Bitmap->SetSize(8 * static_cast<int>(Colors.size()), 8);
        int x = 0;
        for (TColor c : Colors) {
            Bitmap->Canvas()->Brush()->SetColor(c);
            Bitmap->Canvas()->FillRect(Rect(x, 0, x + 8, 8));
            // This is the bottom-left pixel of the image and has to be set after the fill, which
            // would paint over it.
            Bitmap->Canvas()->SetPixels(x, 7, clWhite);
            x += 8;
        }
    }
};

TEST_F(Buttons, BitBtnKindsGiveCaptionResultAndRole) {
    auto* b = Add<TBitBtn>("Btn", Form, Rect(10, 10, 85, 35));
    struct Case {
        TBitBtnKind Kind;
        const char* Caption;
        TModalResult Result;
        bool Default;
        bool Cancel;
    } cases[] = {
        {bkOK, "OK", mrOk, true, false},
        {bkCancel, "Cancel", mrCancel, false, true},
        {bkHelp, "&Help", mrNone, false, false},
        {bkYes, "&Yes", mrYes, true, false},
        {bkNo, "&No", mrNo, false, true},
        {bkClose, "&Close", mrNone, false, false},
        {bkAbort, "Abort", mrAbort, false, false},
        {bkRetry, "&Retry", mrRetry, false, false},
        {bkIgnore, "&Ignore", mrIgnore, false, false},
        {bkAll, "&All", mrAll, false, false},
    };
    for (const Case& c : cases) {
        // Names the kind in a failure message, since all the cases share the same lines.
        SCOPED_TRACE(GetEnumName(c.Kind));
        // One button runs through all the kinds, so each has to undo what the last one set: bkHelp
        // after bkCancel must bring Cancel back to false and the result to mrNone.
        b->SetKind(c.Kind);
        EXPECT_EQ(b->Kind(), c.Kind);
        EXPECT_EQ(b->Caption(), c.Caption);
        EXPECT_EQ(b->ModalResult(), c.Result);
        EXPECT_EQ(b->Default(), c.Default);
        EXPECT_EQ(b->Cancel(), c.Cancel);
        EXPECT_EQ(b->NumGlyphs(), 2);
        // Two images side by side, so each is 16 pixels wide.
        EXPECT_EQ(b->Glyph()->Width(), 32);
    }
    b->SetKind(bkOK);
    b->SetCaption("Accept"); // no longer the kind's own
    EXPECT_EQ(b->Kind(), bkCustom);
}

TEST_F(Buttons, AnOkButtonGivesItsResultAndACloseButtonClosesTheForm) {
    auto* ok = Add<TBitBtn>("OkBtn", Form, Rect(10, 10, 85, 35));
    ok->SetKind(bkOK);
    int clicks = 0;
    ok->OnClick = [&](TObject*) { ++clicks; };
    // The key goes to the form, which hands Enter to the button whose Default bkOK has set. It
    // arrives as a normal click, so OnClick runs once as well.
    Driver.PressKey(Form, VK_RETURN); // the default button
    EXPECT_EQ(Form->ModalResult(), mrOk);
    EXPECT_EQ(clicks, 1);
    auto* close = Add<TBitBtn>("CloseBtn", Form, Rect(100, 10, 175, 35));
    // The kind carries no modal result, so closing has to come from the click itself.
    close->SetKind(bkClose);
    Driver.Click(close);
    EXPECT_FALSE(Form->Visible());
}

TEST_F(Buttons, BitBtnDrawsTheKindsGlyphBesideTheCaption) {
    auto* b = Add<TBitBtn>("Btn", Form, Rect(10, 10, 85, 35));
    b->SetKind(bkOK);
    // Counts the pixels of exactly this colour with x from From up to but not including To, over
    // rows 12 to 32. The button spans rows 10 to 34, which keeps its edges out. Each true
    // comparison adds 1.
    const auto count = [&](int From, int To, TColor Color) {
        int n = 0;
        for (int x = From; x < To; ++x)
            for (int y = 12; y < 33; ++y) n += At(x, y) == ColorToRGB(Color);
        return n;
    };
    // 47 is about the middle of the button, which runs from 10 to 85: the glyph's lime lies wholly
    // in the left half.
    EXPECT_GT(count(10, 47, clLime), 5);
    EXPECT_EQ(count(47, 85, clLime), 0);
    EXPECT_EQ(count(10, 85, clOlive), 0); // the background is transparent
    b->SetEnabled(false);
    EXPECT_EQ(count(10, 85, clLime), 0);
    // The disabled glyph is redrawn in the shadow colour instead of its own.
    EXPECT_GT(count(10, 47, clBtnShadow), 5);
    b->SetLayout(blGlyphRight);
    b->SetEnabled(true);
    EXPECT_GT(count(47, 85, clLime), 5);
}

TEST_F(Buttons, SpeedButtonIsDownOnlyWhileCapturedAndOverAndClicksOnRelease) {
    TSpeedButton* b = Speed("A", 10);
    b->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) { Log("down"); };
    // Positions are the button's own, and it is 23 pixels wide, so x = 40 further down lies
    // outside it.
    Driver.MouseDown(b, 5, 5);
    EXPECT_EQ(b->State(), bsDown);
    EXPECT_TRUE(b->MouseCapture());
    EXPECT_EQ(Events, (Strings{"down"})); // no click yet
    // Leaving raises the button but does not end the press: coming back with the button held
    // lowers it again.
    Driver.MouseMove(b, 40, 5, {ssLeft});
    EXPECT_EQ(b->State(), bsUp);
    Driver.MouseMove(b, 6, 6, {ssLeft});
    EXPECT_EQ(b->State(), bsDown);
    Driver.MouseUp(b, 6, 6);
    EXPECT_EQ(b->State(), bsUp);
    EXPECT_FALSE(b->MouseCapture());
    EXPECT_EQ(Events, (Strings{"down", "click A"}));
    // Moves the clock on so that the next press is not taken for a double click.
    Driver.Advance(1000);
    Driver.MouseDown(b, 5, 5);
    Driver.MouseUp(b, 40, 5); // released elsewhere: no click
    // The third entry is the second "down"; no click follows it.
    EXPECT_EQ(Events.size(), 3u);
    EXPECT_EQ(b->State(), bsUp);
}

TEST_F(Buttons, LosingTheCaptureRaisesThePressedButton) {
    TSpeedButton* b = Speed("A", 10);
    Driver.MouseDown(b, 5, 5);
    b->SetMouseCapture(false);
    // The pointer is over the button with the left button held, but the press ended with the
    // capture, so it must not go down again.
    Driver.MouseMove(b, 6, 6, {ssLeft});
    EXPECT_EQ(b->State(), bsUp);
}

TEST_F(Buttons, GroupedSpeedButtonsStayDownOneAtATime) {
    TSpeedButton* a = Speed("A", 10);
    TSpeedButton* b = Speed("B", 40);
    TSpeedButton* other = Speed("Other", 70);
    // A and B share group 1 and so exclude each other; Other, in group 2, stays out of it.
    for (TSpeedButton* s : {a, b}) s->SetGroupIndex(1);
    other->SetGroupIndex(2);
    other->SetDown(true);
    Driver.Click(a);
    EXPECT_TRUE(a->Down());
    EXPECT_EQ(a->State(), bsExclusive);
    Driver.Advance(1000);
    Driver.Click(b);
    EXPECT_TRUE(b->Down());
    EXPECT_FALSE(a->Down());
    EXPECT_TRUE(other->Down()); // another group
    Driver.Advance(1000);
    // Without AllowAllUp this click changes nothing, but OnClick is still raised, which is why B
    // is logged three times below.
    Driver.Click(b); // the last one down stays down
    EXPECT_TRUE(b->Down());
    b->SetAllowAllUp(true);
    // It was set on b and is read back from a.
    EXPECT_TRUE(a->AllowAllUp()); // the group shares it
    Driver.Advance(1000);
    Driver.Click(b);
    EXPECT_FALSE(b->Down());
    EXPECT_EQ(Events, (Strings{"click A", "click B", "click B", "click B"}));
    auto* ungrouped = Speed("Free", 100);
    // This button was given no group, and without one setting Down has no effect.
    ungrouped->SetDown(true);
    EXPECT_FALSE(ungrouped->Down());
}

TEST_F(Buttons, SpeedButtonGlyphsUseTheDisabledImageOrAnEmbossedOne) {
    TSpeedButton* b = Speed("A", 10);
    Fill(b->Glyph(), {clRed, clBlue});
    b->SetNumGlyphs(2);
    // The button's corner plus half its size, which falls inside the 8 by 8 glyph centred on it.
    const TPoint centre{10 + 11, 10 + 11};
    // The first image is for the enabled button, the second for the disabled one.
    EXPECT_EQ(At(centre.X, centre.Y), ColorToRGB(clRed));
    b->SetEnabled(false);
    EXPECT_EQ(At(centre.X, centre.Y), ColorToRGB(clBlue));
    b->SetNumGlyphs(1);
    Fill(b->Glyph(), {clRed});
    // With a single image there is none for the disabled state, so the look is made from the red
    // one, in the shadow colour.
    EXPECT_EQ(At(centre.X, centre.Y), ColorToRGB(clBtnShadow));
}

TEST_F(Buttons, AFlatSpeedButtonShowsItsEdgeOnlyUnderTheMouse) {
    TSpeedButton* b = Speed("A", 10);
    b->SetFlat(true);
    // x = 10 is the button's leftmost column and y = 20 is between its corners, so this pixel
    // belongs to the left edge.
    EXPECT_EQ(At(10, 20), ColorToRGB(clBtnFace));
    Driver.MouseMove(b, 5, 5);
    EXPECT_TRUE(b->MouseInControl());
    EXPECT_EQ(At(10, 20), ColorToRGB(clBtnHighlight));
    // Moving over the form is what tells the button that the mouse has left.
    Driver.MouseMove(Form, 300, 200);
    EXPECT_EQ(At(10, 20), ColorToRGB(clBtnFace));
}

} // namespace
} // namespace fw::test
