// TCustomListBox and TListBox: a bordered list of lines with a selection, drawn by the control
// itself (lbStandard) or by its owner (OnDrawItem, with OnMeasureItem for variable heights). A
// vertical scroll bar appears when the lines do not fit. A user's change of the selection, by mouse
// or keys, raises Click; setting ItemIndex in code does not. Typing selects the next line that
// starts with what was typed within the incremental-search time.
//
// TPopupListBox is the drop-down variant: it shows as a top-level popup window below a control and
// sends what the user picks back through OnPicked.
#pragma once

#include "framework/forms/popup_window.h"

#include "framework/controls/custom_controls.h"
#include "framework/core/strings.h"
#include "framework/stdctrls/scroll_bar_part.h"

#include <vector>

namespace fw {

class TCustomForm;

FW_ENUM(TListBoxStyle, Byte,
        {
            lbStandard,
            lbOwnerDrawFixed,    // the owner draws lines of ItemHeight
            lbOwnerDrawVariable, // the owner draws lines OnMeasureItem sizes
        })

enum TOwnerDrawStateMember : Byte {
    odSelected,
    odGrayed,
    odDisabled,
    odChecked,
    odFocused,
    odDefault,
    odComboBoxEdit, // the edit part of a combo box, not a line of its list
};
using TOwnerDrawState = TSet<TOwnerDrawStateMember>;

using TDrawItemEvent =
    std::function<void(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State)>;
using TMeasureItemEvent = std::function<void(TWinControl* Control, int Index, int& Height)>;

// How long typed characters keep adding to one incremental search, in milliseconds.
inline constexpr Cardinal IncrementalSearchTime = 500;
// The search of drop-down and lookup lists: a longer pause, and a text of at most 32 characters.
inline constexpr Cardinal DropDownSearchTime = 2000;
inline constexpr std::size_t DropDownSearchLength = 32;

// Typed characters gathered into one search text while each comes within Pause milliseconds of
// the last; a longer pause starts a new text. A text of MaxLength characters (0: no limit) takes
// no more.
class TIncrementalSearch {
public:
    explicit TIncrementalSearch(Cardinal Pause = IncrementalSearchTime, std::size_t MaxLength = 0)
        : FPause(Pause), FMaxLength(MaxLength) {}

    // The text a search after Key looks for; it becomes the kept text only through SetText.
    std::string Extended(Char Key);
    const std::string& Text() const { return FText; }
    void SetText(const std::string& Value) { FText = Value; }
    void Clear() { FText.clear(); }

    // The list box's rule: a first character moves on past Current to the next line starting
    // with it, later ones keep matching from Current. The line found, or -1.
    int Find(const TStrings* Items, int Current, Char Key);
    // The first line that starts with the text after Key; -1 when none does.
    int FindFirst(const TStrings* Items, Char Key);

private:
    Cardinal FPause;
    std::size_t FMaxLength;
    std::string FText;
    Cardinal FTime = 0;
};

class TCustomListBox : public TCustomControl {
    FW_CLASS(TCustomListBox, TCustomControl)

public:
    explicit TCustomListBox(TComponent* AOwner);

    TStrings* Items() const { return FItems; }
    void SetItems(TStrings* Value) { FItems->Assign(Value); }
    void Clear() { FItems->Clear(); }
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int Value);
    // lbStandard lines are as high as the font's text; owner-drawn ones as high as set.
    int ItemHeight();
    void SetItemHeight(int Value);
    bool IntegralHeight() const { return FIntegralHeight; }
    void SetIntegralHeight(bool Value);
    bool Sorted() const { return FItems->Sorted(); }
    void SetSorted(bool Value) { FItems->SetSorted(Value); }
    int TopIndex() const { return FTopIndex; }
    void SetTopIndex(int Value);
    TListBoxStyle Style() const { return FStyle; }
    void SetStyle(TListBoxStyle Value);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value);

    bool MultiSelect() const { return FMultiSelect; }
    void SetMultiSelect(bool Value);
    // With MultiSelect: Ctrl toggles a line and Shift extends from the anchor; without
    // ExtendedSelect a plain click toggles.
    bool ExtendedSelect() const { return FExtendedSelect; }
    void SetExtendedSelect(bool Value) { FExtendedSelect = Value; }
    bool Selected(int Index) const;
    void SetSelected(int Index, bool Value);
    int SelCount() const;

    // The line at P (client coordinates); with Existing -1 past the last line, otherwise the
    // line P would be.
    int ItemAtPos(TPoint P, bool Existing);
    TRect ItemRect(int Index);
    // The lines seen whole in the list's area.
    int VisibleItemCount();
    void MakeVisible(int Index);
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

    TDrawItemEvent OnDrawItem;
    TMeasureItemEvent OnMeasureItem;

protected:
    ~TCustomListBox() override;

    virtual void DrawItem(int Index, TRect Rect, TOwnerDrawState State);
    virtual void MeasureItem(int Index, int& Height);
    void Paint() override;

    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyPress(Char& Key) override;
    void Dispatch(TMessage& Message) override;
    void WMGetDlgCode(TMessage& Message) override;
    bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
    bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;
    virtual void WMVScroll(TMessage& Message);
    void CMFontChanged(TMessage& Message) override;
    void CMEnabledChanged(TMessage& Message) override;
    void DoEnter() override;
    void DoExit() override;
    void Loaded() override;

    // The user moved the selection to Index (keys, clicks, drags); raises Click when it changed.
    void SelectByUser(int Index, TShiftState Shift);
    // The area the lines are drawn in: inside the border, left of the scroll bar.
    TRect ItemArea();
    TRect ScrollBarRect();
    bool ScrollBarShown();
    // The frame's width: 2 for the sunken 3-D border, 1 for a flat one.
    int BorderWidth() const;

private:
    void ItemsChanged(TObject* Sender);
    int LineHeight(int Index);
    void UpdateScrollBar();

    TStringList* FItems;
    std::vector<bool> FSelected;
    int FItemIndex = -1;
    int FAnchor = -1;
    int FItemHeight = 16;
    int FTopIndex = 0;
    bool FIntegralHeight = false;
    bool FMultiSelect = false;
    bool FExtendedSelect = true;
    TListBoxStyle FStyle = lbStandard;
    TBorderStyle FBorderStyle = bsSingle;
    TScrollBarPart FScrollBar{SB_VERT};
    TIncrementalSearch FSearch;
};

class TListBox : public TCustomListBox {
    FW_CLASS(TListBox, TCustomListBox)

public:
    explicit TListBox(TComponent* AOwner) : TCustomListBox(AOwner) {}
    static void Published(TPublisher<TListBox>& P);
};

// The drop-down list: a list box in a borderless top-level window that stays on top and never
// takes the focus from the control that dropped it, which forwards its keys with ForwardKey.
class TPopupListBox : public TCustomListBox {
    FW_CLASS(TPopupListBox, TCustomListBox)

public:
    explicit TPopupListBox(TComponent* AOwner);
    void Destroy() override;

    // Shows the list with its top-left at a screen point, Width wide and Rows lines high.
    void Popup(TPoint ScreenPos, int AWidth, int Rows);
    // Shows the list over a rectangle of the screen.
    void PopupAt(const TRect& ScreenBounds);
    void ClosePopup();
    bool PoppedUp() const;
    // Keys from the control that dropped the list: arrows and pages move the selection, Enter
    // picks it, Esc closes.
    void ForwardKey(Word Key, TShiftState Shift);

    // The user picked the line (a click or Enter).
    TNotifyEvent OnPicked;
    // The list closed, picked or not.
    TNotifyEvent OnClosed;

protected:
    void CreateParams(TCreateParams& Params) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    // The left button went up at P (client coordinates) while the list is up, not over its
    // scroll bar: picks the line under P.
    virtual void ButtonReleased(TPoint P);
    void Pick();

private:
    using THost = TPopupHost<TPopupListBox>;
    friend THost;
    void HostGone();
    void HostLostFocus();

    THost* FHost = nullptr;
};

} // namespace fw
