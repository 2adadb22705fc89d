// The label: auto-size on caption and font changes (from GetLabelText), the right edge kept when
// right-justified, transparency, and the accelerator focusing FocusControl.
#include "framework/stdctrls/edit.h"
#include "framework/stdctrls/label.h"

#include "tests/framework/controls/ui_fixture.h"

namespace fw::test {
namespace {

class Label : public UiTest {
protected:
    Label() {
        Lbl = Add<TLabel>("Label1", Form, Rect(10, 10, 75, 27));
        Form->Show();
        Driver.ProcessMessages();
    }
    TColor At(int X, int Y) {
        // Handles the waiting messages first, so that a repaint caused by the last property change
        // is on the surface before the pixel is read.
        Driver.ProcessMessages();
        return ARGBToColor(Driver.Shown(Form).Pixel(X, Y));
    }

    TLabel* Lbl;
};

// Shows a prefix before its caption, as a label that draws a field's name does.
class TPrefixedLabel : public TLabel {
public:
    using TLabel::TLabel;
    std::string Prefix;

protected:
    // The label measures this text and not the bare caption. Prefix is a plain field, so a new
    // value alone resizes nothing; the test sets the caption afterwards to bring a new measurement
    // about.
    std::string GetLabelText() override { return Prefix + Caption(); }
};

TEST_F(Label, AutoSizeFollowsTheCaptionAndTheFont) {
    Lbl->SetCaption("Short");
    const int shortWidth = Lbl->Width();
    const int height = Lbl->Height();
    Lbl->SetCaption("A much longer caption");
    EXPECT_GT(Lbl->Width(), shortWidth);
    const int longWidth = Lbl->Width();
    Lbl->Font()->SetSize(Lbl->Font()->Size() * 2);
    EXPECT_GT(Lbl->Width(), longWidth);
    EXPECT_GT(Lbl->Height(), height);
    // Were the label still sizing itself, the one-letter caption would shrink it below the width
    // of the long one.
    Lbl->SetAutoSize(false);
    Lbl->SetCaption("x");
    EXPECT_GT(Lbl->Width(), longWidth);
}

TEST_F(Label, ARightJustifiedLabelKeepsItsRightEdge) {
    Lbl->SetAlignment(taRightJustify);
    Lbl->SetCaption("Name");
    const int right = Lbl->Left() + Lbl->Width();
    const int left = Lbl->Left();
    Lbl->SetCaption("Longer name");
    // The wider text has to grow to the left: the right edge stays where it was while Left gets
    // smaller.
    EXPECT_EQ(Lbl->Left() + Lbl->Width(), right);
    EXPECT_LT(Lbl->Left(), left);
}

TEST_F(Label, SizesToWhatGetLabelTextAnswers) {
    auto* lbl = Add<TPrefixedLabel>("Prefixed", Form, Rect(10, 40, 20, 50));
    lbl->SetCaption("x");
    const int plain = lbl->Width();
    lbl->Prefix = "Field: ";
    // One letter replaces another, so the extra width comes from the prefix.
    lbl->SetCaption("y");
    EXPECT_GT(lbl->Width(), plain);
    lbl->SetCaption("");
    EXPECT_GT(lbl->Height(), 0); // an empty label keeps a line's height
}

TEST_F(Label, TransparentLeavesTheBackgroundUnpainted) {
    // With auto-size off, the empty caption cannot shrink the label away from the probed pixel,
    // and there are no letters to cover it.
    Lbl->SetAutoSize(false);
    Lbl->SetCaption("");
    Lbl->SetParentColor(false);
    Lbl->SetColor(clRed);
    EXPECT_EQ(At(20, 15), ColorToRGB(clRed));
    EXPECT_TRUE(Lbl->ControlStyle().Contains(csOpaque));
    Lbl->SetTransparent(true);
    // The form's own colour shows here once the label stops filling its rectangle, and csOpaque
    // has to go with it, since the label no longer covers what lies behind.
    EXPECT_EQ(At(20, 15), ColorToRGB(clBtnFace));
    EXPECT_FALSE(Lbl->ControlStyle().Contains(csOpaque));
}

TEST_F(Label, TheAcceleratorFocusesTheFocusControl) {
    auto* first = Add<TEdit>("First", Form, Rect(100, 10, 200, 31));
    auto* target = Add<TEdit>("Target", Form, Rect(100, 40, 200, 61));
    first->SetFocus();
    Lbl->SetCaption("&Name");
    Lbl->SetFocusControl(target);
    Driver.PressKey(Form, 'N', {ssAlt});
    EXPECT_TRUE(target->Focused());
    first->SetFocus();
    // The ampersand is now ordinary text, so Alt+N finds no accelerator and the focus stays on the
    // first edit.
    Lbl->SetShowAccelChar(false);
    Driver.PressKey(Form, 'N', {ssAlt});
    EXPECT_TRUE(first->Focused());
    Driver.PressKey(Form, VK_MENU); // lets Alt go: the keyboard state outlives the test
    target->Free();
    // Freeing the edit must clear the label's pointer to it, or the next accelerator would reach a
    // destroyed control.
    EXPECT_EQ(Lbl->FocusControl(), nullptr);
}

TEST_F(Label, DisabledTextIsEmbossed) {
    Lbl->SetCaption("WWW");
    Lbl->SetEnabled(false);
    // Embossed text is drawn in two colours, shadow and highlight. Each comparison adds 0 or 1, so
    // the sums count the pixels of each colour within the label's bounds, which start at (10, 10)
    // on the form.
    int shadow = 0, highlight = 0;
    for (int x = 10; x < 10 + Lbl->Width(); ++x)
        for (int y = 10; y < 10 + Lbl->Height(); ++y) {
            shadow += At(x, y) == ColorToRGB(clBtnShadow);
            highlight += At(x, y) == ColorToRGB(clBtnHighlight);
        }
    EXPECT_GT(shadow, 5);
    EXPECT_GT(highlight, 5);
}

} // namespace
} // namespace fw::test
