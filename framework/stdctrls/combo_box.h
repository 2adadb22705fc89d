// TCustomComboBox and TComboBox: an edit field or a fixed selection with a button that drops a
// list of Items down as a top-level popup. csDropDown edits its text, csDropDownList only picks,
// csSimple shows its list always under the edit, and the owner-draw styles pick lines the owner
// draws. A user's pick (mouse, arrows, typing) raises Click and then Change (OnChange), as typing
// into the edit raises Change; setting ItemIndex or Text in code raises neither.
//
// Keys: Alt+Down, Alt+Up and F4 drop the list down and close it; while it is down the arrows move
// in it, Enter picks and Esc closes. Otherwise the arrows, Home, End and the page keys move the
// selection, and typed characters select the next line that starts with them.
#pragma once

#include "framework/stdctrls/list_box.h"

namespace fw {

class TCustomEdit;

FW_ENUM(TComboBoxStyle, Byte,
        {
            csDropDown,
            csSimple,
            csDropDownList,
            csOwnerDrawFixed,
            csOwnerDrawVariable,
        })

class TCustomComboBox : public TCustomControl {
    FW_CLASS(TCustomComboBox, TCustomControl)

public:
    explicit TCustomComboBox(TComponent* AOwner);
    void Destroy() override;

    TStrings* Items() const { return FItems; }
    void SetItems(TStrings* Value) { FItems->Assign(Value); }
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int Value);
    // Writing selects the line with that text (none for a text no line has); csDropDown and
    // csSimple keep any text in their edit.
    void SetText(const TCaption& Value) override;
    TComboBoxStyle Style() const { return FStyle; }
    void SetStyle(TComboBoxStyle Value);
    bool Sorted() const { return FItems->Sorted(); }
    void SetSorted(bool Value) { FItems->SetSorted(Value); }
    int DropDownCount() const { return FDropDownCount; }
    void SetDropDownCount(int Value) { FDropDownCount = Value; }
    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int Value);
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int Value);
    bool DroppedDown() const;
    void SetDroppedDown(bool Value);
    // The edit part of csDropDown and csSimple; nullptr for the other styles.
    TCustomEdit* EditControl() const { return FEdit; }
    // The drop-down list (shown only while DroppedDown); csSimple's list is always shown.
    TCustomListBox* ListControl() const;
    void SelectAll();

    TNotifyEvent OnChange;
    TNotifyEvent OnDropDown;
    TNotifyEvent OnCloseUp;
    TDrawItemEvent OnDrawItem;
    TMeasureItemEvent OnMeasureItem;

protected:
    ~TCustomComboBox() override;

    virtual void Change();
    virtual void DropDown();
    virtual void CloseUp();
    virtual void DrawItem(int Index, TRect Rect, TOwnerDrawState State);
    virtual void MeasureItem(int Index, int& Height);

    void Paint() override;
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyPress(Char& Key) override;
    void WMGetDlgCode(TMessage& Message) override;
    void WMSetFocus(TMessage& Message) override;
    void CMExit(TMessage& Message) override;
    void CMFontChanged(TMessage& Message) override;
    void CMEnabledChanged(TMessage& Message) override;
    void DoEnter() override;
    void DoExit() override;

private:
    class TComboEdit;
    friend class TComboEdit;

    bool HasEdit() const { return FStyle == csDropDown || FStyle == csSimple; }
    bool OwnerDraw() const { return FStyle == csOwnerDrawFixed || FStyle == csOwnerDrawVariable; }
    bool HasFocus() const;
    int EditHeight() const { return FItemHeight + 8; }
    TRect ButtonRect() const;
    void ItemsChanged(TObject* Sender);
    void UpdateParts();
    void ShowSelectionText();
    void SelectByUser(int Index);
    void ListPicked(TObject* Sender);
    void EditChanged();
    void SetupList(TCustomListBox* List);

    TStringList* FItems;
    TCustomEdit* FEdit = nullptr;
    TPopupListBox* FDropList;
    TCustomListBox* FSimpleList = nullptr;
    int FItemIndex = -1;
    TComboBoxStyle FStyle = csDropDown;
    int FDropDownCount = 8;
    int FItemHeight = 13;
    int FMaxLength = 0;
    bool FSettingText = false;
    TIncrementalSearch FSearch;
};

class TComboBox : public TCustomComboBox {
    FW_CLASS(TComboBox, TCustomComboBox)

public:
    explicit TComboBox(TComponent* AOwner) : TCustomComboBox(AOwner) {}
    static void Published(TPublisher<TComboBox>& P);
};

} // namespace fw
