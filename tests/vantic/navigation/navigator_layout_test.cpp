// The navigator's buttons as rows (names, hints, glyphs, default set), the layout arithmetic in
// both orientations, the visible-button object and streaming.
#include "vantic/navigation/db_navigator.h"

#include "framework/core/reader.h"
#include "framework/core/writer.h"
#include "tests/vantic/base/layout_fixture.h"

namespace vantic::test {
namespace {

// Checks how the bar divides its length among visible buttons, and what it keeps in a form file,
// without any table connected. Make places a bar with a chosen set of buttons, a test changes its
// bounds, alignment, orientation or set, and Sizes reads the result. Sizes also checks while it
// measures: visible buttons must follow one another without gaps and fill the bar's other
// dimension. Layout takes effect at once, so no messages are pumped before reading.
class NavigatorLayout : public LayoutTest {
protected:
    // Aligned bars take their length from this client area: 400 along the top, 300 down the left
    // side.
    NavigatorLayout() { Form->SetClientSize(400, 300); }
    TxkDBNavigator* Make(TxkButtons Visible) {
        auto* nav = Place<TxkDBNavigator>("Nav", fw::Rect(0, 0, 100, 24));
        nav->SetVisibleButts(Visible);
        return nav;
    }
    // The first N buttons in bar order.
    static TxkButtons FirstOf(int N) {
        TxkButtons set;
        for (int i = 0; i < N; ++i) set.Include(static_cast<TxkButton>(i));
        return set;
    }
    // The widths (or heights) of the visible buttons in order, and whether they tile the bar.
    static std::vector<int> Sizes(TxkDBNavigator* Nav, bool Horizontal) {
        std::vector<int> sizes;
        int at = 0;
        for (int i = 0; i < xkButtonCount; ++i) {
            TxkNavButton* b = Nav->Buttons(static_cast<TxkButton>(i));
            if (!b->Visible()) {
                // A hidden button is moved beyond the bar's end, so it cannot lie over a visible
                // one.
                EXPECT_GT(Horizontal ? b->Left() : b->Top(), Horizontal ? Nav->Width() : Nav->Height());
                continue;
            }
            // The running sum of the lengths so far is where the next visible button must begin,
            // which rules out gaps and overlaps.
            EXPECT_EQ(Horizontal ? b->Left() : b->Top(), at);
            EXPECT_EQ(Horizontal ? b->Height() : b->Width(), Horizontal ? Nav->Height() : Nav->Width());
            sizes.push_back(Horizontal ? b->Width() : b->Height());
            at += sizes.back();
        }
        return sizes;
    }
};

TEST_F(NavigatorLayout, HasSeventeenButtonsWithTheirHintsGlyphsAndDefaultSet) {
    const char* hints[] = {"First record",
                           "Prior record",
                           "Page Up",
                           "Page Down",
                           "Next record",
                           "Last record",
                           "Insert record",
                           "Delete record",
                           "Edit record",
                           "Post edit",
                           "Cancel edit",
                           "Refresh data",
                           "Save/Restore Bookmark",
                           "Record Edit Dialog",
                           "Pack Table",
                           "Zap Table",
                           "Duplicate Current Record"};
    auto* nav = new TxkDBNavigator(Form);
    EXPECT_EQ(nav->Width(), 288); // twelve buttons of 24
    EXPECT_EQ(nav->Height(), 24);
    nav->SetParent(Form);
    EXPECT_EQ(nav->GetVisibleButts(), xkDefaultVisibleButtons);
    fw::TStringList hintLines;
    // Lines replace the default hints by position. The empty second line and the missing later
    // ones leave the defaults, so button 1 still says "Prior record".
    hintLines.Add("Go to the top");
    hintLines.Add("");
    nav->SetHints(&hintLines);
    for (int i = 0; i < xkButtonCount; ++i) {
        TxkNavButton* b = nav->Buttons(static_cast<TxkButton>(i));
        SCOPED_TRACE(xkNavigatorRows[i].Name);
        EXPECT_EQ(fw::THeadlessDriver::Find(nav, xkNavigatorRows[i].Name), b);
        EXPECT_EQ(b->Hint(), i == 0 ? "Go to the top" : hints[i]);
        EXPECT_EQ(b->NumGlyphs(), 2);
        EXPECT_EQ(b->Glyph()->Width(), 32); // normal and disabled, 16 x 16 each
        EXPECT_EQ(b->Glyph()->Height(), 16);
        EXPECT_EQ(b->Visible(), xkDefaultVisibleButtons.Contains(static_cast<TxkButton>(i)));
    }
}

// One bar before and after layout; Sizes is empty when no button is visible.
struct TLayoutCase {
    const char* Name;
    fw::TRect Bounds;
    int Visible; // the first N buttons
    fw::TAlign Align;
    fw::TSize Size;         // what the bar becomes
    std::vector<int> Sizes; // the visible buttons' lengths
};

TEST_F(NavigatorLayout, VisibleButtonsShareTheLengthAndSpreadTheSparePixels) {
    // Unaligned, the bar gives up the remainder: 300 / 9 is 33, so it shrinks to 297. Aligned, it
    // must fill its side, so the remainder is spread: 400 / 9 is 44 with 4 left over, and four
    // buttons get 45. Down the left side, 300 / 7 is 42 with 6 left over, so all but the middle
    // button get 43. A slot is at least 20 wide and 18 high, which makes 50 x 10 with four buttons
    // grow to 80 x 18.
    const TLayoutCase cases[] = {
        {"nine in 300",
         fw::Rect(0, 0, 300, 25),
         9,
         fw::alNone,
         {297, 25},
         {33, 33, 33, 33, 33, 33, 33, 33, 33}},
        {"nine along the top",
         fw::Rect(0, 0, 300, 25),
         9,
         fw::alTop,
         {400, 25},
         {44, 45, 44, 45, 44, 45, 44, 45, 44}},
        {"too small grows", fw::Rect(0, 0, 50, 10), 4, fw::alNone, {80, 18}, {20, 20, 20, 20}},
        {"none visible is one slot", fw::Rect(0, 0, 60, 20), 0, fw::alNone, {60, 20}, {}},
        {"vertical", fw::Rect(0, 0, 30, 200), 4, fw::alNone, {30, 200}, {50, 50, 50, 50}},
        {"vertical grows", fw::Rect(0, 0, 10, 40), 3, fw::alNone, {20, 54}, {18, 18, 18}},
        {"vertical at the left",
         fw::Rect(0, 0, 30, 200),
         7,
         fw::alLeft,
         {30, 300},
         {43, 43, 43, 42, 43, 43, 43}},
    };
    for (const TLayoutCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* nav = Make(FirstOf(c.Visible));
        nav->SetBoundsRect(c.Bounds);
        nav->SetAlign(c.Align);
        EXPECT_EQ(nav->Width(), c.Size.cx);
        EXPECT_EQ(nav->Height(), c.Size.cy);
        // The longer side decides the orientation, so the expected size also gives the expected
        // direction.
        const bool horizontal = c.Size.cx > c.Size.cy;
        EXPECT_EQ(nav->Orientation(), horizontal ? xnboHorizontal : xnboVertical);
        EXPECT_EQ(Sizes(nav, horizontal), c.Sizes);
        // An aligned bar left behind would take client space from the next case, which also reuses
        // its name.
        nav->Free();
    }
}

TEST_F(NavigatorLayout, TheAlignedCaseOfTheNineButtonsWidensTheSecondFifthAndEighth) {
    Form->SetClientSize(300, 300);
    auto* nav = Make(FirstOf(9));
    nav->SetAlign(fw::alTop);
    // 300 / 9 leaves 3 pixels, one for each group of three: six of 33 and three of 34 make 300.
    EXPECT_EQ(Sizes(nav, true), (std::vector<int>{33, 34, 33, 33, 34, 33, 33, 34, 33}));
}

TEST_F(NavigatorLayout, OrientationTurnsTheBar) {
    auto* nav = Make(FirstOf(4));
    nav->SetBounds(0, 0, 120, 30);
    // Width and height change places, so four buttons of 30 now run down a bar of 120.
    nav->SetOrientation(xnboVertical);
    EXPECT_EQ(nav->Width(), 30);
    EXPECT_EQ(nav->Height(), 120);
    EXPECT_EQ(Sizes(nav, false), (std::vector<int>{30, 30, 30, 30}));
}

TEST_F(NavigatorLayout, EachChangeOfTheVisibleButtonObjectRelaysTheBar) {
    auto* nav = Make(FirstOf(4));
    nav->SetBounds(0, 0, 80, 24);
    // Five buttons in 80 pixels would get 16 each, below the minimum of 20, so the bar grows to 5
    // x 20.
    nav->VisibleButtons()->setButton(bZap, true);
    EXPECT_TRUE(nav->Buttons(bZap)->Visible());
    EXPECT_EQ(nav->Width(), 100);
    // A newly made object holds the default set, so assigning it brings back the twelve default
    // buttons.
    TVisibleButtons other(nullptr);
    nav->VisibleButtons()->Assign(&other);
    EXPECT_EQ(nav->GetVisibleButts(), xkDefaultVisibleButtons);
    EXPECT_EQ(nav->GetVisibleCount(), 12);
    EXPECT_EQ(nav->Width(), 12 * 20);
}

TEST_F(NavigatorLayout, AFormFileKeepsTheButtonSetAndFlatButNoButtons) {
    // The set differs from the default in two buttons, one added and one removed, so both a True
    // and a False have to be written.
    auto* nav = Make(xkDefaultVisibleButtons + bPack - bRefresh);
    nav->SetRecsPerPage(7);
    nav->SetEditDialogCaption("Parts");
    const std::string text = fw::WriteComponentToText(Form);
    for (const char* line : {"VisibleButtons.xnbRefresh = False", "VisibleButtons.xnbPack = True",
                             "Flat = False", "RecsPerPage = 7", "EditDialogCaption = 'Parts'"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    // A button that matches the default set is left out of the text.
    EXPECT_EQ(text.find("xnbFirst"), std::string::npos) << text;
    // The buttons are part of the navigator and are not written as objects of their own.
    EXPECT_EQ(text.find("object First"), std::string::npos) << text;
    // Freed before reading, so the component found under this name below is the one that was read.
    nav->Free();
    fw::ReadComponentFromText(text, Form);
    auto* read = static_cast<TxkDBNavigator*>(Form->FindComponent("Nav"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetVisibleButts(), xkDefaultVisibleButtons + bPack - bRefresh);
    EXPECT_FALSE(read->Buttons(bRefresh)->Visible());
    EXPECT_EQ(read->RecsPerPage(), 7);
    // Writing the form again must give the same text, which shows that nothing was lost or added
    // in reading.
    EXPECT_EQ(fw::WriteComponentToText(Form), text);
}

} // namespace
} // namespace vantic::test
