// Every data-aware control through the same cycle on both table kinds: it shows Carol's field, a
// user's change starts editing, Esc puts the field back, leaving writes the change (posted and
// read back from the file), and a rejected write keeps the focus with the error shown once.
// Then what only some controls have: the label following (and sized to) the record, the memo
// loading on demand, the check box's values.
#include "tests/framework/dbctrls/fixture.h"

#include "framework/stdctrls/radio_button.h"

#include <functional>

namespace fw::test {
namespace {

const char* const Names[] = {"Alice", "Bob", "Carol", "Dave", "Eve"};

void FillNames(TStrings* Items) {
    for (const char* Name : Names) Items->Add(Name);
}

class DataControls : public DataControlTest {
protected:
    struct Case {
        const char* Control;
        const char* Field;
        std::function<TWinControl*()> Make;
        std::function<std::string(TWinControl*)> Shown;
        // A user's change: focuses the control and changes its value to Changed.
        std::function<void(TWinControl*)> Change;
        const char* Before;
        const char* Changed;
        const char* Stored; // the field's text once written
    };

    std::vector<Case> Cases() {
        const TRect Bounds = Rect(10, 10, 200, 200);
        auto Typed = [this](TWinControl* C) {
            C->SetFocus();
            if (auto* Edit = dynamic_cast<TCustomEdit*>(C)) Edit->SelectAll();
            if (auto* Combo = dynamic_cast<TCustomComboBox*>(C)) Combo->SelectAll();
            Type("Zed");
        };
        return {
            {"TDBEdit", "NAME", [=, this] { return Bound<TDBEdit>("C", "NAME", Bounds); },
             [](TWinControl* C) { return C->Text(); }, Typed, "Carol", "Zed", "Zed"},
            {"TDBMemo", "NOTES", [=, this] { return Bound<TDBMemo>("C", "NOTES", Bounds); },
             [](TWinControl* C) { return C->Text(); }, Typed, "Notes of Carol", "Zed", "Zed"},
            {"TDBComboBox", "NAME",
             [=, this] {
                 auto* C = Bound<TDBComboBox>("C", "NAME", Rect(10, 10, 200, 31));
                 FillNames(C->Items());
                 return C;
             },
             [](TWinControl* C) { return C->Text(); }, Typed, "Carol", "Zed", "Zed"},
            {"TDBComboBox as a list", "NAME",
             [=, this] {
                 auto* C = Bound<TDBComboBox>("C", "NAME", Rect(10, 10, 200, 31));
                 C->SetStyle(csDropDownList);
                 FillNames(C->Items());
                 C->DataLink()->Reset();
                 return C;
             },
             [](TWinControl* C) { return C->Text(); },
             [this](TWinControl* C) {
                 C->SetFocus();
                 Press(VK_DOWN);
             },
             "Carol", "Dave", "Dave"},
            {"TDBListBox", "NAME",
             [=, this] {
                 auto* C = Bound<TDBListBox>("C", "NAME", Bounds);
                 FillNames(C->Items());
                 C->DataLink()->Reset();
                 return C;
             },
             [](TWinControl* C) {
                 auto* L = static_cast<TDBListBox*>(C);
                 return L->ItemIndex() < 0 ? std::string() : L->Items()->Strings(L->ItemIndex());
             },
             [this](TWinControl* C) {
                 C->SetFocus();
                 Press(VK_DOWN);
             },
             "Carol", "Dave", "Dave"},
            {"TDBCheckBox", "ACTIVE", [=, this] { return Bound<TDBCheckBox>("C", "ACTIVE", Bounds); },
             [](TWinControl* C) {
                 return std::string(static_cast<TDBCheckBox*>(C)->Checked() ? "on" : "off");
             },
             [this](TWinControl* C) {
                 C->SetFocus();
                 Press(VK_SPACE);
             },
             "on", "off", "False"},
            {"TDBRadioGroup", "NAME",
             [=, this] {
                 auto* C = Bound<TDBRadioGroup>("C", "NAME", Bounds);
                 FillNames(C->Items());
                 C->DataLink()->Reset();
                 return C;
             },
             [](TWinControl* C) { return static_cast<TDBRadioGroup*>(C)->Value(); },
             [this](TWinControl* C) { Driver.Click(static_cast<TDBRadioGroup*>(C)->Buttons(4)); }, "Carol",
             "Eve", "Eve"},
        };
    }
    // Whether the focus is on the control or on a part of it.
    bool HasFocus(TWinControl* C) {
        TWinControl* Active = Form->ActiveControl();
        return Active && (Active == C || C->ContainsControl(Active));
    }
    void Drop(TWinControl* C) {
        if (People->State() != dsBrowse) People->Cancel();
        C->Free();
        FieldOf("NAME")->OnChange = nullptr;
        FieldOf("NOTES")->OnChange = nullptr;
        FieldOf("ACTIVE")->OnChange = nullptr;
        Errors.clear();
    }
};

TEST_P(DataControls, ShowEditResetPostAndRejectedExit) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.Control);
        const std::string Original = FieldOf(c.Field)->Text();
        TWinControl* C = c.Make();
        EXPECT_EQ(c.Shown(C), c.Before);
        auto* Link = reinterpret_cast<TFieldDataLink*>(C->Perform(CM_GETDATALINK));
        ASSERT_NE(Link, nullptr);
        EXPECT_EQ(Link->Field(), FieldOf(c.Field));

        // Edit, then Esc: the field's value is back and nothing is pending.
        c.Change(C);
        EXPECT_EQ(c.Shown(C), c.Changed);
        EXPECT_EQ(People->State(), dsEdit);
        EXPECT_TRUE(Link->Modified());
        Press(VK_ESCAPE);
        EXPECT_EQ(c.Shown(C), c.Before);
        EXPECT_FALSE(Link->Modified());

        // Edit, then leave: the change is in the record, and in the file once posted.
        c.Change(C);
        Other->SetFocus();
        EXPECT_TRUE(Other->Focused());
        EXPECT_EQ(FieldOf(c.Field)->Text(), c.Stored);
        People->Post();
        EXPECT_EQ(StoredText(c.Field), c.Stored);
        EXPECT_EQ(c.Shown(C), c.Changed);
        EXPECT_TRUE(Errors.empty());
        Drop(C);

        // Once more where the field rejects the change: the focus stays and the error shows once.
        People->Edit();
        FieldOf(c.Field)->SetText(Original);
        People->Post();
        C = c.Make();
        RejectOnWrite(c.Field, c.Stored);
        c.Change(C);
        Other->SetFocus();
        EXPECT_TRUE(HasFocus(C));
        EXPECT_FALSE(Other->Focused());
        EXPECT_EQ(Errors.size(), 1u);
        EXPECT_EQ(People->State(), dsEdit);
        Drop(C);
    }
}

TEST_P(DataControls, TheLabelShowsTheDisplayTextOfEachRecord) {
    auto* Label = Add<TDBText>("Shown", Form, Rect(10, 10, 100, 30));
    EXPECT_EQ(Label->Caption(), "");
    Label->SetDataSource(Source);
    Label->SetDataField("AMOUNT");
    EXPECT_EQ(Label->Caption(), FieldOf("AMOUNT")->DisplayText());
    EXPECT_EQ(reinterpret_cast<TFieldDataLink*>(Label->Perform(CM_GETDATALINK)), Label->DataLink());
    for (People->First(); !People->Eof(); People->Next())
        EXPECT_EQ(Label->Caption(), FieldOf("AMOUNT")->DisplayText());
    Label->SetDataField("NAME");
    Label->SetAutoSize(true); // sized to each record's text
    People->First();
    const int AliceWidth = Label->Width();
    People->Next();
    EXPECT_LT(Label->Width(), AliceWidth); // "Bob"
    EXPECT_GT(Label->Width(), 0);
    People->Close();
    EXPECT_EQ(Label->Caption(), "");
}

TEST_P(DataControls, AMemoWithoutAutoDisplayShowsItsLabelUntilAskedAndStaysLoadedWhileEdited) {
    auto* Memo = Add<TDBMemo>("Memo", Form, Rect(10, 10, 200, 200));
    Memo->SetAutoDisplay(false);
    Memo->SetDataSource(Source);
    Memo->SetDataField("NOTES");
    EXPECT_EQ(Memo->Text(), "(NOTES)");
    Memo->SetFocus();
    Type("x"); // nothing to edit yet
    EXPECT_EQ(Memo->Text(), "(NOTES)");
    EXPECT_EQ(People->State(), dsBrowse);

    // Loaded, the memo edits as an automatic one: starting the edit and Esc keep the text shown.
    Press(VK_RETURN);
    Memo->SelectAll();
    Type("Zed");
    EXPECT_EQ(Memo->Text(), "Zed");
    EXPECT_EQ(People->State(), dsEdit);
    Press(VK_ESCAPE);
    EXPECT_EQ(Memo->Text(), "Notes of Carol");
    Memo->SelectAll();
    Type("Zed");
    Other->SetFocus();
    People->Post();
    EXPECT_EQ(StoredText("NOTES"), "Zed");
    EXPECT_EQ(Memo->Text(), "(NOTES)"); // the record came again
    Memo->SetAutoDisplay(true);
    EXPECT_EQ(Memo->Text(), "Zed");
    Memo->SetAutoDisplay(false);

    struct Load {
        const char* How;
        std::function<void()> Do;
    } loads[] = {
        {"Enter", [this] { Press(VK_RETURN); }},
        {"a double click", [&] { Driver.DoubleClick(Memo); }},
        {"LoadMemo", [&] { Memo->LoadMemo(); }},
    };
    People->First();
    for (const Load& l : loads) {
        SCOPED_TRACE(l.How);
        if (&l != loads) People->Next();
        EXPECT_EQ(Memo->Text(), "(NOTES)");
        Memo->SetFocus();
        l.Do();
        EXPECT_EQ(Memo->Text(), FieldOf("NOTES")->AsString());
        EXPECT_EQ(People->State(), dsBrowse);
        EXPECT_FALSE(Memo->DataLink()->Modified());
    }
    EXPECT_TRUE(Errors.empty());
}

TEST_P(DataControls, TheCheckBoxReadsAndWritesItsValuesOnATextField) {
    auto* Box = Bound<TDBCheckBox>("Box", "NAME", Rect(10, 10, 100, 30));
    Box->SetValueChecked("Yes;carol");
    Box->SetValueUnchecked("No;Alice");
    struct Case {
        const char* Text;
        TCheckBoxState State;
    } cases[] = {
        {"Carol", cbChecked}, {"yes", cbChecked}, {"ALICE", cbUnchecked}, {"Bob", cbGrayed}, {"", cbGrayed}};
    People->Edit();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        FieldOf("NAME")->SetText(c.Text);
        EXPECT_EQ(Box->State(), c.State);
    }
    FieldOf("NAME")->SetText("Carol");
    Box->SetFocus();
    Press(VK_SPACE);
    Other->SetFocus();
    EXPECT_EQ(FieldOf("NAME")->Text(), "No"); // the first unchecked value
    People->Cancel();
}

INSTANTIATE_TEST_SUITE_P(Tables, DataControls, ::testing::ValuesIn(TableKinds), KindName);

} // namespace
} // namespace fw::test
