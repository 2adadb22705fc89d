// The spin button's sizes, focus keys and repeat timing on the manual clock; the spin edit's
// bounds, stepping and typing rules; the data-aware spin edit on a table of each kind: showing,
// writing and refusing its field, Esc, and its design-time choice of field.
#include "vantic/controls/db_spin_edit.h"

#include "framework/backends/headless/headless_backend.h"
#include "framework/controls/messages.h"
#include "framework/core/keys.h"
#include "framework/core/reader.h"
#include "framework/core/writer.h"
#include "tests/framework/data/fixture.h"
#include "tests/vantic/base/layout_fixture.h"

#include <limits>

namespace vantic::test {
namespace {

// Shared by the plain and the data-aware spin tests. Exceptions that reach the application are
// collected as messages in Errors, so a test can check a failure raised inside an event.
class Spin : public LayoutTest {
protected:
    Spin() {
        Application()->OnException = [this](fw::TObject*, const fw::Exception& E) {
            Errors.push_back(E.Message());
        };
    }
    // The handler refers to this fixture, so it must be removed before the fixture is gone.
    ~Spin() override { Application()->OnException = nullptr; }
    static fw::TApplication* Application() { return fw::Application(); }
    // Counts the beeps since the driver was created, so the expected numbers within one test add
    // up.
    size_t Beeps() { return Driver.Backend().Beeps().size(); }
    void Press(fw::Word Key) { Driver.PressKey(Form, Key); }
    void Type(const std::string& Text) { Driver.TypeText(Form, Text); }

    std::vector<std::string> Errors;
};

TEST_F(Spin, ButtonsSplitTheHeightAndTheWidthHasAMinimum) {
    auto* spin = Place<TxkSpinButton>("Spin", fw::Rect(10, 10, 30, 35));
    // The height of 25 is halved to 12. The upper button ends at 12 and the lower one starts at
    // 11, so they overlap by one row. With a height of 40 the half is 20 and the lower button
    // starts at 19.
    EXPECT_EQ(spin->UpButton()->BoundsRect(), fw::Rect(0, 0, 20, 12));
    EXPECT_EQ(spin->DownButton()->BoundsRect(), fw::Rect(0, 11, 20, 25)); // one row shared
    spin->SetBounds(10, 10, 10, 40);
    // The requested width of 10 is raised to the minimum of 15, and the buttons take the new
    // width.
    EXPECT_EQ(spin->Width(), 15);
    EXPECT_EQ(spin->DownButton()->BoundsRect(), fw::Rect(0, 19, 15, 40));
    EXPECT_FALSE(spin->UpGlyph()->Empty());
    EXPECT_EQ(spin->UpGlyph()->Width(), 9);
    EXPECT_EQ(spin->DownGlyph()->Height(), 6);
}

TEST_F(Spin, AHeldButtonRepeatsAfter400msThenEvery100msAndClicksOnRelease) {
    auto* spin = Place<TxkSpinButton>("Spin", fw::Rect(10, 10, 30, 35));
    int ups = 0, downs = 0;
    spin->OnUpClick = [&](fw::TObject* Sender) {
        EXPECT_EQ(Sender, spin);
        ++ups;
    };
    spin->OnDownClick = [&](fw::TObject*) { ++downs; };
    TxkTimerSpeedButton* up = spin->UpButton();
    Driver.MouseDown(up, 5, 5);
    // Advance is the time added in milliseconds, and Clicks is the total expected after it. The
    // first click comes at 399 + 1 = 400 ms, the second 100 ms later at 500, and the seventh at
    // 1000.
    struct TStep {
        int Advance;
        int Clicks;
    };
    for (TStep step :
         {TStep{399, 0}, {1, 1}, {99, 1}, {1, 2}, {100, 3}, {100, 4}, {100, 5}, {100, 6}, {100, 7}}) {
        Driver.Advance(step.Advance);
        EXPECT_EQ(ups, step.Clicks);
    }
    Driver.MouseMove(up, 5, 40); // off the button: the ticks do nothing
    for (int i = 0; i < 3; ++i) Driver.Advance(100);
    EXPECT_EQ(ups, 7);
    // The timer keeps running while the pointer is away, so after its return the next tick clicks
    // again without a new delay of 400 ms.
    Driver.MouseMove(up, 5, 5);
    Driver.Advance(100);
    EXPECT_EQ(ups, 8);
    Driver.MouseUp(up, 5, 5);
    EXPECT_EQ(ups, 9); // the release's own click
    // The release has to stop the timer as well; a full second more must add no click.
    Driver.Advance(1000);
    EXPECT_EQ(ups, 9);
    Driver.Click(spin->DownButton());
    EXPECT_EQ(downs, 1);
}

TEST_F(Spin, AFailingRepeatStopsTheRepetition) {
    auto* spin = Place<TxkSpinButton>("Spin", fw::Rect(10, 10, 30, 35));
    int ups = 0;
    spin->OnUpClick = [&](fw::TObject*) {
        // The first repeat at 400 ms succeeds and the second at 500 ms throws. The five steps left
        // after that must add neither a click nor another error.
        if (++ups == 2) throw fw::Exception("stop");
    };
    Driver.MouseDown(spin->UpButton(), 5, 5);
    for (int i = 0; i < 10; ++i) Driver.Advance(100);
    EXPECT_EQ(ups, 2);
    EXPECT_EQ(Errors, std::vector<std::string>{"stop"});
}

TEST_F(Spin, TheFocusedSpinButtonStepsByArrowsAndSpace) {
    auto* spin = Place<TxkSpinButton>("Spin", fw::Rect(10, 10, 30, 35));
    spin->SetTabStop(true);
    std::string clicks;
    spin->OnUpClick = [&](fw::TObject*) { clicks += 'u'; };
    spin->OnDownClick = [&](fw::TObject*) { clicks += 'd'; };
    spin->SetFocus();
    // The upper button has the focus mark at first. An arrow key clicks its own button and moves
    // the mark there, and Space clicks the marked one. Down, Space and Up therefore give "ddu".
    EXPECT_TRUE(spin->UpButton()->TimeBtnState().Contains(tbFocusRect));
    Press(fw::VK_DOWN);
    Press(fw::VK_SPACE);
    EXPECT_FALSE(spin->UpButton()->TimeBtnState().Contains(tbFocusRect));
    EXPECT_TRUE(spin->DownButton()->TimeBtnState().Contains(tbFocusRect));
    Press(fw::VK_UP);
    EXPECT_EQ(clicks, "ddu");
}

// One text tried within one pair of bounds. The text is set twice, because the up click and
// leaving the control each have to start from it.
struct TBoundsCase {
    int Min, Max;
    const char* Text;
    int Read;      // Value of the text
    int AfterUp;   // Value after one up click from the text
    int AfterExit; // Value after leaving with the text
};

TEST_F(Spin, EditKeepsItsValueInsideTheBounds) {
    const int top = std::numeric_limits<int>::max(), bottom = std::numeric_limits<int>::min();
    // Reading does not clamp a number: "25" in 1..10 reads as 25 and becomes 10 only on a step or
    // on leaving. A text that is no number reads as the lower bound, so "abc" gives 1 and steps to
    // 2. With the bounds reversed as 5 and 1, "3" is below 5 and becomes 5, while "9" passes that
    // test, is above 1 and becomes 1.
    const TBoundsCase cases[] = {
        {1, 10, "10", 10, 10, 10},
        {1, 10, "25", 25, 10, 10},
        {1, 10, "abc", 1, 2, 1},
        {1, 10, "-3", -3, 1, 1},
        {0, 0, "12345", 12345, 12346, 12345}, // equal bounds: no clamping
        {0, 0, "2147483647", top, top, top},  // stepping holds at the limit
        {5, 1, "3", 3, 5, 5},                 // below the lower bound first, then the upper
        {5, 1, "9", 9, 1, 1},
    };
    auto* edit = Place<TxkSpinEdit>("Spin", fw::Rect(10, 10, 90, 31));
    // A second control is needed to take the focus, since the value is put inside the bounds when
    // the edit loses it.
    auto* other = Place<TxkSpinEdit>("Other", fw::Rect(10, 50, 90, 71));
    for (const TBoundsCase& c : cases) {
        SCOPED_TRACE(std::string(c.Text) + " in " + std::to_string(c.Min) + ".." + std::to_string(c.Max));
        edit->SetMinValue(c.Min);
        edit->SetMaxValue(c.Max);
        edit->SetText(c.Text);
        EXPECT_EQ(edit->Value(), c.Read);
        Driver.Click(edit->Button()->UpButton());
        EXPECT_EQ(edit->Value(), c.AfterUp);
        edit->SetText(c.Text);
        edit->SetFocus();
        other->SetFocus();
        EXPECT_EQ(edit->Value(), c.AfterExit);
    }
    // Equal bounds switch the clamping off, so only the limit of the integer itself can stop the
    // step below.
    edit->SetMinValue(0);
    edit->SetMaxValue(0);
    edit->SetIncrement(top);
    edit->SetValue(bottom + 5);
    // Subtracting the largest integer from a value five above the smallest one would overflow. The
    // step must stop at the smallest integer and not wrap round to a positive number.
    edit->DownClick(edit);
    EXPECT_EQ(edit->Value(), bottom);
}

TEST_F(Spin, EditTakesSignsAndDigitsOnlyAndStepsByArrows) {
    auto* edit = Place<TxkSpinEdit>("Spin", fw::Rect(10, 10, 90, 31));
    edit->SetFocus();
    // The typed text replaces the selected one. The 'x' is refused with a beep and the characters
    // around it are kept, which leaves "-42".
    edit->SelectAll();
    Type("-4x2");
    EXPECT_EQ(edit->Text(), "-42");
    EXPECT_EQ(Beeps(), 1u);
    Press(fw::VK_RETURN); // Enter inserts nothing either
    EXPECT_EQ(edit->Text(), "-42");
    EXPECT_EQ(Beeps(), 2u);
    // Two steps up and one down lead from -42 over -41 and -40 back to -41.
    Press(fw::VK_UP);
    Press(fw::VK_UP);
    Press(fw::VK_DOWN);
    EXPECT_EQ(edit->Value(), -41);
    // With the editor disabled, typing, deleting and pasting leave the text alone and add two
    // beeps in all. The arrow keys still step.
    edit->SetEditorEnabled(false);
    Type("7");
    Press(fw::VK_BACK);
    edit->PasteFromClipboard();
    EXPECT_EQ(edit->Text(), "-41");
    EXPECT_EQ(Beeps(), 4u);
    Press(fw::VK_UP);
    EXPECT_EQ(edit->Value(), -40);
    // ReadOnly goes further than a disabled editor: the button's click is refused too, with a
    // beep.
    edit->SetReadOnly(true);
    Driver.Click(edit->Button()->UpButton());
    EXPECT_EQ(edit->Value(), -40);
    EXPECT_EQ(Beeps(), 5u);
}

TEST_F(Spin, EditGrowsToItsMinimumHeightAndKeepsTheButtonAtItsRight) {
    auto* edit = Place<TxkSpinEdit>("Spin", fw::Rect(10, 10, 90, 31));
    edit->SetHeight(5);
    EXPECT_EQ(edit->Height(), edit->GetMinHeight());
    edit->SetBounds(10, 10, 120, 30);
    // The button is 15 wide and ends 5 short of the edit's outer width, so it runs from 100 to
    // 115. Its height is the edit's 30 less the same 5.
    EXPECT_EQ(edit->Button()->BoundsRect(), fw::Rect(120 - 15 - 5, 0, 120 - 5, 25));
    // Typed text stops short of the button.
    fw::TRect format;
    // The message fills the rectangle through the pointer passed in its last argument.
    edit->Perform(fw::EM_GETRECT, 0, reinterpret_cast<fw::LPARAM>(&format));
    EXPECT_EQ(format.Right, edit->ClientWidth() - 15 - 2);
}

// ---- the data-aware spin edit ------------------------------------------------------------------

class DBSpin : public Spin, public ::testing::WithParamInterface<const char*> {
protected:
    // Opens a people table of the kind under test and moves to Carol by name, so the tests do not
    // depend on the record order. The edit stays unbound, because some tests check it before it
    // has a field.
    DBSpin() {
        const std::string dir = datatest::ScratchDirectory();
        People = datatest::TableOn(dir, datatest::MakePeople(dir, GetParam()));
        People->Open();
        while (People->FieldByName("NAME")->AsString() != "Carol") People->Next();
        Source = new fw::TDataSource(Form);
        Source->SetDataSet(People);
        Edit = Place<TxkDBSpinEdit>("Amount", fw::Rect(10, 10, 90, 31));
        Other = Place<TxkSpinEdit>("Other", fw::Rect(10, 50, 90, 71));
    }
    ~DBSpin() override {
        // The edit is bound to the table's data, so it goes before the table does.
        Edit->Free();
        People->Free();
    }
    // Returns Carol's value as the table holds it. Closing and reopening drops what is in memory,
    // and the search is repeated because the cursor does not keep its place.
    int Stored(const char* FieldName) {
        People->Close();
        People->Open();
        while (People->FieldByName("NAME")->AsString() != "Carol") People->Next();
        return People->FieldByName(FieldName)->AsInteger();
    }

    fw::TTable* People;
    fw::TDataSource* Source;
    TxkDBSpinEdit* Edit;
    TxkSpinEdit* Other;
};

TEST_P(DBSpin, ShowsTheFieldClampedAndNoughtWithoutOne) {
    EXPECT_EQ(Edit->Text(), "0");
    Edit->SetDataSource(Source);
    Edit->SetDataField("ID");
    EXPECT_EQ(Edit->Value(), 3);
    Edit->SetMinValue(4);
    Edit->SetMaxValue(10);
    // Moving away and back makes the edit load the field again under the new bounds, where the
    // stored 3 is raised to 4.
    People->Next();
    People->Prior();
    EXPECT_EQ(Edit->Value(), 4);
}

TEST_P(DBSpin, SteppingAndLeavingWritesTheField) {
    Edit->SetDataSource(Source);
    Edit->SetDataField("AMOUNT");
    Driver.Click(Edit->Button()->UpButton());
    EXPECT_EQ(People->State(), fw::dsEdit);
    EXPECT_EQ(Edit->Value(), 31); // 30.5 shown as an integer, stepped once
    // Leaving the edit passes its value to the field, and Post then stores the record. Stored
    // reads the table afresh, so the 31 is the written value.
    Other->SetFocus();
    People->Post();
    EXPECT_EQ(Stored("AMOUNT"), 31);
}

TEST_P(DBSpin, ATextThatIsNoIntegerIsRefusedAndTheFocusStays) {
    Edit->SetDataSource(Source);
    Edit->SetDataField("ID");
    Edit->SetFocus();
    Edit->SetText("2.5"); // as pasted: an integer field refuses the typed '.'
    // Moving the focus makes the edit write its text to the field, which fails for "2.5". The
    // error goes to the application's handler, and the focus returns to the edit so that the text
    // can be corrected.
    Other->SetFocus();
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_NE(Errors[0].find("2.5"), std::string::npos) << Errors[0];
    EXPECT_TRUE(Edit->Focused());
    EXPECT_EQ(People->FieldByName("ID")->AsInteger(), 3); // nothing written
    Press(fw::VK_ESCAPE);                                 // shows the field's value again
    EXPECT_EQ(Edit->Text(), "3");
    // Esc also selects the restored text, so the next key replaces it; "3" is one character long.
    EXPECT_EQ(Edit->SelLength(), 1);
}

TEST_P(DBSpin, ReadOnlyOnlyKeepsEnteringFromStartingAnEdit) {
    Edit->SetDataSource(Source);
    Edit->SetDataField("ID");
    Edit->SetReadOnly(true);
    // Entering leaves the record browsing. It is the typed character below that starts the edit,
    // in spite of ReadOnly.
    Edit->SetFocus();
    EXPECT_EQ(People->State(), fw::dsBrowse);
    Type("7");
    EXPECT_EQ(People->State(), fw::dsEdit);
    Edit->SetReadOnly(false);
    Other->SetFocus();
    Edit->SetFocus();
    EXPECT_EQ(People->State(), fw::dsEdit);
}

// Test names must not contain a dot, so the extensions are turned into the names of the table
// kinds.
INSTANTIATE_TEST_SUITE_P(Kinds, DBSpin, ::testing::Values(".dbf", ".db"), [](const auto& Info) {
    return std::string(Info.param) == ".dbf" ? "dBASE" : "Paradox";
});

TEST_F(Spin, DroppedOnADesignedFormItTakesTheFirstNumericField) {
    const std::string dir = datatest::ScratchDirectory();
    auto* table = datatest::TableOn(dir, "priced.dbf");
    // The text field comes first and has to be passed over. AGE and PRICE are both numeric, and
    // AGE wins because it stands earlier in the table.
    table->FieldDefs()->Add("NAME", fw::ftString, 10);
    table->FieldDefs()->Add("AGE", fw::ftSmallint);
    table->FieldDefs()->Add("PRICE", fw::ftFloat);
    table->CreateTable();
    table->Open();
    auto* form = new fw::TForm(nullptr);
    auto* source = new fw::TDataSource(form);
    source->SetDataSet(table);
    // The table is already open and attached when design mode goes on and the edit is built,
    // because the edit looks for its source and field during construction.
    form->SetDesigning(true);
    auto* edit = new TxkDBSpinEdit(form);
    EXPECT_EQ(edit->DataSource(), source);
    EXPECT_EQ(edit->DataField(), "AGE");
    // The form holds the data source and the edit, so it is freed before the table they use.
    form->Free();
    table->Free();
}

TEST_F(Spin, AFormFileKeepsTheAlwaysStoredValues) {
    auto* edit = Place<TxkDBSpinEdit>("Amount", fw::Rect(10, 10, 90, 31));
    edit->SetMaxValue(9);
    const std::string text = fw::WriteComponentToText(Form);
    // These values are written even when they are zero or False, so a form file states them in
    // full and does not rely on defaults.
    for (const char* line : {"MinValue = 0", "MaxValue = 9", "Value = 0", "ReadOnly = False",
                             "AllowDrag = False", "IniAutoSave = False"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    // The edit makes its button itself. If the button were written too, the form file would
    // describe a part that the edit already creates.
    EXPECT_EQ(text.find("SpinButton"), std::string::npos) << text;
}

} // namespace
} // namespace vantic::test
