// The drawn scroll bar: its range, page and position rules, where the thumb stands and what a
// press hits, and the mouse on a list box's bar: the codes sent, the thumb held where it was
// taken, and a held press repeating until it is let go, moved off or the thumb reaches it.
#include "framework/stdctrls/list_box.h"
#include "framework/stdctrls/scroll_bar_part.h"

#include "../controls/ui_fixture.h"

namespace fw::test {
namespace {

TEST(ScrollBarPart, RangePageAndPositionKeepEachOtherInBounds) {
    TScrollBarPart bar(SB_VERT);
    EXPECT_FALSE(bar.Scrollable());
    EXPECT_TRUE(bar.SetRange(0, 99));
    EXPECT_TRUE(bar.SetPosition(120));
    EXPECT_EQ(bar.Position(), 99);
    EXPECT_FALSE(bar.SetPosition(99));
    EXPECT_TRUE(bar.SetRange(10, 50)); // the position follows a range that shrinks past it
    EXPECT_EQ(bar.Position(), 50);
    EXPECT_TRUE(bar.SetRange(20, 5)); // an inverted range is a single position
    EXPECT_EQ(bar.Max(), 20);
    EXPECT_FALSE(bar.Scrollable());

    // Content of 30 lines with 10 in view: the top line goes from 0 to 20.
    EXPECT_TRUE(bar.SetContent(30, 10));
    EXPECT_EQ(std::make_pair(bar.Min(), bar.Max()), std::make_pair(0, 20));
    EXPECT_EQ(bar.Page(), 10);
    EXPECT_TRUE(bar.Scrollable());
    EXPECT_FALSE(bar.SetContent(30, 10));
    bar.SetContent(10, 10); // all of it in view
    EXPECT_FALSE(bar.Scrollable());
    EXPECT_EQ(bar.Position(), 0);
}

// A vertical bar 16 wide and 216 long: arrows of 16, a trough of 184.
class BarGeometry : public testing::Test {
protected:
    const TRect Bar = Rect(100, 0, 116, 216);
    TScrollBarPart Part{SB_VERT};
    int ThumbTop() const { return Part.ThumbRect(Bar).Top; }
};

TEST_F(BarGeometry, TheThumbShowsThePageAndTheDragFindsThePositionItShows) {
    Part.SetRange(0, 99);
    EXPECT_EQ(Part.ThumbRect(Bar).Height(), 8); // many positions, no page: the smallest thumb
    Part.SetRange(0, 3);
    EXPECT_EQ(Part.ThumbRect(Bar).Height(), 16); // few positions: a square thumb
    Part.SetContent(40, 10);                     // a quarter in view
    EXPECT_EQ(Part.ThumbRect(Bar).Height(), 184 / 4);
    EXPECT_EQ(Part.ThumbRect(Bar).Width(), 16);
    for (const int position : {0, 1, 7, 15, 29, 30}) {
        Part.SetPosition(position);
        SCOPED_TRACE(position);
        EXPECT_EQ(Part.PositionAt(Bar, ThumbTop() - Bar.Top), position);
    }
    EXPECT_EQ(ThumbTop(), Bar.Bottom - 16 - 184 / 4); // the last position puts it against the arrow
    EXPECT_EQ(Part.PositionAt(Bar, -50), 0);
    EXPECT_EQ(Part.PositionAt(Bar, 500), 30);
}

TEST_F(BarGeometry, APressHitsTheArrowsTheTroughOrTheThumb) {
    Part.SetContent(40, 10);
    Part.SetPosition(15);
    const TRect thumb = Part.ThumbRect(Bar);
    struct Case {
        TPoint P;
        Word Code;
    };
    const Case cases[] = {
        {{108, 0}, SB_LINEUP},
        {{108, 15}, SB_LINEUP},
        {{108, 16}, SB_PAGEUP},
        {{108, thumb.Top - 1}, SB_PAGEUP},
        {{108, thumb.Top}, SB_THUMBTRACK},
        {{108, thumb.Bottom - 1}, SB_THUMBTRACK},
        {{108, thumb.Bottom}, SB_PAGEDOWN},
        {{108, 199}, SB_PAGEDOWN},
        {{108, 200}, SB_LINEDOWN},
        {{115, 215}, SB_LINEDOWN},
        {{99, 100}, SB_ENDSCROLL},
        {{108, 216}, SB_ENDSCROLL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.P.X << "," << c.P.Y);
        EXPECT_EQ(Part.HitTest(Bar, c.P), c.Code);
    }
    Part.SetContent(5, 10); // nothing to scroll: no press does anything
    EXPECT_EQ(Part.HitTest(Bar, {108, 5}), SB_ENDSCROLL);
}

TEST(ScrollBarPart, AHorizontalBarRunsAlongX) {
    const TRect bar = Rect(0, 50, 216, 66);
    TScrollBarPart part(SB_HORZ);
    part.SetContent(40, 10);
    part.SetPosition(30);
    EXPECT_EQ(part.ThumbRect(bar), Rect(216 - 16 - 46, 50, 200, 66));
    EXPECT_EQ(part.HitTest(bar, {5, 55}), SB_LINEUP);
    EXPECT_EQ(part.HitTest(bar, {100, 55}), SB_PAGEUP);
    EXPECT_EQ(part.HitTest(bar, {210, 55}), SB_LINEDOWN);
}

// A list box that notes the scroll codes its bar sends.
class TLoggedListBox : public TListBox {
public:
    using TListBox::TListBox;
    std::vector<Word> Codes;

protected:
    void Dispatch(TMessage& Message) override {
        if (Message.Msg == WM_VSCROLL) Codes.push_back(static_cast<Word>(Message.WParam & 0xFFFF));
        TListBox::Dispatch(Message);
    }
};

class ListBoxBar : public UiTest {
protected:
    ListBoxBar() {
        List = Add<TLoggedListBox>("List", Form, Bounds(10, 10, 150, 200));
        for (int i = 0; i < 100; ++i) List->Items()->Add("Line " + std::to_string(i));
        Form->Show();
        Driver.ProcessMessages();
        const int b = 2; // the 3-D border
        Bar = Rect(List->Width() - b - ScrollBarSize, b, List->Width() - b, List->Height() - b);
        List->Codes.clear();
    }
    int X() const { return (Bar.Left + Bar.Right) / 2; }
    // Lets Count repeat intervals pass, a timer tick each.
    void Repeats(int Count) {
        for (int i = 0; i < Count; ++i) Driver.Advance(ScrollRepeatInterval);
    }
    // The thumb as the list box's bar shows it now.
    TRect Thumb() const {
        TScrollBarPart shown(SB_VERT);
        shown.SetContent(List->Items()->Count(), List->VisibleItemCount());
        shown.SetPosition(List->TopIndex());
        return shown.ThumbRect(Bar);
    }
    using Codes = std::vector<Word>;

    TLoggedListBox* List;
    TRect Bar;
};

TEST_F(ListBoxBar, AHeldArrowRepeatsWhileThePointerStaysOnIt) {
    Driver.MouseDown(List, X(), Bar.Bottom - 5);
    EXPECT_EQ(List->TopIndex(), 1);
    Driver.Advance(ScrollRepeatDelay - 1);
    EXPECT_EQ(List->TopIndex(), 1);
    Driver.Advance(1);
    EXPECT_EQ(List->TopIndex(), 2);
    Repeats(3);
    EXPECT_EQ(List->TopIndex(), 5);
    // Off the arrow it pauses, and goes on when the pointer comes back.
    Driver.MouseMove(List, X(), Bar.Top + 60, {ssLeft});
    Repeats(2);
    EXPECT_EQ(List->TopIndex(), 5);
    Driver.MouseMove(List, X(), Bar.Bottom - 5, {ssLeft});
    Repeats(1);
    EXPECT_EQ(List->TopIndex(), 6);
    Driver.MouseUp(List, X(), Bar.Bottom - 5);
    Repeats(10);
    EXPECT_EQ(List->TopIndex(), 6);
    Codes expected(6, SB_LINEDOWN);
    expected.push_back(SB_ENDSCROLL);
    EXPECT_EQ(List->Codes, expected);
    EXPECT_FALSE(List->MouseCapture());
}

TEST_F(ListBoxBar, AHeldTroughPagesUntilTheThumbReachesThePointer) {
    const int y = Bar.Top + Bar.Height() * 3 / 4;
    Driver.MouseDown(List, X(), y);
    Driver.Advance(ScrollRepeatDelay);
    Repeats(40);
    Driver.MouseUp(List, X(), y);
    // The thumb came to the pointer and stopped there, short of the end.
    const TRect thumb = Thumb();
    EXPECT_LE(thumb.Top, y);
    EXPECT_GT(thumb.Bottom + thumb.Height(), y);
    EXPECT_LT(List->TopIndex(), 100 - List->VisibleItemCount());
    ASSERT_GE(List->Codes.size(), 3u);
    EXPECT_EQ(List->Codes.back(), SB_ENDSCROLL);
    EXPECT_EQ(List->Codes.front(), SB_PAGEDOWN);
}

TEST_F(ListBoxBar, TheThumbStaysWhereItWasTakenAndIsLetGoWithItsPosition) {
    const TPoint grab{X(), Thumb().Top + 3};
    Driver.MouseDown(List, grab.X, grab.Y);
    Driver.MouseMove(List, grab.X, grab.Y + 40, {ssLeft});
    EXPECT_GT(List->TopIndex(), 0);
    // The grabbed pixel stays under the pointer, as near as whole positions allow.
    EXPECT_NEAR(Thumb().Top + 3, grab.Y + 40, 1);
    Driver.MouseMove(List, grab.X, Bar.Bottom + 100, {ssLeft}); // past the end: the last position
    Driver.MouseUp(List, grab.X, Bar.Bottom + 100);
    EXPECT_EQ(List->TopIndex(), 100 - List->VisibleItemCount());
    EXPECT_EQ(List->Codes, (Codes{SB_THUMBTRACK, SB_THUMBTRACK, SB_THUMBPOSITION, SB_ENDSCROLL}));
    // Taken at its lower edge and moved back up by the whole travel: the first position again.
    const TRect thumb = Thumb();
    Driver.MouseDown(List, grab.X, thumb.Bottom - 1);
    Driver.MouseUp(List, grab.X, thumb.Bottom - 1 - (thumb.Top - Bar.Top - ScrollBarSize));
    EXPECT_EQ(List->TopIndex(), 0);
}

TEST_F(ListBoxBar, APressWhoseCaptureIsTakenEnds) {
    Driver.MouseDown(List, X(), Bar.Bottom - 5);
    List->SetMouseCapture(false);
    Driver.Advance(ScrollRepeatDelay);
    Repeats(3);
    EXPECT_EQ(List->TopIndex(), 1);
    EXPECT_EQ(List->Codes, (Codes{SB_LINEDOWN, SB_ENDSCROLL}));
    // Pressed again before the repeat noticed: only the new press repeats.
    List->SetTopIndex(20);
    Driver.MouseDown(List, X(), Bar.Bottom - 5);
    List->SetMouseCapture(false);
    Driver.MouseDown(List, X(), Bar.Top + 5);
    EXPECT_EQ(List->TopIndex(), 20);
    Driver.Advance(ScrollRepeatDelay);
    Repeats(2);
    EXPECT_EQ(List->TopIndex(), 17);
    Driver.MouseUp(List, X(), Bar.Top + 5);
    Repeats(10); // and nothing repeats once it is let go
    EXPECT_EQ(List->TopIndex(), 17);
    EXPECT_EQ(Errors, Strings{});
}

} // namespace
} // namespace fw::test
