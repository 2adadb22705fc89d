// The index dialog on dBASE and Paradox tables: the field grid and its marks, the expression in
// grid order, the descriptor or AddIndex call OK makes, the table's exclusivity around the build,
// failures, and the progress bar on the form following the engine.
#include "vantic/tables/create_index_dialog.h"
#include "vantic/tables/create_index_form.h"

#include "framework/forms/modal_responder.h"
#include "tests/framework/data/fixture.h"
#include "tests/vantic/base/layout_fixture.h"

namespace vantic::test {
namespace {

// The index dialog is run from start to finish on real tables in a scratch directory. Open creates
// a table and puts it behind the dialog's source, and Run executes the dialog with a callback that
// fills in its form before OK or Cancel is clicked. Afterwards the tests read the table itself:
// its index definitions, its active index, and whether it is open and shared again. Exceptions
// that reach the application are collected in Errors, so a failed build can be counted. A test
// must call Open before Run, since a closed table is refused.
class CreateIndex : public LayoutTest {
protected:
    CreateIndex() {
        Dialog = new TxkCreateIndexDialog(Form);
        Source = new fw::TDataSource(Form);
        Dialog->SetDataSource(Source);
        fw::Application()->OnException = [this](fw::TObject*, const fw::Exception& E) {
            Errors.push_back(E.Message());
        };
    }
    ~CreateIndex() override {
        // Both hooks outlive a test unless cleared, and the exception handler captures this
        // fixture.
        fw::SetModalResponder(nullptr);
        fw::Application()->OnException = nullptr;
        // Null when a test never opened a table or has already freed it.
        if (Table) Table->Free();
    }

    // Customers of a kind (".dbf" or ".db", the Paradox one keyed by ID), open and shared.
    void Open(const std::string& Extension) {
        const std::string dir = datatest::ScratchDirectory();
        Table = datatest::TableOn(dir, "cust" + Extension);
        fw::TFieldDefs* defs = Table->FieldDefs();
        defs->Add("ID", fw::ftInteger, 0, true);
        defs->Add("NAME", fw::ftString, 20);
        defs->Add("CITY", fw::ftString, 20);
        defs->Add("NOTES", fw::ftMemo);
        // The primary key is defined before CreateTable, so it is made together with the table.
        if (Extension == ".db") Table->IndexDefs()->Add("", "ID", {fw::ixPrimary});
        Table->CreateTable();
        Table->Open();
        const char* names[] = {"Carol", "Alice", "Eve", "Bob"};
        for (int i = 0; i < 4; ++i) {
            Table->Append();
            Table->FieldByName("ID")->SetAsInteger(i + 1);
            Table->FieldByName("NAME")->SetAsString(names[i]);
            // Carol and Eve are in Bergen, Alice and Bob in Oslo.
            Table->FieldByName("CITY")->SetAsString(i % 2 ? "Oslo" : "Bergen");
            Table->Post();
        }
        Source->SetDataSet(Table);
    }

    // Runs Execute; Fill works on the form before OK (or Cancel when it answers false) is clicked.
    bool Run(const std::function<bool(TfrmCreateIndexDlg*)>& Fill) {
        // The lambda refers to Fill and stays installed after Run returns, so a modal form opened
        // later needs a responder of its own.
        fw::SetModalResponder([&](fw::TCustomForm* F) {
            auto* form = static_cast<TfrmCreateIndexDlg*>(F);
            Shown = form;
            const bool ok = Fill(form);
            // The click is posted rather than made here, so it is handled after this responder has
            // returned.
            Driver.PostClick(ok ? static_cast<fw::TControl*>(form->btnOK) : form->btnCancel);
        });
        return Dialog->Execute();
    }
    static void Mark(TfrmCreateIndexDlg* Form, int Row) {
        // The double-click handler is called directly and works on the grid's current row, so the
        // row is selected first. A second call on the same row takes the mark off again.
        Form->sgFields->SetRow(Row);
        Form->sgFields->OnDblClick(Form->sgFields);
    }
    // Drags a row by its fixed cell onto another row.
    void DragRow(fw::TStringGrid* Grid, int From, int To) {
        // A row takes its height plus one grid line. With a height of 24 and a line of 1 the pitch
        // is 25, and row 3 is hit at 3 * 25 + 12 = 87, its middle. Row 0 is the heading, and the
        // sum holds only while the grid is not scrolled down.
        const int pitch = Grid->DefaultRowHeight() + Grid->GridLineWidth();
        Driver.MouseDown(Grid, 3, From * pitch + pitch / 2);
        Driver.MouseMove(Grid, 3, To * pitch + pitch / 2);
        Driver.MouseUp(Grid, 3, To * pitch + pitch / 2);
    }
    // The table's index of that name (or tag), refreshed.
    const fw::TIndexDef* Index(const std::string& Name) {
        // The definitions are read again because the dialog has just changed the table. The
        // pointer returned leads into them, so use it before the next call.
        Table->IndexDefs()->Update();
        const int at = Table->IndexDefs()->IndexOf(Name);
        return at < 0 ? nullptr : &Table->IndexDefs()->Items(at);
    }

    TxkCreateIndexDialog* Dialog;
    fw::TDataSource* Source;
    fw::TTable* Table = nullptr;
    TfrmCreateIndexDlg* Shown = nullptr;
    std::vector<std::string> Errors;
};

TEST_F(CreateIndex, TheGridListsTheFieldsAndMarksTheOnesNoIndexTakes) {
    Open(".dbf");
    Run([&](TfrmCreateIndexDlg* F) {
        fw::TStringGrid* grid = F->sgFields;
        EXPECT_EQ(F->Caption(), "Create New Index");
        // The heading and four fields.
        EXPECT_EQ(grid->RowCount(), 5);
        // ID was defined as an integer, but a dBASE table reports it as Float. The star marks a
        // field that cannot be indexed.
        const std::vector<std::vector<std::string>> rows = {
            {"X", "Field Name", "Type"}, {"", "ID", "Float"},    {"", "NAME", "String"},
            {"", "CITY", "String"},      {"*", "NOTES", "Memo"},
        };
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 3; ++c) EXPECT_EQ(grid->Cells(c, r), rows[r][c]) << r << "," << c;
        Mark(F, 4); // beeps only
        EXPECT_EQ(grid->Cells(0, 4), "*");
        EXPECT_EQ(F->edTagName->Text(), "");
        // Nothing is marked yet, so there is nothing to build.
        EXPECT_FALSE(F->btnOK->Enabled());
        EXPECT_FALSE(F->cbCaseInsensitive->Enabled());
        return false;
    });
}

TEST_F(CreateIndex, TheExpressionFollowsTheMarksInGridOrderWithEachKindsSeparator) {
    struct Case {
        const char* Extension;
        const char* Expression;
        const char* Reordered;
    } cases[] = {{".dbf", "NAME+CITY", "CITY+NAME"}, {".db", "NAME;CITY", "CITY;NAME"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Extension);
        Open(c.Extension);
        EXPECT_TRUE(Run([&](TfrmCreateIndexDlg* F) {
            Mark(F, 2);
            EXPECT_EQ(F->edExpression->Text(), "NAME");
            // One field makes a plain index; the second mark below turns it into an expression
            // index.
            EXPECT_FALSE(F->cbExpressionIndex->Checked());
            Mark(F, 3);
            EXPECT_EQ(F->edExpression->Text(), c.Expression);
            // The tag name came from the first field marked and does not change with the second
            // mark.
            EXPECT_EQ(F->edTagName->Text(), "NAME");
            EXPECT_TRUE(F->cbExpressionIndex->Checked());
            EXPECT_TRUE(F->btnOK->Enabled());
            // Moves CITY above NAME. The expression is rebuilt from the order of the rows, not
            // from the order in which they were marked.
            DragRow(F->sgFields, 3, 2);
            EXPECT_EQ(F->edExpression->Text(), c.Reordered);
            DragRow(F->sgFields, 2, 3);
            EXPECT_EQ(F->edExpression->Text(), c.Expression);
            return true;
        }));
        EXPECT_EQ(Dialog->NewIndexName(), "NAME");
        const fw::TIndexDef* made = Index("NAME");
        ASSERT_NE(made, nullptr);
        // A dBASE table keeps the two fields as an expression joined by +, a Paradox table as a
        // field list joined by semicolons.
        if (std::string(c.Extension) == ".dbf") {
            EXPECT_TRUE(made->Options.Contains(fw::ixExpression)) << "two fields: an expression index";
            EXPECT_EQ(made->Expression, "NAME+CITY");
        } else {
            EXPECT_EQ(made->Fields, "NAME;CITY");
        }
        // The table is held exclusively only for the build; afterwards it is shared and open as
        // before.
        EXPECT_FALSE(Table->Exclusive());
        EXPECT_TRUE(Table->Active());
        EXPECT_EQ(Table->IndexName(), "NAME") << "MakeActive";
        Table->Free();
        // Cleared so that neither the next Open nor the destructor meets a freed table.
        Table = nullptr;
    }
}

TEST_F(CreateIndex, AnUnmaintainedDbaseIndexIsAFileOfItsOwn) {
    Open(".dbf");
    Dialog->SetMakeActive(false);
    EXPECT_TRUE(Run([&](TfrmCreateIndexDlg* F) {
        Mark(F, 2);
        Mark(F, 2); // unmarked again: the tag name stays
        EXPECT_EQ(F->edExpression->Text(), "");
        EXPECT_EQ(F->edTagName->Text(), "NAME");
        Mark(F, 3);
        F->edTagName->SetText("CUSTIDX");
        // An index that is not maintained goes to a file of its own, so the form now asks for a
        // file name, and CUSTIDX comes back as CUSTIDX.MDX.
        F->cbMaintained->SetChecked(false);
        EXPECT_EQ(F->labTagname->Caption(), "Index &file name");
        return true;
    }));
    EXPECT_EQ(Dialog->NewIndexName(), "CUSTIDX.MDX");
    EXPECT_NE(Index("CUSTIDX.MDX"), nullptr);
    // With MakeActive off the new index is built but not selected.
    EXPECT_EQ(Table->IndexName(), "");
}

TEST_F(CreateIndex, AFailedAddLeavesTheTableSharedAndOpenAndAnswersFalse) {
    Open(".dbf");
    // Builds the index NAME that the second run then collides with.
    ASSERT_TRUE(Run([&](TfrmCreateIndexDlg* F) {
        Mark(F, 2);
        return true;
    }));
    EXPECT_FALSE(Run([&](TfrmCreateIndexDlg* F) { // the same name again
        Mark(F, 2);
        return true;
    }));
    EXPECT_EQ(Errors.size(), 1u);
    EXPECT_FALSE(Table->Exclusive());
    EXPECT_TRUE(Table->Active());
    EXPECT_EQ(Dialog->Tag(), 0);

    // Another user has the table open: the exclusive open fails and the table is open shared again.
    fw::TTable* other = datatest::TableOn(Table->DatabaseName(), Table->TableName());
    other->Open();
    EXPECT_FALSE(Run([&](TfrmCreateIndexDlg* F) {
        // CITY has no index yet, so the name cannot be the cause this time; only the exclusive
        // open can fail.
        Mark(F, 3);
        return true;
    }));
    // Must be closed before the last part, which opens the table exclusively itself.
    other->Free();
    // One error from each of the two failed runs.
    EXPECT_EQ(Errors.size(), 2u);
    EXPECT_FALSE(Table->Exclusive());
    EXPECT_TRUE(Table->Active());

    // A table open exclusively stays so, without being reopened.
    Table->Close();
    // Exclusive is changed while the table is closed, because it takes effect on opening.
    Table->SetExclusive(true);
    Table->Open();
    Table->Last();
    // CITY succeeds here, so the failed attempt above left no index of that name behind.
    EXPECT_TRUE(Run([&](TfrmCreateIndexDlg* F) {
        Mark(F, 3);
        return true;
    }));
    EXPECT_TRUE(Table->Exclusive());
}

TEST_F(CreateIndex, TheProgressBarOnTheFormFollowsTheBuild) {
    Open(".dbf");
    std::vector<int> percents;
    EXPECT_TRUE(Run([&](TfrmCreateIndexDlg* F) {
        EXPECT_EQ(F->ProgBar->Progress(), 0);
        // Hooked up before OK is clicked, so no report of the build is missed.
        F->ProgBar->OnPercentChange = [&](fw::TObject*, int P) { percents.push_back(P); };
        Mark(F, 2);
        return true;
    }));
    // How many steps are reported, and which, is up to the engine, so the test only asks for at
    // least one.
    EXPECT_FALSE(percents.empty());
}

TEST_F(CreateIndex, ATableThatIsNotOpenIsRefused) {
    Open(".dbf");
    Table->Close();
    std::string warned;
    // The form that appears here is the warning, not the index form, so Run with its cast to
    // TfrmCreateIndexDlg cannot be used. The text and the button are found by component name.
    fw::SetModalResponder([&](fw::TCustomForm* D) {
        warned = fw::THeadlessDriver::Find(D, "Message")->Caption();
        Driver.PostClick(fw::THeadlessDriver::Find(D, "OK"));
    });
    EXPECT_FALSE(Dialog->Execute());
    EXPECT_EQ(warned, "Table must be active to create a new index.");
}

} // namespace
} // namespace vantic::test
