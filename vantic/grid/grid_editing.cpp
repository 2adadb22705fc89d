// TxkCustomDBGrid: its side of editing. The editor selector is the grid's editor; a cell of a
// check-box or memo column shows its editor as soon as it becomes current; a Boolean field of a
// check-box column takes no typing (a click inverts it, grid_scroll.cpp).
#include "vantic/grid/db_grid.h"
#include "vantic/grid/grid_editors.h"

namespace vantic {

fw::TInplaceEdit* TxkCustomDBGrid::CreateEditor() {
    FSelector = new TxkEditorSelector(this);
    return FSelector;
}

bool TxkCustomDBGrid::CanModifyField(fw::TField* Field) const {
    if (!Field || ReadOnly() || !Options().Contains(fw::dgEditing) || !DataLink()->Active() ||
        DataLink()->ReadOnly() || !Field->CanModify())
        return false;
    const fw::TDBGridColumns* columns = Columns();
    for (int i = 0; i < columns->Count(); ++i)
        if (columns->Items(i)->Field() == Field && columns->Items(i)->ReadOnly()) return false;
    return true;
}

fw::TField* TxkCustomDBGrid::ToggleField() const {
    fw::TField* field = SelectedField();
    const TVanticColumn* column = VanticColumnOf(field);
    if (!column || field->DataType() != fw::ftBoolean || !ColumnKind(column->ColType()).TogglesBoolean)
        return nullptr;
    return CanModifyField(field) ? field : nullptr;
}

void TxkCustomDBGrid::ShEditor() {
    if (!SelectedField()) return;
    SetEditorMode(true);
}

void TxkCustomDBGrid::ShowKindEditor() {
    const TVanticColumn* column = VanticColumnOf(SelectedField());
    if (!column || !Focused()) return;
    const TxkKindEditor editor = ColumnKind(column->ColType()).Editor;
    if ((editor == keCheckBox || editor == keMemo) && CanModifyField(SelectedField())) ShEditor();
}

void TxkCustomDBGrid::ColEnter() {
    inherited::ColEnter();
    ShowKindEditor();
}

bool TxkCustomDBGrid::CanEditAcceptKey(fw::Char Key) {
    if (!inherited::CanEditAcceptKey(Key)) return false;
    const fw::TField* field = SelectedField();
    const TVanticColumn* column = VanticColumnOf(field);
    return !(column && field->DataType() == fw::ftBoolean && ColumnKind(column->ColType()).TogglesBoolean);
}

void TxkCustomDBGrid::UpdateData() {
    // The record is about to be written or left: the memo's text goes into its field first.
    if (FSelector && FSelector->ActiveEditor() == FSelector->Memo()) FSelector->Memo()->WriteBack();
    inherited::UpdateData();
}

void TxkCustomDBGrid::LinkActive(bool Value) {
    inherited::LinkActive(Value);
    if (!Value) FTitlePressed = FTitleDown = FTitleReleased = false;
}

} // namespace vantic
