// Focus: the order of exit and enter notices, a failing exit that keeps the focus, composites,
// tab order, and the dialog keys that depend on where the focus is.
#include "tests/framework/controls/ui_fixture.h"

namespace fw::test {
namespace {

FW_DECLARE_EXCEPTION(EDatabaseErrorForTest, Exception);

// A focusable control that logs its enter and exit notices with whether it holds the focus then.
class TFocusable : public TCustomControl {
public:
    explicit TFocusable(TComponent* AOwner) : TCustomControl(AOwner) { SetTabStop(true); }
    std::vector<std::string>* Sink = nullptr;
    // Runs between the log entry and the inherited handler, which fires OnExit. A hook that throws
    // therefore stops OnExit from firing.
    std::function<void()> ExitHook;
    // The answer to WM_GETDLGCODE. Zero claims no keys, leaving Enter and Esc to the dialog
    // handling.
    LRESULT DialogCode = 0;

protected:
    void CMEnter(TMessage& Message) override {
        Sink->push_back("enter " + Name() + (Focused() ? " focused" : " unfocused"));
        inherited::CMEnter(Message);
    }
    void CMExit(TMessage& Message) override {
        Sink->push_back("exit " + Name() + (Focused() ? " focused" : " unfocused"));
        if (ExitHook) ExitHook();
        inherited::CMExit(Message);
    }
    void WMGetDlgCode(TMessage& Message) override { Message.Result = DialogCode; }
};

class Focus : public UiTest {
protected:
    TFocusable* Focusable(const std::string& Name, TWinControl* Parent, int Left) {
        auto* c = Add<TFocusable>(Name, Parent, Bounds(Left, 10, 40, 20));
        c->Sink = &Events;
        return c;
    }
    // Gives the first control the focus and then clears the log, so a test sees just the notices
    // its own steps cause.
    void Show(TWinControl* First) {
        Form->Show();
        First->SetFocus();
        Events.clear();
    }
};

TEST_F(Focus, ExitArrivesAfterTheFocusMovedAndBeforeTheNewControlsEnter) {
    TFocusable* a = Focusable("A", Form, 0);
    TFocusable* b = Focusable("B", Form, 50);
    Show(a);
    b->SetFocus();
    // "exit A unfocused" shows that the focus has already left A when its exit notice runs.
    EXPECT_EQ(Events, (Strings{"exit A unfocused", "enter B focused"}));
    EXPECT_EQ(Form->ActiveControl(), b);
    EXPECT_EQ(Screen()->ActiveControl(), b);
}

TEST_F(Focus, AFailingExitThatRefocusesKeepsTheFocusAndIsShownOnce) {
    TFocusable* a = Focusable("A", Form, 0);
    TFocusable* b = Focusable("B", Form, 50);
    auto* button = Add<TButton>("Go", Form, Bounds(100, 100, 75, 25));
    button->OnClick = [&](TObject*) { Log("clicked"); };
    int exits = 0;
    a->OnExit = [&](TObject*) { ++exits; };
    Show(a);
    // Installed after Show so that the setup can't trigger it. It takes the focus back first and
    // throws second; the exception ends up in Errors through the application's handler instead of
    // reaching the test.
    a->ExitHook = [&] {
        a->SetFocus();
        throw EDatabaseErrorForTest("Field value required");
    };
    b->SetFocus();
    EXPECT_TRUE(a->Focused());
    EXPECT_EQ(Form->ActiveControl(), a);
    // The throw leaves CMExit before the inherited call, so OnExit never ran.
    EXPECT_EQ(exits, 0);
    EXPECT_EQ(Errors, (Strings{"Field value required"}));
    EXPECT_EQ(std::count(Events.begin(), Events.end(), "enter B focused"), 0);
    // A click that cannot take the focus presses nothing.
    Errors.clear();
    // The press would move the focus from A to the button, so the hook runs and fails again.
    Driver.Click(button);
    EXPECT_TRUE(a->Focused());
    EXPECT_EQ(Errors, (Strings{"Field value required"}));
    EXPECT_EQ(std::count(Events.begin(), Events.end(), "clicked"), 0);
}

TEST_F(Focus, ACompositeSeesExitOnlyWhenFocusLeavesItEntirely) {
    // Parent of both inner controls. It logs notices like them, but as a container it never holds
    // the focus itself, hence "unfocused" even in its enter notice.
    auto* composite = Add<TFocusable>("Composite", Form, Bounds(0, 0, 200, 50));
    composite->Sink = &Events;
    composite->SetTabStop(false);
    TFocusable* inner1 = Focusable("Inner1", composite, 0);
    TFocusable* inner2 = Focusable("Inner2", composite, 50);
    TFocusable* outside = Add<TFocusable>("Outside", Form, Bounds(0, 100, 40, 20));
    outside->Sink = &Events;
    Show(inner1);
    inner2->SetFocus();
    // Moving between two children stays inside the composite, so it logs nothing.
    EXPECT_EQ(Events, (Strings{"exit Inner1 unfocused", "enter Inner2 focused"}));
    Events.clear();
    outside->SetFocus();
    // Exits run from the inside out; the way back in below runs from the outside in, with the
    // composite entered before Inner1.
    EXPECT_EQ(Events,
              (Strings{"exit Inner2 unfocused", "exit Composite unfocused", "enter Outside focused"}));
    Events.clear();
    inner1->SetFocus();
    EXPECT_EQ(Events,
              (Strings{"exit Outside unfocused", "enter Composite unfocused", "enter Inner1 focused"}));
}

TEST_F(Focus, TabAndShiftTabFollowTheTabOrderOverFocusableTabStops) {
    TFocusable* a = Focusable("A", Form, 0);
    TFocusable* b = Focusable("B", Form, 50);
    TFocusable* c = Focusable("C", Form, 100);
    TFocusable* d = Focusable("D", Form, 150);
    // Moves C to the front, giving the order C, A, B, D. Tab from C reaches A, and the next Tab
    // passes over B and D and wraps to C. Shift+Tab from C wraps backwards past D and B to A.
    c->SetTabOrder(0);
    b->SetEnabled(false);
    d->SetTabStop(false);
    Show(c);
    Driver.PressKey(Form, VK_TAB);
    EXPECT_TRUE(a->Focused());
    Driver.PressKey(Form, VK_TAB);
    EXPECT_TRUE(c->Focused()); // B is disabled, D no tab stop: round again
    Driver.PressKey(Form, VK_TAB, {ssShift});
    EXPECT_TRUE(a->Focused());
}

TEST_F(Focus, EnterAndEscPressTheDefaultAndCancelButtonsUnlessTheControlClaimsThem) {
    TFocusable* field = Focusable("Field", Form, 0);
    auto* ok = Add<TButton>("OK", Form, Bounds(100, 100, 75, 25));
    auto* cancel = Add<TButton>("Cancel", Form, Bounds(200, 100, 75, 25));
    ok->SetDefault(true);
    cancel->SetCancel(true);
    ok->OnClick = [&](TObject*) { Log("ok"); };
    cancel->OnClick = [&](TObject*) { Log("cancel"); };
    field->OnKeyDown = [&](TObject*, Word& Key, TShiftState) { Log("key " + std::to_string(Key)); };
    Show(field);
    Driver.PressKey(Form, VK_RETURN);
    Driver.PressKey(Form, VK_ESCAPE);
    // No "key" entries appear: the buttons took both keys before the field's OnKeyDown could see
    // them.
    EXPECT_EQ(Events, (Strings{"ok", "cancel"}));
    Events.clear();
    // Now the field claims all keys, so Enter arrives as key 13 and the default button stays
    // unpressed.
    field->DialogCode = DLGC_WANTALLKEYS;
    Driver.PressKey(Form, VK_RETURN);
    EXPECT_EQ(Events, (Strings{"key 13"}));
    Events.clear();
    cancel->SetFocus(); // a focused button takes Enter from the default one
    Driver.PressKey(Form, VK_RETURN);
    // Buttons keep no log of their own enter notice, so just the field's exit precedes the click.
    EXPECT_EQ(Events, (Strings{"exit Field unfocused", "cancel"}));
}

TEST_F(Focus, KeyPreviewCtrlLettersAndAccelerators) {
    TFocusable* field = Focusable("Field", Form, 0);
    auto* save = Add<TButton>("Save", Form, Bounds(100, 100, 75, 25));
    save->SetCaption("&Save");
    save->OnClick = [&](TObject*) { Log("save"); };
    Form->SetKeyPreview(true);
    // With key preview on, the form sees a key before the focused control. Setting Key to 0
    // swallows it: F2 logs "form down 0" and the field gets nothing.
    Form->OnKeyDown = [&](TObject*, Word& Key, TShiftState) {
        if (Key == VK_F2) Key = 0;
        Log("form down " + std::to_string(Key));
    };
    Form->OnKeyPress = [&](TObject*, Char& Key) { Log("form press " + std::to_string(int(Key))); };
    field->OnKeyDown = [&](TObject*, Word& Key, TShiftState) { Log("field down " + std::to_string(Key)); };
    field->OnKeyPress = [&](TObject*, Char& Key) { Log("field press " + std::to_string(int(Key))); };
    // Asking for characters doesn't cost the form its accelerators: Alt+S below still clicks Save.
    field->DialogCode = DLGC_WANTCHARS;
    Show(field);
    Driver.PressKey(Form, VK_F2);
    // Codes 17 and 67 are Ctrl and C; the character is 3 because C is the third letter. Both the
    // key and the character pass the form first.
    Driver.PressKey(Form, 'C', {ssCtrl});
    // The Ctrl key itself goes down first, as on a keyboard.
    EXPECT_EQ(Events, (Strings{"form down 0", "form down 17", "field down 17", "form down 67",
                               "field down 67", "form press 3", "field press 3"}));
    Events.clear();
    Driver.PressKey(Form, 'S', {ssAlt});
    // The Alt key, 18, is delivered as a key, but S itself reaches neither handler: it matches the
    // "&S" in the button's caption and becomes a click.
    EXPECT_EQ(Events, (Strings{"form down 18", "field down 18", "save"}));
}

} // namespace
} // namespace fw::test
