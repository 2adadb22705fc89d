/*
 * Extends the grid's cell editor with a button at its right edge and a drop-down list.
 * UpdateContents takes the style from the selected column through StyleFor, and SetEditStyle makes
 * FActiveList point at the matching list, or at nothing. DropDown fills and shows that list;
 * CloseUp reads the choice, hides the list and, if accepting, writes to the dataset through
 * AcceptKey or AcceptPick. Keys are passed on to an open list, and a press on the button is
 * tracked with the mouse captured, so FTracking and FPressed must be reset through StopTracking.
 */
#include "framework/dbctrls/db_grid_inplace_edit.h"

#include "framework/backends/backend.h"
#include "framework/controls/window_manager.h"
#include "framework/core/class_impl.h"
#include "framework/core/keys.h"
#include "framework/dbctrls/db_grid.h"
#include "framework/forms/screen.h"
#include "framework/graphics/edges.h"
#include "framework/stdctrls/scroll_bar_part.h"

#include <algorithm>

namespace fw {

FW_IMPLEMENT_CLASS(TDBGridPickList)
FW_IMPLEMENT_CLASS(TDBGridInplaceEdit)

namespace {

// The field a lookup field takes its key from; null when KeyFields names none (or several).
TField* KeyFieldOf(const TField* Lookup) {
    return Lookup->DataSet() ? Lookup->DataSet()->FindField(Lookup->KeyFields()) : nullptr;
}

} // namespace

// ---- TDBGridPickList ----------------------------------------------------------------------------

TDBGridPickList::TDBGridPickList(TDBGridInplaceEdit* Editor) : TPopupListBox(Editor), FEditor(Editor) {}

void TDBGridPickList::KeyPress(Char& Key) {
    // Without the unsigned type, characters from 128 up could turn negative and be taken for
    // control codes.
    const auto code = static_cast<unsigned char>(Key);
    if (code == '\b' || code == 27) {
        FSearch.Clear();
    } else if (code >= ' ') {
        // Printable characters extend the search and stop here; when nothing matches, the
        // selection stays. Backspace and Escape clear the search and then go on to the inherited
        // handling.
        if (const int found = FSearch.FindFirst(Items(), Key); found >= 0) SelectByUser(found, {});
        return;
    }
    inherited::KeyPress(Key);
}

void TDBGridPickList::ButtonReleased(TPoint P) {
    // Letting go over the list accepts the selected item; letting go outside it closes the list
    // without a change.
    FEditor->CloseUp(ClientRect().Contains(P));
}

// ---- TDBGridInplaceEdit: the style --------------------------------------------------------------

TDBGridInplaceEdit::TDBGridInplaceEdit(TComponent* AOwner)
    : TInplaceEdit(AOwner), FButtonWidth(ScrollBarSize), FLookupSource(new TDataSource(this)) {}

TCustomDBGrid* TDBGridInplaceEdit::DBGrid() const {
    return As<TCustomDBGrid>(Grid());
}

TColumn* TDBGridInplaceEdit::SelectedColumn() const {
    const TCustomDBGrid* grid = DBGrid();
    return grid->ColumnAt(grid->SelectedIndex());
}

TEditStyle TDBGridInplaceEdit::StyleFor(const TColumn* Column) const {
    // A button style set on the column decides before the field is looked at, so an ellipsis
    // column needs no field.
    if (!Column || Column->ButtonStyle() == cbsNone) return esSimple;
    if (Column->ButtonStyle() == cbsEllipsis) return esEllipsis;
    const TField* field = Column->Field();
    if (!field) return esSimple;
    if (TDBGridLookup lookup; LookupOf(Column, lookup)) {
        // A lookup column is read-only by its field; only a read-only set on the column counts.
        const bool madeReadOnly = Column->AssignedValues().Contains(cvReadOnly) && Column->ReadOnly();
        // The choice is written to the key field, so that field has to be modifiable, along with
        // the grid and its data link. A lookup column that fails this gets no button, even if it
        // has a pick list.
        const TCustomDBGrid* grid = DBGrid();
        const bool editable = lookup.Target && lookup.Target->CanModify() && !madeReadOnly &&
                              !grid->ReadOnly() && grid->DataLink()->Active() &&
                              !grid->DataLink()->ReadOnly();
        return editable ? esDataList : esSimple;
    }
    return PickItems(Column)->Count() > 0 && !Column->ReadOnly() ? esPickList : esSimple;
}

TStrings* TDBGridInplaceEdit::PickItems(const TColumn* Column) const {
    return Column->PickList();
}

bool TDBGridInplaceEdit::LookupOf(const TColumn* Column, TDBGridLookup& Lookup) const {
    TField* field = Column ? Column->Field() : nullptr;
    if (!field || !field->Lookup()) return false;
    // Lookup is filled in when the result is true and left untouched otherwise. Even then DataSet
    // and Target may be null, and callers check them.
    Lookup.DataSet = field->LookupDataSet();
    Lookup.KeyFields = field->LookupKeyFields();
    Lookup.ResultField = field->LookupResultField();
    Lookup.Target = KeyFieldOf(field);
    return true;
}

void TDBGridInplaceEdit::SetEditStyle(TEditStyle Value) {
    if (Value == FEditStyle) return;
    FEditStyle = Value;
    switch (Value) {
    case esPickList:
        // A list is created when its style first comes up and then kept, so moving between columns
        // reuses it.
        if (!FPickList) FPickList = new TDBGridPickList(this);
        FActiveList = FPickList;
        break;
    case esDataList:
        if (!FDataList) {
            FDataList = new TPopupDataList(this);
            FDataList->OnCloseUp = [this](TObject*, bool Accept) { CloseUp(Accept); };
        }
        FActiveList = FDataList;
        break;
    default:
        FActiveList = nullptr;
    }
    // The text area depends on the style, as the button takes part of the width.
    BoundsChanged();
    Invalidate();
}

void TDBGridInplaceEdit::UpdateContents() {
    // The list is closed while FActiveList still points at it. With the style switched first,
    // CloseUp would read its choice from the wrong list.
    CloseUp(false);
    SetEditStyle(StyleFor(SelectedColumn()));
    inherited::UpdateContents();
}

void TDBGridInplaceEdit::BoundsChanged() {
    // Keeps the text clear of the button. An editor 100 wide with a button of 17 gets a text area
    // from 2 to 100 - 2 - 17 = 81, and the button covers 83 to 100. EM_SETRECTNP does not repaint,
    // which is why SetEditStyle invalidates afterwards.
    TRect r = Rect(2, 2, Width() - 2, Height());
    if (FEditStyle != esSimple) r.Right -= FButtonWidth;
    Perform(EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&r));
}

TRect TDBGridInplaceEdit::ButtonRect() const {
    return Rect(Width() - FButtonWidth, 0, Width(), Height());
}

bool TDBGridInplaceEdit::ListActive() const {
    const TColumn* column = SelectedColumn();
    if (!FActiveList || !column || !column->Field()) return false;
    // A pick list needs nothing beyond a column with a field; a data list also needs its lookup
    // dataset to be open.
    if (FActiveList == FPickList) return true;
    TDBGridLookup lookup;
    return LookupOf(column, lookup) && lookup.DataSet && lookup.DataSet->Active();
}

bool TDBGridInplaceEdit::ListVisible() const {
    return (FPickList && FPickList->PoppedUp()) || (FDataList && FDataList->PoppedUp());
}

// ---- the drop-down ------------------------------------------------------------------------------

void TDBGridInplaceEdit::DropDown() {
    if (ListVisible() || !ListActive()) return;
    const TColumn* column = SelectedColumn();
    const TField* field = column->Field();
    int height = 0;
    if (FActiveList == FDataList) {
        TDBGridLookup lookup;
        LookupOf(column, lookup);
        FDataList->SetColor(Color());
        FDataList->Font()->Assign(Font());
        // The source gets its dataset and the list its field names before the two are joined. The
        // key value comes last and puts the list on the record's present key, or on an empty value
        // if there is no key field.
        FLookupSource->SetDataSet(lookup.DataSet);
        FDataList->SetKeyField(lookup.KeyFields);
        FDataList->SetListField(lookup.ResultField);
        FDataList->SetListSource(FLookupSource);
        FDataList->SetKeyValue(lookup.Target ? lookup.Target->Value() : engine::TValue());
        height = FDataList->HeightForRows(column->DropDownRows());
    } else {
        FPickList->SetColor(Color());
        FPickList->Font()->Assign(Font());
        FPickList->Items()->Assign(PickItems(column));
        // With items 16 high and 7 rows allowed, 30 items give 16 * 7 + 4 = 116 and 3 items give
        // 52.
        height = FPickList->ItemHeight() * std::min(FPickList->Items()->Count(), column->DropDownRows()) + 4;
        // The items must be in place before the search. A null field selects nothing, and so does
        // a text that is not in the list.
        FPickList->SetItemIndex(field->IsNull() ? -1 : FPickList->Items()->IndexOf(field->Text()));
    }
    const TPoint at = ClientToScreen({0, 0});
    int top = at.Y + Height();
    // Flips the list above the cell when it would run off the bottom. A cell at 700, 20 high, with
    // a list of 116 on a screen of 800 would end at 836, so the list starts at 700 - 116 = 584.
    if (top + height > Screen()->Height()) top = at.Y - height;
    const TRect bounds = Rect(at.X, top, at.X + Width(), top + height);
    if (FActiveList == FDataList)
        FDataList->PopupAt(bounds);
    else
        FPickList->PopupAt(bounds);
    Invalidate();
}

void TDBGridInplaceEdit::CloseUp(bool Accept) {
    // Many paths end here, some of them in turn through UpdateContents; once the list is hidden, a
    // further call does nothing.
    if (!ListVisible()) return;
    StopTracking();
    if (FActiveList && FActiveList->MouseCapture()) SetCaptureControl(nullptr);
    if (FActiveList == FDataList) {
        // The key is read before the popup closes and the list loses its source. It is written
        // last, since AcceptKey calls UpdateContents, which comes back to CloseUp and must find
        // the list already hidden.
        const engine::TValue key = FDataList->KeyValue();
        FDataList->ClosePopup();
        FDataList->SetListSource(nullptr);
        FLookupSource->SetDataSet(nullptr);
        Invalidate();
        if (Accept) AcceptKey(key);
    } else {
        const int index = FPickList->ItemIndex();
        // No selection gives an empty string, which AcceptPick ignores; an empty item in the list
        // is ignored in the same way.
        const std::string value = index >= 0 ? FPickList->Items()->Strings(index) : std::string();
        FPickList->ClosePopup();
        Invalidate();
        if (Accept) AcceptPick(value);
    }
}

void TDBGridInplaceEdit::AcceptKey(const engine::TValue& Value) {
    TDBGridLookup lookup;
    TField* key = LookupOf(SelectedColumn(), lookup) ? lookup.Target : nullptr;
    // Edit is asked last, so the dataset is not put into edit mode for a key that could not be
    // written. If it refuses, the choice is dropped.
    if (!key || !key->CanModify() || !DBGrid()->DataLink()->Edit()) return;
    key->SetValue(Value);
    // The grid hears of a change of the key field, not of the lookup field this editor shows.
    UpdateContents();
    SelectAll();
}

void TDBGridInplaceEdit::AcceptPick(const std::string& Value) {
    const TColumn* column = SelectedColumn();
    TField* field = column ? column->Field() : nullptr;
    // EditCanModify is asked once there is a value and a field to put it in.
    if (!field || Value.empty() || !EditCanModify()) return;
    field->SetText(Value);
}

// ---- painting -----------------------------------------------------------------------------------

void TDBGridInplaceEdit::PaintWindow(HDC DC) {
    inherited::PaintWindow(DC);
    if (FEditStyle == esSimple) return;
    const TRect button = ButtonRect();
    if (FEditStyle == esEllipsis) {
        TRect edge = button;
        DrawEdge(DC, edge, FPressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_MIDDLE);
        // The three dots scale with the height. At height 20 a dot is 20 / 8 = 2 wide; in a button
        // from 83 to 100 the middle one starts at (183 - 2) / 2 = 90 and the others at 86 and 94.
        // A pressed button moves them by one pixel right and down.
        const int size = std::max(1, Height() / 8);
        const int shift = FPressed ? 1 : 0;
        const int x = (button.Left + button.Right - size) / 2 + shift;
        const int y = (button.Top + button.Bottom - size) / 2 + shift;
        DC->Brush()->SetStyle(bsSolid);
        DC->Brush()->SetColor(clBlack);
        for (const int dx : {-2 * size, 0, 2 * size}) DC->FillRect(Rect(x + dx, y, x + dx + size, y + size));
        return;
    }
    unsigned state = DFCS_SCROLLCOMBOBOX;
    // A list that cannot open shows as inactive, even while the button is pressed.
    if (!ListActive())
        state |= DFCS_INACTIVE;
    else if (FPressed)
        state |= DFCS_FLAT | DFCS_PUSHED;
    TRect frame = button;
    DrawFrameControl(DC, frame, DFC_SCROLL, state);
}

// ---- keys ---------------------------------------------------------------------------------------

void TDBGridInplaceEdit::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_CHAR:
        if (ListStyle()) {
            auto key = static_cast<Word>(Message.WParam);
            // Character codes must not be read as virtual keys: the character & is 38, the same
            // number as VK_UP. A key set to zero has been dealt with and goes no further.
            if (Message.Msg != WM_CHAR) DoDropDownKeys(key, KeyDataToShiftState(Message.LParam));
            if (key == 0) return;
            if (ListVisible()) {
                // While the list is open, typing and arrow keys move its selection and leave the
                // cell's text alone.
                FActiveList->Perform(Message.Msg, Message.WParam, Message.LParam);
                return;
            }
        }
        break;
    case WM_LBUTTONDBLCLK:
        // Over the button this is no double click on the text, so the edit control does not get to
        // see it.
        if (OverButton({LoWord(Message.LParam), HiWord(Message.LParam)})) return;
        break;
    case CM_CANCELMODE: {
        const auto* sender = reinterpret_cast<const TControl*>(Message.LParam);
        // A cancel that comes from elsewhere closes the list without accepting; the editor and its
        // own list may send one and leave it open.
        if (sender != this && sender != FActiveList) CloseUp(false);
        break;
    }
    default:
        break;
    }
    inherited::WndProc(Message);
}

void TDBGridInplaceEdit::DoDropDownKeys(Word& Key, TShiftState Shift) {
    switch (Key) {
    case VK_UP:
    case VK_DOWN:
        // Alt with Up or Down opens the list, or closes it and accepts. Without Alt the key is
        // left as it is, so that WndProc can hand it to an open list.
        if (!Shift.Contains(ssAlt)) return;
        if (ListVisible())
            CloseUp(true);
        else
            DropDown();
        Key = 0;
        break;
    case VK_RETURN:
    case VK_ESCAPE:
        if (!ListVisible() || Shift.Contains(ssAlt)) return;
        // Return accepts and Escape discards; Key is cleared after this because it tells the two
        // apart.
        CloseUp(Key == VK_RETURN);
        Key = 0;
        break;
    default:
        break;
    }
}

void TDBGridInplaceEdit::KeyDown(Word& Key, TShiftState Shift) {
    // The shift state must be Ctrl alone; Ctrl+Shift+Return goes to the inherited handling.
    if (FEditStyle == esEllipsis && Key == VK_RETURN && Shift == TShiftState{ssCtrl}) {
        EditButtonClick();
        Key = 0;
        return;
    }
    inherited::KeyDown(Key, Shift);
}

void TDBGridInplaceEdit::WMGetDlgCode(TMessage& Message) {
    inherited::WMGetDlgCode(Message);
    // With the list open, Return, Escape and Tab have to come here and not be used up as dialog
    // keys.
    if (ListVisible()) Message.Result |= DLGC_WANTALLKEYS;
}

// ---- mouse and focus ----------------------------------------------------------------------------

void TDBGridInplaceEdit::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft && OverButton({X, Y})) {
        if (ListVisible()) {
            CloseUp(false);
        } else {
            // The capture keeps the moves and the release coming while the pointer is off the
            // editor. DropDown returns at once for an ellipsis button, which has no list and acts
            // on release.
            SetMouseCapture(true);
            FTracking = true;
            TrackButton(X, Y);
            DropDown();
        }
    }
    inherited::MouseDown(Button, Shift, X, Y);
}

void TDBGridInplaceEdit::MouseMove(TShiftState Shift, int X, int Y) {
    if (FTracking) {
        TrackButton(X, Y);
        if (ListVisible()) {
            // The pointer position is relative to the editor and has to be turned into the list's
            // own coordinates, both for the test and for the press sent on.
            const TPoint inList = FActiveList->ScreenToClient(ClientToScreen({X, Y}));
            if (FActiveList->ClientRect().Contains(inList)) {
                // The press goes on in the list, which takes the capture and the release.
                StopTracking();
                FActiveList->Perform(WM_LBUTTONDOWN, 0, MakeLParam(inList.X, inList.Y));
                return;
            }
        }
    }
    inherited::MouseMove(Shift, X, Y);
}

void TDBGridInplaceEdit::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // Has to be read before StopTracking, which clears FPressed. A release away from the button
    // finds it false already, so dragging off cancels the click.
    const bool wasPressed = FPressed;
    StopTracking();
    if (Button == mbLeft && FEditStyle == esEllipsis && wasPressed) EditButtonClick();
    inherited::MouseUp(Button, Shift, X, Y);
}

void TDBGridInplaceEdit::TrackButton(int X, int Y) {
    const bool pressed = ButtonRect().Contains({X, Y});
    // Moves that do not cross the button's edge cause no repaint.
    if (pressed == FPressed) return;
    FPressed = pressed;
    Invalidate();
}

void TDBGridInplaceEdit::StopTracking() {
    if (!FTracking) return;
    // This point lies outside the button whatever its size, so the button is drawn released. The
    // capture is given up just when a press was being tracked.
    TrackButton(-1, -1);
    FTracking = false;
    SetMouseCapture(false);
}

void TDBGridInplaceEdit::EditButtonClick() {
    DBGrid()->EditButtonClick();
}

void TDBGridInplaceEdit::WMSetCursor(TMessage& Message) {
    if (OverButton(ScreenToClient(Backend().CursorPos()))) {
        Backend().SetCursor(crArrow);
        // A nonzero result ends the cursor handling, so the arrow stays over the button instead of
        // the text cursor.
        Message.Result = 1;
        return;
    }
    inherited::WMSetCursor(Message);
}

void TDBGridInplaceEdit::WMKillFocus(TMessage& Message) {
    inherited::WMKillFocus(Message);
    // A press in the list activates the list's window for a moment; the list closes itself.
    const TWinControl* to = FindControl(static_cast<HWND>(Message.WParam));
    if (to && FActiveList && to->TopLevel() == FActiveList->TopLevel()) return;
    CloseUp(false);
}

void TDBGridInplaceEdit::CMVisibleChanged(TMessage& Message) {
    inherited::CMVisibleChanged(Message);
    // A popup must not stay on the screen once the editor it belongs to is hidden.
    if (!Visible()) CloseUp(false);
}

} // namespace fw
