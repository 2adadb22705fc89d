// The memo: Lines in step with the text both ways, the EM_ line messages and the caret's row and
// column, Enter and Tab by WantReturns and WantTabs, word wrap (and its incremental layout after
// edits), and the scroll bars.
#include "framework/stdctrls/memo.h"

#include "tests/framework/controls/ui_fixture.h"

#include <random>

namespace fw::test {
namespace {

// Starts each test with an empty memo that has the focus, so keys sent to the form reach it.
class Memo : public UiTest {
protected:
    Memo() {
        M = Add<TMemo>("Memo1", Form, Rect(10, 10, 210, 110));
        M->SetText("");
        Form->Show();
        Driver.ProcessMessages();
        M->SetFocus();
    }
    void Key(Word K, TShiftState Shift = {}) { Driver.PressKey(Form, K, Shift); }
    // Copies the lines out for comparison. With word wrap on these are the rows as laid out, not
    // just the parts between line breaks.
    static Strings LinesOf(TCustomMemo* Memo) {
        Strings lines;
        for (int i = 0; i < Memo->Lines()->Count(); ++i) lines.push_back(Memo->Lines()->Strings(i));
        return lines;
    }

    TMemo* M;
};

TEST_F(Memo, LinesFollowTheTextAndTheTextFollowsTheLines) {
    M->SetText("one\r\ntwo\r\nthree");
    EXPECT_EQ(LinesOf(M), (Strings{"one", "two", "three"}));
    M->Lines()->Add("four");
    // The last line had no break after it, so Add puts one before the new line and none behind it.
    // On the empty text at the end of this test the break comes after the added line.
    EXPECT_EQ(M->Text(), "one\r\ntwo\r\nthree\r\nfour");
    M->Lines()->Delete(0);
    M->Lines()->Insert(0, "zero");
    M->Lines()->SetStrings(1, "TWO");
    EXPECT_EQ(M->Text(), "zero\r\nTWO\r\nthree\r\nfour");
    M->Lines()->Delete(3);
    EXPECT_EQ(LinesOf(M), (Strings{"zero", "TWO", "three"}));
    M->Lines()->SetText("a\nb\n"); // bare line feeds become line breaks
    EXPECT_EQ(M->Text(), "a\r\nb\r\n");
    EXPECT_EQ(M->Lines()->Count(), 2); // the empty line after the last break is not a line
    M->Lines()->Clear();
    M->Lines()->Add("x");
    EXPECT_EQ(M->Text(), "x\r\n");
}

TEST_F(Memo, TypingEnterAndBackspaceBreakAndJoinLines) {
    Driver.TypeText(Form, "abcd");
    Key(VK_LEFT);
    Key(VK_LEFT);
    Key(VK_RETURN);
    EXPECT_EQ(LinesOf(M), (Strings{"ab", "cd"}));
    // X is the column and Y the row, both counted from zero.
    EXPECT_EQ(M->CaretPos(), (TPoint{0, 1}));
    Key(VK_BACK); // the line break goes as one
    EXPECT_EQ(M->Text(), "abcd");
    Key(VK_RETURN);
    Key(VK_LEFT);
    // Left steps over the two characters of the break at once, from 4 to 2, and Delete then
    // removes both.
    EXPECT_EQ(M->SelStart(), 2);
    Key(VK_DELETE);
    EXPECT_EQ(M->Text(), "abcd");
}

TEST_F(Memo, LineMessagesAndTheCaretsRowAndColumn) {
    M->SetText("ab\r\ncde\r\nf");
    EXPECT_EQ(M->Perform(EM_GETLINECOUNT), 3);
    struct Case {
        // Offsets count both characters of a line break: the lines start at 0, 4 and 9. Offsets 2
        // and 7 are the carriage returns and belong to the line they end, and 10 is the end of the
        // text.
        int Char;
        int Line;
    } chars[] = {{0, 0}, {2, 0}, {4, 1}, {7, 1}, {9, 2}, {10, 2}};
    for (const Case& c : chars)
        EXPECT_EQ(M->Perform(EM_LINEFROMCHAR, static_cast<WPARAM>(c.Char)), c.Line) << c.Char;
    EXPECT_EQ(M->Perform(EM_LINEINDEX, 1), 4);
    EXPECT_EQ(M->Perform(EM_LINEINDEX, 2), 9);
    EXPECT_EQ(M->Perform(EM_LINEINDEX, 3), -1);
    // Takes a character offset, not a line number: 5 lies in "cde", which is 3 long.
    EXPECT_EQ(M->Perform(EM_LINELENGTH, 5), 3);
    M->SetSelStart(6);
    EXPECT_EQ(M->CaretPos(), (TPoint{2, 1}));
    EXPECT_EQ(M->Perform(EM_LINEINDEX, static_cast<WPARAM>(-1)), 4); // the caret's line
    Key(VK_UP);
    EXPECT_EQ(M->CaretPos(), (TPoint{2, 0}));
    Key(VK_DOWN);
    Key(VK_DOWN);
    EXPECT_EQ(M->CaretPos(), (TPoint{1, 2})); // as near as the short line allows
    Key(VK_HOME, {ssCtrl});
    Key(VK_END, {ssShift});
    // Shift+End stops at the end of the row, before the line break.
    EXPECT_EQ(M->SelText(), "ab");
}

TEST_F(Memo, WantReturnsAndWantTabsDecideWhoGetsTheKeys) {
    auto* ok = Add<TButton>("Ok", Form, Rect(250, 10, 325, 35));
    ok->SetDefault(true);
    int clicks = 0;
    ok->OnClick = [&](TObject*) { ++clicks; };
    M->SetFocus();
    Key(VK_RETURN);
    EXPECT_EQ(M->Text(), "\r\n");
    EXPECT_EQ(clicks, 0);
    M->SetWantReturns(false);
    Key(VK_RETURN);
    // With WantReturns off the memo leaves Enter alone: the text stays as it was and the form's
    // default button is clicked instead.
    EXPECT_EQ(M->Text(), "\r\n");
    EXPECT_EQ(clicks, 1);
    // WantTabs has not been set yet, so Tab moves the focus to the button; once set, the same key
    // puts a tab character in the text.
    Key(VK_TAB);
    EXPECT_TRUE(ok->Focused());
    M->SetFocus();
    M->SetWantTabs(true);
    Key(VK_TAB);
    EXPECT_TRUE(M->Focused());
    EXPECT_EQ(M->Text().find('\t') != std::string::npos, true);
}

TEST_F(Memo, WordWrapBreaksAtBlanksUnlessThereIsAHorizontalBar) {
    M->SetText("alpha beta gamma delta epsilon zeta eta theta iota kappa lambda");
    const int wrapped = static_cast<int>(M->Perform(EM_GETLINECOUNT));
    EXPECT_GT(wrapped, 1);
    const std::string first = M->Lines()->Strings(0);
    EXPECT_EQ(first.back(), ' '); // broken after a blank
    // A wrapped row ends without any added characters, so the second row starts at exactly the
    // length of the first.
    EXPECT_EQ(M->Perform(EM_LINEINDEX, 1), static_cast<LRESULT>(first.size()));
    M->SetScrollBars(ssHorizontal);
    EXPECT_EQ(M->Perform(EM_GETLINECOUNT), 1);
    // Takes the bar away again, so that the single line below is due to WordWrap being off and not
    // to the bar.
    M->SetScrollBars(ssNone);
    M->SetWordWrap(false);
    EXPECT_EQ(M->Perform(EM_GETLINECOUNT), 1);
}

TEST_F(Memo, LayoutAfterEditsMatchesAFreshLayout) {
    // Has the same bounds as M and so wraps at the same width. It gets the whole text anew after
    // each step and serves as the reference for the layout M updates edit by edit.
    auto* fresh = Add<TMemo>("Fresh", Form, M->BoundsRect());
    M->SetText("The quick brown fox jumps over the lazy dog.\r\nPack my box\r\nwith five dozen liquor jugs.");
    // The fixed seed gives the same edits on each run, so the step number in a failure message is
    // enough to repeat it.
    std::mt19937 random(7);
    const std::string pieces[] = {"x", " ", "\r\n", "word ", "a longer run of words "};
    for (int step = 0; step < 300; ++step) {
        const int size = static_cast<int>(M->Text().size());
        // The + 1 allows the position after the last character and keeps the divisor above zero
        // when the text is empty.
        const int at = static_cast<int>(random() % static_cast<unsigned>(size + 1));
        M->SetSelStart(at);
        // About a third of the steps delete up to five characters; the others insert a piece. An
        // empty text gets an insertion in either case.
        if (random() % 3 == 0 && size > 0) {
            M->SetSelLength(static_cast<int>(random() % 6));
            M->SetSelText("");
        } else {
            M->SetSelText(pieces[random() % 5]);
        }
        fresh->SetText(M->Text());
        ASSERT_EQ(LinesOf(M), LinesOf(fresh)) << "after step " << step;
    }
}

TEST_F(Memo, ScrollBarsScrollTheLines) {
    M->SetScrollBars(ssVertical);
    std::string text;
    for (int i = 0; i < 50; ++i) text += "line " + std::to_string(i) + "\r\n";
    M->SetText(text);
    EXPECT_EQ(M->Perform(EM_LINEFROMCHAR, 0), 0);
    M->Perform(WM_VSCROLL, SB_LINEDOWN);
    M->Perform(WM_VSCROLL, SB_LINEDOWN);
    // The width of the memo's frame. Another 8 pixels in from the right and bottom edges is a
    // point on the bar's lower arrow.
    const int inside = 2;
    // A click on the bar's lower arrow scrolls one more line.
    Driver.MouseDown(M, M->Width() - inside - 8, M->Height() - inside - 8);
    Driver.MouseUp(M, M->Width() - inside - 8, M->Height() - inside - 8);
    Driver.ProcessMessages();
    const TSurface& shown = Driver.Shown(Form);
    // The first line in view is "line 3": a click at the top of the text lands there.
    Driver.Advance(1000);
    Driver.MouseDown(M, 10, 5);
    Driver.MouseUp(M, 10, 5);
    // The row counts from the start of the text, not from the top of the view: two line-down
    // messages and one click on the arrow make 3.
    EXPECT_EQ(M->CaretPos().Y, 3);
    // Turns a point halfway down the bar into form coordinates by adding the memo's origin of 10.
    // A colour other than the window's shows that the bar is painted.
    EXPECT_NE(ARGBToColor(shown.Pixel(10 + M->Width() - inside - 8, 10 + M->Height() / 2)),
              ColorToRGB(clWindow));
}

} // namespace
} // namespace fw::test
