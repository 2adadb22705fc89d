// The create-table dialog and its form: the row rules as the user meets them, rows added, moved
// and deleted, the table type and file name, and tables created on all five kinds, checked by
// opening the files with the engine; failures answer false and create nothing.
#include "vantic/tables/create_table_dialog.h"
#include "vantic/tables/field_rules.h"
#include "vantic/tables/table_create_form.h"

#include "framework/core/dynlib.h"
#include "framework/core/settings.h"
#include "framework/forms/modal_responder.h"
#include "tests/framework/data/fixture.h"
#include "tests/vantic/base/layout_fixture.h"

#include <filesystem>

namespace vantic::test {
namespace {

// Drives the real create-table form as a user would. Run installs a modal responder that plays the
// user, calls Execute and leaves the message texts in Messages. Exceptions that reach the
// application go to Errors. Both lists grow across the runs within one test, so a test clears
// Messages before it checks a later step by itself.
class CreateTable : public LayoutTest {
protected:
    CreateTable() {
        Dialog = new TxkCreateTableDialog(Form);
        Dir = datatest::ScratchDirectory();
        fw::SetPluginDirectory(VANTIC_PLUGIN_DIR);
        fw::Application()->OnException = [this](fw::TObject*, const fw::Exception& E) {
            Errors.push_back(E.Message());
        };
    }
    // Both hooks are held outside the fixture, and their lambdas refer to this object and to
    // arguments of Run. They are removed here so that a later test cannot call into a fixture that
    // is gone.
    ~CreateTable() override {
        fw::SetModalResponder(nullptr);
        fw::Application()->OnException = nullptr;
    }

    // Runs Execute; Fill lays the form out and answers whether OK is clicked. Message boxes the
    // form opens meanwhile are answered with Answer and their texts kept in Messages.
    bool Run(const std::function<bool(TxkTableCreateForm*)>& Fill, const std::string& Answer = "OK") {
        // The lambda captures Fill and Answer by reference, so it is valid only until Run returns.
        // It stays installed after that, and the next Run replaces it before another form is
        // shown.
        fw::SetModalResponder([&](fw::TCustomForm* F) {
            if (auto* form = dynamic_cast<TxkTableCreateForm*>(F)) {
                const bool ok = Fill(form);
                // The cast gives both arms of the conditional one pointer type. A false from Fill
                // clicks Cancel, which lets a test inspect the form without creating a table.
                Driver.PostClick(ok ? static_cast<fw::TControl*>(form->btnOk) : form->btnCancel);
                return;
            }
            // Any modal form that is not the create form is taken as a message box. Its text is
            // stored before it is answered, so Messages keeps the order in which the boxes
            // appeared.
            Messages.push_back(fw::THeadlessDriver::Find(F, "Message")->Caption());
            // A question is answered Yes.
            auto* button = F->FindComponent(Answer) ? F->FindComponent(Answer) : F->FindComponent("Yes");
            Driver.PostClick(static_cast<fw::TControl*>(button));
        });
        return Dialog->Execute();
    }
    // OnChange is called by hand once the text is set, so the form's handler already reads the new
    // kind. Choose the kind before filling rows, because the types on offer depend on it.
    static void ChooseKind(TxkTableCreateForm* F, const std::string& Kind) {
        F->cbTableType->SetText(Kind);
        F->cbTableType->OnChange(F->cbTableType);
    }
    // The order matters: a name or type change applies the type's rule again and can reset the
    // numbers, so size and decimals come last. Zero means "leave what the type gave", so this
    // helper cannot be used to enter 0.
    static void SetRow(TxkFieldDef* Row, const std::string& Name, const std::string& Type, int Size = 0,
                       int Decimals = 0) {
        Row->fldName->SetText(Name);
        Row->fldType->SetText(Type);
        Row->fldType->OnChange(Row->fldType);
        if (Size) Row->fldLen->SetValue(Size);
        if (Decimals) Row->fldDec->SetValue(Decimals);
    }
    // GetDef counts from 1, so Count() is the number of the last row, which is where the new row
    // is expected.
    TxkFieldDef* AddRow(TxkTableCreateForm* F) {
        Driver.Click(F->btnAddFld);
        return F->Rows()->GetDef(F->Rows()->Count());
    }

    TxkCreateTableDialog* Dialog;
    std::string Dir;
    std::vector<std::string> Errors;
    std::vector<std::string> Messages;
};

// One row is carried through the whole test, so each step starts from the values the previous one
// left.
TEST_F(CreateTable, TheRowRulesAsTheUserMeetsThem) {
    Run([&](TxkTableCreateForm* F) {
        TxkFieldDef* row = F->Rows()->GetDef(1);
        EXPECT_EQ(row->fldLen->Text(), "1") << "0 clamped to the minimum";
        EXPECT_EQ(row->fldDec->Value(), 0);
        EXPECT_FALSE(row->fldLen->Enabled());
        ChooseKind(F, "dBASE");
        SetRow(row, "AMT", "Number", 10, 2);
        EXPECT_TRUE(row->fldLen->Enabled());
        EXPECT_TRUE(row->fldDec->Enabled());
        // SetRow left 2 decimals. Changing nothing but the name takes them back to 0, while the
        // box stays enabled because the type is still Number.
        row->fldName->SetText("AMOUNT");
        EXPECT_EQ(row->fldDec->Value(), 0) << "a name change re-applies the type";
        EXPECT_TRUE(row->fldDec->Enabled());
        SetRow(row, "AMT", "Float");
        EXPECT_EQ(row->fldLen->Value(), 20);
        EXPECT_FALSE(row->fldLen->Enabled());
        // 200 fits Character, whose limit is 254. The switch to Number passes no size, so the 20
        // checked below is the old 200 cut to Number's maximum.
        SetRow(row, "AMT", "Character", 200);
        SetRow(row, "AMT", "Number");
        EXPECT_EQ(row->fldLen->Value(), 20) << "held within the new type's bounds";
        // The decimals limit is the size less 2, here -1, which is raised to 0. It is checked
        // after entering the decimals box, whose handler also shows the hint.
        row->fldLen->SetValue(1);
        row->OnfldDecEnter(row);
        EXPECT_EQ(row->fldDec->MaxValue(), 0) << "never below 0 for size 1";
        EXPECT_EQ(F->memHints->Text(), DecimalsHint);
        return false;
    });
}

TEST_F(CreateTable, RowsAreAddedMovedDeletedAndRenumbered) {
    Run([&](TxkTableCreateForm* F) {
        ChooseKind(F, "Paradox");
        TxkFieldDef* first = F->Rows()->GetDef(1);
        SetRow(first, "A", "Alpha", 5);
        TxkFieldDef* second = AddRow(F);
        SetRow(second, "B", "Date");
        TxkFieldDef* third = AddRow(F);
        SetRow(third, "C", "Short");
        EXPECT_EQ(F->Rows()->Count(), 3);
        // Clicking a row makes it the current one, and the move and delete buttons act on that
        // row.
        second->OnClick(second);
        // The order goes from A, B, C to B, A, C. Captions follow position, not the row object,
        // and Move Up goes off because the current row is now at the top.
        Driver.Click(F->btnMoveUp);
        EXPECT_EQ(F->Rows()->GetDef(1), second);
        EXPECT_EQ(second->Caption(), "1");
        EXPECT_EQ(first->Caption(), "2");
        EXPECT_FALSE(F->btnMoveUp->Enabled());
        // Deleting the current row from the middle leaves no row current: Delete and Move Down beep.
        first->OnClick(first);
        Messages.clear();
        // A stands second after the move, so the question names #2. Once it is gone the rows are
        // B, C, and C's caption drops from 3 to 2.
        Driver.Click(F->btnDelFld);
        EXPECT_EQ(Messages, (std::vector<std::string>{"Delete field #2?"}));
        EXPECT_EQ(F->Rows()->Count(), 2);
        EXPECT_EQ(third->Caption(), "2");
        Messages.clear();
        Driver.Click(F->btnDelFld);
        Driver.Click(F->btnMoveDown);
        EXPECT_TRUE(Messages.empty());
        EXPECT_EQ(F->Rows()->Count(), 2);
        // A duplicate name is refused on leaving it.
        third->fldName->SetText("B");
        // B is still the name of row 1, so leaving this box reports the clash. The exit handler is
        // called directly instead of moving the focus.
        third->OnfldNameExit(third);
        EXPECT_EQ(Messages, (std::vector<std::string>{"Field name \"B\" already in use."}));
        EXPECT_FALSE(F->btnOk->Enabled());
        third->fldName->SetText("C"); // so that the focus may leave it for Cancel
        return false;
    });
}

TEST_F(CreateTable, CreatesEveryKindAndTheFilesOpen) {
    ASSERT_NE(fw::LoadLibrary("JNV3032"), nullptr) << "the engine's kinds need the engine loaded";
    struct Case {
        const char* Kind;
        const char* File;
    } cases[] = {{"dBASE", "cust.dbf"},
                 {"Paradox", "Cust List.db"},
                 {"FoxPro", "fox.dbf"},
                 {"Clipper", "clip.dbf"},
                 {"Klonda", "klon.dbf"}};
    // The cases share one directory and one dialog, so each needs a file name of its own.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Kind);
        // Paradox gets a field name with a blank and one that is an SQL keyword, to prove the
        // quoting. Its character type is called Alpha, and its Number takes no decimals, hence the
        // 0 below.
        const bool paradox = std::string(c.Kind) == "Paradox";
        EXPECT_TRUE(Run([&](TxkTableCreateForm* F) {
            ChooseKind(F, c.Kind);
            SetRow(F->Rows()->GetDef(1), paradox ? "Cust Name" : "NAME", paradox ? "Alpha" : "Character", 20);
            SetRow(AddRow(F), paradox ? "Select" : "AMT", "Number", 10, paradox ? 0 : 2);
            SetRow(AddRow(F), "BORN", "Date");
            F->edFileName->SetText(Dir + "/" + c.File);
            EXPECT_TRUE(F->btnOk->Enabled());
            return true;
        }));
        EXPECT_TRUE(Errors.empty());
        fw::TTable* table = datatest::TableOn(Dir, c.File);
        table->Open();
        // An assertion, not an expectation, because the lines below index fields 0 to 2.
        ASSERT_EQ(table->FieldCount(), 3);
        EXPECT_EQ(table->Fields(0)->FieldName(), paradox ? "Cust Name" : "NAME");
        EXPECT_EQ(table->Fields(0)->Size(), 20);
        EXPECT_EQ(table->Fields(1)->FieldName(), paradox ? "Select" : "AMT");
        EXPECT_EQ(table->Fields(2)->DataType(), fw::ftDate);
        table->Free();
    }
}

// Three ways to fail, in the order they can occur: the row check, the engine, and the SQL
// statement. The first two are reported in a message box, the last as an exception.
TEST_F(CreateTable, FailuresAnswerFalseAndCreateNothing) {
    // A row without a type: its error, and no statement run.
    EXPECT_FALSE(Run([&](TxkTableCreateForm* F) {
        ChooseKind(F, "dBASE");
        TxkFieldDef* first = F->Rows()->GetDef(1);
        SetRow(first, "NAME", "Character", 20);
        AddRow(F)->fldName->SetText("CODE");
        F->edFileName->SetText(Dir + "/none.dbf");
        // OK looks at the current row only.
        first->OnClick(first);
        SetRow(first, "NAME", "Character", 20);
        EXPECT_TRUE(F->btnOk->Enabled());
        return true;
    }));
    // The text ends after the colon because the offending type, that of row CODE, is empty.
    EXPECT_EQ(Messages, (std::vector<std::string>{"Unrecognised Field Type: "}));
    EXPECT_FALSE(std::filesystem::exists(Dir + "/none.dbf"));

    // The engine refusing: "Table creation failed." (the engine is not loaded here, or refuses the
    // folder that does not exist).
    ASSERT_NE(fw::LoadLibrary("JNV3032"), nullptr);
    Messages.clear();
    EXPECT_FALSE(Run([&](TxkTableCreateForm* F) {
        ChooseKind(F, "FoxPro");
        SetRow(F->Rows()->GetDef(1), "NAME", "Character", 20);
        F->edFileName->SetText(Dir + "/missing/fox.dbf");
        return true;
    }));
    EXPECT_EQ(Messages, (std::vector<std::string>{"Table creation failed."}));

    // The statement failing: its error reaches the application, and Execute answers false.
    EXPECT_FALSE(Run([&](TxkTableCreateForm* F) {
        ChooseKind(F, "dBASE");
        SetRow(F->Rows()->GetDef(1), "NAME", "Character", 20);
        F->edFileName->SetText(Dir + "/missing/cust.dbf");
        return true;
    }));
    // Errors is not cleared between the runs, so a count of one also shows that the first two
    // failures raised nothing to the application.
    EXPECT_EQ(Errors.size(), 1u);
}

// The table is never opened: the form takes its settings from the table's properties alone. Each
// run is cancelled, so only the properties set in between change what the next one shows.
TEST_F(CreateTable, SetupTakesTheTablesKindAndNameAndLocksThem) {
    fw::TTable* table = datatest::TableOn(Dir, "cust.db");
    auto* source = new fw::TDataSource(Form);
    source->SetDataSet(table);
    Dialog->SetDataSource(source);
    Run([&](TxkTableCreateForm* F) {
        EXPECT_EQ(F->cbTableType->Text(), "Paradox") << "a lower-case .db name is a Paradox table";
        EXPECT_EQ(F->edFileName->Text(), Dir + "/cust.db");
        EXPECT_TRUE(F->cbTableType->Enabled()) << "ttDefault is not locked";
        EXPECT_FALSE(F->edFileName->Enabled());
        // The decimals panel is hidden for Paradox, where no type lets the user enter decimals.
        EXPECT_FALSE(F->panFldDec->Visible());
        return false;
    });
    // An explicit table type locks the kind while overriding is off. Turning overriding on below
    // frees both the kind and the file name.
    table->SetTableType(fw::ttParadox);
    Dialog->SetOverrideDefaults(false);
    Run([&](TxkTableCreateForm* F) {
        EXPECT_FALSE(F->cbTableType->Enabled());
        return false;
    });
    Dialog->SetOverrideDefaults(true);
    Run([&](TxkTableCreateForm* F) {
        EXPECT_TRUE(F->cbTableType->Enabled());
        EXPECT_TRUE(F->edFileName->Enabled());
        return false;
    });
    table->Free();
}

} // namespace
} // namespace vantic::test
