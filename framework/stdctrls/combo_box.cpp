/*
 * Joins a field, a popup list and, depending on the style, an edit or a fixed list into one
 * control. FItems, FItemIndex and FText hold the truth, and the parts are brought into line with
 * them. Choices by the user, from keys, either list or a typed letter, go through SelectByUser,
 * which raises Click and Change; typing in the edit goes through EditChanged. Values set by code
 * take SetItemIndex or SetText and raise neither. UpdateParts must run after each change of style,
 * because other methods test the part pointers to see what exists.
 */
#include "framework/stdctrls/combo_box.h"

#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"
#include "framework/core/keys.h"
#include "framework/graphics/edges.h"
#include "framework/stdctrls/edit.h"
#include "framework/stdctrls/published_controls.h"

#include <algorithm>

namespace fw {

FW_IMPLEMENT_CLASS(TCustomComboBox)
FW_IMPLEMENT_CLASS(TComboBox)

namespace {
const bool Registered = (RegisterClasses({TComboBox::StaticClass()}), true);
// Thickness of the sunken frame; the button, the edit and the drawn field are all inset by it.
constexpr int Border = 2;
} // namespace

// The edit part: its keys go through the combo box's own key methods first, so a subclass of the
// combo sees, changes or swallows them before its key events fire and the edit gets what is left;
// the drop-down keys work that way too. The user's typing reaches the combo as a change.
class TCustomComboBox::TComboEdit : public TEdit {
public:
    explicit TComboEdit(TCustomComboBox* Combo) : TEdit(Combo), FCombo(Combo) {
        // The combo draws the frame and is itself the tab stop, so the edit has neither.
        SetBorderStyle(bsNone);
        SetTabStop(false);
        OnChange = [this](TObject*) { FCombo->EditChanged(); };
    }

protected:
    void KeyDown(Word& Key, TShiftState Shift) override {
        FCombo->KeyDown(Key, Shift);
        if (Key) TEdit::KeyDown(Key, Shift);
    }
    void KeyPress(Char& Key) override {
        FCombo->KeyPress(Key);
        if (Key) TEdit::KeyPress(Key);
    }
    void KeyUp(Word& Key, TShiftState Shift) override {
        FCombo->KeyUp(Key, Shift);
        if (Key) TEdit::KeyUp(Key, Shift);
    }
    void WMGetDlgCode(TMessage& Message) override {
        TEdit::WMGetDlgCode(Message);
        // While the list is down the edit claims every key, so that Enter and Esc come to KeyDown
        // and the list instead of the form's default and cancel buttons.
        if (FCombo->DroppedDown()) Message.Result |= LRESULT{DLGC_WANTALLKEYS};
    }

private:
    TCustomComboBox* FCombo;
};

// The items and the popup list must exist before UpdateParts and SetBounds, which use both. The
// combo deletes FItems itself, while the list is given the combo as its owner.
TCustomComboBox::TCustomComboBox(TComponent* AOwner)
    : TCustomControl(AOwner), FItems(new TStringList), FDropList(new TPopupListBox(this)) {
    FControlStyle = {csCaptureMouse, csSetCaption, csDoubleClicks, csFixedHeight, csReplicatable};
    FItems->OnChange = [this](TObject* Sender) { ItemsChanged(Sender); };
    SetupList(FDropList);
    FDropList->OnPicked = [this](TObject* Sender) { ListPicked(Sender); };
    // Runs however the popup closes, so OnCloseUp is raised from this one place.
    FDropList->OnClosed = [this](TObject*) {
        Invalidate();
        CloseUp();
    };
    SetColor(clWindow);
    SetTabStop(true);
    UpdateParts();
    SetBounds(0, 0, 145, EditHeight());
}

TCustomComboBox::~TCustomComboBox() {
    delete FItems;
}

void TCustomComboBox::Destroy() {
    // The handler is removed first, so that closing the popup here doesn't call CloseUp, and with
    // it user code, on a combo that is going away.
    FDropList->OnClosed = nullptr;
    FDropList->ClosePopup();
    inherited::Destroy();
}

// Routes the list's drawing and measuring to the combo's own DrawItem and MeasureItem, so a
// subclass or handler of the combo decides how the lines look.
void TCustomComboBox::SetupList(TCustomListBox* List) {
    // The owner draws the list's lines on the combo's canvas, which meanwhile paints on the list.
    List->OnDrawItem = [this, List](TWinControl*, int Index, TRect Rect, TOwnerDrawState State) {
        TControlCanvas* c = Canvas();
        // From here to Release the combo's canvas paints on the list, with the font and brush the
        // list has prepared for this line.
        c->Attach(List->Canvas());
        c->Font()->Assign(List->Canvas()->Font());
        c->Brush()->Assign(List->Canvas()->Brush());
        try {
            DrawItem(Index, Rect, State);
        } catch (...) {
            // An exception from a draw handler must not leave the canvas attached to the list, or
            // the combo would go on painting there.
            c->Release();
            throw;
        }
        c->Release();
    };
    List->OnMeasureItem = [this](TWinControl*, int Index, int& Height) { MeasureItem(Index, Height); };
}

TCustomListBox* TCustomComboBox::ListControl() const {
    return FSimpleList ? FSimpleList : FDropList;
}

// ---- parts and layout ---------------------------------------------------------------------------

void TCustomComboBox::UpdateParts() {
    // The popup is closed before the parts change, as it may not fit the new style. Each part is
    // then created or freed only when the style asks for a difference, so calling this again does
    // no harm.
    SetDroppedDown(false);
    if (HasEdit() && !FEdit) {
        FEdit = new TComboEdit(this);
        FEdit->SetParent(this);
        FEdit->SetMaxLength(FMaxLength);
    } else if (!HasEdit() && FEdit) {
        FEdit->Free();
        // Cleared at once, because the other methods take a non-null pointer for a living part.
        FEdit = nullptr;
    }
    if (FStyle == csSimple && !FSimpleList) {
        FSimpleList = new TCustomListBox(this);
        FSimpleList->SetTabStop(false);
        FSimpleList->SetParent(this);
        // A click in the fixed list counts as a choice by the user, just like a pick from the
        // popup.
        FSimpleList->OnClick = [this](TObject*) { SelectByUser(FSimpleList->ItemIndex()); };
    } else if (FStyle != csSimple && FSimpleList) {
        FSimpleList->Free();
        FSimpleList = nullptr;
    }
    TListBoxStyle listStyle = lbStandard;
    if (FStyle == csOwnerDrawFixed) listStyle = lbOwnerDrawFixed;
    if (FStyle == csOwnerDrawVariable) listStyle = lbOwnerDrawVariable;
    FDropList->SetStyle(listStyle);
    FDropList->SetItemHeight(FItemHeight);
    if (FSimpleList) FSimpleList->Items()->Assign(FItems);
    ShowSelectionText();
    // The bounds are the same, but the call lays out the new parts and, outside csSimple, puts the
    // height back to EditHeight.
    SetBounds(Left(), Top(), Width(), Height());
}

TRect TCustomComboBox::ButtonRect() const {
    return Rect(Width() - Border - ScrollBarSize, Border, Width() - Border, EditHeight() - Border);
}

void TCustomComboBox::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    // Only the simple style has a height of its own, for the list below the edit; for the others
    // the height asked for is ignored.
    if (FStyle != csSimple) AHeight = EditHeight();
    inherited::SetBounds(ALeft, ATop, AWidth, AHeight);
    // Without a button the edit may run up to the right border. The std::max below keeps a very
    // narrow combo from giving a negative width.
    const int editRight = FStyle == csSimple ? Width() - Border : ButtonRect().Left;
    if (FEdit)
        FEdit->SetBounds(Border + 1, Border + 1, std::max(0, editRight - Border - 1),
                         EditHeight() - 2 * Border - 2);
    if (FSimpleList) FSimpleList->SetBounds(0, EditHeight(), Width(), std::max(0, Height() - EditHeight()));
}

void TCustomComboBox::SetStyle(TComboBoxStyle Value) {
    if (FStyle == Value) return;
    FStyle = Value;
    UpdateParts();
    Invalidate();
}

void TCustomComboBox::SetItemHeight(int Value) {
    if (Value <= 0 || FItemHeight == Value) return;
    FItemHeight = Value;
    FDropList->SetItemHeight(Value);
    // Lays the control out again with the present EditHeight.
    SetBounds(Left(), Top(), Width(), Height());
    Invalidate();
}

void TCustomComboBox::SetMaxLength(int Value) {
    FMaxLength = std::max(0, Value);
    if (FEdit) FEdit->SetMaxLength(FMaxLength);
}

bool TCustomComboBox::HasFocus() const {
    // The edit is a separate control, so the combo counts as focused when either of them is.
    return Focused() || (FEdit && FEdit->Focused());
}

void TCustomComboBox::SelectAll() {
    if (FEdit) FEdit->SelectAll();
}

// ---- items, index and text ----------------------------------------------------------------------

void TCustomComboBox::ItemsChanged(TObject*) {
    // An index past the new end is dropped to -1. With an edit its text is left alone, as it need
    // not match a line; without one the text shown is read again from the items.
    if (FItemIndex >= FItems->Count()) FItemIndex = -1;
    if (FSimpleList) FSimpleList->Items()->Assign(FItems);
    if (!HasEdit()) ShowSelectionText();
    Invalidate();
}

void TCustomComboBox::ShowSelectionText() {
    // With an edit and no chosen line, the typed text is the value and is kept. Otherwise the text
    // comes from the chosen line, or is empty without one.
    if (HasEdit() && FItemIndex < 0) {
        FText = FEdit ? FEdit->Text() : FText;
    } else {
        FText = FItemIndex >= 0 ? FItems->Strings(FItemIndex) : std::string();
    }
    if (FEdit && FEdit->Text() != FText) {
        // FSettingText makes EditChanged ignore the change this causes; without it, a value set by
        // code would count as typing and raise OnChange.
        FSettingText = true;
        FEdit->SetText(FText);
        FSettingText = false;
        if (HasFocus()) FEdit->SelectAll();
    }
    if (FSimpleList) FSimpleList->SetItemIndex(FItemIndex);
    Invalidate();
}

void TCustomComboBox::SetItemIndex(int Value) {
    // Out-of-range values go to the nearest end: with 5 items, 9 becomes 4. An empty list allows
    // only -1.
    Value = std::clamp(Value, -1, FItems->Count() - 1);
    if (FItemIndex == Value) return;
    FItemIndex = Value;
    // The edit has to be emptied before ShowSelectionText, which at index -1 would take its old
    // text for the value.
    if (HasEdit() && Value < 0) FText.clear();
    if (FEdit && Value < 0) {
        FSettingText = true;
        FEdit->SetText("");
        FSettingText = false;
    }
    ShowSelectionText();
}

void TCustomComboBox::SetText(const TCaption& Value) {
    // An empty text means no choice, even if the list has an empty line. A text found in the items
    // also selects its line.
    const int index = Value.empty() ? -1 : FItems->IndexOf(Value);
    if (HasEdit()) {
        FItemIndex = index;
        FSettingText = true;
        if (FEdit) FEdit->SetText(Value);
        FSettingText = false;
        FText = Value;
        if (FSimpleList) FSimpleList->SetItemIndex(index);
    } else {
        // Without an edit only a listed text can be shown; any other leaves no choice and an empty
        // field.
        FItemIndex = index;
        ShowSelectionText();
    }
    Perform(CM_TEXTCHANGED);
}

void TCustomComboBox::EditChanged() {
    if (FSettingText) return;
    FText = FEdit->Text();
    // The index follows the typing: it names the line equal to the whole text, or is -1 while
    // there is none.
    FItemIndex = FItems->IndexOf(FText);
    if (FSimpleList) {
        // The line matching what was typed so far is shown, as the simple list follows the edit.
        for (int i = 0; i < FItems->Count(); ++i)
            if (FItems->Strings(i).compare(0, FText.size(), FText) == 0 && !FText.empty()) {
                FSimpleList->SetItemIndex(i);
                break;
            }
    }
    Change();
}

void TCustomComboBox::SelectByUser(int Index) {
    Index = std::clamp(Index, -1, FItems->Count() - 1);
    // Choosing the current line again raises nothing, so holding Down on the last item is quiet.
    // The state is complete before Click and Change run, in that order.
    if (Index < 0 || Index == FItemIndex) return;
    FItemIndex = Index;
    ShowSelectionText();
    Click();
    Change();
}

void TCustomComboBox::ListPicked(TObject*) {
    SelectByUser(FDropList->ItemIndex());
    if (FEdit && FEdit->CanFocus()) FEdit->SelectAll();
}

void TCustomComboBox::Change() {
    if (OnChange) OnChange(this);
}

// ---- the drop-down ------------------------------------------------------------------------------

bool TCustomComboBox::DroppedDown() const {
    return FDropList->PoppedUp();
}

void TCustomComboBox::SetDroppedDown(bool Value) {
    // Asking for the state it is in already does nothing, and the simple style has no popup to
    // open.
    if (DroppedDown() == Value || FStyle == csSimple) return;
    if (!Value) {
        FDropList->ClosePopup();
        return;
    }
    if (!Showing()) return;
    // Raised before the items are copied, so that an OnDropDown handler can still fill or change
    // them.
    DropDown();
    FDropList->Items()->Assign(FItems);
    FDropList->Font()->Assign(Font());
    // The index is set after the lines it refers to have been copied.
    FDropList->SetItemIndex(FItemIndex);
    // The popup opens with its top-left at the combo's bottom-left corner and has the combo's
    // width.
    FDropList->Popup(ClientToScreen({0, Height()}), Width(), FDropDownCount);
    Invalidate();
}

void TCustomComboBox::DropDown() {
    if (OnDropDown) OnDropDown(this);
}

void TCustomComboBox::CloseUp() {
    if (OnCloseUp) OnCloseUp(this);
}

void TCustomComboBox::CMExit(TMessage& Message) {
    SetDroppedDown(false);
    inherited::CMExit(Message);
}

// ---- drawing ------------------------------------------------------------------------------------

void TCustomComboBox::DrawItem(int Index, TRect Rect, TOwnerDrawState State) {
    TCanvas* c = Canvas();
    if (OwnerDraw() && OnDrawItem) {
        OnDrawItem(this, Index, Rect, State);
        return;
    }
    // Uses the brush and font as the caller has set them: the list's for a line in the popup,
    // Paint's for the closed field.
    c->FillRect(Rect);
    c->Brush()->SetStyle(bsClear);
    // "Wg" gives one text height for every line, so texts with and without descenders share a
    // baseline.
    c->TextOut(Rect.Left + 2, Rect.Top + (Rect.Height() - c->TextHeight("Wg")) / 2, FItems->Strings(Index));
}

void TCustomComboBox::MeasureItem(int Index, int& Height) {
    if (OnMeasureItem) OnMeasureItem(this, Index, Height);
}

void TCustomComboBox::Paint() {
    TCanvas* c = Canvas();
    c->Brush()->SetStyle(bsSolid);
    // In the simple style only the top strip is the field; the rest is filled with the button
    // face.
    c->Brush()->SetColor(FStyle == csSimple ? clBtnFace : Color());
    c->FillRect(ClientRect());
    TRect frame = Rect(0, 0, Width(), EditHeight());
    DrawEdge(c, frame, Ctl3D() ? EDGE_SUNKEN : BDR_SUNKENOUTER,
             BF_RECT | BF_ADJUST | (Ctl3D() ? 0 : BF_MONO));
    c->Brush()->SetColor(Enabled() ? Color() : clBtnFace);
    c->FillRect(frame);
    if (FStyle != csSimple) {
        TRect button = ButtonRect();
        DrawFrameControl(c, button, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | (Enabled() ? 0 : DFCS_INACTIVE));
    }
    // The edit covers the field and shows the text itself, so the part below is for the styles
    // without one.
    if (HasEdit()) return;
    const TRect field = Rect(Border + 1, Border + 1, ButtonRect().Left - 1, EditHeight() - Border - 1);
    TOwnerDrawState state{odComboBoxEdit};
    c->Font()->Assign(Font());
    c->Brush()->SetColor(Color());
    // While the list is down, the highlight belongs to the line there and the field is drawn
    // plain.
    if (HasFocus() && !DroppedDown()) {
        state += odSelected;
        state += odFocused;
        c->Brush()->SetColor(clHighlight);
        c->Font()->SetColor(clHighlightText);
    }
    // Tested last, so the disabled colours win over the highlight.
    if (!Enabled()) {
        state += odDisabled;
        c->Brush()->SetColor(clBtnFace);
        c->Font()->SetColor(clGrayText);
    }
    if (FItemIndex >= 0) {
        DrawItem(FItemIndex, field, state);
    } else if (state.Contains(odSelected)) {
        // With nothing chosen, DrawItem has no line to draw, but the focused field still needs its
        // highlight.
        c->FillRect(field);
    }
    if (state.Contains(odFocused)) c->DrawFocusRect(field);
}

// ---- input --------------------------------------------------------------------------------------

void TCustomComboBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    inherited::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    if (CanFocus() && !HasFocus()) {
        SetFocus();
        if (!HasFocus()) return;
    }
    // Without an edit a press anywhere on the field opens or closes the list; with one only the
    // button does, since the rest is for the text.
    if (!HasEdit() || ButtonRect().Contains({X, Y})) {
        // The press that dropped the list must not stay captured here: the list takes the clicks.
        SetMouseCapture(false);
        SetDroppedDown(!DroppedDown());
    }
}

void TCustomComboBox::KeyDown(Word& Key, TShiftState Shift) {
    inherited::KeyDown(Key, Shift);
    // A handler has used up the key.
    if (!Key) return;
    const bool alt = Shift.Contains(ssAlt);
    if (Key == VK_F4 || (alt && (Key == VK_DOWN || Key == VK_UP))) {
        SetDroppedDown(!DroppedDown());
        Key = 0;
        return;
    }
    if (DroppedDown()) {
        if (Key == VK_UP || Key == VK_DOWN || Key == VK_PRIOR || Key == VK_NEXT || Key == VK_HOME ||
            Key == VK_END || Key == VK_RETURN || Key == VK_ESCAPE) {
            // The open list does the moving, accepting and cancelling. Key is cleared so that the
            // edit, which gets what the combo leaves, doesn't act on it as well.
            FDropList->ForwardKey(Key, Shift);
            Key = 0;
        }
        return;
    }
    // In an edit the horizontal keys and Home/End belong to the text.
    const bool editKeys = HasEdit() && (Key == VK_LEFT || Key == VK_RIGHT || Key == VK_HOME || Key == VK_END);
    if (editKeys || FItems->Count() == 0) return;
    // One line less than the list shows, so a page step keeps a line in common: 7 for a count of
    // 8. At least 1, so that a small count still moves.
    const int page = std::max(1, FDropDownCount - 1);
    int index = FItemIndex;
    switch (Key) {
    case VK_UP:
    case VK_LEFT:
        index = std::max(0, FItemIndex - 1);
        break;
    case VK_DOWN:
    case VK_RIGHT:
        index = FItemIndex + 1;
        break;
    case VK_PRIOR:
        index = std::max(0, FItemIndex - page);
        break;
    case VK_NEXT:
        index = FItemIndex + page;
        break;
    case VK_HOME:
        index = 0;
        break;
    case VK_END:
        index = FItems->Count() - 1;
        break;
    default:
        return;
    }
    // Down and Page Down may have run past the end; they stop at the last item.
    SelectByUser(std::min(index, FItems->Count() - 1));
    Key = 0;
}

void TCustomComboBox::KeyPress(Char& Key) {
    inherited::KeyPress(Key);
    // The cast keeps characters above 127 from comparing as negative where char is signed. Control
    // characters and the space never start a search.
    if (HasEdit() || static_cast<unsigned char>(Key) <= ' ') return;
    if (const int found = FSearch.Find(FItems, FItemIndex, Key); found >= 0) {
        // In the open list the letter only moves the highlighted line, and the choice is made when
        // the user picks; closed, it chooses at once.
        if (DroppedDown())
            FDropList->SetItemIndex(found);
        else
            SelectByUser(found);
    }
}

void TCustomComboBox::WMGetDlgCode(TMessage& Message) {
    // Arrows and characters are claimed so that the form doesn't use them for moving between
    // controls; Enter and Esc are claimed only while the list is down.
    Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
    if (DroppedDown()) Message.Result |= DLGC_WANTALLKEYS;
}

void TCustomComboBox::WMSetFocus(TMessage& Message) {
    inherited::WMSetFocus(Message);
    // The combo is the tab stop, so it receives the focus and passes it on to the edit. Focused is
    // tested again because the inherited handler may have moved it.
    if (FEdit && Focused() && FEdit->CanFocus()) FEdit->SetFocus();
}

void TCustomComboBox::CMFontChanged(TMessage& Message) {
    inherited::CMFontChanged(Message);
    Invalidate();
}

void TCustomComboBox::CMEnabledChanged(TMessage& Message) {
    inherited::CMEnabledChanged(Message);
    // The parts are controls of their own and must follow the combo, and a disabled combo must not
    // keep its list open.
    if (FEdit) FEdit->SetEnabled(Enabled());
    if (FSimpleList) FSimpleList->SetEnabled(Enabled());
    if (!Enabled()) SetDroppedDown(false);
    Invalidate();
}

void TCustomComboBox::DoEnter() {
    Invalidate();
    if (FEdit) FEdit->SelectAll();
    inherited::DoEnter();
}

void TCustomComboBox::DoExit() {
    Invalidate();
    inherited::DoExit();
}

// Keep Items and Style ahead of Text: SetText looks its value up in the items and depends on
// whether there is an edit, so both must be in place when properties are set in this order.
void TComboBox::Published(TPublisher<TComboBox>& P) {
    PublishWinControl(P, clWindow, true);
    P.Int("DropDownCount", &TCustomComboBox::DropDownCount, &TCustomComboBox::SetDropDownCount, 8);
    P.Int("ItemHeight", &TCustomComboBox::ItemHeight, &TCustomComboBox::SetItemHeight, 13);
    P.Object("Items", &TCustomComboBox::Items, &TCustomComboBox::SetItems);
    P.Int("MaxLength", &TCustomComboBox::MaxLength, &TCustomComboBox::SetMaxLength, 0);
    P.Bool("Sorted", &TCustomComboBox::Sorted, &TCustomComboBox::SetSorted, false);
    P.Enum("Style", &TCustomComboBox::Style, &TCustomComboBox::SetStyle, csDropDown);
    P.String("Text", &TControl::Text, &TControl::SetText, "");
    P.Event("OnChange", &TCustomComboBox::OnChange);
    P.Event("OnCloseUp", &TCustomComboBox::OnCloseUp);
    P.Event("OnDrawItem", &TCustomComboBox::OnDrawItem);
    P.Event("OnDropDown", &TCustomComboBox::OnDropDown);
    P.Event("OnMeasureItem", &TCustomComboBox::OnMeasureItem);
}

} // namespace fw
