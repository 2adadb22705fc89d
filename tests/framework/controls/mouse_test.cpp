// Mouse routing: hit tests onto graphic and windowed children, capture, enter and leave, double
// clicks with and without csDoubleClicks, cursors and the screen cursor.
#include "tests/framework/controls/ui_fixture.h"

namespace fw::test {
namespace {

// Logs its mouse events and its enter/leave notices.
class TMouseLog : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;
    std::vector<std::string>* Sink = nullptr;
    // The style set is protected, so the test needs this method to switch double clicks on and off
    // for an existing control.
    void AllowDoubleClicks(bool Value) {
        Value ? FControlStyle.Include(csDoubleClicks) : FControlStyle.Exclude(csDoubleClicks);
    }

protected:
    void CMMouseEnter(TMessage& Message) override {
        inherited::CMMouseEnter(Message);
        Sink->push_back("enter " + Name());
    }
    void CMMouseLeave(TMessage& Message) override {
        inherited::CMMouseLeave(Message);
        Sink->push_back("leave " + Name());
    }
};

class Mouse : public UiTest {
protected:
    // The handlers log the sender's name with the coordinates as received, so an entry shows both
    // which control was chosen and whether the point was translated into its own space.
    TMouseLog* Logged(const std::string& Name, TWinControl* Parent, TRect Bounds) {
        auto* c = Add<TMouseLog>(Name, Parent, Bounds);
        c->Sink = &Events;
        c->OnMouseDown = [this](TObject* S, TMouseButton B, TShiftState Sh, int X, int Y) {
            Log(static_cast<TComponent*>(S)->Name() + " down " + std::to_string(X) + "," + std::to_string(Y) +
                (Sh.Contains(ssDouble) ? " double" : ""));
        };
        c->OnMouseUp = [this](TObject* S, TMouseButton, TShiftState, int X, int Y) {
            Log(static_cast<TComponent*>(S)->Name() + " up " + std::to_string(X) + "," + std::to_string(Y));
        };
        c->OnClick = [this](TObject* S) { Log(static_cast<TComponent*>(S)->Name() + " click"); };
        c->OnDblClick = [this](TObject* S) { Log(static_cast<TComponent*>(S)->Name() + " dblclick"); };
        return c;
    }
    // A starts at 30,30 in the form, from Panel's 20,20 plus its own 10,10, and B lies 90 to the
    // right of A. The log is cleared after showing, so tests start empty.
    void SetUp() override {
        Panel = Add<TCustomControl>("Panel", Form, Bounds(20, 20, 200, 100));
        A = Logged("A", Panel, Bounds(10, 10, 40, 20));
        B = Logged("B", Panel, Bounds(100, 10, 40, 20));
        Form->Show();
        Events.clear();
    }
    TCustomControl* Panel = nullptr;
    TMouseLog* A = nullptr;
    TMouseLog* B = nullptr;
};

TEST_F(Mouse, PressesGoToTheControlUnderThePointerInItsCoordinates) {
    Driver.MouseMove(A, 5, 6);
    Driver.MouseDown(A, 5, 6);
    Driver.MouseUp(A, 5, 6);
    // The click is reported before the mouse-up, an order that the expectations in the other tests
    // rely on too.
    EXPECT_EQ(Events, (Strings{"enter A", "A down 5,6", "A click", "A up 5,6"}));
}

TEST_F(Mouse, TheCaptureKeepsTheMouseAndAReleaseOutsideIsNoClick) {
    Driver.MouseMove(A, 5, 5);
    Driver.MouseDown(A, 5, 5);
    Driver.MouseMove(B, 5, 5, {ssLeft});
    Driver.MouseUp(B, 5, 5);
    // Enter and leave follow the pointer even during the capture, but the release still goes to A.
    // In A's coordinates it lies at 95, the 90 between the two controls plus 5, so outside A and
    // no click.
    EXPECT_EQ(Events, (Strings{"enter A", "A down 5,5", "leave A", "enter B", "A up 95,5"}));
    EXPECT_EQ(GetCaptureControl(), nullptr);
}

TEST_F(Mouse, DoubleClicksWithAndWithoutcsDoubleClicks) {
    struct Case {
        bool Allowed;
        Int64 Pause;
        Strings Expected;
    };
    // An accepted double click replaces the second click with a dblclick and marks the press with
    // ssDouble. Without the style, or after a pause of 600, the second press is an ordinary one.
    const Case cases[] = {
        {true, 0, {"A down 1,1", "A click", "A up 1,1", "A dblclick", "A down 1,1 double", "A up 1,1"}},
        {false, 0, {"A down 1,1", "A click", "A up 1,1", "A down 1,1", "A click", "A up 1,1"}},
        {true, 600, {"A down 1,1", "A click", "A up 1,1", "A down 1,1", "A click", "A up 1,1"}},
    };
    for (const Case& c : cases) {
        A->AllowDoubleClicks(c.Allowed);
        Driver.MouseMove(A, 1, 1);
        // Separates this case from the last press of the one before, which could otherwise pair
        // with the first press here into a double click.
        Driver.Advance(1000);
        Events.clear();
        Driver.MouseDown(A, 1, 1);
        Driver.MouseUp(A, 1, 1);
        Driver.Advance(c.Pause);
        Driver.MouseDown(A, 1, 1);
        Driver.MouseUp(A, 1, 1);
        EXPECT_EQ(Events, c.Expected) << "allowed " << c.Allowed << " pause " << c.Pause;
    }
}

TEST_F(Mouse, DisabledControlsLeaveThePressToTheirParent) {
    Strings panelEvents;
    Panel->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int X, int Y) {
        panelEvents.push_back(std::to_string(X) + "," + std::to_string(Y));
    };
    A->SetEnabled(false);
    Driver.MouseDown(A, 2, 3);
    Driver.MouseUp(A, 2, 3);
    // The point arrives in Panel's coordinates: A's offset of 10,10 plus 2,3.
    EXPECT_EQ(panelEvents, (Strings{"12,13"}));
    EXPECT_EQ(std::count(Events.begin(), Events.end(), "A click"), 0);
}

TEST_F(Mouse, CursorsComeFromTheControlTheParentOrTheScreen) {
    A->SetCursor(crHandPoint);
    Panel->SetCursor(crSizeNWSE);
    Driver.MouseMove(A, 1, 1);
    EXPECT_EQ(Driver.Backend().Cursor(), crHandPoint);
    Driver.MouseMove(B, 1, 1);
    // B has no cursor of its own, so its parent's is shown.
    EXPECT_EQ(Driver.Backend().Cursor(), crSizeNWSE);
    Screen()->SetCursor(crHourGlass);
    Driver.MouseMove(A, 2, 2);
    EXPECT_EQ(Driver.Backend().Cursor(), crHourGlass);
    // Clearing the screen cursor must take effect at once: the pointer rests on A and no further
    // move is sent.
    Screen()->SetCursor(crDefault);
    EXPECT_EQ(Driver.Backend().Cursor(), crHandPoint);
    EXPECT_EQ(A->Cursor(), crHandPoint); // read back as set
}

TEST_F(Mouse, ARightClickShowsThePopupMenuThroughTheInstalledHandler) {
    auto* menu = new TComponent(Form);
    A->SetPopupMenu(menu);
    TPoint shownAt;
    TControl* shownFor = nullptr;
    SetPopupMenuHandler([&](TComponent* Menu, TControl* Control, TPoint Pos) {
        EXPECT_EQ(Menu, menu);
        shownFor = Control;
        shownAt = Pos;
    });
    // The back end takes form coordinates, so the offsets of Panel and A are added by hand. The
    // click is merely queued; ProcessMessages delivers it.
    Driver.Backend().Click(Form->WindowId(), 20 + 10 + 3, 20 + 10 + 4, mbRight);
    Driver.ProcessMessages();
    // The handler captures locals by reference and must be removed before they go out of scope.
    SetPopupMenuHandler(nullptr);
    EXPECT_EQ(shownFor, A);
    EXPECT_EQ(shownAt, A->ClientToScreen({3, 4}));
    menu->Free();
    // Freeing the menu must clear A's reference to it, or A would keep a dangling pointer.
    EXPECT_EQ(A->PopupMenu(), nullptr);
}

} // namespace
} // namespace fw::test
