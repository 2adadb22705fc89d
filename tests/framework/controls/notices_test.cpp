// Message and notification order: bounds, text, visibility, enabled state, fonts and colours, the
// window life, and per-class dispatch with the inherited fallback.
#include "tests/framework/controls/ui_fixture.h"

namespace fw::test {
namespace {

// Null means a message isn't of interest, which keeps painting, mouse and other traffic out of the
// log.
const char* NameOf(Cardinal Msg) {
    switch (Msg) {
    case WM_CREATE:
        return "WM_CREATE";
    case WM_MOVE:
        return "WM_MOVE";
    case WM_SIZE:
        return "WM_SIZE";
    case CM_TEXTCHANGED:
        return "CM_TEXTCHANGED";
    case CM_ENABLEDCHANGED:
        return "CM_ENABLEDCHANGED";
    case CM_VISIBLECHANGED:
        return "CM_VISIBLECHANGED";
    case CM_FONTCHANGED:
        return "CM_FONTCHANGED";
    case CM_COLORCHANGED:
        return "CM_COLORCHANGED";
    default:
        return nullptr;
    }
}

// Logs the notices it receives, and a window creation.
class TLogControl : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    // May be null: Add sets the name, parent and bounds before a test can assign it, so messages
    // in that stretch go unlogged.
    std::vector<std::string>* Sink = nullptr;
    int Creations = 0;
    std::function<void()> OnSize;

protected:
    // Logs before passing the message on, so notices raised while it is being handled appear after
    // the one that caused them.
    void WndProc(TMessage& Message) override {
        if (const char* name = NameOf(Message.Msg); name && Sink) Sink->push_back(Name() + ":" + name);
        inherited::WndProc(Message);
    }
    void CreateWindowHandle(const TCreateParams& Params) override {
        ++Creations;
        inherited::CreateWindowHandle(Params);
    }
    // The hook runs after the inherited handling, so it can resize the control again from inside
    // its own size message.
    void WMSize(TMessage& Message) override {
        inherited::WMSize(Message);
        if (OnSize) OnSize();
    }
    void Resize() override {
        if (Sink) Sink->push_back(Name() + ":Resize");
        inherited::Resize();
    }
};

// A private message handled by number, with everything else left to the base class.
constexpr Cardinal XKItemChanged = WM_USER + 300;

class TItemControl : public TLogControl {
public:
    using TLogControl::TLogControl;
    int ItemChanges = 0;

protected:
    // Returns without the inherited call for its own number; the 7 placed in Result is what
    // Perform hands back.
    void Dispatch(TMessage& Message) override {
        if (Message.Msg == XKItemChanged) {
            ++ItemChanges;
            Message.Result = 7;
            return;
        }
        inherited::Dispatch(Message);
    }
};

class Notices : public UiTest {
protected:
    TLogControl* AddLogged(const std::string& Name, TWinControl* Parent, TRect Bounds) {
        auto* c = Add<TLogControl>(Name, Parent, Bounds);
        c->Sink = &Events;
        return c;
    }
};

TEST_F(Notices, SetBoundsSendsMoveThenSizeAtOnceThenResize) {
    Form->Show();
    TLogControl* c = AddLogged("C", Form, Bounds(0, 0, 50, 20));
    Events.clear();
    c->SetBounds(5, 6, 60, 30);
    // The position and the size both changed, so both messages come. The later SetLeft alone gives
    // a WM_MOVE with neither WM_SIZE nor Resize.
    EXPECT_EQ(Events, (Strings{"C:WM_MOVE", "C:WM_SIZE", "C:Resize"}));
    Events.clear();
    c->SetWidth(60); // unchanged: nothing
    c->SetLeft(9);
    EXPECT_EQ(Events, (Strings{"C:WM_MOVE"}));
}

TEST_F(Notices, SizingInsideTheSizeHandlerRunsTheHandlerAgainWithoutLooping) {
    Form->Show();
    TLogControl* c = AddLogged("C", Form, Bounds(0, 0, 50, 20));
    int sizes = 0;
    c->OnSize = [&] {
        ++sizes;
        // Setting the height to 10 runs the handler once, and this call to 40 sends a second size
        // message from inside it. In that nested run the height is already 40, so nothing changes
        // and the recursion ends at two.
        c->SetHeight(40); // a minimum height, as an edit with a button keeps
    };
    sizes = 0;
    c->SetHeight(10);
    EXPECT_EQ(c->Height(), 40);
    EXPECT_EQ(sizes, 2);
}

TEST_F(Notices, ChangesAnnounceThemselvesOnce) {
    TLogControl* c = AddLogged("C", Form, Bounds(0, 0, 50, 20));
    Events.clear();
    c->SetCaption("one");
    // The repeated value must stay silent. The form isn't shown in this test, so these notices
    // don't depend on a window.
    c->SetCaption("one");
    c->SetEnabled(false);
    c->SetVisible(false);
    c->SetColor(clRed);
    c->Font()->SetSize(12);
    EXPECT_EQ(Events, (Strings{"C:CM_TEXTCHANGED", "C:CM_ENABLEDCHANGED", "C:CM_VISIBLECHANGED",
                               "C:CM_COLORCHANGED", "C:CM_FONTCHANGED"}));
    // Changing the font directly ends following the parent's.
    EXPECT_FALSE(c->ParentFont());
}

TEST_F(Notices, ParentFontAndColourFollowTheParentUntilSetOwnValues) {
    auto* panel = Add<TCustomControl>("Panel", Form, Bounds(0, 0, 200, 100));
    TLogControl* follower = AddLogged("Follower", panel, Bounds(0, 0, 50, 20));
    TLogControl* own = AddLogged("Own", panel, Bounds(60, 0, 50, 20));
    // Giving the control its own font name detaches it, so the parent's later change to Arial
    // neither alters it nor notifies it.
    own->Font()->SetName("Courier New");
    // Colour has to be opted into here, whereas the follower takes the parent's font without being
    // asked. Own never opts in and so keeps its colour.
    follower->SetParentColor(true);
    Events.clear();
    panel->Font()->SetName("Arial");
    panel->SetColor(clYellow);
    EXPECT_EQ(follower->Font()->Name(), "Arial");
    EXPECT_TRUE(follower->ParentFont());
    EXPECT_EQ(follower->Color(), clYellow);
    EXPECT_TRUE(follower->ParentColor());
    EXPECT_EQ(own->Font()->Name(), "Courier New");
    EXPECT_NE(own->Color(), clYellow);
    EXPECT_EQ(Events, (Strings{"Follower:CM_FONTCHANGED", "Follower:CM_COLORCHANGED"}));
}

TEST_F(Notices, TheWindowIsMadeWhenParentedUnderAShownFormWithEarlierSettings) {
    auto* c = new TLogControl(Form);
    c->SetName("C");
    c->SetBounds(3, 4, 50, 20);
    c->SetCaption("early");
    c->SetTabStop(true);
    EXPECT_THROW(c->HandleNeeded(), EInvalidOperation); // no parent window to make it in
    c->SetParent(Form);
    // A parent alone isn't enough while the form is hidden; showing the form creates the window.
    EXPECT_FALSE(c->HandleAllocated());
    Form->Show();
    ASSERT_TRUE(c->HandleAllocated());
    EXPECT_EQ(c->Creations, 1);
    EXPECT_EQ(FindControl(c->Handle()), c);
    // The caption and bounds live in the control rather than in its window, so they survive the
    // second creation.
    c->RecreateWnd();
    EXPECT_EQ(c->Creations, 2);
    EXPECT_EQ(c->Caption(), "early");
    EXPECT_EQ(c->BoundsRect(), Bounds(3, 4, 50, 20));
    // Losing the parent destroys the window but not the control, which Form still owns and frees.
    c->SetParent(nullptr);
    EXPECT_FALSE(c->HandleAllocated());
}

TEST_F(Notices, APrivateMessageIsHandledByNumberAndTheRestFallsBack) {
    auto* c = Add<TItemControl>("C", Form, Bounds(0, 0, 50, 20));
    c->Sink = &Events;
    EXPECT_EQ(c->Perform(XKItemChanged), 7); // no window needed
    EXPECT_EQ(c->ItemChanges, 1);
    Events.clear();
    c->SetCaption("x");
    EXPECT_EQ(Events, (Strings{"C:CM_TEXTCHANGED"}));
}

TEST_F(Notices, AKeySentToTheWindowReachesKeyDownWithoutTheFocus) {
    Form->Show();
    // Added without a sink, so the key handler is the sole record of what arrives.
    auto* c = Add<TLogControl>("C", Form, Bounds(0, 0, 50, 20));
    std::vector<Word> keys;
    c->OnKeyDown = [&](TObject*, Word& Key, TShiftState) { keys.push_back(Key); };
    // The handle is addressed directly, bypassing focus routing. Cut to 16 bits, -5 becomes 65536
    // - 5 = 65531, which the handler must receive unchanged.
    SendMessage(c->Handle(), WM_KEYDOWN, static_cast<Word>(-5)); // a negative percent, as 16 bits
    EXPECT_FALSE(c->Focused());
    EXPECT_EQ(keys, (std::vector<Word>{65531}));
}

TEST_F(Notices, RenamingKeepsACaptionThatFollowsTheName) {
    auto* c = Add<TButton>("Button1", Form, Bounds(0, 0, 75, 25));
    c->SetCaption("Button1");
    c->SetName("OkButton");
    // The caption still equalled the old name, so the rename carries it along. "&OK" differs from
    // the name and is left alone by the next rename.
    EXPECT_EQ(c->Caption(), "OkButton");
    c->SetCaption("&OK");
    c->SetName("Other");
    EXPECT_EQ(c->Caption(), "&OK");
}

TEST_F(Notices, FreeingAParentFreesEveryChildOwnedOrNot) {
    auto* panel = Add<TCustomControl>("Panel", Form, Bounds(0, 0, 200, 100));
    auto* stray = new TLogControl(nullptr); // owned by nobody
    stray->SetParent(panel);
    int destroyed = 0;
    // Counts removal notices, so the test can tell that the stray control was destroyed without
    // touching its freed memory.
    struct TWatch : TComponent {
        int* Count;
        TWatch(int* C) : TComponent(nullptr), Count(C) {}
        void Notification(TComponent* AComponent, TOperation Operation) override {
            if (Operation == opRemove) ++*Count;
        }
    };
    auto* watch = new TWatch(&destroyed);
    // Registers the watcher with the stray control, which has no owner in common with it that
    // could pass the notice on.
    stray->FreeNotification(watch);
    // The stray control is reached as a child, not through ownership, and must be destroyed
    // exactly once.
    panel->Free();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(Form->ControlCount(), 0);
    // Has no owner or parent, so it must be freed by hand, after the control it watches is gone.
    watch->Free();
}

} // namespace
} // namespace fw::test
