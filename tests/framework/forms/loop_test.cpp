// The loop: timers on the manual clock, painting what was invalidated into the back buffer, the
// screen's lists, and designed forms read through streaming.
#include "tests/framework/controls/ui_fixture.h"

#include "framework/core/class_impl.h"
#include "framework/core/reader.h"
#include "framework/core/writer.h"
#include "framework/graphics/resources.h"

namespace fw::test {
namespace {

// Adds nothing to UiTest; it only gives these tests a suite name of their own.
class Loop : public UiTest {};

// Advancing the clock alone only moves the time, while Driver.Advance also lets due timers run.
// The interval of 100 is measured from the last tick or from enabling, not from multiples of 100.
TEST_F(Loop, TimersTickOnTheManualClockOnlyWhileTheLoopRuns) {
    auto* timer = new TTimer(Form);
    timer->SetInterval(100);
    int ticks = 0;
    timer->OnTimer = [&](TObject*) { ++ticks; };
    Driver.Clock().Advance(250);
    EXPECT_EQ(ticks, 0); // nothing runs by itself
    Driver.ProcessMessages();
    EXPECT_EQ(ticks, 1); // one tick for the time that passed, as a queued timer message is
    // The late tick came at 250, so the next is due at 350: 99 more reaches 349 and gives nothing,
    // and one more gives the second tick.
    Driver.Advance(99);
    EXPECT_EQ(ticks, 1);
    Driver.Advance(1);
    EXPECT_EQ(ticks, 2);
    timer->SetEnabled(false);
    Driver.Advance(500);
    EXPECT_EQ(ticks, 2);
    timer->SetEnabled(true); // counts again from now
    // The timer was enabled again at 850, so it is due at 950. The 500 that passed while it was
    // off are not made up for.
    Driver.Advance(50);
    EXPECT_EQ(ticks, 2);
    Driver.Advance(50);
    EXPECT_EQ(ticks, 3);
}

TEST_F(Loop, AnErrorInATickGoesToTheHandlerAndTheTimerGoesOn) {
    auto* timer = new TTimer(Form);
    timer->SetInterval(10);
    int ticks = 0;
    // Only the first tick throws. The second one proves that an exception leaving OnTimer neither
    // stops the timer nor leaves the loop, and Errors holds just the one message.
    timer->OnTimer = [&](TObject*) {
        if (++ticks == 1) throw EInvalidOperation("tick failed");
    };
    Driver.Advance(10);
    Driver.Advance(10);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(Errors, (Strings{"tick failed"}));
}

// Paints its area in one colour and a stroke beyond its bounds, which the clip must keep out.
class TSwatch : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;
    int Paints = 0;
    // Recorded during Paint, because the test takes csPaintCopy off again before it looks.
    bool PaintedAsCopy = false;

protected:
    void Paint() override {
        ++Paints;
        PaintedAsCopy = ControlState().Contains(csPaintCopy);
        Canvas()->Brush()->SetColor(Color());
        Canvas()->FillRect(Rect(-50, -50, Width() + 50, Height() + 50));
    }
};

// The two swatches overlap from (30, 30) to (50, 50), so the pixel at (35, 35) tells which was
// painted last. Each swatch fills 50 pixels past its own edges, so without the clip the white
// points at (5, 5) and (75, 75) would be coloured.
TEST_F(Loop, InvalidatedControlsPaintInZOrderWithinTheirBoundsIntoTheShownWindow) {
    Form->SetColor(clWhite);
    auto* below = Add<TSwatch>("Below", Form, Bounds(10, 10, 40, 40));
    below->SetColor(clRed);
    auto* above = Add<TSwatch>("Above", Form, Bounds(30, 30, 40, 40));
    above->SetColor(clBlue);
    Form->Show();
    Driver.ProcessMessages();
    const TSurface& shown = Driver.Shown(Form);
    EXPECT_EQ(shown.Pixel(15, 15), ColorToARGB(clRed));
    EXPECT_EQ(shown.Pixel(35, 35), ColorToARGB(clBlue)); // above wins the overlap
    EXPECT_EQ(shown.Pixel(5, 5), ColorToARGB(clWhite));  // nothing leaks out of the bounds
    EXPECT_EQ(shown.Pixel(75, 75), ColorToARGB(clWhite));
    // Changing the order must by itself lead to a repaint; the test invalidates nothing.
    below->BringToFront();
    Driver.ProcessMessages();
    EXPECT_EQ(Driver.Shown(Form).Pixel(35, 35), ColorToARGB(clRed));
    const int paints = above->Paints;
    Driver.ProcessMessages(); // nothing invalid: nothing painted
    EXPECT_EQ(above->Paints, paints);
}

TEST_F(Loop, PaintToAndScreenshotsDrawTheWholeTree) {
    auto* panel = Add<TCustomControl>("Panel", Form, Bounds(10, 10, 60, 60));
    panel->SetColor(clYellow);
    auto* swatch = Add<TSwatch>("Swatch", panel, Bounds(5, 5, 10, 10));
    swatch->SetColor(clGreen);
    TSurface copy(80, 80, 0xFF000000);
    TCanvas canvas(&copy);
    // The panel's corner lands at (20, 0) of the copy, whatever its place on the form. The swatch
    // at (5, 5) in the panel then starts at (25, 5), so (26, 6) is green, while (10, 0) lies left
    // of the panel and keeps the black it was filled with.
    panel->PaintTo(&canvas, 20, 0);
    EXPECT_EQ(copy.Pixel(20, 0), ColorToARGB(clYellow));
    EXPECT_EQ(copy.Pixel(26, 6), ColorToARGB(clGreen));
    EXPECT_EQ(copy.Pixel(10, 0), 0xFF000000u);
    // A screenshot uses the form's coordinates: the swatch starts at 10 + 5 = 15, so (16, 16) is
    // green and (12, 12) is still bare panel.
    const TSurface shot = Form->Screenshot();
    EXPECT_EQ(shot.Pixel(16, 16), ColorToARGB(clGreen));
    EXPECT_EQ(shot.Pixel(12, 12), ColorToARGB(clYellow));
}

TEST_F(Loop, APaintCopyIsDrawnOnTheGivenCanvasWithTheCopyState) {
    auto* swatch = Add<TSwatch>("Swatch", Form, Bounds(0, 0, 10, 10));
    swatch->SetColor(clFuchsia);
    TSurface copy(10, 10, 0xFF000000);
    TCanvas canvas(&copy);
    // The state has to be set before the message, since Paint reads it, and is taken off
    // afterwards so that later paints are not taken for copies. The canvas to draw on travels as a
    // pointer in WPARAM and must live until Perform returns.
    swatch->SetControlState(swatch->ControlState() + csPaintCopy);
    swatch->Perform(WM_PAINT, reinterpret_cast<WPARAM>(&canvas));
    swatch->SetControlState(swatch->ControlState() - csPaintCopy);
    EXPECT_TRUE(swatch->PaintedAsCopy);
    EXPECT_EQ(copy.Pixel(5, 5), ColorToARGB(clFuchsia));
}

TEST_F(Loop, AHintAppearsAfterThePauseAndGoesOnLeaveOrPress) {
    auto* button = Add<TButton>("Save", Form, Bounds(10, 10, 75, 25));
    button->SetHint("Save the table|Writes the changes to disk");
    button->SetShowHint(true);
    auto* plain = Add<TButton>("Plain", Form, Bounds(100, 10, 75, 25));
    Form->Show();
    Driver.MouseMove(button, 5, 5);
    // The pause is 500: nothing shows at 499, and the next unit brings the hint up. Only the part
    // of the hint before the bar is shown in the window.
    Driver.Advance(499);
    EXPECT_EQ(Application()->HintWindow(), nullptr);
    Driver.Advance(1);
    ASSERT_NE(Application()->HintWindow(), nullptr);
    EXPECT_EQ(Application()->HintWindow()->Caption(), "Save the table");
    EXPECT_TRUE(Application()->HintWindow()->Visible());
    Driver.MouseMove(plain, 5, 5); // no hint there
    EXPECT_EQ(Application()->HintWindow(), nullptr);
    Driver.Advance(1000);
    EXPECT_EQ(Application()->HintWindow(), nullptr);
    Driver.MouseMove(button, 6, 6);
    Driver.Advance(500);
    ASSERT_NE(Application()->HintWindow(), nullptr);
    // The mouse is still over the button here, so it is the press and not leaving that takes the
    // hint away.
    Driver.Click(button);
    EXPECT_EQ(Application()->HintWindow(), nullptr);
}

// Showing a form again moves it to index 0, so the order of the forms follows activation. Data
// modules keep the order they were created in, and freeing one moves the later ones down.
TEST_F(Loop, TheScreenListsFormsActiveFirstAndDataModulesInOrder) {
    auto* second = new TForm(Application());
    second->SetName("Second");
    Form->Show();
    second->Show();
    EXPECT_EQ(Screen()->ActiveForm(), second);
    EXPECT_EQ(Screen()->Forms(0), second);
    Form->Show();
    EXPECT_EQ(Screen()->Forms(0), Form);
    auto* one = new TDataModule(Application());
    auto* two = new TDataModule(Application());
    ASSERT_EQ(Screen()->DataModuleCount(), 2);
    EXPECT_EQ(Screen()->DataModules(0), one);
    EXPECT_EQ(Screen()->DataModules(1), two);
    one->Free();
    EXPECT_EQ(Screen()->DataModules(0), two);
    // The count of 2 above holds only if no other data module is alive, so both are freed here
    // instead of being left to their owner.
    two->Free();
}

TEST_F(Loop, AFormAndItsButtonsStreamAndReadBack) {
    Form->SetCaption("Create New Table");
    Form->SetPosition(poScreenCenter);
    Form->SetClientWidth(478);
    auto* ok = Add<TButton>("OkButton", Form, Bounds(10, 20, 75, 25));
    ok->SetCaption("OK");
    ok->SetDefault(true);
    ok->SetModalResult(mrOk);
    const std::string text = WriteComponentToText(Form);
    auto* copy = new TForm(nullptr); // the same name, so under no owner
    ReadComponentFromText(text, copy);
    EXPECT_EQ(copy->Caption(), "Create New Table");
    EXPECT_EQ(copy->Position(), poScreenCenter);
    EXPECT_EQ(copy->ClientWidth(), 478);
    // Looked up under the copy, as the original button has the same name. Its parent must be the
    // copy, which shows that reading built a new button and did not reuse the one on Form.
    auto* read = Driver.Find<TButton>(copy, "OkButton");
    EXPECT_EQ(read->Parent(), copy);
    EXPECT_EQ(read->BoundsRect(), Bounds(10, 20, 75, 25));
    EXPECT_TRUE(read->Default());
    EXPECT_EQ(read->ModalResult(), mrOk);
}

// A designed form: its layout is the form text embedded under its class name.
class TDesignedForm : public TForm {
    FW_CLASS(TDesignedForm, TForm)

public:
    using TForm::TForm;
    // Stays null until the reader meets an object of this name in the form text and fills the
    // published field.
    TButton* OkButton = nullptr;
    int Created = 0;
    // Leaves 1 if the button was already bound when OnCreate ran, -1 if the event came too early,
    // and 0 if it never ran, so the test can tell the three cases apart.
    void FormCreate(TObject*) { Created = OkButton ? 1 : -1; }
    // Ties the names used in the form text to members: the object OkButton to the field, and the
    // value of OnCreate to the method. The strings must match the text.
    static void Published(TPublisher<TDesignedForm>& P) {
        P.Field("OkButton", &TDesignedForm::OkButton);
        P.Method("FormCreate", &TDesignedForm::FormCreate);
    }
};
FW_IMPLEMENT_CLASS(TDesignedForm)

constexpr char DesignedText[] = R"(object DesignedForm: TDesignedForm
  Caption = 'About'
  ClientHeight = 244
  ClientWidth = 417
  BorderStyle = bsNone
  KeyPreview = True
  OnCreate = FormCreate
  object OkButton: TButton
    Left = 170
    Top = 200
    Width = 75
    Height = 25
    Caption = 'OK'
    ModalResult = 1
  end
end
)";

TEST_F(Loop, ADesignedFormReadsItsEmbeddedLayoutBeforeOnCreate) {
    // The entry's name is the class name in capitals. It is static so that it outlives the test
    // that registers it, and the size leaves out the literal's closing zero, which is not part of
    // the form text.
    static const TResourceEntry entry{"TDESIGNEDFORM", reinterpret_cast<const Byte*>(DesignedText),
                                      sizeof(DesignedText) - 1};
    RegisterResources({&entry, 1});
    auto* form = NewForm<TDesignedForm>(Application());
    EXPECT_EQ(form->Caption(), "About");
    EXPECT_EQ(form->ClientWidth(), 417);
    EXPECT_EQ(form->BorderStyle(), bsNone);
    EXPECT_TRUE(form->KeyPreview());
    ASSERT_NE(form->OkButton, nullptr);
    EXPECT_EQ(form->OkButton->Parent(), form);
    EXPECT_EQ(form->Created, 1);
    // Must be set before ShowModal, which does not return until the form is answered. The
    // ModalResult of 1 in the text is what comes back as mrOk.
    SetModalResponder(Driver.ClickOnOpen("OkButton"));
    EXPECT_EQ(form->ShowModal(), mrOk);
}

} // namespace
} // namespace fw::test

namespace fw::test {
namespace {

TEST_F(Loop, AReleasedFormFreedBeforeTheLoopRunsIsNotFreedAgain) {
    auto* other = new TForm(nullptr);
    other->Release();
    other->Free();
    Driver.ProcessMessages(); // the posted release finds no form
    // The pointer is dangling by now and is only compared, never followed.
    for (int i = 0; i < Screen()->FormCount(); ++i) EXPECT_NE(Screen()->Forms(i), other);
}

} // namespace
} // namespace fw::test
