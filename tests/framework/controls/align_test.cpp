// Align layout: top and bottom first, then left and right, then client; stacking by position;
// settable free dimensions; re-layout on change.
#include "tests/framework/controls/ui_fixture.h"

namespace fw::test {
namespace {

class Align : public UiTest {
protected:
    // Form already exists here, because the fixture's base constructor runs before this
    // initializer. The expected rectangles below are all in this 200 by 100 area.
    TCustomControl* Panel = Add<TCustomControl>("Panel", Form, Bounds(0, 0, 200, 100));

    // The bounds are set before the alignment, so the control enters the layout with its designed
    // position and thickness.
    TCustomControl* Aligned(const std::string& Name, TAlign Value, TRect Bounds) {
        auto* c = Add<TCustomControl>(Name, Panel, Bounds);
        c->SetAlign(Value);
        return c;
    }
};

TEST_F(Align, EachKindTakesItsSideOfWhatIsLeft) {
    struct Case {
        const char* Name;
        TAlign Align;
        TRect Initial;
        TRect Expected;
    };
    // Client is created first and Top last, so the result can't depend on creation order. Top
    // takes 20 rows and Bottom 10, leaving 20 to 90; Left then takes 30 columns and Right 40,
    // which leaves Client 30 to 160.
    const Case cases[] = {
        {"Client", alClient, Bounds(5, 5, 10, 10), Rect(30, 20, 160, 90)},
        {"Left", alLeft, Bounds(0, 0, 30, 10), Rect(0, 20, 30, 90)},
        {"Right", alRight, Bounds(0, 0, 40, 10), Rect(160, 20, 200, 90)},
        {"Bottom", alBottom, Bounds(0, 0, 10, 10), Rect(0, 90, 200, 100)},
        {"Top", alTop, Bounds(0, 0, 10, 20), Rect(0, 0, 200, 20)},
    };
    std::vector<TControl*> controls;
    for (const Case& c : cases) controls.push_back(Aligned(c.Name, c.Align, c.Initial));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(controls[i]->BoundsRect(), cases[i].Expected) << cases[i].Name;
}

TEST_F(Align, TopControlsStackInTheirTopOrderAndKeepTheirHeights) {
    Panel->DisableAlign(); // as while a form is read: laid out once, from the designed places
    TCustomControl* second = Aligned("Second", alTop, Bounds(0, 50, 10, 15));
    // Created after Second but placed higher, at 10 against 50, so it must come out on top.
    // Without the disabled layout, Second would already have been moved to 0 when First arrived.
    TCustomControl* first = Aligned("First", alTop, Bounds(0, 10, 10, 25));
    Panel->EnableAlign();
    EXPECT_EQ(first->BoundsRect(), Rect(0, 0, 200, 25));
    EXPECT_EQ(second->BoundsRect(), Rect(0, 25, 200, 40));
    first->SetHeight(30); // the free dimension stays settable
    EXPECT_EQ(first->BoundsRect(), Rect(0, 0, 200, 30));
    EXPECT_EQ(second->Top(), 30);
    first->SetWidth(10); // the aligned one is not
    EXPECT_EQ(first->Width(), 200);
}

TEST_F(Align, ChangesReLayOutAtOnce) {
    TCustomControl* client = Aligned("Client", alClient, Bounds(0, 0, 10, 10));
    // Starts unaligned, so the later SetAlign is itself the change that must shrink the client
    // from the left by 50.
    TCustomControl* side = Aligned("Side", alNone, Bounds(0, 0, 50, 10));
    side->SetAlign(alLeft);
    EXPECT_EQ(client->BoundsRect(), Rect(50, 0, 200, 100));
    side->SetVisible(false);
    EXPECT_EQ(client->BoundsRect(), Rect(0, 0, 200, 100));
    Panel->SetBounds(0, 0, 120, 60);
    EXPECT_EQ(client->BoundsRect(), Rect(0, 0, 120, 60));
}

} // namespace
} // namespace fw::test

namespace fw::test {
namespace {

class TMoveLog : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    // Must be set before a WM_MOVE arrives, since the handler uses it without a null test. The
    // test assigns it before the form is shown.
    std::vector<std::string>* Sink = nullptr;

protected:
    void WMMove(TMessage& Message) override {
        Sink->push_back(Name() + " moved to " + std::to_string(LoWord(Message.LParam)) + "," +
                        std::to_string(HiWord(Message.LParam)));
        inherited::WMMove(Message);
    }
};

class Scrolling : public UiTest {};

TEST_F(Scrolling, ScrollMessagesMoveWindowedAndGraphicChildrenWithinTheRange) {
    auto* box = Add<TScrollingWinControl>("Box", Form, Bounds(0, 0, 100, 100));
    auto* edit = Add<TMoveLog>("Edit", box, Bounds(10, 50, 50, 20));
    edit->Sink = &Events;
    auto* label = Add<TGraphicControl>("Label", box, Bounds(10, 30, 50, 15));
    Form->Show();
    // With 100 of the 300 visible, the position can run from 0 to 200, which is where SB_BOTTOM
    // lands.
    box->VertScrollBar()->SetRange(300);
    Events.clear();
    struct Case {
        Word Code;
        int Thumb;
        int Position;
    };
    // The cases run in sequence, each starting from the position the last one left: a line is 8
    // and a page 100, so 0 goes to 8, then 108, and after the thumb sets 40 a line up gives 32.
    const Case cases[] = {{SB_LINEDOWN, 0, 8},        {SB_PAGEDOWN, 0, 108}, {SB_BOTTOM, 0, 200},
                          {SB_THUMBPOSITION, 40, 40}, {SB_LINEUP, 0, 32},    {SB_TOP, 0, 0}};
    for (const Case& c : cases) {
        // The scroll code travels in the low word and the thumb position in the high word.
        box->Perform(WM_VSCROLL, static_cast<WPARAM>(c.Code) | static_cast<WPARAM>(c.Thumb) << 16);
        EXPECT_EQ(box->VertScrollBar()->Position(), c.Position) << c.Code;
        EXPECT_EQ(edit->Top(), 50 - c.Position);
        EXPECT_EQ(label->Top(), 30 - c.Position);
    }
    EXPECT_EQ(Events.front(), "Edit moved to 10,42");
    // Each case changes the position, so the windowed child gets exactly one move per message; the
    // graphic child isn't logged.
    EXPECT_EQ(Events.size(), std::size(cases));
}

} // namespace
} // namespace fw::test
