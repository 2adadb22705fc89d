/*
 * Checks how a scroll box works out its range from its children, moves them as it scrolls, and
 * keeps presses on its bar apart from clicks on itself. The fixture places a windowed child near
 * the top and a painted one far below the visible area, so a vertical bar is needed from the
 * start. Scrolling shifts the children's own Top values, and the windowed child also logs the move
 * messages it gets.
 */
#include "framework/stdctrls/paint_box.h"
#include "framework/stdctrls/scroll_box.h"

#include "../controls/ui_fixture.h"
#include "../graphics/probe.h"

namespace fw::test {
namespace {

// A windowed child that records the WM_MOVE positions it receives.
class TMoveLogger : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    std::vector<TPoint> Moves;

protected:
    void WMMove(TMessage& Message) override {
        // The message packs x into the low word and y into the high word. A child scrolled out at
        // the top has a negative y, so the sign must survive: a test below expects -40.
        Moves.push_back({LoWord(Message.LParam), HiWord(Message.LParam)});
        TCustomControl::WMMove(Message);
    }
};

class ScrollBoxTest : public UiTest {
protected:
    ScrollBoxTest() {
        Box = Add<TScrollBox>("Box", Form, Bounds(10, 10, 200, 120));
        Windowed = Add<TMoveLogger>("Windowed", Box, Bounds(10, 10, 60, 30));
        Graphic = Add<TPaintBox>("Graphic", Box, Bounds(10, 250, 60, 20));
        Graphic->OnPaint = [this](TObject*) {
            Graphic->Canvas()->Brush()->SetColor(clRed);
            Graphic->Canvas()->FillRect(Graphic->ClientRect());
        };
        Box->OnClick = [this](TObject*) { Log("click"); };
        Form->Show();
        Driver.ProcessMessages();
    }
    TScrollBox* Box;
    TMoveLogger* Windowed;
    TPaintBox* Graphic;
};

TEST_F(ScrollBoxTest, TheRangeFollowsTheChildrenAndTheBarTakesItsWidth) {
    EXPECT_TRUE(Box->ScrollBarShown(sbVertical));
    EXPECT_FALSE(Box->ScrollBarShown(sbHorizontal));
    EXPECT_EQ(270 - 2, Box->VertScrollBar()->Range());
    // The border takes 2 on each side, 4 in all, and the bar takes its width from what is left.
    EXPECT_EQ(200 - 4 - ScrollBarSize, Box->ClientWidth());
}

TEST_F(ScrollBoxTest, ScrollingMovesWindowedChildrenWithMoveAndGraphicOnes) {
    // Showing the form may already have logged moves; clearing them lets the test count the one
    // caused by scrolling.
    Windowed->Moves.clear();
    // Both children move up by 50: the windowed one from 10 to -40, the painted one from 250 to
    // 200.
    Box->VertScrollBar()->SetPosition(50);
    EXPECT_EQ(50, Box->VertScrollBar()->Position());
    EXPECT_EQ(-40, Windowed->Top());
    EXPECT_EQ(200, Graphic->Top());
    ASSERT_EQ(1u, Windowed->Moves.size());
    EXPECT_EQ(-40, Windowed->Moves[0].Y);
    // One line step adds 8, from 50 to 58.
    Box->Perform(WM_VSCROLL, SB_LINEDOWN);
    EXPECT_EQ(58, Box->VertScrollBar()->Position());
    Box->Perform(WM_VSCROLL, SB_BOTTOM);
    // The bottom shows the last child's lower edge at the area's bottom.
    EXPECT_EQ(Box->VertScrollBar()->Range() - Box->ClientHeight(), Box->VertScrollBar()->Position());
    const TSurface shown = Form->Screenshot();
    // The middle of the 60 by 20 red child, converted to the form's coordinates because the
    // screenshot shows the whole form.
    const TPoint red = Graphic->ClientToTopLevel({30, 10});
    EXPECT_EQ(clRed, At(shown, red.X, red.Y));
    Keep(shown, "scrollbox");
}

TEST_F(ScrollBoxTest, TheBarScrollsByMouseAndIsNoClickOnTheBox) {
    // The middle of the bar, which lies inside the 2 pixel border; 8 above the box's lower edge is
    // on the bar's down arrow.
    const int x = Box->Width() - 2 - ScrollBarSize / 2;
    Driver.MouseDown(Box, x, Box->Height() - 8);
    Driver.MouseUp(Box, x, Box->Height() - 8);
    EXPECT_EQ(Box->VertScrollBar()->Increment(), Box->VertScrollBar()->Position());
    EXPECT_TRUE(Events.empty());
    Driver.MouseDown(Box, 100, 100);
    Driver.MouseUp(Box, 100, 100);
    EXPECT_EQ((Strings{"click"}), Events);
}

TEST_F(ScrollBoxTest, WithoutAutoScrollTheRangeIsWhatCodeSets) {
    Box->SetAutoScroll(false);
    Box->VertScrollBar()->SetRange(1000);
    Box->VertScrollBar()->SetPosition(900);
    // The position stops where the end of the range meets the bottom of the area, so 900 is cut
    // back.
    EXPECT_EQ(1000 - Box->ClientHeight(), Box->VertScrollBar()->Position());
    Box->VertScrollBar()->SetRange(0);
    EXPECT_FALSE(Box->ScrollBarShown(sbVertical));
}

TEST_F(ScrollBoxTest, ScrollInViewBringsAChildIntoTheArea) {
    Box->ScrollInView(Graphic);
    // The whole child has to be in view, with 2 pixels of slack at the lower edge.
    EXPECT_LE(Graphic->Top() + Graphic->Height(), Box->ClientHeight() + 2);
    EXPECT_GE(Graphic->Top(), 0);
}

} // namespace
} // namespace fw::test
