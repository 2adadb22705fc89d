// Modal forms, message dialogs and boxes answered through the responder seam, closing rules, and
// errors escaping handlers while the loop goes on.
#include "framework/dialogs/dialogs.h"
#include "tests/framework/controls/ui_fixture.h"

namespace fw::test {
namespace {

// Modal forms need an answer while ShowModal is still running, so each test installs its responder
// first and then opens the form. Errors and Events are filled by the handlers along the way and
// compared afterwards.
class Modal : public UiTest {
protected:
    // Builds a hidden form owned by the application with one default button, which answers mrOk.
    // Tests attach handlers before showing it.
    TForm* Dialog() {
        auto* dialog = new TForm(Application());
        dialog->SetName("Dialog");
        dialog->SetBounds(50, 50, 200, 100);
        auto* ok = new TButton(dialog);
        ok->SetName("OK");
        ok->SetParent(dialog);
        ok->SetModalResult(mrOk);
        ok->SetDefault(true);
        return dialog;
    }
};

TEST_F(Modal, TheResponderClicksAButtonThroughTheRealEventPath) {
    TForm* dialog = Dialog();
    auto* ok = Driver.Find<TButton>(dialog, "OK");
    ok->OnClick = [&](TObject*) { Log("ok clicked"); };
    Form->Show();
    SetModalResponder(Driver.ClickOnOpen("OK"));
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_EQ(Events, (Strings{"ok clicked"}));
    // Once ShowModal returns, its effects must be undone: the dialog is hidden, and the form
    // behind it is enabled and active again.
    EXPECT_FALSE(dialog->Visible());
    EXPECT_TRUE(Form->Enabled());
    EXPECT_EQ(Screen()->ActiveForm(), Form);
}

// The exception goes to the error handler and does not stop the button from handing over its
// ModalResult, so ShowModal returns normally.
TEST_F(Modal, AFailingOnClickStillClosesTheFormWithTheButtonsResult) {
    TForm* dialog = Dialog();
    Driver.Find<TButton>(dialog, "OK")->OnClick = [](TObject*) {
        throw EInvalidOperation("Table creation failed");
    };
    SetModalResponder(Driver.ClickOnOpen("OK"));
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_EQ(Errors, (Strings{"Table creation failed"}));
}

TEST_F(Modal, CloseGivesCancelAndOnCloseAndCloseQueryDecide) {
    TForm* dialog = Dialog();
    int closeQueries = 0;
    // The counter is raised before the comparison: the first query gives 1 > 1 and refuses, the
    // second 2 > 1 and allows. OnClose runs only for the close that was allowed, hence a single
    // "closed".
    dialog->OnCloseQuery = [&](TObject*, bool& CanClose) { CanClose = ++closeQueries > 1; };
    dialog->OnClose = [&](TObject*, TCloseAction&) { Log("closed"); };
    SetModalResponder([&](TCustomForm* F) {
        F->Close();
        // The first close is refused by OnCloseQuery; the window closing asks again.
        Driver.Backend().RequestClose(F->WindowId());
    });
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    EXPECT_EQ(closeQueries, 2);
    EXPECT_EQ(Events, (Strings{"closed"}));
}

TEST_F(Modal, AnUnansweredModalFormRaisesInsteadOfHanging) {
    TForm* dialog = Dialog();
    // No responder is set here, so nothing could ever answer the form. The exception must still
    // leave it hidden and no longer modal.
    EXPECT_THROW(dialog->ShowModal(), EInvalidOperation);
    EXPECT_FALSE(dialog->Visible());
    EXPECT_FALSE(dialog->Modal());
}

TEST_F(Modal, MessageDialogsHaveTheClassicCaptionsButtonsAndAnswers) {
    struct Case {
        TMsgDlgType Type;
        TMsgDlgButtons Buttons;
        const char* Click;
        const char* Caption;
        Strings Captions;
        int Expected;
    };
    const Case cases[] = {
        {mtConfirmation, {mbYes, mbNo}, "No", "Confirm", {"&Yes", "&No"}, mrNo},
        {mtWarning, mbOKCancel, "Cancel", "Warning", {"OK", "Cancel"}, mrCancel},
        {mtError, {mbOK}, "OK", "Error", {"OK"}, mrOk},
        {mtInformation, {mbOK, mbHelp}, "OK", "Information", {"OK", "&Help"}, mrOk},
        {mtWarning, mbAbortRetryIgnore, "Retry", "Warning", {"&Abort", "&Retry", "&Ignore"}, mrRetry},
    };
    for (const Case& c : cases) {
        Strings captions;
        std::string caption, text;
        SetModalResponder([&](TCustomForm* F) {
            caption = F->Caption();
            text = Driver.Find(F, "Message")->Caption();
            // Captions are gathered in the order of the form's controls, so the comparison checks
            // the order of the buttons as well as their texts.
            for (int i = 0; i < F->ControlCount(); ++i)
                if (auto* b = dynamic_cast<TButton*>(F->Controls(i))) captions.push_back(b->Caption());
            // The click is posted, so it is handled by the modal loop after the responder has
            // returned. Buttons are found by name, such as "No", while their captions carry the
            // accelerator mark, "&No".
            Driver.PostClick(Driver.Find(F, c.Click));
        });
        EXPECT_EQ(MessageDlg("Delete field #2?", c.Type, c.Buttons, 0), c.Expected) << c.Caption;
        EXPECT_EQ(caption, c.Caption);
        EXPECT_EQ(text, "Delete field #2?");
        EXPECT_EQ(captions, c.Captions) << c.Caption;
    }
}

TEST_F(Modal, KeysAnswerDialogsAndClosingCountsAsCancel) {
    struct Case {
        Word Key;
        TShiftState Shift;
        int Expected;
    };
    const Case cases[] = {{VK_RETURN, {}, mrOk}, {VK_ESCAPE, {}, mrCancel}};
    for (const Case& c : cases) {
        SetModalResponder([&](TCustomForm* F) { Driver.Backend().PressKey(F->WindowId(), c.Key, c.Shift); });
        EXPECT_EQ(MessageDlg("Delete record?", mtWarning, mbOKCancel, 0), c.Expected) << c.Key;
    }
    // Alt+N reaches the No button through the accelerator in its caption "&No".
    SetModalResponder([&](TCustomForm* F) { Driver.Backend().PressKey(F->WindowId(), 'N', {ssAlt}); });
    EXPECT_EQ(MessageDlg("Save?", mtConfirmation, {mbYes, mbNo}, 0), mrNo);
    // Closing the window of a dialog that has a Cancel button counts as pressing it.
    SetModalResponder([&](TCustomForm* F) { Driver.Backend().RequestClose(F->WindowId()); });
    EXPECT_EQ(MessageDlg("Delete record?", mtWarning, mbOKCancel, 0), mrCancel);
}

TEST_F(Modal, MessageBoxesAnswerIdsAndBeep) {
    // Setting the result directly answers the box without any button; mrYes is handed back to the
    // caller as IDYES.
    SetModalResponder([&](TCustomForm* F) { F->SetModalResult(mrYes); });
    EXPECT_EQ(MessageBox("Sure?", "Title", MB_YESNO | MB_ICONQUESTION), IDYES);
    SetModalResponder(Driver.ClickOnOpen("No"));
    std::string caption;
    SetModalResponder([&](TCustomForm* F) {
        caption = F->Caption();
        Driver.PostClick(Driver.Find(F, "No"));
    });
    EXPECT_EQ(MessageBox("Sure?", "Title", MB_YESNOCANCEL | MB_ICONWARNING | MB_DEFBUTTON2), IDNO);
    EXPECT_EQ(caption, "Title");
    MessageBeep(0xFFFFFFFF);
    // The beeps are listed in the order they were made: one for each box, chosen by its icon flag,
    // and then the simple beep asked for with 0xFFFFFFFF.
    EXPECT_EQ(Driver.Backend().Beeps(),
              (std::vector<unsigned>{MB_ICONQUESTION_BEEP, MB_ICONEXCLAMATION_BEEP, MB_SIMPLE_BEEP}));
}

// Both clicks are queued before the loop runs, so the second is handled only if the exception from
// the first does not end the processing.
TEST_F(Modal, ErrorsInHandlersReachHandleExceptionAndTheLoopGoesOn) {
    auto* bad = Add<TButton>("Bad", Form, Bounds(0, 0, 75, 25));
    auto* good = Add<TButton>("Good", Form, Bounds(100, 0, 75, 25));
    bad->OnClick = [](TObject*) { throw EConvertError("'x' is not a valid integer value"); };
    good->OnClick = [&](TObject*) { Log("good"); };
    Form->Show();
    Driver.PostClick(bad);
    Driver.PostClick(good);
    Driver.ProcessMessages();
    EXPECT_EQ(Errors, (Strings{"'x' is not a valid integer value"}));
    EXPECT_EQ(Events, (Strings{"good"}));
}

TEST_F(Modal, WithoutOnExceptionTheErrorIsShownInAnErrorBox) {
    // With the handler gone, the error falls through to a message box. That box is modal and opens
    // inside Driver.Click, so the responder has to be in place before the click.
    Application()->OnException = nullptr;
    auto* bad = Add<TButton>("Bad", Form, Bounds(0, 0, 75, 25));
    bad->OnClick = [](TObject*) { throw EInvalidOperation("Broken"); };
    Form->Show();
    std::string text;
    SetModalResponder([&](TCustomForm* F) {
        text = Driver.Find(F, "Message")->Caption();
        F->SetModalResult(mrOk);
    });
    Driver.Click(bad);
    // The box adds a full stop to the message "Broken".
    EXPECT_EQ(text, "Broken.");
}

// Closing means different things here: an ordinary form is just hidden, while closing the main
// form also marks the application as terminated.
TEST_F(Modal, AModelessFormHidesOnCloseAndTheMainFormEndsTheApplication) {
    TForm* other = Dialog();
    other->Show();
    other->Close();
    EXPECT_FALSE(other->Visible());
    Application()->SetMainForm(Form);
    Form->Show();
    Form->Close();
    EXPECT_TRUE(Application()->Terminated());
    Application()->SetMainForm(nullptr);
}

} // namespace
} // namespace fw::test
