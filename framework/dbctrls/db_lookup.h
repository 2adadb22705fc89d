// The lookup controls: a list of the records of a list source that writes the chosen record's key
// into the data field. TDBLookupControl holds what both share: the data side (DataSource,
// DataField), the list side (ListSource, KeyField, ListField with one or more ";"-separated
// fields, ListFieldIndex naming the one the combo shows and searches) and KeyValue, the current
// key. A user's choice writes the key into the data field when there is one (starting an edit),
// and sets KeyValue alone when there is not. The list is read through a link that buffers only
// the rows shown, so a large list source costs no more than a small one.
//
// A DataField naming a lookup field (fkLookup) brings its own list side: the list is the field's
// LookupDataSet, the key its LookupKeyFields and the list field its LookupResultField, and the key
// is read from and written into the field's KeyFields; ListSource, KeyField and ListField are then
// kept but not used. Typed characters search the list field (a string field) incrementally.
#pragma once

#include "framework/controls/custom_controls.h"
#include "framework/data/data_link.h"
#include "framework/forms/popup_window.h"
#include "framework/stdctrls/list_box.h"

#include <vector>

namespace fw {

class TDBLookupControl;

// The link to the list source: tells the control when the list opens, closes or moves.
class TLookupListLink : public TDataLink {
    FW_CLASS(TLookupListLink, TDataLink)

public:
    explicit TLookupListLink(TDBLookupControl* Control) : FControl(Control) {}

protected:
    void ActiveChanged() override;
    void DataSetChanged() override;
    void LayoutChanged() override;

private:
    TDBLookupControl* FControl;
};

class TDBLookupControl : public TCustomControl {
    FW_CLASS(TDBLookupControl, TCustomControl)

public:
    explicit TDBLookupControl(TComponent* AOwner);
    void Destroy() override;

    TDataSource* DataSource() const { return FDataLink->DataSource(); }
    void SetDataSource(TDataSource* Value);
    const String& DataField() const { return FDataFieldName; }
    void SetDataField(const String& Value);
    // The DataField's field; null while the data side is inactive or has no such field.
    TField* Field() const;
    // Whether the DataField is a lookup field that supplies the list side.
    bool LookupMode() const { return FLookupMode; }
    TDataSource* ListSource() const { return FListSource; }
    void SetListSource(TDataSource* Value);
    const String& KeyField() const { return FKeyFieldName; }
    void SetKeyField(const String& Value);
    const String& ListField() const { return FListFieldName; }
    void SetListField(const String& Value);
    int ListFieldIndex() const { return FListFieldIndex; }
    void SetListFieldIndex(int Value);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { FReadOnly = Value; }
    const engine::TValue& KeyValue() const { return FKeyValue; }
    void SetKeyValue(const engine::TValue& Value);
    // The list source's fields the list shows, resolved while it is open.
    const std::vector<TField*>& ListFields() const { return FListFields; }
    bool ListActive() const { return FListActive; }

protected:
    ~TDBLookupControl() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Loaded() override;

    // The key as the user chose it: into the data field (editing the record) or into KeyValue.
    void SelectKeyValue(const engine::TValue& Value);
    // A typed character: the first list record whose list field starts with the text typed so
    // far is chosen; Backspace and Esc start the text again.
    void ProcessSearchKey(Char Key);
    // Makes the list source's record with KeyValue current; false when there is none.
    bool LocateKey();
    // Moves the list source by Distance records and chooses the record it lands on (the record
    // shown, when none is chosen yet).
    void MoveSelection(int Distance);
    // The list's record moved or changed.
    virtual void ListLinkDataChanged() {}
    virtual void KeyValueChanged() {}
    // The list source opened, closed or changed its fields.
    virtual void UpdateListFields();
    // The key of the list's current (or active buffered) record.
    engine::TValue CurrentKey() const;
    // The list side in use: the properties', or the lookup DataField's.
    TDataSource* EffectiveListSource() const { return FListLink->DataSource(); }
    const String& EffectiveKeyField() const { return FEffectiveKeyField; }
    const String& EffectiveListField() const { return FEffectiveListField; }
    bool CanSelect() const;

    TLookupListLink* FListLink;
    TField* FKeyFieldOfList = nullptr;
    TField* FListFieldOfList = nullptr;

private:
    friend class TLookupListLink;
    void DataChanged();
    // Works out the lookup mode from the DataField and points both links accordingly.
    void DataFieldChanged();
    void ListActiveChanged();

    // Its field is the one the key is read from and written to: the DataField's, or the
    // KeyFields of a lookup DataField.
    TFieldDataLink* FDataLink;
    String FDataFieldName;
    bool FLookupMode = false;
    // The list side a lookup DataField brings.
    TDataSource* FLookupSource;
    TDataSource* FListSource = nullptr;
    TIncrementalSearch FSearch{DropDownSearchTime, DropDownSearchLength};
    std::vector<TField*> FListFields;
    String FKeyFieldName;
    String FListFieldName;
    String FEffectiveKeyField;
    String FEffectiveListField;
    int FListFieldIndex = 0;
    engine::TValue FKeyValue;
    bool FListActive = false;
    bool FReadOnly = false;
};

// A list of the list source's records, one row each, the row of KeyValue highlighted. The
// fields of ListField stand in columns. A click or the arrow and page keys choose a record.
class TDBLookupListBox : public TDBLookupControl {
    FW_CLASS(TDBLookupListBox, TDBLookupControl)

public:
    explicit TDBLookupListBox(TComponent* AOwner);
    static void Published(TPublisher<TDBLookupListBox>& P);

    // Rows the height shows.
    int RowCount() const;
    int ItemHeight() const;
    // The row a client point is on; -1 for none.
    int RowAt(int Y) const;
    // The text of a buffered row's column (the list field of that index).
    String RowText(int Row, int Column) const;

protected:
    void Paint() override;
    void Resize() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyPress(Char& Key) override;
    void WMGetDlgCode(TMessage& Message) override;
    void ListLinkDataChanged() override { Invalidate(); }
    void KeyValueChanged() override;
    void UpdateListFields() override;

    void ChooseRow(int Row);

    // A press focuses the list.
    bool FTakesFocus = true;
};

// Asks the control that dropped a list to close it; Accept chooses the list's row.
using TCloseUpEvent = std::function<void(TObject* Sender, bool Accept)>;

// The list a lookup combo (or a grid's editor) drops down: a lookup list in a popup window, with
// no data side. The row under the pointer is chosen as it moves; releasing the button on a row,
// or the popup losing the focus, asks its owner to close it through OnCloseUp.
class TPopupDataList : public TDBLookupListBox {
    FW_CLASS(TPopupDataList, TDBLookupListBox)

public:
    explicit TPopupDataList(TComponent* AOwner);
    void Destroy() override;
    // Shows the list Rows high with its top-left at a screen point.
    void Popup(TPoint ScreenPos, int AWidth, int Rows);
    void PopupAt(const TRect& ScreenBounds);
    void ClosePopup();
    bool PoppedUp() const { return FHost != nullptr; }
    // The height Rows rows take.
    int HeightForRows(int Rows) const { return Rows * ItemHeight() + 4; }
    // Keys and characters from the control that dropped the list.
    void ForwardKey(Word& Key, TShiftState Shift) { KeyDown(Key, Shift); }
    void ForwardChar(Char& Key) { KeyPress(Key); }

    TCloseUpEvent OnCloseUp;

protected:
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    using THost = TPopupHost<TPopupDataList>;
    friend THost;
    void HostGone();
    void HostLostFocus();
    void RequestCloseUp(bool Accept);

    THost* FHost = nullptr;
};

// Shows the list field of the record of KeyValue, with a button that drops the list down. F4 or
// Alt+Down drops it and closes it again; Enter or a click chooses the row, Esc closes it unchosen;
// while it is up the arrows move through the list, otherwise they choose the next record at once.
class TDBLookupComboBox : public TDBLookupControl {
    FW_CLASS(TDBLookupComboBox, TDBLookupControl)

public:
    explicit TDBLookupComboBox(TComponent* AOwner);
    static void Published(TPublisher<TDBLookupComboBox>& P);

    // The list field's display text for KeyValue; empty when the list has no such key.
    const String& Text() const { return FText; }
    int DropDownRows() const { return FDropDownRows; }
    void SetDropDownRows(int Value) { FDropDownRows = Value; }
    int DropDownWidth() const { return FDropDownWidth; }
    void SetDropDownWidth(int Value) { FDropDownWidth = Value; }
    bool ListVisible() const { return FDataList->PoppedUp(); }
    TPopupDataList* DataList() const { return FDataList; }

    virtual void DropDown();
    // Closes the list; Accept chooses the list's row.
    virtual void CloseUp(bool Accept);

    TNotifyEvent OnDropDown;
    TNotifyEvent OnCloseUp;

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyPress(Char& Key) override;
    void WMGetDlgCode(TMessage& Message) override;
    void CMExit(TMessage& Message) override;
    void KeyValueChanged() override;
    void ListLinkDataChanged() override;
    void UpdateListFields() override;

private:
    TRect ButtonRect() const;

    TPopupDataList* FDataList;
    String FText;
    int FDropDownRows = 7;
    int FDropDownWidth = 0;
};

} // namespace fw
