// The grid's in-place editors. TxkInplaceEdit is the framework grid's text editor (ellipsis
// button, pick list, lookup list) taught the typed columns: a pick-list column offers its pick
// values, a lookup column the data source its column names. TxkEditorSelector is the editor
// object the grid creates; for each cell it loads, it makes the editor the cell's column kind asks
// for active: itself, a check box (TxkGridCheckBox) or a memo (TxkGridMemo), and forwards the
// grid's placing calls to that one. The check box and the memo write the field themselves, and
// pass the keys that move between cells to the grid.
#pragma once

#include "framework/controls/custom_controls.h"
#include "framework/dbctrls/db_grid_inplace_edit.h"
#include "framework/stdctrls/memo.h"
#include "vantic/grid/vantic_column.h"

namespace vantic {

class TxkCustomDBGrid;

// The pick-list popup: typed characters search the lines, with a pause of 2000 ms of fw::Clock
// starting a new search.
using TxkPopupListBox = fw::TDBGridPickList;

class TxkInplaceEdit : public fw::TDBGridInplaceEdit {
    FW_CLASS(TxkInplaceEdit, fw::TDBGridInplaceEdit)

public:
    explicit TxkInplaceEdit(fw::TComponent* AOwner) : fw::TDBGridInplaceEdit(AOwner) {}

protected:
    ~TxkInplaceEdit() override = default;
    fw::TEditStyle StyleFor(const fw::TColumn* Column) const override;
    fw::TStrings* PickItems(const fw::TColumn* Column) const override;
    bool LookupOf(const fw::TColumn* Column, fw::TDBGridLookup& Lookup) const override;
    TxkCustomDBGrid* XkGrid() const;
    TVanticColumn* TypedColumn(const fw::TColumn* Column) const;
};

// A 13 x 13 box with a cross when checked.
class TxkCustomCheckBox : public fw::TCustomControl {
    FW_CLASS(TxkCustomCheckBox, fw::TCustomControl)

public:
    explicit TxkCustomCheckBox(fw::TComponent* AOwner);
    bool Checked() const { return FChecked; }
    void SetChecked(bool Value);
    // A click has changed the box since it was last loaded.
    bool Changed() const { return FChanged; }

protected:
    ~TxkCustomCheckBox() override = default;
    void Paint() override;
    void Click() override;
    void ClearChanged() { FChanged = false; }

private:
    bool FChecked = false;
    bool FChanged = false;
};

// The check box a check-box cell is edited with.
class TxkGridCheckBox : public TxkCustomCheckBox {
    FW_CLASS(TxkGridCheckBox, TxkCustomCheckBox)

public:
    explicit TxkGridCheckBox(fw::TComponent* AOwner);
    void SetGrid(TxkCustomDBGrid* Value) { FGrid = Value; }
    // Shows the field of the grid's current cell with the column's on and off values.
    void Load(fw::TField* Field, const TVanticColumn& Column);

protected:
    ~TxkGridCheckBox() override = default;
    void Click() override;
    void KeyDown(fw::Word& Key, fw::TShiftState Shift) override;
    // Claims the keys that move between cells, which it hands to the grid.
    void WMGetDlgCode(fw::TMessage& Message) override;

private:
    TxkCustomDBGrid* FGrid = nullptr;
    fw::TField* FField = nullptr;
    std::string FOnValue = "True";
    std::string FOffValue = "False";
};

// The memo a memo cell is edited with.
class TxkGridMemo : public fw::TCustomMemo {
    FW_CLASS(TxkGridMemo, fw::TCustomMemo)

public:
    explicit TxkGridMemo(fw::TComponent* AOwner);
    void SetGrid(TxkCustomDBGrid* Value) { FGrid = Value; }
    void Load(fw::TField* Field, bool WantTabs);
    // Writes a changed text into the field when the grid allows editing.
    void WriteBack();

protected:
    ~TxkGridMemo() override = default;
    void KeyDown(fw::Word& Key, fw::TShiftState Shift) override;
    void WMGetDlgCode(fw::TMessage& Message) override;
    // The first change puts the record into edit mode, so the grid writes it back with it.
    void Change() override;

private:
    TxkCustomDBGrid* FGrid = nullptr;
    fw::TField* FField = nullptr;
    bool FLoading = false;
};

class TxkEditorSelector : public TxkInplaceEdit {
    FW_CLASS(TxkEditorSelector, TxkInplaceEdit)

public:
    explicit TxkEditorSelector(fw::TComponent* AOwner);

    // The editor that shows now: this, the check box or the memo.
    fw::TWinControl* ActiveEditor() const { return FActive; }
    TxkGridCheckBox* CheckBox() const { return FCheckBox; }
    TxkGridMemo* Memo() const { return FMemo; }

    void SetParent(fw::TWinControl* AParent) override;
    void Hide() override;
    void Move(const fw::TRect& Loc) override;
    void UpdateLoc(const fw::TRect& Loc) override { Move(Loc); }
    bool PosEqual(const fw::TRect& Rect) const override;
    void Deselect() override;
    void SetFocus() override;
    void Invalidate() override;

protected:
    ~TxkEditorSelector() override = default;
    // Loads the text editor for the cell, then makes the kind's editor active.
    void UpdateContents() override;
    // The grid frees its children, the check box and the memo among them, before this editor.
    void Notification(fw::TComponent* AComponent, fw::TOperation Operation) override;

private:
    // Which editor the current cell's column kind asks for.
    fw::TWinControl* EditorForCell();

    TxkGridCheckBox* FCheckBox;
    TxkGridMemo* FMemo;
    fw::TWinControl* FActive;
};

} // namespace vantic
