// The data grid's design-time editors: the columns editor (the collection editor with "Add All
// Fields", one column per field of the grid's dataset, and "Restore Defaults", which gives the
// columns back to the grid to follow its fields), the property editor of Columns that opens it,
// and the grid's component editor, whose one verb opens it too.
#pragma once

#include "framework/dbctrls/db_grid_columns.h"
#include "framework/designer/collection_editor.h"
#include "framework/designer/component_editor.h"

namespace fw {

class TDataSet;

class TDBGridColumnsEditor : public TCollectionEditor {
    FW_CLASS(TDBGridColumnsEditor, TCollectionEditor)

public:
    TDBGridColumnsEditor(TFormDesigner* ADesigner, TComponent* Component, TDBGridColumns* Columns,
                         const String& PropertyName);

    TDBGridColumns* Columns() const { return static_cast<TDBGridColumns*>(Collection()); }
    // Customised columns are kept or replaced as the user answers; Cancel leaves them.
    void AddAllFields();
    void RestoreDefaults();

protected:
    TCollectionItem* AddItem() override;
    void UpdateButtons() override;

private:
    // The grid's dataset when it has fields to make columns of, else nullptr.
    TDataSet* FieldSource() const;

    TButton* FAddAllFieldsButton;
    TButton* FRestoreDefaultsButton;
};

class TDBGridColumnsProperty : public TCollectionProperty {
public:
    using TCollectionProperty::TCollectionProperty;

protected:
    TCollectionEditor* CreateEditorWindow(TComponent* Component, TCollection* Collection) override;
};

// Verb 0, "Columns Editor...", runs the editor of the grid's published Columns property.
class TDBGridEditor : public TDefaultEditor {
public:
    using TDefaultEditor::TDefaultEditor;
    void ExecuteVerb(int Index) override;
    String GetVerb(int Index) override;
    int GetVerbCount() override;
};

} // namespace fw
