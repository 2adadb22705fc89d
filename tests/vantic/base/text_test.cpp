// Three-dimensional text: rotation and its font rules, sizing to the rotated box, the copies, the
// start points, and the text family's run-time move and resize through real input.
#include "vantic/base/text.h"

#include "framework/graphics/text_render.h"
#include "tests/vantic/base/ink.h"
#include "tests/vantic/base/layout_fixture.h"

#include <algorithm>
#include <cmath>

namespace vantic::test {
namespace {

// Drives one text label on a shown form and checks its rotation, its size, the pixels it paints
// and how it answers the mouse. The fixture sets font and caption, then pumps messages so that a
// test starts from a label already laid out. The drawing tests call Plain to give each layer its
// own colour, collect the pixels of one colour as a set and compare the sets. Rotation tests that
// read the label's bounds pump messages after the change first.
class Text : public LayoutTest {
protected:
    Text() {
        Label = Place<TxkText>("Text1", fw::Rect(20, 20, 120, 60));
        // Arial is a TrueType face, so SetRotation has no reason to replace the font and the
        // measured sizes stay comparable.
        Label->Font()->SetName("Arial");
        Label->Font()->SetHeight(-20);
        Label->SetCaption("Vantic");
        Driver.ProcessMessages();
    }
    // Background, caption and both copies get different colours, so a search for one colour finds
    // one layer: black the caption, lime the highlight, red the shadow.
    void Plain() {
        Label->SetColor(fw::clWhite);
        Label->SetHighlightColor(fw::clLime);
        Label->SetShadowColor(fw::clRed);
        Label->Font()->SetStyle({fw::fsBold});
        Label->Font()->SetColor(fw::clBlack);
    }
    // Pumps messages first, so the picture includes the latest property change. It looks only
    // within the label's bounds; pixels painted elsewhere on the form are not in the result.
    TInk Ink(fw::TColor Color) {
        Driver.ProcessMessages();
        return InkOf(Driver.Shown(Form), Label->BoundsRect(), Color);
    }
    bool IsTrueType() {
        return (fw::GetTextMetrics(*Label->Font()).tmPitchAndFamily & fw::TMPF_TRUETYPE) != 0;
    }

    TxkText* Label;
};

TEST_F(Text, RotationIsKeptBetween0And359) {
    struct Case {
        int Value, Stored;
    };
    // Whole turns are added or removed until the value lies in 0 to 359: 450 loses one turn and
    // gives 90, -450 gains two and gives 270. The negative cases matter because % in C++ keeps the
    // sign, so -90 % 360 is still -90.
    for (const Case& k : {Case{450, 90}, Case{-90, 270}, Case{360, 0}, Case{-360, 0}, Case{-450, 270},
                          Case{719, 359}, Case{-1, 359}, Case{45, 45}}) {
        Label->SetRotation(k.Value);
        EXPECT_EQ(Label->Rotation(), k.Stored) << k.Value;
    }
}

TEST_F(Text, RotationNeedsATrueTypeFont) {
    Label->Font()->SetName("MS Sans Serif");
    // If the system put a TrueType face in place of this font, the rest would prove nothing, so
    // the test stops here.
    ASSERT_FALSE(IsTrueType());
    Label->SetRotation(45);
    EXPECT_EQ(Label->Font()->Name(), "Arial");
    EXPECT_EQ(Label->Rotation(), 45);
    // The rule works both ways: rotating replaces the font and keeps the angle, while choosing a
    // font that is not TrueType afterwards keeps the font and drops the angle.
    Label->Font()->SetName("MS Sans Serif");
    EXPECT_EQ(Label->Rotation(), 0);
}

TEST_F(Text, RotatedLabelTakesTheRotatedBoxPlusTheOffset) {
    Label->SetTextOffset(2);
    // The canvas must carry the label's font, or the extent would be measured in another one.
    Label->Canvas()->SetFont(Label->Font());
    const fw::TSize extent = Label->Canvas()->TextExtent("Vantic");
    const double a = 30 * 3.14159265358979323846 / 180;
    // The box around a rotated rectangle: for an extent of 60 by 20 at 30 degrees the width is 0.5
    // * 20 + 0.866 * 60 = 61.96, rounded to 62, plus the offset 2 gives 64. The height is 0.5 * 60
    // + 0.866 * 20 = 47.3, so 47 + 2 = 49.
    const int boxWidth =
        int(fw::Round(std::abs(std::sin(a) * extent.cy) + std::abs(std::cos(a) * extent.cx))) + 2;
    const int boxHeight =
        int(fw::Round(std::abs(std::sin(a) * extent.cx) + std::abs(std::cos(a) * extent.cy))) + 2;
    Label->SetRotation(30);
    Driver.ProcessMessages();
    EXPECT_EQ(Label->Width(), boxWidth);
    EXPECT_EQ(Label->Height(), boxHeight);

    // Going back to 0 makes the second SetRotation(30) a real change under the new alignment. A
    // top-aligned label keeps the width its parent gives it, and only the height follows the
    // rotated box.
    Label->SetRotation(0);
    Label->SetAlign(fw::alTop);
    Driver.ProcessMessages();
    const int width = Label->Width();
    Label->SetRotation(30);
    Driver.ProcessMessages();
    EXPECT_EQ(Label->Width(), width);
    EXPECT_EQ(Label->Height(), boxHeight);
}

TEST_F(Text, AutoSizeOnlyWhileUnrotated) {
    ASSERT_TRUE(Label->AutoSize());
    const fw::TRect sized = Label->BoundsRect();
    Label->SetRotation(90);
    Driver.ProcessMessages();
    EXPECT_FALSE(Label->AutoSize());
    EXPECT_NE(Label->BoundsRect(), sized); // the rotated box
    Label->SetRotation(0);
    EXPECT_TRUE(Label->AutoSize());
    Label->SetCaption("Vantic");
    Driver.ProcessMessages();
    // Only the size is compared; the label's position after the two rotations is left open.
    EXPECT_EQ(Label->Width(), sized.Width());
    EXPECT_EQ(Label->Height(), sized.Height());
}

TEST_F(Text, CopiesAreOnePixelAwayExceptTheShadow) {
    Plain();
    Label->SetTextStyle(tsNormal);
    const TInk caption = Ink(fw::clBlack);
    // Guards the comparisons below: with a nearly empty caption set they would say little about
    // the copies.
    ASSERT_GT(caption.size(), 30u);
    struct Case {
        TTextStyle Style;
        int LimeAt, RedAt;
    };
    // An offset other than 1 shows which style uses it: the raised and recessed copies stay one
    // pixel away, and the shadow moves by 5.
    Label->SetTextOffset(5);
    // A negative number is a copy towards the top left, a positive one towards the bottom right,
    // and 0 means that the style paints no such copy. Recessed is raised with the two colours
    // exchanged.
    for (const Case& k : {Case{tsRaised, -1, 1}, Case{tsRecessed, 1, -1}, Case{tsShadow, 0, 5}}) {
        SCOPED_TRACE(int(k.Style));
        Label->SetTextStyle(k.Style);
        const TInk lime = Ink(fw::clLime);
        const TInk red = Ink(fw::clRed);
        EXPECT_EQ(lime.empty(), k.LimeAt == 0);
        EXPECT_FALSE(red.empty());
        if (k.LimeAt) {
            EXPECT_TRUE(IsMovedCopy(lime, caption, k.LimeAt));
        }
        EXPECT_TRUE(IsMovedCopy(red, caption, k.RedAt));
    }
    Label->SetTextStyle(tsRaised);
    Label->SetEnabled(false);
    const TInk inactive = Ink(fw::clInactiveCaptionText);
    // std::includes needs both sets in sorted order. It asks only that each caption pixel is
    // there, so more pixels of the inactive colour do not fail the test.
    EXPECT_TRUE(std::includes(inactive.begin(), inactive.end(), caption.begin(), caption.end()));
    EXPECT_FALSE(Ink(fw::clLime).empty());
}

TEST_F(Text, RotatedTextStaysInsideTheLabelAtEveryQuadrant) {
    Plain();
    Label->SetTextStyle(tsNormal);
    Label->SetBounds(40, 20, 100, 100);
    const size_t unrotated = Ink(fw::clBlack).size();
    for (int angle : {45, 90, 135, 180, 225, 270, 315}) {
        SCOPED_TRACE(angle);
        Label->SetRotation(angle);
        Driver.ProcessMessages();
        // Searches the whole client area, not just the label as Ink does, so text spilling over
        // the edge is found.
        const TInk ink = InkOf(Driver.Shown(Form), Form->ClientRect(), fw::clBlack);
        // All of the text shows, and only inside the label.
        EXPECT_GT(ink.size(), unrotated * 3 / 4);
        const fw::TRect box = InkBounds(ink);
        const fw::TRect bounds = Label->BoundsRect();
        EXPECT_GE(box.Left, bounds.Left);
        EXPECT_GE(box.Top, bounds.Top);
        EXPECT_LE(box.Right, bounds.Right);
        EXPECT_LE(box.Bottom, bounds.Bottom);
    }
}

TEST_F(Text, StartPointsOfTheRightAnglesFollowAlignment) {
    // R 0,0,200,100; text height 10, width 40; offset 1, no shadow.
    Label->SetAlign(fw::alClient); // keeps the size while CalculateOrigin runs
    struct Case {
        int Rotation;
        fw::Word Flags;
        int X, Y; // -1: not checked (depends on the measured text)
    };
    const Case cases[] = {
        {90, 0, 0, 100},  {90, 1, 0, 70},  {90, 2, 0, 40},    {180, 1, 120, 10},
        {180, 2, 40, 10}, {270, 0, -1, 0}, {270, 1, -1, 30},  {270, 2, -1, 60},
        {200, 0, -1, 8},  {315, 0, -1, 0}, {120, 0, -1, 100}, {10, 0, 0, 91},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.Rotation << " flags " << k.Flags);
        Label->SetRotation(k.Rotation);
        // No expected value is -7, so a checked coordinate that CalculateOrigin leaves unset
        // fails.
        int x = -7, y = -7;
        // The vertical result is passed before the horizontal one. At 90 degrees the text runs
        // upwards, so y is 100 for flags 0, (100 + 40) / 2 = 70 for flags 1 and 40 for flags 2. At
        // 270 it runs down: 0, (100 - 40) / 2 = 30 and 100 - 40 = 60.
        Label->CalculateOrigin(fw::Rect(0, 0, 200, 100), k.Flags, y, x, 10, 40);
        if (k.X >= 0) {
            EXPECT_EQ(x, k.X);
        }
        EXPECT_EQ(y, k.Y);
    }
}

TEST_F(Text, GripPressResizesWithoutDragging) {
    Label->SetAutoSize(false);
    Label->SetBounds(20, 20, 100, 40);
    Label->SetAllowDrag(true);
    Label->SetAllowResize(true);
    Label->OnComponentResizing = [this](fw::TObject*) { Events.push_back("resizing"); };
    Label->OnComponentSizeChanged = [this](fw::TObject*) { Events.push_back("sized"); };
    Label->OnComponentPositionChanged = [this](fw::TObject*) { Events.push_back("moved"); };
    Label->OnComponentDragging = [this](fw::TObject*) { Events.push_back("dragging"); };
    Driver.MouseMove(Form, 115, 55);
    // The press is 5 pixels inside the corner at (120, 60), so it takes the grip although dragging
    // is allowed too. Moving by (10, 10) turns 100 by 40 into 110 by 50.
    Drag({115, 55}, {{125, 65}});
    EXPECT_EQ(Label->BoundsRect(), fw::Rect(20, 20, 130, 70));
    EXPECT_EQ(Events, (std::vector<std::string>{"resizing", "sized"}));
    Events.clear();
    Drag({40, 30}, {{50, 35}});
    EXPECT_EQ(Label->BoundsRect(), fw::Rect(30, 25, 140, 75));
    EXPECT_EQ(Events, (std::vector<std::string>{"dragging", "moved"}));
}

TEST_F(Text, MouseEnterAndLeave) {
    Label->OnMouseEnter = [this](fw::TObject*) { Events.push_back("enter"); };
    Label->OnMouseLeave = [this](fw::TObject*) { Events.push_back("leave"); };
    Driver.MouseMove(Form, 5, 5);
    Driver.MouseMove(Form, 30, 25);
    // A second move inside the label must not raise another enter event.
    Driver.MouseMove(Form, 35, 28);
    Driver.MouseMove(Form, 5, 150);
    EXPECT_EQ(Events, (std::vector<std::string>{"enter", "leave"}));
}

TEST_F(Text, CentresOnItsParentWhenPainted) {
    Label->SetAutoSize(false);
    Label->SetBounds(0, 0, 51, 20);
    Label->SetCenterOnParent(true);
    Driver.ProcessMessages();
    // The form's full width counts, not its client width. The odd 51 makes rounding matter: an
    // even form width of 400 would give 174.5.
    EXPECT_EQ(Label->Left(), int(fw::Round((Form->Width() - 51) * 0.5)));
    EXPECT_EQ(Label->Top(), int(fw::Round((Form->Height() - 20) * 0.5)));
}

} // namespace
} // namespace vantic::test
