// The masked edit: how a mask shapes EditText and Text, typing over places with literals skipped,
// validation of required places on exit, and Esc putting back the entered text.
#include "framework/stdctrls/mask_edit.h"

#include "tests/framework/controls/ui_fixture.h"

namespace fw::test {
namespace {

// Has a second edit beside the masked one, since the checks on leaving need somewhere for the
// focus to go.
class MaskEdit : public UiTest {
protected:
    MaskEdit() {
        Ed = Add<TMaskEdit>("Masked", Form, Rect(10, 10, 160, 31));
        Other = Add<TEdit>("Other", Form, Rect(10, 60, 160, 81));
        Form->Show();
        Driver.ProcessMessages();
    }
    void Type(const std::string& Text) { Driver.TypeText(Form, Text); }

    TMaskEdit* Ed;
    TEdit* Other;
};

TEST_F(MaskEdit, MasksShapeEditTextAndText) {
    // The part of a mask after the first semicolon decides whether Text keeps the literals (1
    // gives "12/05/97") or drops them (0 gives "120597"). The last part is the character EditText
    // shows in an empty place; Text with literals has a blank there, as in "1 /  /  ".
    struct Case {
        const char* Mask;
        const char* Set;
        const char* EditText;
        const char* Text;
    } cases[] = {
        {"!99/99/00;1;_", "12/05/97", "12/05/97", "12/05/97"},
        {"!99/99/00;1;_", "1", "1_/__/__", "1 /  /  "},
        {"!99/99/00;0;_", "120597", "12/05/97", "120597"},
        {"!99/99/00;0;_", "12", "12/__/__", "12"},
        {">LL-000;1;*", "ab-123", "AB-123", "AB-123"},
        {"<ll;1;_", "XY", "xy", "xy"},
        {"000;1;_", "1a2", "1_2", "1 2"},             // a letter does not fit a digit place
        {"\\(000\\);1;_", "(123)", "(123)", "(123)"}, // escaped literals
        {"", "free text", "free text", "free text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Mask + std::string(" <- ") + c.Set);
        Ed->SetEditMask(c.Mask);
        Ed->SetText(c.Set);
        EXPECT_EQ(Ed->EditText(), c.EditText);
        EXPECT_EQ(Ed->Text(), c.Text);
        // The mask goes before the text, so that the next case starts from a plain empty edit and
        // not from blanks shaped by the old mask.
        Ed->SetEditMask("");
        Ed->SetText("");
    }
}

TEST_F(MaskEdit, TypingOverwritesPlacesSkipsLiteralsAndRejectsMisfits) {
    Ed->SetEditMask("!99/99/00;1;_");
    Ed->SetFocus();
    Ed->SetSelStart(0);
    Type("12x0");
    // 1 and 2 fill the first two places, x is refused, and 0 passes over the slash to index 3,
    // which leaves the caret at 4.
    EXPECT_EQ(Ed->EditText(), "12/0_/__");
    EXPECT_EQ(Driver.Backend().Beeps().size(), 1u); // the x
    EXPECT_EQ(Ed->SelStart(), 4);
    Driver.PressKey(Form, VK_BACK);
    // Backspace empties the place it steps back over; the characters after it do not move up.
    EXPECT_EQ(Ed->EditText(), "12/__/__");
    EXPECT_EQ(Ed->SelStart(), 3);
    Ed->SetSelStart(0);
    Ed->SetSelLength(2);
    Driver.PressKey(Form, VK_DELETE);
    EXPECT_EQ(Ed->EditText(), "__/__/__");
    Driver.Backend().SetClipboardText("311299");
    Driver.PressKey(Form, 'V', {ssCtrl});
    // Pasted characters go in as typed ones do: six digits fill six places and the slashes are
    // passed over.
    EXPECT_EQ(Ed->EditText(), "31/12/99");
    EXPECT_TRUE(Ed->Modified());
}

TEST_F(MaskEdit, LeavingWithAnEmptyRequiredPlaceRaisesAndKeepsTheFocus) {
    Ed->SetEditMask(">LL-000;1;_");
    Ed->SetFocus();
    Type("ab1");
    // The text is "AB-1__" here, with two required digits missing, so the attempt to leave puts
    // one entry in Errors and the focus stays.
    Other->SetFocus();
    EXPECT_TRUE(Ed->Focused());
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_EQ(Ed->SelStart(), 4); // at the first empty required place
    // Typing carries on at the caret the failed exit left at index 4, which completes "AB-123" and
    // lets the next attempt through.
    Type("23");
    Other->SetFocus();
    EXPECT_TRUE(Other->Focused());
    EXPECT_EQ(Ed->Text(), "AB-123");
    EXPECT_EQ(Errors.size(), 1u);
}

TEST_F(MaskEdit, AnUnchangedEditIsNotValidated) {
    Ed->SetEditMask("000;1;_");
    Ed->SetFocus();
    Other->SetFocus();
    // All three places are required and empty, but nothing was typed since the edit got the focus,
    // so leaving is allowed.
    EXPECT_TRUE(Other->Focused());
    EXPECT_TRUE(Errors.empty());
}

TEST_F(MaskEdit, EscapePutsBackTheTextOfEntry) {
    Ed->SetEditMask("000;1;_");
    // Set before the edit gets the focus, because Esc goes back to the text it had on entry.
    Ed->SetText("123");
    Ed->SetFocus();
    Ed->SetSelStart(0);
    Type("9");
    EXPECT_EQ(Ed->EditText(), "923");
    Driver.PressKey(Form, VK_ESCAPE);
    EXPECT_EQ(Ed->EditText(), "123");
    EXPECT_FALSE(Ed->Modified());
}

} // namespace
} // namespace fw::test
