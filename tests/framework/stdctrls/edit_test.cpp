// The edit: typing, caret and selection by keys and mouse, change events made by code and by the
// user, the limits on typed text, the clipboard through its messages and the EM_ messages.
#include "framework/stdctrls/edit.h"

#include "framework/graphics/bitmap.h"

#include "tests/framework/controls/ui_fixture.h"

namespace fw::test {
namespace {

// The handler is attached after the form is shown, so a test's log starts empty. The edit gets the
// focus last, because Key and Type send their input to the form, which passes it to the focused
// control.
class Edit : public UiTest {
protected:
    Edit() {
        Ed = Add<TEdit>("Edit1", Form, Rect(10, 10, 160, 31));
        Other = Add<TButton>("Other", Form, Rect(10, 60, 85, 85));
        Form->Show();
        Driver.ProcessMessages();
        // A star marks the changes raised while Modified is set, so one entry tells text and
        // origin together.
        Ed->OnChange = [this](TObject*) { Log("change:" + Ed->Text() + (Ed->Modified() ? "*" : "")); };
        Ed->SetFocus();
    }
    void Key(Word K, TShiftState Shift = {}) { Driver.PressKey(Form, K, Shift); }
    void Type(const std::string& Text) { Driver.TypeText(Form, Text); }

    TEdit* Ed;
    TButton* Other;
};

TEST_F(Edit, CodeAndUserChangesBothRaiseOnChangeButOnlyTheUsersSetModified) {
    Ed->SetText("ab"); // the caret goes to the start
    Type("c");
    Ed->SetText("xy");
    Ed->SetText("xy"); // no change, no event
    // The "c" goes in at the start, giving "cab" with the star; the next text set by code clears
    // Modified again.
    EXPECT_EQ(Events, (Strings{"change:ab", "change:cab*", "change:xy"}));
    EXPECT_FALSE(Ed->Modified());
}

TEST_F(Edit, TypingInsertsAtTheCaretAndReplacesTheSelection) {
    Type("hello world");
    Key(VK_HOME);
    Key(VK_RIGHT, {ssShift});
    Key(VK_RIGHT, {ssShift});
    // Shift+Right extends to the right, so the selection still starts at 0.
    EXPECT_EQ(Ed->SelStart(), 0);
    EXPECT_EQ(Ed->SelText(), "he");
    // The letter replaces both selected characters and leaves the caret at 1.
    Type("J");
    EXPECT_EQ(Ed->Text(), "Jllo world");
    Key(VK_RIGHT, {ssCtrl}); // to the next word
    EXPECT_EQ(Ed->SelStart(), 5);
    // From 5 this selects "world", which Backspace then removes as a whole, leaving the space.
    Key(VK_END, {ssShift});
    Key(VK_BACK);
    EXPECT_EQ(Ed->Text(), "Jllo ");
    Key(VK_HOME);
    Key(VK_DELETE);
    EXPECT_EQ(Ed->Text(), "llo ");
}

TEST_F(Edit, SelectionPropertiesAndSelText) {
    Ed->SetText("abcdef");
    Ed->SetSelStart(2);
    Ed->SetSelLength(3);
    EXPECT_EQ(Ed->SelText(), "cde");
    Ed->SetSelText("XY");
    EXPECT_EQ(Ed->Text(), "abXYf");
    // Two characters went in at 2, so the caret stands behind them at 4 with nothing selected.
    EXPECT_EQ(Ed->SelStart(), 4);
    EXPECT_EQ(Ed->SelLength(), 0);
    Ed->SelectAll();
    EXPECT_EQ(Ed->SelLength(), 5);
    Ed->SetSelStart(99);
    // A start beyond the text is cut to its length, 5.
    EXPECT_EQ(Ed->SelStart(), 5);
}

TEST_F(Edit, ReadOnlyMaxLengthAndCharCaseLimitTypedText) {
    Ed->SetMaxLength(4);
    Type("abcdef");
    EXPECT_EQ(Ed->Text(), "abcd");
    // The fifth and sixth letters are refused with a beep instead of being dropped silently.
    EXPECT_FALSE(Driver.Backend().Beeps().empty());
    Ed->SetText("longer than four"); // code is not limited
    EXPECT_EQ(Ed->Text(), "longer than four");
    // Zero lifts the limit.
    Ed->SetMaxLength(0);
    Ed->SetCharCase(ecUpperCase);
    // Changing the case rewrites the text already there, not just what is typed later.
    EXPECT_EQ(Ed->Text(), "LONGER THAN FOUR");
    Ed->SetText("");
    Type("mIx");
    EXPECT_EQ(Ed->Text(), "MIX");
    Ed->SetCharCase(ecLowerCase);
    EXPECT_EQ(Ed->Text(), "mix");
    Ed->SetReadOnly(true);
    Type("z");
    // Read-only stops deleting as well as typing.
    Key(VK_BACK);
    EXPECT_EQ(Ed->Text(), "mix");
}

TEST_F(Edit, AutoSelectSelectsAllWhenTabbedIntoButNotWhenClicked) {
    Ed->SetText("some text");
    Other->SetFocus();
    // Other was added after the edit, so Shift+Tab steps back to it. All 9 characters are then
    // selected.
    Key(VK_TAB, {ssShift});
    ASSERT_TRUE(Ed->Focused());
    EXPECT_EQ(Ed->SelLength(), 9);
    Other->SetFocus();
    Driver.MouseDown(Ed, 3, 10);
    Driver.MouseUp(Ed, 3, 10);
    // The click places the caret at the first character, and it must not be overruled by the
    // selecting that comes with the focus.
    EXPECT_EQ(Ed->SelLength(), 0);
    EXPECT_EQ(Ed->SelStart(), 0);
}

TEST_F(Edit, MouseDragSelectsAndADoubleClickSelectsAWord) {
    Ed->SetText("abcdefghij");
    // Four pixels short of the right edge is still inside the edit but past the last letter, so
    // the drag takes all 10 characters.
    const int right = Ed->ClientWidth() - 4;
    Driver.MouseDown(Ed, 3, 10);
    Driver.MouseMove(Ed, right, 10, {ssLeft});
    Driver.MouseUp(Ed, right, 10);
    EXPECT_EQ(Ed->SelStart(), 0);
    EXPECT_EQ(Ed->SelLength(), 10);
    Driver.Advance(1000); // not a double click
    Driver.MouseDown(Ed, 3, 10);
    Driver.MouseUp(Ed, 3, 10);
    EXPECT_EQ(Ed->SelLength(), 0);
    Driver.Advance(1000);
    Driver.DoubleClick(Ed);
    // The text has no spaces, so the word under the mouse is all of it.
    EXPECT_EQ(Ed->SelText(), "abcdefghij");
}

TEST_F(Edit, ReleasesTheMouseWithTheButtonSoTheNextClickReachesItsControl) {
    int clicks = 0;
    Other->OnClick = [&](TObject*) { ++clicks; };
    Driver.Click(Ed);
    // If the edit still held the mouse capture after its release, this click would go to it and
    // clicks would stay 0.
    Driver.Click(Other);
    EXPECT_EQ(clicks, 1);
}

TEST_F(Edit, ClipboardKeysGoThroughTheMessages) {
    Ed->SetText("copy me");
    Ed->SelectAll();
    Key('C', {ssCtrl});
    EXPECT_EQ(Driver.Backend().ClipboardText(), "copy me");
    // End also drops the selection; with "copy me" still selected, the paste would replace it
    // rather than follow it.
    Key(VK_END);
    Key(VK_INSERT, {ssShift});
    EXPECT_EQ(Ed->Text(), "copy mecopy me");
    Ed->SetSelStart(0);
    Ed->SetSelLength(5);
    Key('X', {ssCtrl});
    EXPECT_EQ(Ed->Text(), "mecopy me");
    // The five characters cut include the space.
    EXPECT_EQ(Driver.Backend().ClipboardText(), "copy ");
    Driver.Backend().SetClipboardText("line one\r\nline two");
    Ed->SetText("");
    Key('V', {ssCtrl});
    EXPECT_EQ(Ed->Text(), "line one"); // a single line takes the first line
}

// Swallows pastes, as a data-aware edit does when its field cannot change.
class TNoPasteEdit : public TEdit {
public:
    using TEdit::TEdit;
    // Counts the attempts, so a test can tell a paste that was swallowed from one that never came.
    int Pastes = 0;

protected:
    // Stops WM_PASTE before the edit sees it. Everything else has to be passed on, since the edit
    // does its own work through the same procedure.
    void WndProc(TMessage& Message) override {
        if (Message.Msg == WM_PASTE) {
            ++Pastes;
            return;
        }
        TEdit::WndProc(Message);
    }
};

TEST_F(Edit, ASubclassSwallowingWMPasteKeepsTheClipboardOut) {
    auto* ed = Add<TNoPasteEdit>("NoPaste", Form, Rect(10, 100, 160, 121));
    ed->SetText("");
    ed->SetFocus();
    Driver.Backend().SetClipboardText("pasted");
    Key('V', {ssCtrl});
    Key(VK_INSERT, {ssShift});
    ed->PasteFromClipboard();
    // Ctrl+V, Shift+Insert and the method each send the message once; one that read the clipboard
    // directly would get round the override.
    EXPECT_EQ(ed->Pastes, 3);
    EXPECT_EQ(ed->Text(), "");
}

TEST_F(Edit, EditMessagesAnswerForTheSingleLine) {
    Ed->SetText("abcdef");
    // The end is exclusive: 1 to 4 selects the characters at 1, 2 and 3, "bcd".
    Ed->Perform(EM_SETSEL, 1, 4);
    Cardinal start = 0, end = 0;
    // The positions come back twice, through the two pointers and packed into the result, start in
    // the low word and end in the high one.
    const LRESULT both =
        Ed->Perform(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 1u);
    EXPECT_EQ(end, 4u);
    EXPECT_EQ(LoWord(both), 1);
    EXPECT_EQ(HiWord(both), 4);
    EXPECT_EQ(Ed->SelText(), "bcd");
    // An end of -1 means the end of the text.
    Ed->Perform(EM_SETSEL, 0, -1);
    EXPECT_EQ(Ed->SelLength(), 6);
    EXPECT_EQ(Ed->Perform(EM_GETLINECOUNT), 1);
    EXPECT_EQ(Ed->Perform(EM_LINEFROMCHAR, 5), 0);
    EXPECT_EQ(Ed->Perform(EM_LINEINDEX, 0), 0);
    EXPECT_EQ(Ed->Perform(EM_LINEINDEX, 1), -1);
    EXPECT_EQ(Ed->Perform(EM_LINELENGTH, 0), 6);
    Ed->Perform(EM_SETSEL, 2, 3);
    // With -1 the message counts what is left of the line outside the selection: 6 characters less
    // the 1 selected between 2 and 3.
    EXPECT_EQ(Ed->Perform(EM_LINELENGTH, static_cast<WPARAM>(-1)), 5); // the unselected characters
}

TEST_F(Edit, TheFormattingRectangleCanBeReadAndReplaced) {
    TRect r;
    Ed->Perform(EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
    // Intersecting with the client area changes nothing, so the rectangle lies wholly inside it.
    EXPECT_TRUE(IntersectRect(Ed->ClientRect(), r) == r);
    EXPECT_GT(r.Left, 0);
    const TRect narrow = Rect(20, 2, 60, 18);
    Ed->Perform(EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&narrow));
    Ed->Perform(EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
    EXPECT_EQ(r, narrow);
    // A click left of the rectangle lands on the first character.
    Ed->SetText("abc");
    // x = 2 is left of the rectangle's edge at 20.
    Driver.MouseDown(Ed, 2, 8);
    Driver.MouseUp(Ed, 2, 8);
    EXPECT_EQ(Ed->SelStart(), 0);
    // A null rectangle brings back the default one.
    Ed->Perform(EM_SETRECTNP, 0, 0);
    Ed->Perform(EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
    EXPECT_NE(r, narrow);
}

TEST_F(Edit, AutoSizeFollowsTheFont) {
    const int before = Ed->Height();
    Ed->Font()->SetSize(Ed->Font()->Size() * 2);
    EXPECT_GT(Ed->Height(), before);
    Ed->SetAutoSize(false);
    Ed->SetHeight(40);
    Ed->Font()->SetSize(8);
    // With AutoSize off, the height set by hand outlasts a change of font.
    EXPECT_EQ(Ed->Height(), 40);
}

TEST_F(Edit, PaintsTextSelectionAndCaret) {
    Ed->SetText("Wide");
    Ed->SetSelStart(0);
    Ed->SetSelLength(2);
    Driver.ProcessMessages();
    // This is a reference to the shown surface, so the messages have to be processed before it is
    // read; count below does not do that itself.
    const TSurface& shown = Driver.Shown(Form);
    const auto count = [&](int From, int To, TColor Color) {
        int n = 0;
        for (int x = From; x < To; ++x)
            for (int y = 13; y < 28; ++y) n += ARGBToColor(shown.Pixel(x, y)) == ColorToRGB(Color);
        return n;
    };
    TBitmap measure;
    // Measuring needs the edit's own font, or the computed boundary would miss the painted one.
    measure.Canvas()->Font()->Assign(Ed->Font());
    // The form position where the selection ends: the edit's left at 10, 3 pixels to the start of
    // the text, and the width of "Wi".
    const int split = 10 + 3 + measure.Canvas()->TextWidth("Wi");
    EXPECT_GT(count(13, split, clHighlight), 20);         // the selected part
    EXPECT_EQ(count(split + 1, 150, clHighlight), 0);     // nothing beyond it
    EXPECT_GT(count(split + 1, 150, clWindowText), 10);   // "de" in the text colour
    // The caret is one column wide, and at least 10 of the 15 rows counted must show it. It is
    // there because the fixture gave the edit the focus.
    EXPECT_GE(count(split, split + 1, clWindowText), 10); // the caret at the selection's end
}

} // namespace
} // namespace fw::test
