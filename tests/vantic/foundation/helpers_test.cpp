/*
 * Runs the helper functions on small objects built in memory and compares the results with fixed
 * values. Naming is checked on components with and without an owner, button drawing by reading
 * single pixels back from a surface, and pointer avoidance by the new position of a control. The
 * directory test changes a setting that other code reads too, so it puts the old value back.
 */
#include "vantic/foundation/helpers.h"

#include "framework/controls/system_metrics.h"
#include "framework/core/class_impl.h"
#include "framework/core/settings.h"
#include "framework/graphics/canvas.h"
#include "framework/graphics/surface.h"
#include "framework/graphics/text_render.h"

#include <gtest/gtest.h>

#include <string>

namespace vantic::test {

// UniqueName drops the leading T of the class name and adds a number, so an instance becomes
// xkDBGrid1 or xkDBGrid2. Widget below has no T to drop and stays whole.
class TxkDBGrid : public fw::TComponent {
    FW_CLASS(TxkDBGrid, fw::TComponent)

public:
    using fw::TComponent::TComponent;
};
FW_IMPLEMENT_CLASS(TxkDBGrid)

class Widget : public fw::TComponent {
    FW_CLASS(Widget, fw::TComponent)

public:
    using fw::TComponent::TComponent;
};
FW_IMPLEMENT_CLASS(Widget)

namespace {

// One enumeration: a library state is a framework state, whichever spelling names it.
static_assert(std::is_same_v<TCheckBoxState, fw::TCheckBoxState> && cbUnChecked == fw::cbUnchecked);

// Items are split at semicolons and must match whole, so "ye" does not find "yes". An empty list
// has no items and matches nothing, not even an empty value, while the blank item in "a; ;b" trims
// down to one.
TEST(Helpers, ValueMatchComparesTrimmedItemsWithoutCase) {
    struct Case {
        const char* List;
        const char* Value;
        bool Expected;
    };
    for (const Case& k :
         {Case{"Y;yes; T", "t", true}, Case{"Y;yes; T", "YES", true}, Case{"Y;yes; T", "ye", false},
          Case{"", "t", false}, Case{"", "", false}, Case{"a; ;b", "", true}}) {
        EXPECT_EQ(xkValueMatch(k.List, k.Value), k.Expected) << '"' << k.List << "\" / \"" << k.Value << '"';
    }
}

TEST(Helpers, AllTrimDropsOnlyBlanks) {
    EXPECT_EQ(xkAllTrim("  a b  "), "a b");
    EXPECT_EQ(xkAllTrim("\ta\t"), "\ta\t");
    EXPECT_EQ(xkAllTrim("   "), "");
    EXPECT_EQ(xkAllTrim(""), "");
}

TEST(Helpers, UniqueNameTakesTheFirstFreeNumber) {
    auto* owner = new fw::TComponent(nullptr);
    auto* first = new TxkDBGrid(owner);
    first->SetName("XKDBGRID1");
    auto* second = new TxkDBGrid(owner);
    // The name was set in capitals above: a name is taken whatever its case.
    EXPECT_FALSE(TryName("xkDBGrid1", owner));
    EXPECT_TRUE(TryName("xkDBGrid2", owner));
    EXPECT_EQ(UniqueName(second), "xkDBGrid2");
    EXPECT_EQ(UniqueName(new Widget(owner)), "Widget1");
    auto* orphan = new TxkDBGrid(nullptr);
    // Without an owner there are no siblings to clash with, so counting starts at 1.
    EXPECT_EQ(UniqueName(orphan), "xkDBGrid1");
    orphan->Free();
    owner->Free();
}

TEST(Helpers, WinDirEndsWithTheSeparator) {
    const std::string saved = fw::WindowsDirectory();
    fw::SetWindowsDirectory(::testing::TempDir() + "vantic_windir");
    EXPECT_EQ(xkWinDir(), ::testing::TempDir() + "vantic_windir/");
    fw::SetWindowsDirectory(saved);
}

// An edit sized for a font holds its text with room to spare; the room grows with small fonts and
// stops growing at the system font's size, so that big fonts get the system font's margin.
TEST(Helpers, MinFontHeightLeavesAMarginThatStopsGrowingAtTheSystemFont) {
    const fw::HDC screen = fw::GetDC(0);
    const int systemHeight = fw::GetTextMetrics(*screen->Font()).tmHeight;
    const int systemMargin = GetMinFontHeight(screen->Font()) - systemHeight;
    fw::ReleaseDC(0, screen);
    EXPECT_GT(systemMargin, 0);
    int lastMargin = 0;
    // Negative heights give the character size, so the list runs from small fonts to big ones and
    // each margin can be compared with the one before.
    for (int height : {-6, -9, -11, -20, -40, -80}) {
        fw::TFont font;
        font.SetName("Arial");
        font.SetHeight(height);
        const int h = fw::GetTextMetrics(font).tmHeight;
        const int margin = GetMinFontHeight(&font) - h;
        SCOPED_TRACE(height);
        EXPECT_GE(margin, lastMargin);
        EXPECT_LE(margin, systemMargin);
        if (h >= systemHeight) {
            EXPECT_EQ(margin, systemMargin);
        }
        lastMargin = margin;
    }
}

fw::TColor At(const fw::TSurface& S, int X, int Y) {
    return fw::ARGBToColor(S.Pixel(X, Y));
}
// Constants such as clBtnFace stand for system colours and must be resolved before they can equal
// a pixel.
fw::TColor Rgb(fw::TColor C) {
    return fw::ColorToRGB(C);
}

TEST(Helpers, ButtonFaceWin32FramesUpAndDown) {
    for (bool down : {false, true}) {
        fw::TSurface surface(20, 12);
        fw::TCanvas canvas(&surface);
        const fw::TRect inner =
            xkDrawButtonFace(&canvas, fw::Rect(0, 0, 20, 12), 2, bsWin32, false, down, false);
        // A pressed button moves its content one pixel right and down: 2..18 becomes 3..19, still
        // 16 wide.
        const fw::TRect expected = down ? fw::Rect(3, 3, 19, 11) : fw::Rect(2, 2, 18, 10);
        EXPECT_EQ(inner, expected);
        EXPECT_EQ(At(surface, 0, 0), Rgb(fw::clBtnShadow));
        EXPECT_EQ(At(surface, 19, 11), Rgb(down ? fw::clBtnHighlight : fw::clWindowFrame));
        EXPECT_EQ(At(surface, 1, 1), Rgb(down ? fw::clWindowFrame : fw::clBtnHighlight));
        EXPECT_EQ(At(surface, 18, 10), Rgb(fw::clBtnShadow));
        EXPECT_EQ(At(surface, 10, 6), Rgb(fw::clBtnFace));
    }
}

TEST(Helpers, ButtonFaceWin16RoundsCornersAndShowsFocus) {
    fw::TSurface surface(20, 12);
    fw::TCanvas canvas(&surface);
    xkDrawButtonFace(&canvas, fw::Rect(0, 0, 20, 12), 1, bsWin16, true, false, true);
    EXPECT_EQ(At(surface, 0, 0), Rgb(fw::clBtnFace));
    EXPECT_EQ(At(surface, 19, 11), Rgb(fw::clBtnFace));
    EXPECT_EQ(At(surface, 5, 0), Rgb(fw::clWindowFrame));
    EXPECT_EQ(At(surface, 5, 1), Rgb(fw::clWindowFrame)); // the focus rectangle
    EXPECT_EQ(At(surface, 5, 2), Rgb(fw::clBtnHighlight));
    EXPECT_EQ(At(surface, 5, 9), Rgb(fw::clBtnShadow));

    fw::TSurface pressed(20, 12);
    fw::TCanvas pressedCanvas(&pressed);
    const fw::TRect inner =
        xkDrawButtonFace(&pressedCanvas, fw::Rect(0, 0, 20, 12), 1, bsWin16, false, true, false);
    // When pressed, one pixel of frame and one of shadow put the inner corner at 2, and nothing is
    // taken off at the right or bottom.
    EXPECT_EQ(inner, fw::Rect(2, 2, 20, 12));
    EXPECT_EQ(At(pressed, 1, 5), Rgb(fw::clBtnShadow));
    EXPECT_EQ(At(pressed, 5, 1), Rgb(fw::clBtnShadow));
    EXPECT_EQ(At(pressed, 5, 10), Rgb(fw::clBtnFace));
}

TEST(Helpers, AvoidanceMovesAwayFromThePointer) {
    // A 30 x 30 control at (100, 100): the middle thirds run from 10 to 20.
    struct Case {
        int X, Y, DX, DY;
    };
    // Straight moves come from an outer edge within a middle third, both ends included: (20, 0)
    // moves down only. The other points move the control diagonally, and the halves part between
    // 15 and 16: (16, 3) gives -1, 1.
    const Case cases[] = {
        {15, 29, 0, -1}, {10, 29, 0, -1}, {20, 0, 0, 1},  {0, 15, 1, 0},    {29, 10, -1, 0},  {0, 5, 1, 1},
        {9, 0, 1, 1},    {16, 3, -1, 1},  {3, 16, 1, -1}, {25, 25, -1, -1}, {29, 29, -1, -1}, {15, 15, 1, 1},
    };
    auto* control = new fw::TControl(nullptr);
    for (const Case& k : cases) {
        // A case leaves the control moved, so the next one has to start from the same place again.
        control->SetBounds(100, 100, 30, 30);
        xkCheckAvoidance(control, k.X, k.Y);
        EXPECT_EQ(control->Left(), 100 + k.DX) << k.X << "," << k.Y;
        EXPECT_EQ(control->Top(), 100 + k.DY) << k.X << "," << k.Y;
        EXPECT_EQ(control->Width(), 30);
    }
    control->Free();
}

} // namespace
} // namespace vantic::test
