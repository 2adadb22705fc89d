// TDBGridInplaceEdit: the data grid's in-place editor. Besides the text of the cell it offers the
// help its column asks for, chosen each time it is loaded for a cell: an ellipsis button that runs
// the grid's EditButtonClick, a drop-down of the column's PickList, or, over a lookup field, a
// drop-down of the field's LookupDataSet whose choice goes into the field's KeyFields. The button
// is a strip as wide as a vertical scroll bar at the editor's right edge. While a list is down the
// editor keeps the focus and passes the list the keys it does not use itself.
#pragma once

#include "framework/dbctrls/db_lookup.h"
#include "framework/grids/inplace_edit.h"
#include "framework/stdctrls/list_box.h"

namespace fw {

class TColumn;
class TCustomDBGrid;
class TDBGridInplaceEdit;

// What the editor offers for the cell it edits.
FW_ENUM(TEditStyle, Byte,
        {
            esSimple,   // the text alone
            esEllipsis, // a button that runs the grid's EditButtonClick
            esPickList, // a drop-down of the column's PickList
            esDataList, // a drop-down of a lookup field's LookupDataSet
        })

// The pick-list drop-down. Typed characters select the first line that starts with the text
// typed so far (a pause of DropDownSearchTime starts a new text); Backspace and Esc start it again.
// Releasing the button closes the list, choosing the line when the pointer is inside it.
class TDBGridPickList : public TPopupListBox {
    FW_CLASS(TDBGridPickList, TPopupListBox)

public:
    explicit TDBGridPickList(TDBGridInplaceEdit* Editor);

protected:
    void KeyPress(Char& Key) override;
    void ButtonReleased(TPoint P) override;

private:
    TDBGridInplaceEdit* FEditor;
    TIncrementalSearch FSearch{DropDownSearchTime, DropDownSearchLength};
};

// Where a data-list drop-down looks: the dataset, its key and shown fields, and the field of the
// grid's record that takes the chosen key.
struct TDBGridLookup {
    TDataSet* DataSet = nullptr;
    String KeyFields;
    String ResultField;
    TField* Target = nullptr;
};

class TDBGridInplaceEdit : public TInplaceEdit {
    FW_CLASS(TDBGridInplaceEdit, TInplaceEdit)

public:
    explicit TDBGridInplaceEdit(TComponent* AOwner);

    TEditStyle EditStyle() const { return FEditStyle; }
    // The drop-downs, made when a cell first needs them; null before.
    TDBGridPickList* PickList() const { return FPickList; }
    TPopupDataList* DataList() const { return FDataList; }
    bool ListVisible() const;
    // The width of the button strip.
    int ButtonWidth() const { return FButtonWidth; }
    TRect ButtonRect() const;

    // Shows the style's list under the editor (above it when it would pass the bottom of the
    // screen), loaded from the column and the field.
    void DropDown();
    // Closes the list; Accept writes its choice into the field.
    void CloseUp(bool Accept);

protected:
    // What the editor offers for a column; the lines of its pick list; where its data list
    // looks (false when it has none). A grid with columns of its own kinds answers for them.
    virtual TEditStyle StyleFor(const TColumn* Column) const;
    virtual TStrings* PickItems(const TColumn* Column) const;
    virtual bool LookupOf(const TColumn* Column, TDBGridLookup& Lookup) const;
    TCustomDBGrid* DBGrid() const;
    TColumn* SelectedColumn() const;

    void WndProc(TMessage& Message) override;
    void BoundsChanged() override;
    // Chooses the style from the column of the cell, then loads the text.
    void UpdateContents() override;
    void PaintWindow(HDC DC) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void WMGetDlgCode(TMessage& Message) override;
    void WMSetCursor(TMessage& Message) override;
    void WMKillFocus(TMessage& Message) override;
    void CMVisibleChanged(TMessage& Message) override;

private:
    void SetEditStyle(TEditStyle Value);
    bool ListStyle() const { return FEditStyle == esPickList || FEditStyle == esDataList; }
    // Whether the style's list can be shown now (a data list needs its lookup dataset open).
    bool ListActive() const;
    // Alt+Up and Alt+Down open and close the list; Enter and Esc close it.
    void DoDropDownKeys(Word& Key, TShiftState Shift);
    bool OverButton(TPoint P) const { return FEditStyle != esSimple && ButtonRect().Contains(P); }
    // The button is down while the pointer is over it.
    void TrackButton(int X, int Y);
    void StopTracking();
    void EditButtonClick();
    void AcceptPick(const std::string& Value);
    void AcceptKey(const engine::TValue& Value);

    TEditStyle FEditStyle = esSimple;
    int FButtonWidth;
    TDBGridPickList* FPickList = nullptr;
    TPopupDataList* FDataList = nullptr;
    // The list of the style: FPickList, FDataList or null.
    TWinControl* FActiveList = nullptr;
    // Feeds the data list from the lookup dataset while it is down.
    TDataSource* FLookupSource;
    bool FTracking = false;
    bool FPressed = false;
};

} // namespace fw
