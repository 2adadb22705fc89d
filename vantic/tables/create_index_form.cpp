/*
 * Lets the user describe an index and adds it to the table behind the dialog's data source. Setup
 * must run first: it fills the grid and picks the separator, which from then on also tells Paradox
 * tables from the rest. Marking or dragging rows rebuilds the key expression from the grid. The OK
 * handler takes the table exclusive if needed, adds the index, reports back through the dialog's
 * Tag and NewIndexName, and reopens the table shared.
 */
#include "vantic/tables/create_index_form.h"

#include "engine/dbi.h"
#include "framework/backends/backend.h"
#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"
#include "framework/core/sysutils.h"
#include "framework/data/db_errors.h"
#include "vantic/foundation/table_helpers.h"
#include "vantic/tables/create_index_dialog.h"

#include <algorithm>
#include <cstdio>

namespace vantic {

FW_IMPLEMENT_CLASS(TfrmCreateIndexDlg)

namespace {

const bool Registered = (fw::RegisterClasses({TfrmCreateIndexDlg::StaticClass()}), true);

constexpr int MarkColumn = 0;
constexpr int NameColumn = 1;
constexpr int TypeColumn = 2;
// The mark column is the only record of which fields were picked for the key, so a mark travels
// with its row when the row is dragged.
const std::string KeyMark = "X";
const std::string NotIndexableMark = "*";
constexpr std::size_t TagNameFromField = 32;

// Types not listed here get the not-indexable mark in the grid and cannot be picked by
// double-click; a new field type stays out until it is added.
bool Indexable(fw::TFieldType Type) {
    switch (Type) {
    case fw::ftString:
    case fw::ftSmallint:
    case fw::ftInteger:
    case fw::ftWord:
    case fw::ftBoolean:
    case fw::ftFloat:
    case fw::ftCurrency:
    case fw::ftBCD:
    case fw::ftDate:
    case fw::ftTime:
    case fw::ftDateTime:
        return true;
    default:
        return false;
    }
}

// Copies Text into a descriptor field; a text that does not fit is refused, not cut short.
template <std::size_t N> void CopyInto(char (&Field)[N], const std::string& Text, const char* What) {
    // The size must stay below N to leave room for the closing null: a 32-byte field takes at most
    // 31 characters.
    if (Text.size() >= N) throw fw::Exception(std::string(What) + " is too long");
    std::snprintf(Field, N, "%s", Text.c_str());
}

// Reopens Table shared: the state the form found it in.
void ReopenShared(fw::TTable* Table) {
    Table->Close();
    Table->SetExclusive(false);
    Table->Open();
}

} // namespace

void TfrmCreateIndexDlg::Published(fw::TPublisher<TfrmCreateIndexDlg>& P) {
    using F = TfrmCreateIndexDlg;
    P.Field("Panel1", &F::Panel1);
    P.Field("Label3", &F::Label3);
    P.Field("edExpression", &F::edExpression);
    P.Field("Label4", &F::Label4);
    P.Field("edIndexCond", &F::edIndexCond);
    P.Field("Panel2", &F::Panel2);
    P.Field("Panel3", &F::Panel3);
    P.Field("Panel5", &F::Panel5);
    P.Field("Label1", &F::Label1);
    P.Field("sgFields", &F::sgFields);
    P.Field("Panel4", &F::Panel4);
    P.Field("labTagname", &F::labTagname);
    P.Field("edTagName", &F::edTagName);
    P.Field("GroupBox1", &F::GroupBox1);
    P.Field("cbPrimary", &F::cbPrimary);
    P.Field("cbUnique", &F::cbUnique);
    P.Field("cbMaintained", &F::cbMaintained);
    P.Field("cbDescending", &F::cbDescending);
    P.Field("cbExpressionIndex", &F::cbExpressionIndex);
    P.Field("cbCaseInsensitive", &F::cbCaseInsensitive);
    P.Field("btnOK", &F::btnOK);
    P.Field("btnCancel", &F::btnCancel);
    P.Field("btnHelp", &F::btnHelp);
    P.Field("ProgBar", &F::ProgBar);
    P.Method("edExpressionChange", &F::edExpressionChange);
    P.Method("edTagNameChange", &F::edTagNameChange);
    P.Method("sgFieldsDblClick", &F::sgFieldsDblClick);
    P.Method("sgFieldsRowMoved", &F::sgFieldsRowMoved);
    P.Method("cbMaintainedClick", &F::cbMaintainedClick);
    P.Method("btnOKClick", &F::btnOKClick);
    P.Method("ProgBarMessageChange", &F::ProgBarMessageChange);
}

fw::TTable* TfrmCreateIndexDlg::Table() const {
    return FDataSource ? fw::As<fw::TTable>(FDataSource->DataSet()) : nullptr;
}

bool TfrmCreateIndexDlg::IsParadox() const {
    return FSeparator == ';';
}

void TfrmCreateIndexDlg::Setup(TxkCreateIndexDialog* Dialog) {
    FDialog = Dialog;
    SetCaption(Dialog->Caption());
    btnHelp->SetVisible(Dialog->ShowHelpButton());
    btnHelp->OnClick = Dialog->OnHelpButtonClick;
    FDataSource = Dialog->DataSource();
    FMakeActive = Dialog->MakeActive();
    fw::TTable* table = fw::As<fw::TTable>(FDataSource ? FDataSource->DataSet() : nullptr);
    // Cleared up front so that a cancelled run does not leave the name of an earlier index behind.
    Dialog->SetNewIndexName("");

    fw::TCanvas* canvas = sgFields->Canvas();
    canvas->SetFont(sgFields->Font());
    sgFields->SetCells(MarkColumn, 0, "X");
    sgFields->SetCells(NameColumn, 0, "Field Name");
    sgFields->SetCells(TypeColumn, 0, "Type");
    sgFields->SetDefaultRowHeight(canvas->TextHeight("Xg") + 4);
    sgFields->SetColWidths(MarkColumn, canvas->TextWidth("Xi"));
    sgFields->SetColWidths(NameColumn, canvas->TextWidth("Field NameX"));
    sgFields->SetColWidths(TypeColumn, canvas->TextWidth("Type"));

    const int fields = table ? table->FieldCount() : 0;
    // Row 0 holds the headings, so field i sits in row i + 1; without a table only the headings
    // remain.
    sgFields->SetRowCount(fields + 1);
    std::size_t longestName = 0, longestType = 0;
    for (int i = 0; i < fields; ++i) {
        fw::TField* field = table->Fields(i);
        // Drops the two-letter prefix of the enumerator: ftString is shown as String.
        const std::string type = fw::GetEnumName(field->DataType()).substr(2);
        sgFields->SetCells(MarkColumn, i + 1, Indexable(field->DataType()) ? "" : NotIndexableMark);
        sgFields->SetCells(NameColumn, i + 1, field->FieldName());
        sgFields->SetCells(TypeColumn, i + 1, type);
        longestName = std::max(longestName, field->FieldName().size());
        longestType = std::max(longestType, type.size());
    }
    const int charWidth = canvas->TextWidth("X");
    // The width is estimated as characters times the width of X, with the heading as the minimum:
    // 12 characters at 8 pixels give 96, plus 2 is 98.
    sgFields->SetColWidths(NameColumn,
                           std::max(sgFields->ColWidths(NameColumn), int(longestName) * charWidth) + 2);
    sgFields->SetColWidths(TypeColumn,
                           std::max(sgFields->ColWidths(TypeColumn), int(longestType) * charWidth) + 2);

    const bool paradox = table && xkIsParadox(table);
    cbCaseInsensitive->SetEnabled(paradox);
    // A Paradox index goes through AddIndex, which is given neither a subset condition nor a
    // maintained flag, so those inputs are switched off. Case-insensitive keys are the reverse:
    // only the Paradox branch of AddIndexToTable reads that box.
    if (paradox) {
        edIndexCond->SetEnabled(false);
        edIndexCond->SetColor(fw::clBtnFace);
        cbMaintained->SetEnabled(false);
    }
    FSeparator = paradox ? ';' : '+';
}

void TfrmCreateIndexDlg::sgFieldsDblClick(fw::TObject*) {
    const int row = sgFields->Row();
    if (row < 1 || sgFields->Cells(MarkColumn, row) == NotIndexableMark) {
        fw::MessageBeep(static_cast<unsigned>(-1));
        return;
    }
    sgFields->SetCells(MarkColumn, row, sgFields->Cells(MarkColumn, row) == KeyMark ? "" : KeyMark);
    if (edTagName->Text().empty())
        edTagName->SetText(sgFields->Cells(NameColumn, row).substr(0, TagNameFromField));
    BuildExpression();
    EnableBtnOK();
}

void TfrmCreateIndexDlg::BuildExpression() {
    std::string expression;
    int marked = 0;
    for (int row = 1; row < sgFields->RowCount(); ++row) {
        if (sgFields->Cells(MarkColumn, row) != KeyMark) continue;
        // The count is tested before it is raised, so no separator precedes the first field: NAME
        // and CITY give NAME+CITY, or NAME;CITY for Paradox, and marked ends at 2.
        if (marked++) expression += FSeparator;
        expression += sgFields->Cells(NameColumn, row);
    }
    // Replaces whatever the edit held, including an expression typed by hand.
    edExpression->SetText(expression);
    cbExpressionIndex->SetChecked(marked > 1);
}

void TfrmCreateIndexDlg::EnableBtnOK() {
    btnOK->SetEnabled(!edExpression->Text().empty());
}

void TfrmCreateIndexDlg::sgFieldsRowMoved(fw::TObject*, int, int) {
    BuildExpression();
}

void TfrmCreateIndexDlg::edExpressionChange(fw::TObject*) {
    EnableBtnOK();
}

void TfrmCreateIndexDlg::edTagNameChange(fw::TObject*) {
    EnableBtnOK();
}

void TfrmCreateIndexDlg::cbMaintainedClick(fw::TObject*) {
    if (IsParadox()) return;
    labTagname->SetCaption(cbMaintained->Checked() ? "Index &tag name" : "Index &file name");
}

void TfrmCreateIndexDlg::ProgBarMessageChange(fw::TObject*, std::string NewMessage) {
    if (ProgBar->Progress() == 0) ProgBar->SetCaption(NewMessage);
}

void TfrmCreateIndexDlg::AddIndexToTable(fw::TTable* Table) {
    if (IsParadox()) {
        fw::TIndexOptions options;
        if (cbPrimary->Checked()) options.Include(fw::ixPrimary);
        if (cbUnique->Checked()) options.Include(fw::ixUnique);
        if (cbCaseInsensitive->Checked()) options.Include(fw::ixCaseInsensitive);
        if (cbDescending->Checked()) options.Include(fw::ixDescending);
        Table->AddIndex(edTagName->Text(), edExpression->Text(), options);
        return;
    }
    engine::IDXDesc desc;
    const std::string expression = edExpression->Text();
    desc.bPrimary = cbPrimary->Checked();
    desc.bUnique = cbUnique->Checked();
    desc.bDescending = cbDescending->Checked();
    desc.bCaseInsensitive = false;
    // An expression that is a single identifier, such as NAME, is a plain field index with one key
    // field; NAME+CITY is no identifier, so it becomes an expression index with a field count of
    // 0.
    desc.bExpIdx = !fw::IsValidIdent(expression);
    desc.iFldsInKey = desc.bExpIdx ? 0 : 1;
    // A plain index names its field by number too: the engine keys it by aiKeyFld.
    if (!desc.bExpIdx)
        desc.aiKeyFld[0] = static_cast<std::uint16_t>(Table->FieldByName(expression)->FieldNo());
    CopyInto(desc.szKeyExp, expression, "The index expression");
    // A primary index is treated as maintained whatever the box says, and so takes its name as a
    // tag.
    desc.bMaintained = cbPrimary->Checked() || cbMaintained->Checked();
    if (desc.bMaintained) {
        CopyInto(desc.szTagName, edTagName->Text(), "The tag name");
    } else {
        // The completed name goes back into the edit because btnOKClick reads it there for
        // NewIndexName and SetIndexName.
        if (xkIsDbase(Table) && fw::ExtractFileExt(edTagName->Text()).empty())
            edTagName->SetText(edTagName->Text() + ".MDX");
        CopyInto(desc.szName, edTagName->Text(), "The index file name");
    }
    if (!edIndexCond->Text().empty()) {
        desc.bSubset = true;
        CopyInto(desc.szKeyCond, edIndexCond->Text(), "The subset condition");
    }
    fw::Check(engine::DbiAddIndex(Table->DBHandle(), Table->Handle(), nullptr, nullptr, desc, nullptr));
}

void TfrmCreateIndexDlg::btnOKClick(fw::TObject*) {
    const fw::TCursor cursor = fw::Screen()->Cursor();
    fw::Screen()->SetCursor(fw::crHourGlass);
    try {
        fw::TTable* table = Table();
        // Remembers whether this handler changed the mode, so a table that was already exclusive
        // is neither reopened nor left shared.
        const bool reopened = !table->Exclusive();
        if (reopened) {
            table->Close();
            table->SetExclusive(true);
            try {
                table->Open();
            } catch (...) {
                // A refused exclusive open, for instance while another user has the table, would
                // otherwise leave it closed.
                ReopenShared(table);
                throw;
            }
        }
        const std::string formerIndex = table->IndexName();
        try {
            AddIndexToTable(table);
            // Set only after AddIndexToTable returns; an exception skips both lines, so Execute
            // does not report an index that was not added.
            FDialog->SetTag(1);
            FDialog->SetNewIndexName(edTagName->Text());
        } catch (...) {
            if (reopened) ReopenShared(table);
            throw;
        }
        if (reopened) ReopenShared(table);
        // Brimex tables are put back on the former index when MakeActive is off; the others are
        // switched to the new one when it is on. The remaining two cases leave the active index
        // alone.
        if (xkIsBrimex(table) && !FMakeActive)
            table->SetIndexName(formerIndex);
        else if (!xkIsBrimex(table) && FMakeActive)
            table->SetIndexName(edTagName->Text());
    } catch (...) {
        fw::Screen()->SetCursor(cursor);
        throw;
    }
    fw::Screen()->SetCursor(cursor);
}

} // namespace vantic
