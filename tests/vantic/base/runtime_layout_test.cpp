// The mechanism's options, on a bare carrier: the families' differences without their painting.
#include "vantic/base/runtime_layout.h"

#include "framework/core/class_impl.h"
#include "tests/vantic/base/layout_fixture.h"

namespace vantic::test {

// Drives TxkRunTimeLayout through a control that paints nothing of its own, so that only the
// options make the difference between cases. The carrier passes its mouse, loading and destruction
// overrides on to the layout, and hands over the inherited mouse handling as a callback. The
// fixture's Make stores the options, creates a carrier and logs its events in Events. The tests
// then send real input and compare the log, the cursor and the bounds.
class TTestCarrier : public fw::TCustomControl, public TxkRunTimeLayout {
    FW_CLASS(TTestCarrier, fw::TCustomControl)

public:
    // Place constructs a control from its owner alone, so the options travel through this static.
    // It must be set before the construction that is to use it.
    static inline TxkLayoutOptions NextOptions;
    // The two events are declared in this class and are not yet constructed when the layout base
    // receives their addresses. The base may keep the pointers but must not call through them in
    // its constructor.
    explicit TTestCarrier(fw::TComponent* AOwner)
        : fw::TCustomControl(AOwner), TxkRunTimeLayout(*this, NextOptions, &OnResizing, &OnSizeChanged) {}
    // The layout is told first, while the control is still whole; after the inherited call there
    // would be nothing left for it to work on.
    void Destroy() override {
        LayoutDestroying();
        inherited::Destroy();
    }
    void Loaded() override {
        inherited::Loaded();
        LayoutLoaded();
    }
    fw::TNotifyEvent OnResizing;
    fw::TNotifyEvent OnSizeChanged;

protected:
    void MouseDown(fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y) override {
        // The callback lets the layout choose whether the inherited handling, which fires
        // OnMouseDown, runs before or after its own step. Calling inherited here as well would
        // fire the event twice.
        LayoutMouseDown(X, Y, [&] { inherited::MouseDown(Button, Shift, X, Y); });
    }
    void MouseMove(fw::TShiftState Shift, int X, int Y) override {
        LayoutMouseMove(X, Y, [&] { inherited::MouseMove(Shift, X, Y); });
    }
    void MouseUp(fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y) override {
        LayoutMouseUp([&] { inherited::MouseUp(Button, Shift, X, Y); });
    }
};
FW_IMPLEMENT_CLASS(TTestCarrier)

namespace {

class RunTimeLayout : public LayoutTest {
protected:
    TTestCarrier* Make(const TxkLayoutOptions& Options, fw::TRect Bounds = fw::Rect(100, 50, 140, 90),
                       const std::string& Name = "Carrier") {
        TTestCarrier::NextOptions = Options;
        TTestCarrier* c = Place<TTestCarrier>(Name, Bounds);
        // Handlers are attached after Place returns, so bounds changes made while placing the
        // carrier do not reach the log.
        c->OnMouseDown = [this](fw::TObject*, fw::TMouseButton, fw::TShiftState, int, int) {
            Events.push_back("down");
        };
        c->OnMouseMove = [this](fw::TObject*, fw::TShiftState, int, int) { Events.push_back("move"); };
        c->OnComponentDragging = [this, c](fw::TObject* Sender) {
            EXPECT_EQ(Sender, c);
            Events.push_back("dragging");
        };
        c->OnComponentPositionChanged = [this](fw::TObject*) { Events.push_back("moved"); };
        c->OnResizing = [this](fw::TObject*) { Events.push_back("resize"); };
        c->OnSizeChanged = [this](fw::TObject*) { Events.push_back("sized"); };
        return c;
    }
};

TEST_F(RunTimeLayout, GripPressStartsADragOnlyWhereTheOptionsSaySo) {
    // The carrier's lower-right corner is at form point (140, 90); (135, 85) is inside the grip.
    struct Case {
        const char* Family;
        TxkLayoutOptions Options;
        std::vector<std::string> Expected;
        fw::TRect Bounds;
    };
    TxkLayoutOptions panel;
    TxkLayoutOptions spin;
    spin.GripStartsDrag = false;
    spin.FrameworkHandlingFirst = false;
    TxkLayoutOptions edit;
    edit.DragWhileResizing = true;
    const std::vector<Case> cases = {
        // Resizing takes precedence: no drag step, no position event.
        {"panel",
         panel,
         {"move", "down", "move", "resize", "move", "resize", "sized"},
         fw::Rect(100, 50, 150, 100)},
        {"spin edit",
         spin,
         {"move", "down", "resize", "move", "resize", "move", "sized"},
         fw::Rect(100, 50, 150, 100)},
        // Each step resizes, then moves by the pointer's offset from the press point.
        {"edit",
         edit,
         {"move", "down", "move", "resize", "dragging", "move", "resize", "dragging", "sized", "moved"},
         fw::Rect(110, 60, 155, 105)},
    };
    for (const Case& k : cases) {
        TTestCarrier* c = Make(k.Options);
        c->SetAllowDrag(true);
        c->SetAllowResize(true);
        // This hover puts the leading "move" in each expected list and shows that the point is in
        // the grip before the press.
        Driver.MouseMove(Form, 135, 85);
        ASSERT_EQ(c->Cursor(), fw::crSizeNWSE) << k.Family;
        Drag({135, 85}, {{140, 90}, {145, 95}});
        EXPECT_EQ(Events, k.Expected) << k.Family;
        EXPECT_EQ(c->BoundsRect(), k.Bounds) << k.Family;
        // The next carrier takes the same place and name, so this one has to go first; the shared
        // log is emptied for the same reason.
        c->Free();
        Events.clear();
    }
}

TEST_F(RunTimeLayout, TextFamilyReleaseAfterResizeRestoresTheCursorOnly) {
    TxkLayoutOptions text;
    text.HasAvoidance = false;
    text.GripStartsDrag = false;
    text.DragStepNeedsAllowDrag = true;
    text.ResizeReleaseStops = true;
    TTestCarrier* c = Make(text);
    c->SetAllowResize(true);
    c->SetAvoidance(true); // no effect without the option
    c->SetCursor(fw::crHandPoint);
    Driver.MouseMove(Form, 135, 85); // the first move lands in the grip: the hand is remembered
    EXPECT_EQ(c->BoundsRect(), fw::Rect(100, 50, 140, 90));
    // The size grows by the pointer's (2, 3), from 40 by 40 to 42 by 43.
    Drag({135, 85}, {{137, 88}});
    EXPECT_EQ(c->Cursor(), fw::crHandPoint);
    EXPECT_EQ(c->BoundsRect(), fw::Rect(100, 50, 142, 93));
    // A release that ends no resize leaves the cursor alone; a panel-family one restores it.
    for (bool textFamily : {true, false}) {
        text.ResizeReleaseStops = textFamily;
        TTestCarrier* other = Make(text, fw::Rect(10, 10, 50, 50), "Other");
        other->SetAllowResize(true);
        other->SetCursor(fw::crHandPoint);
        Driver.MouseMove(Form, 20, 20);
        EXPECT_EQ(other->Cursor(), fw::crDefault); // the remembered cursor's first value
        other->SetCursor(fw::crCross);
        // With no moves in between, the cursor afterwards depends on the press and release alone.
        Drag({20, 20}, {});
        EXPECT_EQ(other->Cursor(), textFamily ? fw::crCross : fw::crDefault);
        other->Free();
    }
}

TEST_F(RunTimeLayout, ResizeStopsAtAMinimumThatKeepsTheGripReachable) {
    TTestCarrier* c = Make({});
    c->SetAllowResize(true);
    Driver.MouseMove(Form, 135, 85);
    // The pointer moves by (-75, -65), which would make the 40 by 40 carrier's size negative; both
    // dimensions stop at 10 instead.
    Drag({135, 85}, {{60, 20}});
    EXPECT_EQ(c->Width(), 10);
    EXPECT_EQ(c->Height(), 10);
}

TEST_F(RunTimeLayout, IniFileNameCompletesTheExtensionByTheCarriersRule) {
    struct Case {
        TxkIniExtensionRule Rule;
        const char* Value;
        const char* Stored;
    };
    for (const Case& k :
         {Case{ieWhenNoExtension, "layout", "layout.INI"},
          Case{ieWhenNoExtension, "layout.cfg", "layout.cfg"}, Case{ieWhenNoExtension, "", ".INI"},
          Case{ieWhenNoExtension, "dir.d/screen", "dir.d/screen.INI"},
          Case{ieWhenNoDot, "dir.d/screen", "dir.d/screen.INI"}, // a folder's dot does not count
          Case{ieWhenNoDot, "screen.tar.gz", "screen.tar.gz"}, Case{ieWhenNoDot, "screen", "screen.INI"}}) {
        TxkLayoutOptions options;
        options.IniExtension = k.Rule;
        // A new carrier is made for each case because the extension rule is handed over at
        // construction.
        TTestCarrier* c = Make(options);
        c->SetIniFileName(k.Value);
        EXPECT_EQ(c->IniFileName(), k.Stored) << k.Value;
        c->Free();
    }
}

} // namespace
} // namespace vantic::test
