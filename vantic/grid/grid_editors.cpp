/*
 * Edits the current grid cell in place with a text editor, a check box or a memo. When a cell is
 * loaded, UpdateContents fills the text editor, EditorForCell loads the control that the column
 * kind asks for, and the previous one is hidden before FActive changes; Hide, Move and the focus
 * calls then act on FActive. The check box and the memo write their field only after the data link
 * has entered edit mode, then copy the field's text into the selector so that both agree. Their
 * key handlers share GridTakes, which decides what the grid gets. Both need their grid, set
 * through the selector's SetParent, before they are loaded.
 */
#include "vantic/grid/grid_editors.h"

#include "framework/core/class_impl.h"
#include "framework/core/keys.h"
#include "framework/core/sysutils.h"
#include "framework/data/data.h"
#include "vantic/foundation/helpers.h"
#include "vantic/grid/column_kinds.h"
#include "vantic/grid/db_grid.h"

namespace vantic {

FW_IMPLEMENT_CLASS(TxkInplaceEdit)
FW_IMPLEMENT_CLASS(TxkCustomCheckBox)
FW_IMPLEMENT_CLASS(TxkGridCheckBox)
FW_IMPLEMENT_CLASS(TxkGridMemo)
FW_IMPLEMENT_CLASS(TxkEditorSelector)

namespace {

constexpr int CheckBoxSize = 13;

// The first value of a ';'-separated list.
std::string FirstValue(const std::string& List) {
    // "Y;Yes" gives "Y", the value written for a click; an empty list gives an empty string.
    const std::vector<std::string> values = fw::SplitFieldNames(List);
    return values.empty() ? std::string() : values.front();
}

// Whether a key goes to the grid, which moves between cells with it; AtStart and AtEnd tell
// whether the caret keys would leave the editor's text.
bool GridTakes(const fw::TCustomDBGrid* Grid, fw::Word Key, fw::TShiftState Shift, bool AtStart, bool AtEnd) {
    // Home, End, Left and Right leave the cell only while the editor is always shown; otherwise
    // they stay with the editor.
    const bool always = Grid->Options().Contains(fw::dgAlwaysShowEditor);
    bool pass = false;
    switch (Key) {
    case fw::VK_ESCAPE:
    case fw::VK_PRIOR:
    case fw::VK_NEXT:
    case fw::VK_UP:
    case fw::VK_DOWN:
        pass = true;
        break;
    case fw::VK_HOME:
    case fw::VK_END:
        pass = always;
        break;
    case fw::VK_LEFT:
        pass = always && AtStart;
        break;
    case fw::VK_RIGHT:
        pass = always && AtEnd;
        break;
    case fw::VK_INSERT:
        // Insert with a modifier stays with the editor, where Ctrl+Insert and Shift+Insert are the
        // usual copy and paste keys.
        pass = Shift.Empty();
        break;
    case fw::VK_TAB:
        pass = Grid->Options().Contains(fw::dgTabs);
        break;
    default:
        break;
    }
    return pass;
}

} // namespace

// ---- TxkInplaceEdit -----------------------------------------------------------------------------

TxkCustomDBGrid* TxkInplaceEdit::XkGrid() const {
    return fw::As<TxkCustomDBGrid>(Grid());
}

TVanticColumn* TxkInplaceEdit::TypedColumn(const fw::TColumn* Column) const {
    return Column ? XkGrid()->VanticColumnOf(Column->Field()) : nullptr;
}

fw::TEditStyle TxkInplaceEdit::StyleFor(const fw::TColumn* Column) const {
    const TVanticColumn* typed = TypedColumn(Column);
    // The typed pick list applies only while the button style is automatic and there are values to
    // offer; an explicit style or an empty list falls through to the framework's choice. A
    // read-only column gets no drop-down button.
    if (typed && typed->ColType() == ctPickList && Column->ButtonStyle() == fw::cbsAuto &&
        typed->PickValues()->Count() > 0)
        return Column->ReadOnly() ? fw::esSimple : fw::esPickList;
    return inherited::StyleFor(Column);
}

fw::TStrings* TxkInplaceEdit::PickItems(const fw::TColumn* Column) const {
    const TVanticColumn* typed = TypedColumn(Column);
    if (typed && typed->ColType() == ctPickList && typed->PickValues()->Count() > 0)
        return typed->PickValues();
    return inherited::PickItems(Column);
}

bool TxkInplaceEdit::LookupOf(const fw::TColumn* Column, fw::TDBGridLookup& Lookup) const {
    // Other column kinds keep the framework's lookup. The data source is found by name among the
    // components of the grid's owner; if it, its data set or either field name is missing, the
    // answer is false and Lookup stays untouched.
    const TVanticColumn* typed = TypedColumn(Column);
    if (!typed || typed->ColType() != ctLookup) return inherited::LookupOf(Column, Lookup);
    const fw::TComponent* owner = XkGrid()->Owner();
    auto* source =
        owner ? dynamic_cast<fw::TDataSource*>(owner->FindComponent(typed->LookupSource())) : nullptr;
    if (!source || !source->DataSet() || typed->LookupField().empty() || typed->LookupDisplay().empty())
        return false;
    Lookup.DataSet = source->DataSet();
    Lookup.KeyFields = typed->LookupField();
    Lookup.ResultField = typed->LookupDisplay();
    Lookup.Target = Column->Field();
    return true;
}

// ---- TxkCustomCheckBox --------------------------------------------------------------------------

TxkCustomCheckBox::TxkCustomCheckBox(fw::TComponent* AOwner) : fw::TCustomControl(AOwner) {
    SetBounds(0, 0, CheckBoxSize, CheckBoxSize);
}

void TxkCustomCheckBox::SetChecked(bool Value) {
    if (Value == FChecked) return;
    FChecked = Value;
    Invalidate();
}

void TxkCustomCheckBox::Click() {
    // The state flips before the inherited click runs, so whatever that call triggers already sees
    // the new value.
    SetChecked(!FChecked);
    FChanged = true;
    inherited::Click();
}

void TxkCustomCheckBox::Paint() {
    fw::TCanvas* canvas = Canvas();
    canvas->Brush()->SetStyle(fw::bsSolid);
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(ClientRect());
    canvas->SetFont(Font());
    // The box is centred across the width but starts at a fixed height. With an "X" 7 pixels wide
    // in a cell 40 wide, side is 9 and left is (40 - 9) / 2 = 15.
    const int side = canvas->TextWidth("X") + 2;
    const int left = (Width() - side) / 2;
    const int top = 4;
    canvas->Pen()->SetColor(fw::clBlack);
    canvas->Brush()->SetColor(fw::clWindow);
    canvas->Rectangle(left - 1, top - 1, left + side + 1, top + side + 1);
    if (!FChecked) return;
    // Three strokes per diagonal, each shifted one pixel sideways, make the cross thicker.
    for (int d = -1; d <= 1; ++d) {
        canvas->MoveTo(left + d + 1, top);
        canvas->LineTo(left + side + d - 1, top + side);
        canvas->MoveTo(left + side + d - 2, top);
        canvas->LineTo(left + d, top + side);
    }
}

// ---- TxkGridCheckBox ----------------------------------------------------------------------------

TxkGridCheckBox::TxkGridCheckBox(fw::TComponent* AOwner) : TxkCustomCheckBox(AOwner) {
    SetTabStop(false);
    SetVisible(false);
}

void TxkGridCheckBox::Load(fw::TField* Field, const TVanticColumn& Column) {
    FField = Field;
    FOnValue = Column.CheckOnValue().empty() ? "True" : Column.CheckOnValue();
    FOffValue = Column.CheckOffValue().empty() ? "False" : Column.CheckOffValue();
    // A Boolean field gives its state directly; any other field counts as checked when its text
    // matches the on value.
    SetChecked(Field->DataType() == fw::ftBoolean ? Field->AsBoolean()
                                                  : xkValueMatch(FOnValue, Field->AsString()));
    // Forgets a click made on a previously loaded cell.
    ClearChanged();
}

void TxkGridCheckBox::Click() {
    // Edit mode is entered before the box flips, so a refused edit leaves the box showing the
    // field's value.
    if (!FGrid || !FField || !FGrid->CanModifyField(FField) || !FGrid->DataLink()->Edit()) return;
    inherited::Click();
    if (FField->DataType() == fw::ftBoolean)
        FField->SetAsBoolean(Checked());
    else
        FField->SetText(FirstValue(Checked() ? FOnValue : FOffValue));
    FGrid->EditorSelector()->SetText(FField->Text());
}

void TxkGridCheckBox::KeyDown(fw::Word& Key, fw::TShiftState Shift) {
    // The box has no caret, so both ends count as reached and Left and Right can leave it.
    if (FGrid && GridTakes(FGrid, Key, Shift, true, true)) {
        // The grid handles the key first; zeroing it afterwards marks it as used up.
        FGrid->KeyDown(Key, Shift);
        Key = 0;
        return;
    }
    inherited::KeyDown(Key, Shift);
}

void TxkGridCheckBox::WMGetDlgCode(fw::TMessage& Message) {
    inherited::WMGetDlgCode(Message);
    // Without this flag a dialog would use the arrow keys to move between its controls, and they
    // would not arrive in KeyDown.
    Message.Result |= fw::DLGC_WANTARROWS;
    if (FGrid && FGrid->Options().Contains(fw::dgTabs)) Message.Result |= fw::DLGC_WANTTAB;
}

// ---- TxkGridMemo --------------------------------------------------------------------------------

TxkGridMemo::TxkGridMemo(fw::TComponent* AOwner) : fw::TCustomMemo(AOwner) {
    SetBorderStyle(fw::bsNone);
    SetCtl3D(false);
    SetTabStop(false);
    SetVisible(false);
}

void TxkGridMemo::Load(fw::TField* Field, bool WantTabs) {
    FField = Field;
    SetWantTabs(WantTabs);
    SetReadOnly(!FGrid->CanModifyField(Field));
    // Guards Change while the text is set: merely showing a memo must not put the record into edit
    // mode.
    FLoading = true;
    SetText(Field->AsString());
    FLoading = false;
    SetModified(false);
}

void TxkGridMemo::Change() {
    inherited::Change();
    if (!FLoading && FField && FGrid->CanModifyField(FField)) FGrid->DataLink()->Edit();
}

void TxkGridMemo::WriteBack() {
    if (!FField || !Modified()) return;
    // Cleared before the write, so a call arriving during it finds nothing to do.
    SetModified(false);
    if (!FGrid->CanModifyField(FField) || !FGrid->DataLink()->Edit()) return;
    FField->SetAsString(Text());
    // The text editor behind the memo follows, so the grid does not write its old text back.
    FGrid->EditorSelector()->SetText(FField->Text());
}

void TxkGridMemo::WMGetDlgCode(fw::TMessage& Message) {
    inherited::WMGetDlgCode(Message);
    if (FGrid && FGrid->Options().Contains(fw::dgTabs)) Message.Result |= fw::DLGC_WANTTAB;
}

void TxkGridMemo::KeyDown(fw::Word& Key, fw::TShiftState Shift) {
    const int length = static_cast<int>(Text().size());
    // A selection at the start keeps Left in the memo, where it collapses the selection first.
    const bool atStart = SelStart() == 0 && SelLength() == 0;
    const bool atEnd = SelStart() == length;
    // A memo that wants tabs keeps Tab even when the grid has dgTabs.
    const bool tabForMemo = Key == fw::VK_TAB && WantTabs();
    if (FGrid && !tabForMemo && GridTakes(FGrid, Key, Shift, atStart, atEnd)) {
        FGrid->KeyDown(Key, Shift);
        Key = 0;
        return;
    }
    inherited::KeyDown(Key, Shift);
}

// ---- TxkEditorSelector --------------------------------------------------------------------------

TxkEditorSelector::TxkEditorSelector(fw::TComponent* AOwner)
    : TxkInplaceEdit(AOwner), FCheckBox(new TxkGridCheckBox(this)), FMemo(new TxkGridMemo(this)),
      FActive(this) {}

void TxkEditorSelector::SetParent(fw::TWinControl* AParent) {
    // The check box and the memo become children of the grid beside this editor, not inside it.
    // Either pointer may be null once Notification has seen it removed.
    inherited::SetParent(AParent);
    auto* grid = dynamic_cast<TxkCustomDBGrid*>(AParent);
    for (fw::TWinControl* editor :
         {static_cast<fw::TWinControl*>(FCheckBox), static_cast<fw::TWinControl*>(FMemo)})
        if (editor) editor->SetParent(AParent);
    if (FCheckBox) FCheckBox->SetGrid(grid);
    if (FMemo) FMemo->SetGrid(grid);
}

void TxkEditorSelector::Notification(fw::TComponent* AComponent, fw::TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    if (Operation != fw::opRemove || (AComponent != FCheckBox && AComponent != FMemo)) return;
    // FActive falls back to the text editor before the pointer is cleared, so later forwarded
    // calls do not reach a freed control.
    if (AComponent == FActive) FActive = this;
    if (AComponent == FCheckBox) FCheckBox = nullptr;
    if (AComponent == FMemo) FMemo = nullptr;
}

// Choosing also loads: the returned check box or memo already shows the current field. A memo
// column over a field that is not a memo field keeps the text editor.
fw::TWinControl* TxkEditorSelector::EditorForCell() {
    TxkCustomDBGrid* grid = XkGrid();
    fw::TField* field = grid->SelectedField();
    const TVanticColumn* typed = grid->VanticColumnOf(field);
    if (!typed) return this;
    switch (ColumnKind(typed->ColType()).Editor) {
    case keCheckBox:
        FCheckBox->Load(field, *typed);
        return FCheckBox;
    case keMemo:
        if (field->DataType() != fw::ftMemo) return this;
        FMemo->Load(field, typed->WantTabs());
        return FMemo;
    default:
        return this;
    }
}

void TxkEditorSelector::UpdateContents() {
    inherited::UpdateContents();
    fw::TWinControl* wanted = EditorForCell();
    // With the same editor still wanted, its contents are already refreshed and nothing needs
    // hiding.
    if (wanted == FActive) return;
    // The editor that was active goes, with its text.
    Hide();
    FActive = wanted;
}

void TxkEditorSelector::Hide() {
    // Runs before the visibility test, so changed text is written even from a memo that is not
    // showing.
    if (FActive == FMemo) FMemo->WriteBack();
    if (FActive == this) {
        inherited::Hide();
        return;
    }
    if (!FActive->Visible()) return;
    // Focus returns to the grid before the control disappears, so the keyboard stays with the
    // grid.
    if (FActive->Focused() && Grid()->CanFocus()) Grid()->SetFocus();
    FActive->SetVisible(false);
}

void TxkEditorSelector::Move(const fw::TRect& Loc) {
    if (FActive == this) {
        inherited::Move(Loc);
        return;
    }
    FActive->SetBoundsRect(Loc);
    FActive->SetVisible(true);
    // Focus is taken only from the grid itself; placing the editor while another control has focus
    // leaves that control alone.
    if (Grid()->Focused()) FActive->SetFocus();
}

bool TxkEditorSelector::PosEqual(const fw::TRect& Rect) const {
    return FActive == this ? inherited::PosEqual(Rect) : FActive->BoundsRect() == Rect;
}

void TxkEditorSelector::Deselect() {
    if (FActive == this) inherited::Deselect();
}

void TxkEditorSelector::SetFocus() {
    if (FActive == this)
        inherited::SetFocus();
    else if (FActive->Visible())
        FActive->SetFocus();
}

void TxkEditorSelector::Invalidate() {
    if (FActive == this)
        inherited::Invalidate();
    else
        FActive->Invalidate();
}

} // namespace vantic
