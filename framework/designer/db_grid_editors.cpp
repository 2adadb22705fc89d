/*
 * Extends the collection window with two commands for grid columns and ties it to the Columns
 * property and the grid's context menu. The menu verb looks up the property's editor, whose Edit
 * opens the window or brings the existing one forward. Both commands check that the collection is
 * still alive, alter the columns and finish in Changed, which informs the designer and relists
 * them.
 */
#include "framework/designer/db_grid_editors.h"

#include "framework/core/class_impl.h"
#include "framework/core/sysutils.h"
#include "framework/data/dataset.h"
#include "framework/dbctrls/db_grid.h"
#include "framework/designer/property_registry.h"
#include "framework/dialogs/dialogs.h"
#include "framework/stdctrls/button.h"

namespace fw {

// ---- TDBGridColumnsEditor ---------------------------------------------------------------------

FW_IMPLEMENT_CLASS(TDBGridColumnsEditor)

TDBGridColumnsEditor::TDBGridColumnsEditor(TFormDesigner* ADesigner, TComponent* Component,
                                           TDBGridColumns* Columns, const String& PropertyName)
    : TCollectionEditor(ADesigner, Component, Columns, PropertyName) {
    // UpdateButtons dereferences both button pointers, so it must not run until this constructor
    // has set them; the first Refresh comes afterwards, from ShowCollectionEditor.
    FAddAllFieldsButton =
        AddButton("AddAllFieldsButton", "Add A&ll Fields", [this](TObject*) { AddAllFields(); });
    FRestoreDefaultsButton =
        AddButton("RestoreDefaultsButton", "&Restore Defaults", [this](TObject*) { RestoreDefaults(); });
}

TDataSet* TDBGridColumnsEditor::FieldSource() const {
    const TCustomDBGrid* grid = Columns() ? Columns()->Grid() : nullptr;
    // A missing grid, data source or dataset gives nullptr, just as a dataset without fields does.
    TDataSet* dataSet = grid && grid->DataSource() ? grid->DataSource()->DataSet() : nullptr;
    return dataSet && dataSet->FieldCount() > 0 ? dataSet : nullptr;
}

void TDBGridColumnsEditor::AddAllFields() {
    // Checked again on the click, because the dataset may have changed since the button was last
    // enabled.
    TDataSet* dataSet = CollectionAlive() ? FieldSource() : nullptr;
    if (!dataSet) return;
    TDBGridColumns* columns = Columns();
    bool replace = true;
    // Default or empty columns are replaced without asking. Answering No keeps the present columns
    // and appends one for each field: two kept and three fields make five.
    if (columns->State() == csCustomized && columns->Count() > 0) {
        const int answer = MessageDlg("Delete existing columns?", mtConfirmation, mbYesNoCancel, 0);
        if (answer == mrCancel) return;
        replace = answer == mrYes;
    }
    TColumn* first = nullptr;
    // Each BeginUpdate needs its EndUpdate, so the handler below ends the update before passing an
    // error on.
    columns->BeginUpdate();
    try {
        if (replace) columns->Clear();
        for (int i = 0; i < dataSet->FieldCount(); ++i) {
            TColumn* column = columns->Add();
            column->SetFieldName(dataSet->Fields(i)->FieldName());
            if (!first) first = column;
        }
    } catch (...) {
        columns->EndUpdate();
        throw;
    }
    columns->EndUpdate();
    Changed(first);
}

void TDBGridColumnsEditor::RestoreDefaults() {
    if (!CollectionAlive()) return;
    Columns()->SetState(csDefault);
    Changed(nullptr);
}

TCollectionItem* TDBGridColumnsEditor::AddItem() {
    return Columns()->Add();
}

void TDBGridColumnsEditor::UpdateButtons() {
    inherited::UpdateButtons();
    FAddAllFieldsButton->SetEnabled(FieldSource());
    // Needs a live collection, since Columns() is dereferenced here; Refresh and SelectItem check
    // for one first.
    FRestoreDefaultsButton->SetEnabled(Columns()->State() == csCustomized);
}

// ---- TDBGridColumnsProperty -------------------------------------------------------------------

TCollectionEditor* TDBGridColumnsProperty::CreateEditorWindow(TComponent* Component,
                                                              TCollection* Collection) {
    return new TDBGridColumnsEditor(Designer(), Component, As<TDBGridColumns>(Collection), GetName());
}

// ---- TDBGridEditor ----------------------------------------------------------------------------

void TDBGridEditor::ExecuteVerb(int Index) {
    if (Index != 0) return;
    // Going through the property's own editor keeps to one window per collection, which
    // constructing a window here would bypass.
    for (auto& editor : GetComponentProperties({Component()}, Designer()))
        if (SameText(editor->GetName(), "Columns")) {
            editor->Edit();
            return;
        }
}

String TDBGridEditor::GetVerb(int Index) {
    return Index == 0 ? "Columns Editor..." : String();
}

int TDBGridEditor::GetVerbCount() {
    return 1;
}

} // namespace fw
