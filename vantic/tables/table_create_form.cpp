/*
 * Runs the form in which a table is laid out row by row and then created. Setup fills the controls
 * from the dialog component, activation adds the first row, and choosing a table type fills the
 * rows' type lists. Row events arrive with the row as Sender; its Tag, kept equal to its position,
 * makes it the current row, on which moving, deleting and the OK button's state depend. OK checks
 * the rows, then creates the table by query or by engine. The row list exists from FormCreate to
 * FormDestroy, and FAppliedType remembers the table type the rows were last filled for.
 */
#include "vantic/tables/table_create_form.h"

#include "framework/backends/backend.h"
#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"
#include "framework/core/datetime.h"
#include "framework/core/sysutils.h"
#include "framework/data/query.h"
#include "framework/dialogs/dialogs.h"
#include "vantic/foundation/helpers.h"
#include "vantic/foundation/jnv_binding.h"
#include "vantic/foundation/table_helpers.h"
#include "vantic/tables/create_table_dialog.h"
#include "vantic/tables/create_table_statement.h"
#include "vantic/tables/field_rules.h"

#include <algorithm>

namespace vantic {

FW_IMPLEMENT_CLASS(TxkTableCreateForm)

namespace {

// The comma expression runs the registration while statics are initialized and yields true only to
// give the constant a value.
const bool Registered = (fw::RegisterClasses({TxkTableCreateForm::StaticClass()}), true);

// The designed list of table types; an engine kind's number is its place here less one.
const std::vector<std::string> DesignedTableTypes = {"Clipper", "dBASE", "FoxPro", "Klonda", "Paradox"};

void Beep() {
    fw::MessageBeep(static_cast<unsigned>(-1));
}

TxkFieldDef* RowOf(fw::TObject* Sender) {
    return fw::As<TxkFieldDef>(Sender);
}

// Chooses the way OK creates the table: true leads to CreateByStatement, false to CreateByEngine.
bool IsStatementKind(const std::string& Kind) {
    return Kind == ParadoxKind || Kind == DbaseKind;
}

} // namespace

// ---- TxkFieldDefs --------------------------------------------------------------------------------

TxkFieldDefs::~TxkFieldDefs() {
    // The rows are created without an owner, so the list has to free them itself.
    for (TxkFieldDef* row : FRows) row->Free();
}

void TxkFieldDefs::SetFocused(int No) {
    // The former number can lie past the end when Delete has just shortened the list: with row 4
    // current and row 2 of 4 deleted, FFocused is 4 while Count() is 3. GetDef would throw for it,
    // so the lowering is skipped.
    if (FFocused != -1 && FFocused <= Count()) {
        GetDef(FFocused)->SetBevelOuter(fw::bvLowered);
        GetDef(FFocused)->SetBevelInner(fw::bvNone);
    }
    FFocused = No;
    // The number must be -1 or from 1 to Count(); GetDef throws for anything else, and by then
    // FFocused has already been changed.
    if (No != -1) {
        GetDef(No)->SetBevelOuter(fw::bvRaised);
        GetDef(No)->SetBevelInner(fw::bvRaised);
    }
}

TxkFieldDef* TxkFieldDefs::NewField(TxkTableCreateForm* Form) {
    auto* row = new TxkFieldDef(nullptr);
    // The row is not in the list yet, so its number is Count() + 1 and its Top is the height of
    // the rows already there. The push further down has to stay behind these lines.
    row->SetTag(Count() + 1);
    row->SetCaption(std::to_string(Count() + 1));
    row->SetParent(Form->ScrollBox1);
    row->SetAlignment(ptaLeftJustify);
    row->SetTop(row->Height() * Count());
    row->SetAlign(fw::alTop);
    row->SetName(UniqueName(row));
    row->OnfldNameEnter = [Form](fw::TObject* S) { Form->FieldNameEnter(S); };
    row->OnfldNameExit = [Form](fw::TObject* S) { Form->FieldNameExit(S); };
    row->OnfldNameKeyPress = [Form](fw::TObject* S, fw::Char& Key) { Form->FieldNameKeyPress(S, Key); };
    // A name change runs the type handler too: it applies the type's rule again, sets the decimals
    // back to 0 and ends in UpdateOkButton, which needs to know whether the name is empty.
    row->OnfldNameChange = [Form](fw::TObject* S) { Form->FieldTypeChange(S); };
    row->OnfldTypeChange = [Form](fw::TObject* S) { Form->FieldTypeChange(S); };
    row->OnfldTypeEnter = [Form](fw::TObject* S) { Form->FieldTypeEnter(S); };
    row->OnfldLenEnter = [Form](fw::TObject* S) { Form->FieldLenEnter(S); };
    row->OnfldDecEnter = [Form](fw::TObject* S) { Form->FieldDecEnter(S); };
    row->OnClick = [Form](fw::TObject* S) { Form->RowClick(S); };
    // ApplyTableType fills only the rows that exist when it runs, so a later row takes its type
    // list and the visibility of its decimals box from row 1. The first row has nothing to copy
    // and gets its list from ApplyTableType.
    if (Count() > 0) {
        row->fldType->Items()->Assign(GetDef(1)->fldType->Items());
        row->fldDec->SetVisible(GetDef(1)->fldDec->Visible());
    }
    // No type is chosen yet, so both boxes stay closed until FieldTypeChange opens those the type
    // allows.
    row->fldLen->SetValue(0);
    row->fldLen->SetEnabled(false);
    row->fldDec->SetValue(0);
    row->fldDec->SetEnabled(false);
    // The row must be in the list before SetFocused looks it up by its number, which is now
    // Count().
    FRows.push_back(row);
    SetFocused(Count());
    if (row->fldName->CanFocus()) row->fldName->SetFocus();
    return row;
}

void TxkFieldDefs::RenumberFields() {
    // The form's handlers read a row's number from its Tag, so this has to run after every change
    // of order; a stale Tag would make the wrong row current.
    for (int k = 1; k <= Count(); ++k) {
        TxkFieldDef* row = GetDef(k);
        row->SetTag(k);
        row->SetCaption(std::to_string(k));
        row->SetTop((k - 1) * row->Height());
        row->SetTabOrder(k - 1);
    }
}

// Both numbers count from 1 in the list as it stands before the move. Moving row 3 to 2 erases
// index 2 and inserts at index 1. The bevels belong to the row itself and travel with it, so only
// FFocused is changed, without SetFocused. Only the moved row's focus is followed, which suits the
// form, as it always moves the current row.
void TxkFieldDefs::Move(int FromNo, int ToNo) {
    TxkFieldDef* row = GetDef(FromNo);
    FRows.erase(FRows.begin() + (FromNo - 1));
    FRows.insert(FRows.begin() + (ToNo - 1), row);
    if (FromNo == FFocused) FFocused = ToNo;
    RenumberFields();
}

void TxkFieldDefs::Delete(int No) {
    const int focused = FFocused;
    // Dropping the focus while the row still exists keeps FFocused from pointing at the row that
    // slides into its place.
    if (No == FFocused) SetFocused(-1);
    TxkFieldDef* row = GetDef(No);
    FRows.erase(FRows.begin() + (No - 1));
    row->Free();
    RenumberFields();
    // Deleting the current row 4 of 4 makes row 3 current. Deleting the current row 2 of 4 leaves
    // no current row until the user clicks or enters one.
    if (focused > Count()) SetFocused(Count());
}

// ---- TxkTableCreateForm --------------------------------------------------------------------------

void TxkTableCreateForm::Published(fw::TPublisher<TxkTableCreateForm>& P) {
    using F = TxkTableCreateForm;
    P.Field("ScrollBox1", &F::ScrollBox1);
    P.Field("panFldNum", &F::panFldNum);
    P.Field("panFldName", &F::panFldName);
    P.Field("panFldType", &F::panFldType);
    P.Field("panFldLen", &F::panFldLen);
    P.Field("panFldDec", &F::panFldDec);
    P.Field("btnOk", &F::btnOk);
    P.Field("btnCancel", &F::btnCancel);
    P.Field("btnHelp", &F::btnHelp);
    P.Field("Bevel1", &F::Bevel1);
    P.Field("btnAddFld", &F::btnAddFld);
    P.Field("btnDelFld", &F::btnDelFld);
    P.Field("btnMoveUp", &F::btnMoveUp);
    P.Field("btnMoveDown", &F::btnMoveDown);
    P.Field("memHints", &F::memHints);
    P.Field("GroupBox1", &F::GroupBox1);
    P.Field("cbTableType", &F::cbTableType);
    P.Field("GroupBox2", &F::GroupBox2);
    P.Field("edFileName", &F::edFileName);
    P.Field("btnSaveAs", &F::btnSaveAs);
    P.Field("SaveDialog1", &F::SaveDialog1);
    // Apart from btnAddFldClick, which FormActivate also calls, these handlers have no direct call
    // here and are reached through the published names. Renaming one therefore means keeping its
    // string in step with the form's design.
    P.Method("FormCreate", &F::FormCreate);
    P.Method("FormActivate", &F::FormActivate);
    P.Method("FormDestroy", &F::FormDestroy);
    P.Method("btnOkClick", &F::btnOkClick);
    P.Method("btnAddFldClick", &F::btnAddFldClick);
    P.Method("btnDelFldClick", &F::btnDelFldClick);
    P.Method("btnMoveUpClick", &F::btnMoveUpClick);
    P.Method("btnMoveDownClick", &F::btnMoveDownClick);
    P.Method("cbTableTypeChange", &F::cbTableTypeChange);
    P.Method("cbTableTypeEnter", &F::cbTableTypeEnter);
    P.Method("cbTableTypeExit", &F::cbTableTypeExit);
    P.Method("edFileNameChange", &F::edFileNameChange);
    P.Method("edFileNameEnter", &F::edFileNameEnter);
    P.Method("edFileNameExit", &F::edFileNameExit);
    P.Method("btnSaveAsClick", &F::btnSaveAsClick);
}

void TxkTableCreateForm::FormCreate(fw::TObject*) {
    FRows = new TxkFieldDefs;
}

void TxkTableCreateForm::FormDestroy(fw::TObject*) {
    // Clearing the pointer matters: FieldCount and UpdateOkButton test it, and then answer 0 or
    // return instead of using a freed list.
    delete FRows;
    FRows = nullptr;
}

void TxkTableCreateForm::Setup(TxkCreateTableDialog* Dialog) {
    SetCaption(Dialog->Caption());
    btnHelp->SetVisible(Dialog->ShowHelpButton());
    btnHelp->OnClick = Dialog->OnHelpButtonClick;
    // With -1 the next ApplyTableType counts as a change and fills the type lists, and
    // cbTableTypeChange does not warn about definitions that do not exist yet.
    FAppliedType = -1;
    cbTableType->Items()->Clear();
    // The engine's kinds only where the engine is there to make them.
    const std::vector<std::string> kinds =
        isJNVLoaded() ? DesignedTableTypes : std::vector<std::string>{DbaseKind, ParadoxKind};
    for (const std::string& kind : kinds) cbTableType->Items()->Add(kind);
    cbTableType->SetItemIndex(-1);
    FDataSource = Dialog->DataSource();
    auto* table = FDataSource ? fw::As<fw::TTable>(FDataSource->DataSet()) : nullptr;
    // Without a table to start from, the type and the file name are left for the user to choose.
    if (!table) return;
    edFileName->SetText(GetFullTableName(table));
    switch (table->TableType()) {
    case fw::ttParadox:
        cbTableType->SetText(ParadoxKind);
        break;
    case fw::ttDBase:
        cbTableType->SetText(DbaseKind);
        break;
    case fw::ttDefault:
        // A default type does not tell the format, so the table itself is examined. If it is not
        // Paradox, nothing is selected here and FormActivate asks the user by dropping the list
        // down.
        if (xkIsParadox(table)) cbTableType->SetText(ParadoxKind);
        break;
    case fw::ttClipper:
        cbTableType->SetText("Clipper");
        break;
    case fw::ttFoxPro:
        cbTableType->SetText("FoxPro");
        break;
    case fw::ttKlonda:
        cbTableType->SetText("Klonda");
        break;
    default:
        break;
    }
    // The settings taken from the table are only suggestions in this case, so the locks below are
    // skipped.
    if (Dialog->OverrideDefaults()) return;
    // A table that states its type fixes the choice; the default and ASCII types leave it open.
    if (table->TableType() != fw::ttDefault && table->TableType() != fw::ttASCII)
        cbTableType->SetEnabled(false);
    // Only a table name together with a database name settles where the table goes; with one of
    // them missing the user can still edit the file name.
    if (!table->TableName().empty() && !table->DatabaseName().empty()) {
        edFileName->SetEnabled(false);
        btnSaveAs->SetEnabled(false);
    }
}

void TxkTableCreateForm::FormActivate(fw::TObject*) {
    // Adding the row comes first, since ApplyTableType below fills only rows that exist. The test
    // for 0 keeps a later activation from adding another one.
    if (FieldCount() == 0) btnAddFldClick(btnAddFld);
    if (cbTableType->ItemIndex() < 0) {
        cbTableType->SetEnabled(true);
        if (cbTableType->CanFocus()) cbTableType->SetFocus();
        cbTableType->SetDroppedDown(true);
        cbTableType->Repaint();
    } else {
        ApplyTableType();
    }
}

void TxkTableCreateForm::ApplyTableType() {
    const std::string kind = TableKind();
    const bool paradox = kind == ParadoxKind;
    panFldDec->SetVisible(!paradox);
    SaveDialog1->SetDefaultExt(paradox ? "DB" : "DBF");
    SaveDialog1->SetFilter(paradox ? "Paradox Tables|*.db"
                                   : (kind == DbaseKind ? "dBASE Tables|*.dbf" : "BRIMEX Tables|*.dbf"));
    const int position = cbTableType->ItemIndex();
    // Clearing the types loses the user's choices, so it happens only when the position really
    // changed. Activating the form again with the same type leaves the rows alone.
    if (position != FAppliedType) {
        for (int k = 1; k <= FieldCount(); ++k) {
            TxkFieldDef* row = FRows->GetDef(k);
            row->fldDec->SetVisible(panFldDec->Visible());
            row->fldType->SetText("");
            row->fldType->Items()->Clear();
            for (const std::string& type : FieldTypesFor(kind)) row->fldType->Items()->Add(type);
        }
    }
    FAppliedType = position;
}

void TxkTableCreateForm::cbTableTypeChange(fw::TObject*) {
    const int position = cbTableType->ItemIndex();
    // The warning is for a change from one applied type to another; the first choice, with
    // FAppliedType still -1, passes without a question.
    if (FAppliedType != -1 && position != FAppliedType) {
        Beep();
        if (fw::MessageDlg(
                "Changing table types now may cause your existing field type definitions to be lost. "
                "Continue?",
                fw::mtWarning, fw::mbOKCancel, 0) != fw::mrOk) {
            // On refusal the list goes back to the applied type, so that it agrees again with the
            // types the rows offer.
            cbTableType->SetItemIndex(FAppliedType);
            return;
        }
    }
    ApplyTableType();
}

void TxkTableCreateForm::cbTableTypeEnter(fw::TObject*) {
    Hint("Select the type of table that is to be created.");
}

void TxkTableCreateForm::cbTableTypeExit(fw::TObject*) {
    // Holds the focus on the list until a type is chosen, because the field types and the name
    // rules depend on it.
    if (cbTableType->ItemIndex() >= 0) return;
    Beep();
    cbTableType->SetFocus();
}

void TxkTableCreateForm::edFileNameEnter(fw::TObject*) {
    Hint("Select the name of table that is to be created.");
}

void TxkTableCreateForm::edFileNameChange(fw::TObject*) {
    UpdateOkButton();
}

void TxkTableCreateForm::edFileNameExit(fw::TObject*) {
    const std::string name = edFileName->Text();
    // Only a name without an extension is completed: "orders" becomes "orders.db" for Paradox and
    // "orders.dbf" for any other kind, while "orders.dat" stays as it is.
    if (fw::ExtractFileExt(name).empty())
        edFileName->SetText(name + (TableKind() == ParadoxKind ? ".db" : ".dbf"));
}

void TxkTableCreateForm::btnSaveAsClick(fw::TObject*) {
    if (SaveDialog1->Execute()) edFileName->SetText(SaveDialog1->FileName());
}

void TxkTableCreateForm::Hint(const std::string& Text) {
    memHints->SetText(Text);
}

void TxkTableCreateForm::UpdateOkButton() {
    // The pointer has to be tested first because CurrentRow reads through it, and the file name
    // edit can report a change while no list exists. With no current row the button keeps its
    // state.
    if (!FRows || CurrentRow() < 1 || CurrentRow() > FieldCount()) return;
    TxkFieldDef* row = FRows->GetDef(CurrentRow());
    // Looks at the current row alone; the full check of all rows is left to RowsValid when OK is
    // pressed.
    btnOk->SetEnabled(!row->fldName->Text().empty() && !row->fldType->Text().empty() &&
                      !TableKind().empty() && !edFileName->Text().empty());
}

// Tells whether another row may be added. The first missing part, name before type, gets the
// focus; having no current row counts as complete, which lets the very first row in.
bool TxkTableCreateForm::CurrentRowComplete() {
    if (CurrentRow() < 1 || CurrentRow() > FieldCount()) return true;
    TxkFieldDef* row = FRows->GetDef(CurrentRow());
    if (row->fldName->Text().empty()) {
        row->fldName->SetFocus();
    } else if (row->fldType->Text().empty()) {
        row->fldType->SetDroppedDown(true);
        row->fldType->SetFocus();
    } else {
        return true;
    }
    Beep();
    return false;
}

void TxkTableCreateForm::btnAddFldClick(fw::TObject*) {
    if (!CurrentRowComplete()) return;
    FRows->NewField(this);
    if (FieldCount() > 1) {
        btnDelFld->SetEnabled(true);
        btnMoveUp->SetEnabled(true);
    }
    // A new row is always the last and the current one, so there is nothing below it to move to.
    btnMoveDown->SetEnabled(false);
    // The range is the height of all rows together: 12 rows of height 24 give 288. Deleting a row
    // computes it again.
    ScrollBox1->VertScrollBar()->SetRange(FieldCount() * FRows->GetDef(1)->Height());
}

void TxkTableCreateForm::RowClick(fw::TObject* Sender) {
    const int number = RowOf(Sender)->Tag();
    // The current row is set before the buttons, which follow its number: the first row cannot go
    // up and the last cannot go down.
    SetCurrentRow(number);
    RowOf(Sender)->fldName->SetFocus();
    btnMoveUp->SetEnabled(number > 1);
    btnMoveDown->SetEnabled(number < FieldCount());
}

void TxkTableCreateForm::btnDelFldClick(fw::TObject*) {
    // The last remaining row cannot be deleted, so row 1 exists for the height below and for
    // NewField to copy from.
    if (FieldCount() <= 1 || CurrentRow() < 1) return Beep();
    if (fw::MessageDlg("Delete field #" + std::to_string(CurrentRow()) + "?", fw::mtConfirmation,
                       {fw::mbYes, fw::mbNo}, 0) != fw::mrYes)
        return;
    FRows->Delete(CurrentRow());
    if (FieldCount() == 1) btnDelFld->SetEnabled(false);
    ScrollBox1->VertScrollBar()->SetRange(FRows->GetDef(1)->Height() * FieldCount());
}

void TxkTableCreateForm::btnMoveUpClick(fw::TObject*) {
    const int current = CurrentRow();
    if (current > 1) {
        FRows->Move(current, current - 1);
        btnMoveDown->SetEnabled(true);
    } else {
        Beep();
    }
    // CurrentRow is read again because Move has changed it: moving row 2 up makes it row 1 and
    // switches the button off.
    if (CurrentRow() == 1) btnMoveUp->SetEnabled(false);
}

void TxkTableCreateForm::btnMoveDownClick(fw::TObject*) {
    const int current = CurrentRow();
    if (current >= 1 && current < FieldCount()) {
        FRows->Move(current, current + 1);
        btnMoveUp->SetEnabled(true);
    } else {
        Beep();
    }
    if (CurrentRow() == FieldCount()) btnMoveDown->SetEnabled(false);
}

void TxkTableCreateForm::FieldNameEnter(fw::TObject* Sender) {
    Hint(NameHint(TableKind()));
    SetCurrentRow(RowOf(Sender)->Tag());
}

void TxkTableCreateForm::FieldNameExit(fw::TObject* Sender) {
    // A single row can be left without a name, as there is no other row to clash with.
    if (FieldCount() < 2) return;
    TxkFieldDef* row = RowOf(Sender);
    const std::string name = row->fldName->Text();
    if (name.empty()) {
        row->fldName->SetFocus();
        return Beep();
    }
    for (int k = 1; k <= FieldCount(); ++k) {
        TxkFieldDef* other = FRows->GetDef(k);
        // Skips the row itself, which would otherwise match its own name. The comparison is exact,
        // so "Name" and "NAME" count as different.
        if (other == row || other->fldName->Text() != name) continue;
        Beep();
        fw::MessageDlg("Field name \"" + name + "\" already in use.", fw::mtWarning, {fw::mbOK}, 0);
        row->fldName->SetFocus();
        btnOk->SetEnabled(false);
        return;
    }
}

void TxkTableCreateForm::FieldNameKeyPress(fw::TObject* Sender, fw::Char& Key) {
    TxkFieldDef* row = RowOf(Sender);
    if (Key == '\r') {
        // Return only moves on to the type list; setting the key to 0 keeps it from the edit, and
        // the return below keeps it from the name filter.
        Key = 0;
        row->fldType->SetFocus();
        return;
    }
    Key = FilterNameKey(TableKind(), row->fldName->Text(), Key);
}

void TxkTableCreateForm::FieldTypeEnter(fw::TObject* Sender) {
    Hint(TypeHint);
    SetCurrentRow(RowOf(Sender)->Tag());
}

void TxkTableCreateForm::FieldTypeChange(fw::TObject* Sender) {
    TxkFieldDef* row = RowOf(Sender);
    const std::string type = row->fldType->Text();
    // Both boxes are closed and greyed first and reopened by the rule, so nothing stays open from
    // the former type. "Number" opens size and decimals for dBASE but only the size for Paradox;
    // an empty or unknown type opens neither.
    for (TxkSpinEdit* box : {row->fldLen, row->fldDec}) {
        box->SetEnabled(false);
        box->SetColor(fw::clBtnFace);
    }
    row->fldDec->SetValue(0);
    const TxkTypeRule rule = TypeRuleFor(TableKind(), type);
    // The size stays within what the type allows, whichever way it was entered.
    const TxkBounds size = SizeBoundsFor(type);
    row->fldLen->SetMinValue(size.Min);
    row->fldLen->SetMaxValue(size.Max);
    // The bounds are set before the value. A type with a fixed size, such as "Date" with 8,
    // replaces what was entered; otherwise the current value is assigned again under the new
    // bounds.
    row->fldLen->SetValue(rule.FixedSize ? *rule.FixedSize : row->fldLen->Value());
    row->fldLen->SetEnabled(rule.SizeEnabled);
    row->fldDec->SetEnabled(rule.DecimalsEnabled);
    for (TxkSpinEdit* box : {row->fldLen, row->fldDec})
        if (box->Enabled()) box->SetColor(fw::clWindow);
    UpdateOkButton();
}

void TxkTableCreateForm::FieldLenEnter(fw::TObject* Sender) {
    TxkFieldDef* row = RowOf(Sender);
    const TxkBounds size = SizeBoundsFor(row->fldType->Text());
    row->fldLen->SetMinValue(size.Min);
    row->fldLen->SetMaxValue(size.Max);
    Hint(SizeHint(size));
    SetCurrentRow(row->Tag());
}

void TxkTableCreateForm::FieldDecEnter(fw::TObject* Sender) {
    TxkFieldDef* row = RowOf(Sender);
    // The bound depends on the size, which may have changed since the last visit, so it is worked
    // out on each entry: size 10 allows 0 to 8 decimals.
    const TxkBounds decimals = DecimalsBoundsFor(row->fldLen->Value());
    row->fldDec->SetMinValue(decimals.Min);
    row->fldDec->SetMaxValue(decimals.Max);
    Hint(DecimalsHint);
    SetCurrentRow(row->Tag());
}

bool TxkTableCreateForm::RowsValid() {
    for (int k = 1; k <= FieldCount(); ++k) {
        TxkFieldDef* row = FRows->GetDef(k);
        const std::string error = FieldSpecError(
            TableKind(), k,
            {row->fldName->Text(), row->fldType->Text(), row->fldLen->Value(), row->fldDec->Value()});
        if (error.empty()) continue;
        fw::MessageDlg(error, fw::mtError, {fw::mbOK}, 0);
        return false;
    }
    return true;
}

void TxkTableCreateForm::CreateByStatement() {
    std::vector<TxkFieldSpec> fields;
    for (int k = 1; k <= FieldCount(); ++k) {
        TxkFieldDef* row = FRows->GetDef(k);
        fields.push_back(
            {row->fldName->Text(), row->fldType->Text(), row->fldLen->Value(), row->fldDec->Value()});
    }
    // The form owns the query. The folder of the file name serves as the database and the bare
    // file name as the table. An exception from ExecSQL passes on to btnOkClick, which leaves
    // FCreated false.
    auto* query = new fw::TQuery(this);
    query->SetDatabaseName(fw::ExtractFilePath(edFileName->Text()));
    query->SQL()->Add(CreateTableStatement(fw::ExtractFileName(edFileName->Text()), fields));
    query->ExecSQL();
}

bool TxkTableCreateForm::CreateByEngine() {
    // The alias is made from the time of day: at 14:25:30 it is "XX142530".
    const std::string alias = "XX" + fw::FormatDateTime("hhmmss", fw::Now());
    const auto designed = std::find(DesignedTableTypes.begin(), DesignedTableTypes.end(), TableKind());
    // The place in the list counts from 0, so "FoxPro" at index 2 becomes kind 1. Reordering
    // DesignedTableTypes would change the numbers handed to the engine.
    const int kind = static_cast<int>(designed - DesignedTableTypes.begin()) - 1;
    const std::int16_t workArea =
        xkCreateNew(edFileName->Text(), alias, kind, static_cast<std::int16_t>(FieldCount()));
    // Without a work area there is nothing to close, so this leaves before the part that ends in
    // xkClose.
    if (workArea <= 0) return false;
    bool created = false;
    try {
        for (int k = 1; k <= FieldCount(); ++k) {
            TxkFieldDef* row = FRows->GetDef(k);
            xkCreateField(row->fldName->Text(), EngineTypeLetter(row->fldType->Text()), row->fldLen->Value(),
                          static_cast<std::int16_t>(row->fldDec->Value()));
        }
        created = xkCreateExec();
    } catch (...) {
        // The work area is closed on failure as well as on success, and the exception goes on to
        // the caller.
        xkClose();
        throw;
    }
    xkClose();
    return created;
}

void TxkTableCreateForm::btnOkClick(fw::TObject*) {
    const fw::TCursor cursor = Cursor();
    SetCursor(fw::crHourGlass);
    // Cleared first, so that a failed attempt after an earlier success does not still report a
    // created table.
    FCreated = false;
    try {
        if (RowsValid()) {
            if (IsStatementKind(TableKind())) {
                CreateByStatement();
                FCreated = true;
            } else if (CreateByEngine()) {
                FCreated = true;
                auto* table = FDataSource ? dynamic_cast<fw::TTable*>(FDataSource->DataSet()) : nullptr;
                // After creation by the engine, a linked table gets only the properties it lacks;
                // a name or database already set is kept.
                if (table) {
                    if (table->DatabaseName().empty())
                        table->SetDatabaseName(fw::ExtractFilePath(edFileName->Text()));
                    if (table->TableName().empty())
                        table->SetTableName(fw::ExtractFileName(edFileName->Text()));
                    if (table->TableType() == fw::ttDefault)
                        table->SetTableType(TableKind() == ParadoxKind ? fw::ttParadox : fw::ttDBase);
                }
            } else {
                fw::MessageDlg("Table creation failed.", fw::mtError, {fw::mbOK}, 0);
            }
        }
    } catch (...) {
        // The cursor is restored on the way out of an exception too, or the hourglass would stay.
        SetCursor(cursor);
        throw;
    }
    SetCursor(cursor);
}

} // namespace vantic
