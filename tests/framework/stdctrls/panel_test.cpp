// Panels and bevels: the rings a panel paints on its shrinking rectangle, where its aligned
// children go, its caption, the bevel's shapes, and what a form stores of a panel.
#include "framework/core/properties.h"
#include "framework/core/writer.h"
#include "framework/stdctrls/bevel.h"
#include "framework/stdctrls/panel.h"

#include "tests/framework/controls/ui_fixture.h"

namespace fw::test {
namespace {

// Puts a panel of 100 by 50 at (10, 10), so its pixels run from 10 to 109 across and from 10 to 59
// down. The probes in the tests rest on these numbers.
class Panel : public UiTest {
protected:
    Panel() {
        Pnl = Add<TPanel>("Panel1", Form, Rect(10, 10, 110, 60));
        // Without a caption no letters can cover a probed pixel.
        Pnl->SetCaption("");
        Form->Show();
        Driver.ProcessMessages();
    }
    TColor At(int X, int Y) {
        Driver.ProcessMessages();
        return ARGBToColor(Driver.Shown(Form).Pixel(X, Y));
    }

    // The lines the form's text holds for the panel.
    std::string PanelText() {
        const std::string text = WriteComponentToText(Form);
        const std::size_t start = text.find("object Panel1: TPanel");
        // Cuts at the first indented "end" after the panel's header. That is the panel's own only
        // while it has no children, since a child's "end" would match first.
        return text.substr(start, text.find("  end", start) - start);
    }

    TPanel* Pnl;
};

TEST_F(Panel, OuterBevelBorderAndInnerBevelShrinkTheRectangleInTurn) {
    Pnl->SetBevelOuter(bvRaised);
    Pnl->SetBorderWidth(2);
    Pnl->SetBevelInner(bvLowered);
    Pnl->SetColor(clYellow);
    struct Probe {
        // Distance in pixels from the panel's edge. The outer bevel takes 0, the border of 2 takes
        // 1 and 2, the inner bevel takes 3, and the inside starts at 4.
        int Inset;
        TColor TopLeft;
        TColor BottomRight;
    } rings[] = {
        {0, clBtnHighlight, clBtnShadow},                                   // outer, raised
        {1, clYellow, clYellow},                                            // border in the panel's colour
        {2, clYellow, clYellow},          {3, clBtnShadow, clBtnHighlight}, // inner, lowered
        {4, clYellow, clYellow},                                            // the inside
    };
    // Probes each ring on its left, top, right and bottom sides, away from the corners, where the
    // two colours of a bevel meet.
    for (const Probe& p : rings) {
        SCOPED_TRACE(p.Inset);
        EXPECT_EQ(At(10 + p.Inset, 30), ColorToRGB(p.TopLeft));
        EXPECT_EQ(At(50, 10 + p.Inset), ColorToRGB(p.TopLeft));
        EXPECT_EQ(At(109 - p.Inset, 30), ColorToRGB(p.BottomRight));
        EXPECT_EQ(At(50, 59 - p.Inset), ColorToRGB(p.BottomRight));
    }
}

TEST_F(Panel, WiderBevelsAndNoBevelsAtAll) {
    Pnl->SetBevelWidth(3);
    // A bevel of width 3 covers columns 10 to 12, so 12 is its last and 13 is already the panel's
    // face.
    EXPECT_EQ(At(12, 30), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(At(13, 30), ColorToRGB(clBtnFace));
    Pnl->SetBevelOuter(bvNone);
    EXPECT_EQ(At(10, 30), ColorToRGB(clBtnFace));
}

TEST_F(Panel, AlignedChildrenStayInsideTheFrames) {
    Pnl->SetBorderStyle(bsSingle); // a 2-pixel sunken frame with Ctl3D
    Pnl->SetBorderWidth(3);
    Pnl->SetBevelInner(bvRaised);
    auto* child = Add<TPanel>("Child", Pnl, Rect(0, 0, 10, 10));
    child->SetAlign(alClient);
    // Frame, outer bevel, border and inner bevel add up to 7 pixels on each side, which leaves the
    // child the rectangle from (7, 7) to (93, 43).
    const int inset = 2 + 1 + 3 + 1;
    EXPECT_EQ(child->BoundsRect(), Rect(inset, inset, 100 - inset, 50 - inset));
    Pnl->SetBevelOuter(bvNone);
    // Without the outer bevel's one pixel the child starts at 6, so the change has to realign the
    // children at once.
    EXPECT_EQ(child->Left(), inset - 1);
}

TEST_F(Panel, CaptionIsDrawnByAlignment) {
    Pnl->SetCaption("Ab");
    // Counts the pixels in the text colour from column From up to but not including To. Rows 15 to
    // 54 keep clear of the bevel at the top and bottom.
    const auto inkColumns = [&](int From, int To) {
        int n = 0;
        for (int x = From; x < To; ++x)
            for (int y = 15; y < 55; ++y) n += At(x, y) == ColorToRGB(clWindowText);
        return n;
    };
    // The middle of the panel is at x = 60, so a centred caption leaves ink around it and none
    // near the left edge.
    EXPECT_GT(inkColumns(45, 75), 0); // centred
    EXPECT_EQ(inkColumns(12, 30), 0);
    Pnl->SetAlignment(taLeftJustify);
    EXPECT_GT(inkColumns(12, 30), 0);
    Pnl->SetAlignment(taRightJustify);
    EXPECT_GT(inkColumns(85, 108), 0);
    // Covers both the left and the middle range, so nothing of the earlier positions may remain
    // after the repaint.
    EXPECT_EQ(inkColumns(12, 75), 0);
}

TEST_F(Panel, BevelShapesAndStyles) {
    auto* bevel = Add<TBevel>("Bevel1", Form, Rect(200, 10, 240, 40));
    struct Case {
        TBevelShape Shape;
        TBevelStyle Style;
        // The bevel covers 200 to 239 across and 10 to 39 down. A lowered box has its shadow on
        // the left and its highlight on the right, and a raised one swaps them. Frames and single
        // lines are two pixels thick, with the two colours side by side.
        TPoint Shadow;    // a pixel in the shadow colour
        TPoint Highlight; // one in the highlight colour
    } cases[] = {
        {bsBox, bsLowered, {200, 20}, {239, 20}},       {bsBox, bsRaised, {239, 20}, {200, 20}},
        {bsFrame, bsLowered, {200, 20}, {201, 20}},     {bsTopLine, bsLowered, {220, 10}, {220, 11}},
        {bsBottomLine, bsRaised, {220, 39}, {220, 38}}, {bsLeftLine, bsLowered, {200, 30}, {201, 30}},
        {bsRightLine, bsLowered, {238, 30}, {239, 30}},
    };
    for (const Case& c : cases) {
        // Names the shape and style in the message of a failed check, as the probes alone do not
        // tell the case.
        SCOPED_TRACE(GetEnumName(c.Shape) + " " + GetEnumName(c.Style));
        bevel->SetShape(c.Shape);
        bevel->SetStyle(c.Style);
        EXPECT_EQ(At(c.Shadow.X, c.Shadow.Y), ColorToRGB(clBtnShadow));
        EXPECT_EQ(At(c.Highlight.X, c.Highlight.Y), ColorToRGB(clBtnHighlight));
        EXPECT_EQ(At(220, 25), ColorToRGB(clBtnFace)); // the inside shows the form
    }
}

TEST_F(Panel, AFormStoresFontAndColourOnlyWhenTheyAreThePanelsOwn) {
    Form->SetColor(clYellow);
    Pnl->SetParentColor(true);
    std::string text = PanelText();
    // The blank before each name matters: without it "Color =" would also match a ParentColor
    // line.
    for (const char* absent : {" Color =", " Font.", " DragCursor"})
        EXPECT_EQ(text.find(absent), std::string::npos) << absent << " in\n" << text;

    // From here the colour, font and cursor are the panel's own, so they have to be stored.
    // Changing the font's name also turns ParentFont off, which is why that line is expected too.
    Pnl->SetColor(clNavy);
    Pnl->Font()->SetName("Courier New");
    Pnl->SetDragCursor(crHandPoint);
    text = PanelText();
    for (const char* present :
         {"Color = clNavy", "Font.Name = 'Courier New'", "ParentFont = False", "DragCursor = crHandPoint"})
        EXPECT_NE(text.find(present), std::string::npos) << present << " not in\n" << text;
}

// Needs no form or fixture, since it only looks up the published properties of the class;
// GetPropInfo answers null for a name that is not among them.
TEST(PanelProperties, APanelPublishesFocusEventsButNoKeyEvents) {
    const TClass panel = TPanel::StaticClass();
    for (const char* name : {"OnEnter", "OnExit", "OnResize", "OnClick", "TabStop", "Ctl3D"})
        EXPECT_NE(GetPropInfo(panel, name), nullptr) << name;
    for (const char* name : {"OnKeyDown", "OnKeyPress", "OnKeyUp"})
        EXPECT_EQ(GetPropInfo(panel, name), nullptr) << name;
}

} // namespace
} // namespace fw::test
