// The data-aware edit: display text versus edit text and the field's edit mask, what a read-only
// field, link or table refuses, and the exit rule when the field rejects the text.
#include "tests/framework/dbctrls/fixture.h"

namespace fw::test {
namespace {

class DBEdit : public DataControlTest {
protected:
    DBEdit() { Ed = Bound<TDBEdit>("NameEdit", "NAME", Rect(10, 10, 160, 31)); }

    TDBEdit* Ed;
};

TEST_P(DBEdit, ShowsDisplayTextAndEditsTheEditTextWithTheFieldsMask) {
    FieldOf("NAME")->OnGetText = [](TField* F, String& Text, bool Display) {
        Text = Display ? "<" + F->AsString() + ">" : F->AsString();
    };
    FieldOf("NAME")->SetEditMask(">LLLLL;1;_");
    Ed->DataLink()->Reset();
    EXPECT_EQ(Ed->Text(), "<Carol>");
    EXPECT_FALSE(Ed->IsMasked());
    Ed->SetFocus();
    EXPECT_EQ(Ed->EditText(), "CAROL"); // edit text, through the mask
    EXPECT_TRUE(Ed->IsMasked());
    Other->SetFocus();
    EXPECT_EQ(Ed->Text(), "<Carol>");
    EXPECT_EQ(People->State(), dsBrowse); // looking is not editing
    People->Next();
    EXPECT_EQ(Ed->Text(), "<" + FieldOf("NAME")->AsString() + ">");
}

TEST_P(DBEdit, TypingIsRefusedWhereTheRecordCannotChange) {
    struct Case {
        const char* Name;
        std::function<void()> MakeReadOnly;
    } cases[] = {
        {"edit", [this] { Ed->SetReadOnly(true); }},
        {"field", [this] { FieldOf("NAME")->SetReadOnly(true); }},
        {"source", [this] { Source->SetAutoEdit(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        c.MakeReadOnly();
        Ed->SetFocus();
        Ed->SelectAll();
        Type("Zed");
        Press(VK_DELETE);
        EXPECT_EQ(Ed->Text(), "Carol");
        EXPECT_EQ(People->State(), dsBrowse);
        Other->SetFocus();
        EXPECT_TRUE(Other->Focused());
        Ed->SetReadOnly(false);
        FieldOf("NAME")->SetReadOnly(false);
        Source->SetAutoEdit(true);
    }
    EXPECT_TRUE(Errors.empty());
}

TEST_P(DBEdit, ALetterTheFieldCannotHoldBeeps) {
    Ed->SetDataField("AMOUNT");
    Ed->SetFocus();
    Ed->SelectAll();
    Type("4x2");
    EXPECT_EQ(Ed->Text(), "42");
    EXPECT_EQ(Driver.Backend().Beeps().size(), 1u);
    Other->SetFocus();
    People->Post();
    EXPECT_EQ(StoredText("AMOUNT"), "42");
}

TEST_P(DBEdit, ARejectedTextKeepsTheFocusUntilItIsCorrected) {
    RejectOnWrite("NAME", "Bad");
    Ed->SetFocus();
    Ed->SelectAll();
    Type("Bad");
    Other->SetFocus();
    EXPECT_TRUE(Ed->Focused());
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_EQ(Errors[0], "rejected: Bad");
    EXPECT_EQ(Ed->SelLength(), 3); // the rejected text is selected for retyping
    Type("Good");
    Other->SetFocus();
    EXPECT_TRUE(Other->Focused());
    EXPECT_EQ(Errors.size(), 1u);
    People->Post();
    EXPECT_EQ(StoredText("NAME"), "Good");
}

TEST_P(DBEdit, EscapePutsBackTheFieldNotTheTextAtEntry) {
    Ed->SetFocus();
    Ed->SelectAll();
    Type("Zed");
    FieldOf("NAME")->SetAsString("Yan"); // the record changes while the edit has the focus
    EXPECT_EQ(Ed->Text(), "Yan");
    Type("!");
    Press(VK_ESCAPE);
    EXPECT_EQ(Ed->Text(), "Yan");
    EXPECT_FALSE(Ed->DataLink()->Modified());
}

INSTANTIATE_TEST_SUITE_P(Tables, DBEdit, ::testing::ValuesIn(TableKinds), KindName);

} // namespace
} // namespace fw::test
